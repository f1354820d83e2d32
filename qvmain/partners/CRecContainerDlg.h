#pragma once
#include "CLedgerContainer.h"

class CQVMainServices;
class CRecDetailDlg;
class CRecReportDlg;
struct PartnerDebtSide;

// The tab page of the receivables (or payables) report: the report and the
// ledger of one partner cover it, one on view at a time. The report opens
// the ledger, the ledger's 返回 brings the report back and re-runs it.
class CRecContainerDlg : public CLedgerContainer {
    Q_OBJECT
public:
    explicit CRecContainerDlg(CQVMainServices& main, QWidget* parent = nullptr);
    CRecContainerDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent = nullptr);
    ~CRecContainerDlg() override;

    [[nodiscard]] CRecReportDlg* Report() const { return m_pReportPage; }
    [[nodiscard]] CRecDetailDlg* Ledger() const { return m_pLedgerPage; }

protected:
    void ReportBack() override;
    void PageShown() override;
    void PageLeft() override;

private:
    CRecDetailDlg* m_pLedgerPage = nullptr;
    CRecReportDlg* m_pReportPage = nullptr;
};
