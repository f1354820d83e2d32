#pragma once
#include <CLedgerContainer.h>

class CQVMainServices;
class CStockDetailDlg;
class CStockReportDlg;

// The tab page of the stock statistics report: the report and the ledger
// of one product cover it, one on view at a time. The report opens the
// ledger; the ledger's 返回 brings the report back.
class CStockContainerDlg : public CLedgerContainer {
    Q_OBJECT
public:
    explicit CStockContainerDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStockContainerDlg() override;

    [[nodiscard]] CStockReportDlg* Report() const { return m_pReportPage; }
    [[nodiscard]] CStockDetailDlg* Ledger() const { return m_pLedgerPage; }

protected:
    void ReportBack() override;
    void PageShown() override;
    void PageLeft() override;

private:
    CStockDetailDlg* m_pLedgerPage = nullptr;
    CStockReportDlg* m_pReportPage = nullptr;
};
