#pragma once
#include <CTaskProgressDlg.h>
#include <CppSQLite3DB.h>

#include <QImage>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSpreadGrid;
class ExportUi;
class StockFlowRows;

// The bill lines of the stock-flow page's filters: one grid row per sale or
// purchase line, a bill's head fields and its buttons on its first line.
// From a row the operator deletes the bill or asks the page to open it in
// the entry of its kind; the list also prints, previews and exports what
// the last fill showed. The page sets the filters, fills and lays it out.
class CStockFlowListDlg : public QWidget {
    Q_OBJECT
public:
    // Grid columns (column 0 is the row header).
    enum Col {
        kColBillId = 1,
        kColKind,
        kColDate,
        kColCode,
        kColName,
        kColUnit,
        kColCount,
        kColPrice,
        kColAmount,
        kColBillCode,
        kColBillAmount,
        kColCompany,
        kColDelete,
        kColEdit,
        kColSpare1,
        kColSpare2,
        kColKindAgain,
        kColLast
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kMinRows = 14;
    static constexpr int kTopMargin = 2;
    static constexpr int kBottomMargin = 30;
    // Business-kind codes of the stock list.
    static constexpr int kKindSales = 1;
    static constexpr int kKindPurchases = 2;
    static constexpr int kKindBoth = 3;
    // What ContentRequested asks the page to show.
    static constexpr int kShowList = 0;
    static constexpr int kShowPurchase = 1;
    static constexpr int kShowSale = 2;

    explicit CStockFlowListDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStockFlowListDlg() override;

    // The filters, written by the page before FillList: company and product
    // keys, dates "yyyy-MM-dd", the kind text ("全部业务", "销售", "进货").
    QString m_strCompany;
    QString m_strProduct;
    QString m_strStart;
    QString m_strEnd;
    QString m_strKindText;

    // The kind code the rights allow for the kind text.
    [[nodiscard]] static int ResolveBusinessKind(const CQVMainServices& main, const QString& kindText);
    // Refills the grid from the filters; the rows written. The list is read
    // on a worker behind the progress window while the program paints; a
    // fill cancelled there leaves the list empty and says nothing.
    int FillList();
    // How the fill's read runs (tests cancel it at a row).
    void SetFillTaskOptions(const TaskOptions& options) { m_fillTask = options; }
    // Lays the grid out in the list's size and shows it.
    void ArrangeLayout();
    void FocusFirstRow();
    void PrintList();
    void PreviewList();
    // 1 exported; 0 nothing to export, cancelled or failed.
    int ExportList();

    // Row actions, as the grid's buttons and double click run them.
    void DeleteRow(int row);
    void EditRow(int row);
    void OpenRow(int row);
    // The accelerators Alt+X and Alt+J.
    void NewSale();
    void NewPurchase();
    // Alt with the key: its accelerator; true when the key has one.
    bool RunAccelerator(int key);

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* ExportGrid() const { return m_exportGrid; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tip; }
    [[nodiscard]] int BusinessKind() const { return m_nKind; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] int HighlightedRow() const { return m_nHighlight; }
    [[nodiscard]] bool ScrollPicturesShown() const;

signals:
    // kind 0 the list (billId 1: refill and show it), 1 purchase, 2 sale;
    // billId the bill to open, 0 an empty entry.
    void ContentRequested(int kind, int billId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupGrid(CSpreadGrid* grid, bool forExport);
    void SetColumnWidths(CSpreadGrid* grid, int width, bool forExport);
    // The row buttons on the first line of each bill.
    void PutButtons(CSpreadGrid* grid, const StockFlowRows& rows);
    void HighlightRow();
    void OnClick(int col, int row);
    void OnDblClick(int col, int row);
    void OnButton(int col, int row);
    void ShowCellTip(int col, int row, const QString& text);
    void Print(int mode);
    void UpdateScrollPictures();
    // The bill of a row: its kind text and id; false when the row has none.
    bool RowBill(int row, QString& kind, int& billId) const;

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_exportGrid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    CBalloonTip* m_tip = nullptr;
    int m_nKind = kKindSales;
    int m_nVisibleRows = kMinRows;
    int m_nHighlight = 1;
    int m_nGridWidth = 0;
    // A fill runs the loop while it reads: a second one waits for none.
    bool m_bFilling = false;
    TaskOptions m_fillTask;
    QImage m_bgLine;
};
