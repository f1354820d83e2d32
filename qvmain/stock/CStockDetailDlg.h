#pragma once
#include <QDate>
#include <QImage>
#include <QString>
#include <QWidget>

#include <LedgerControls.h>

class CBalloonTip;
class CPeriodRow;
class CQVMainServices;
class CSkinBtn;
class CSpreadGrid;
class ExportUi;
class QDateEdit;

// The stock ledger of one product for a period, in the stock report's
// container: the opening stock, every movement of the period (goods in,
// goods out at cost) with the stock quantity, unit cost and running stock
// amount after it, and the totals; the products of the report's filter can
// be stepped through. Reads only.
class CStockDetailDlg : public QWidget, protected LedgerControls {
    Q_OBJECT
public:
    enum Col {
        kColType = 1, kColDate, kColCompany, kColInCount, kColInPrice, kColInAmount, kColOutCount, kColOutPrice,
        kColOutAmount, kColLastCount, kColLastPrice, kColLastAmount, kColId, kColCount = kColId
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 80;
    static constexpr int kOpeningRow = 2;

    enum Id {
        kIdTitle = 1623,
        kIdPrev = 1076,
        kIdNext = 1077,
        kIdRangeButton = 1471,
        kIdStat = 1192,
        kIdBack = 1073,
        kIdExport = 1909,
        kIdPrint = 1078,
        kIdPreview = 1530,
    };

    explicit CStockDetailDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStockDetailDlg() override;

    // Loads and shows the statement; start and end "yyyy-mm-dd". category
    // and keyword define the products the browse buttons step through.
    void ShowLedger(int productId, const QString& start, const QString& end, const QString& category,
                    const QString& keyword);
    // The 统计 action: the statement again for the pickers' period.
    void Refresh();
    // The tab shown again: reloaded unless the ledger holds uncosted rows.
    void OnPageShown();
    void UpdateBrowseButtons();
    void OnPrevProduct();
    void OnNextProduct();
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintStatement(int mode);
    void OnExport();
    // The 返回 action: the container shows its report again.
    void ReturnToReport();
    void HidePopups();
    void SetDateRange(const QString& word);

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] QDateEdit* BeginPicker() const;
    [[nodiscard]] QDateEdit* EndPicker() const;
    [[nodiscard]] QString DateRange() const;
    [[nodiscard]] QString Title() const;
    [[nodiscard]] int ProductId() const { return m_nProductID; }
    [[nodiscard]] QString ProductName() const { return m_strProductName; }
    [[nodiscard]] bool ScrollBarShown() const;

signals:
    // The container's page switch: 0 the report again.
    void SwitchPage(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupGrid();
    void Layout();
    void Browse(bool next);
    [[nodiscard]] QString StartText() const;
    [[nodiscard]] QString EndText() const;

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;

    QDate m_tmBegin, m_tmEnd;
    int m_nProductID = 0;
    QString m_strCategory;
    QString m_strKeyword;
    QString m_strProductName;
    // The grid rows that fit the page (13 before its first layout); the grid
    // never has fewer.
    int m_nVisibleRows = 13;
    int m_nDataRows = 15;

    CBalloonTip* m_tip = nullptr;
};
