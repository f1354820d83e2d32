#pragma once
#include <QImage>
#include <QWidget>

// The page shown inside the main window: white, with the 33-pixel title
// strip at the top and, when asked, the 55-pixel operation strip at the
// bottom. It is a child widget, not a dialog: Esc and Enter are the page's
// own business.
class CChildPageDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 33;
    static constexpr int kOperationHeight = 55;

    explicit CChildPageDlg(QWidget* parent = nullptr, bool operationStrip = false);
    ~CChildPageDlg() override;

    [[nodiscard]] bool HasOperationStrip() const { return m_operationStrip; }
    // The page as painted now.
    [[nodiscard]] QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_operationStrip = false;
    QImage m_titleStrip;
    QImage m_operation;
};
