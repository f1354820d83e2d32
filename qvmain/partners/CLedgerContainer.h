#pragma once
#include <QWidget>

// A tab page that two pages cover in turn: a report and the ledger it
// opens; the ledger's 返回 brings the report back. The derived page makes
// both pages and says what showing, leaving and coming back mean.
class CLedgerContainer : public QWidget {
    Q_OBJECT
public:
    enum Page { kReport = 0, kLedger = 1 };

    // kLedger: the ledger on view; kReport: the report on view (ReportBack).
    void SwitchPage(int page);

protected:
    explicit CLedgerContainer(QWidget* parent);
    // Both pages, children of this one; the report is shown.
    void SetPages(QWidget* report, QWidget* ledger);
    // The report on view again after the ledger.
    virtual void ReportBack() = 0;
    // The tab strip showing the page (not the window coming back from
    // minimised), and leaving it.
    virtual void PageShown() = 0;
    virtual void PageLeft() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* m_report = nullptr;
    QWidget* m_ledger = nullptr;
};
