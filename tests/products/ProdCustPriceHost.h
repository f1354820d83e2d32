#pragma once
#include "CProdCustPriceDlg.h"

#include <QWidget>

class CQVMainServices;

// Stands in for the special-price page until it exists: the customer prices
// panel as its child over the whole client area; on the panel's cancel it
// hides the panel and takes the focus, as the page will.
class ProdCustPriceHost : public QWidget {
public:
    explicit ProdCustPriceHost(CQVMainServices* main, QWidget* parent = nullptr)
        : QWidget(parent)
        , panel(new CProdCustPriceDlg(this, main))
    {
        setFocusPolicy(Qt::StrongFocus);
        QObject::connect(panel, &CProdCustPriceDlg::CancelRequested, this, [this] {
            ++cancels;
            panel->hide();
            setFocus();
        });
    }

    CProdCustPriceDlg* panel;
    int cancels = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        panel->setGeometry(rect());
    }
};
