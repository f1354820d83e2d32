#pragma once
#include <QWidget>

class CQVMainServices;
class CRecDetailDlg;
class CRecReportDlg;
struct PartnerDebtSide;

// The tab page of the receivables (or payables) report: the report and the
// ledger of one partner cover it, one on view at a time. The report opens
// the ledger, the ledger's 返回 brings the report back and re-runs it.
class CRecContainerDlg : public QWidget {
    Q_OBJECT
public:
    enum Page { kReport = 0, kLedger = 1 };

    explicit CRecContainerDlg(CQVMainServices& main, QWidget* parent = nullptr);
    CRecContainerDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent = nullptr);
    ~CRecContainerDlg() override;

    // kLedger: the ledger on view; kReport: the report on view, re-run.
    void SwitchPage(int page);

    [[nodiscard]] CRecReportDlg* Report() const { return m_pReportPage; }
    [[nodiscard]] CRecDetailDlg* Ledger() const { return m_pLedgerPage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    CQVMainServices* m_pMainDlg;
    CRecDetailDlg* m_pLedgerPage = nullptr;
    CRecReportDlg* m_pReportPage = nullptr;
};
