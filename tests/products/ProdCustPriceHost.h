#pragma once
#include "CProdCustPriceDlg.h"
#include "CProductsBLL.h"
#include "CppSQLite3DB.h"
#include "ShopFixture.h"

#include <QWidget>
#include <gtest/gtest.h>

class CQVMainServices;

// The shop of the panel's tests: 绿茶 (retail 12, wholesale 10), the
// customers 老王 (special price 8.5 for it), 老李 and 老张, with codes of
// their own ("KH-" and the ID) so that a stored code is told from a name.
// The product's ID.
inline int AddCustPriceShop(CppSQLite3DB& db)
{
    ShopFixture shop(db);
    const int tea = shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 5);
    EXPECT_GT(tea, 0);
    db.execDML(QStringLiteral("UPDATE Products SET Price='12', WholesalePrice='10' WHERE ProductID=?;"), {tea});
    for (const QString& name : {QStringLiteral("老王"), QStringLiteral("老李"), QStringLiteral("老张")})
        EXPECT_GT(shop.AddCustomer(name), 0) << shop.lastError().toStdString();
    db.execDML(QStringLiteral("UPDATE Companies SET CompanyCode='KH-' || CompanyID WHERE IsSystem=0;"));
    QString error;
    int failed = -1;
    EXPECT_EQ(CProductsBLL().InsertCustPriceByProd(
                  db, {{QString(), QStringLiteral("老王"), QStringLiteral("8.5"), QString()}}, 1,
                  QStringLiteral("绿茶"), error, failed),
              1)
        << error.toStdString();
    return tea;
}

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
