#pragma once
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include "LedgerControls.h"

class CQVMainServices;
class CPeriodRow;
class CSkinBtn;
class CSpreadGrid;
class ExportUi;
class QDateEdit;
struct PartnerDebtSide;

// The ledger of one partner for a period, in the report's container: the
// opening balance, every bill that added to the debt and every receipt (or
// payment) that lowered it, with the running balance and the totals; the
// partners of the report's rows can be stepped through. Reads only.
class CRecDetailDlg : public QWidget, protected LedgerControls {
    Q_OBJECT
public:
    enum Col { kColDate = 1, kColCode, kColNote, kColOwe, kColIn, kColBalance, kColId, kColKind, kColCount = kColKind };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 80;

    CRecDetailDlg(CQVMainServices& main, const PartnerDebtSide& side, QWidget* parent = nullptr);
    ~CRecDetailDlg() override;

    // Loads the statement of one partner. The partner is matched by its own
    // code (when not empty) and name; balance is the opening figure used
    // when the opening query fails.
    void ShowLedger(const QDate& begin, const QDate& end, const QString& partnerCode, const QString& partnerName,
                    const QString& balance);
    // Both browse buttons enabled with more than one partner, else disabled.
    void UpdateBrowseButtons();
    // The 统计 action: the statement again for the pickers' period.
    void Refresh();
    void OnPrevPartner();
    void OnNextPartner();
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintStatement(int mode);
    void OnExport();
    // The 返回 action: asks the container to show its report again.
    void ReturnToReport();
    void HidePopups();

    // What the report hands over before ShowLedger.
    void SetPartners(const QList<int>& ids, int index);
    void SetDateRange(const QString& word);

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] QDateEdit* BeginPicker() const;
    [[nodiscard]] QDateEdit* EndPicker() const;
    [[nodiscard]] QString DateRange() const;
    [[nodiscard]] QString PartnerName() const { return m_strPartnerName; }
    [[nodiscard]] QString PartnerCode() const { return m_strPartnerCode; }
    [[nodiscard]] QString Balance() const { return m_strBalance; }
    [[nodiscard]] int PartnerIndex() const { return m_partnerIndex; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] bool ScrollBarShown() const;

    enum Id {
        kIdTitle = 1587,
        kIdPrev = 1123,
        kIdNext = 1124,
        kIdRangeButton = 1552,
        kIdStat = 1530,
        kIdBack = 1116,
        kIdExport = 1909,
        kIdPrint = 1120,
        kIdPreview = 1192,
    };

signals:
    // The container's page switch: 0 the report again.
    void SwitchPage(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupGrid();
    void Layout();
    void ShowPartner(int index);
    // Switches a browse button off without its focus moving on to the
    // period row.
    void DisableStep(CSkinBtn* step);
    [[nodiscard]] QString PeriodText(const QDate& d) const;

    CQVMainServices* m_pMainDlg;
    const PartnerDebtSide& m_side;
    ExportUi* m_exportUi;

    QDate m_tmBegin, m_tmEnd;
    int m_partnerIndex = 0;
    QList<int> m_partnerIds;
    int m_nVisibleRows;
    int m_nLastRow = 0;
    QString m_strBalance = QStringLiteral("0.0");
    QString m_strPartnerName;
    QString m_strPartnerCode;
    QString m_strErr;

};
