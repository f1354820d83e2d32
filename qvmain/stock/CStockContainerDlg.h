#pragma once
#include <QWidget>

class CQVMainServices;
class CStockDetailDlg;
class CStockReportDlg;

// The tab page of the stock statistics report: the report and the ledger
// of one product cover it, one on view at a time. The report opens the
// ledger; the ledger's 返回 brings the report back.
class CStockContainerDlg : public QWidget {
    Q_OBJECT
public:
    enum Page { kReport = 0, kLedger = 1 };

    explicit CStockContainerDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStockContainerDlg() override;

    // kLedger: the ledger on view; kReport: the report on view, refreshed.
    void SwitchPage(int page);

    [[nodiscard]] CStockReportDlg* Report() const { return m_pReportPage; }
    [[nodiscard]] CStockDetailDlg* Ledger() const { return m_pLedgerPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    CQVMainServices* m_pMainDlg;
    CStockDetailDlg* m_pLedgerPage = nullptr;
    CStockReportDlg* m_pReportPage = nullptr;
};
