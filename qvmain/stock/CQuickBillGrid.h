#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <CProductMultiSelDlg.h>

class CBalloonTip;
class CQVMainServices;
class CSkinMenu;
class CSpreadGrid;
class IQuickBillHost;
class QWidget;

// The line grid of the quick entry and the totals line under it: one
// product per line, found by code or by name as it is typed, quantity,
// price and amount that recompute each other, the current stock of the
// active line's product, the line commands and the keys of the grid.
// Both grids are children of the dialog that owns this object; what the
// grid needs of that dialog goes through IQuickBillHost.
class CQuickBillGrid : public QObject {
    Q_OBJECT
public:
    enum Column {
        kColNo = 0,
        kColCode = 1,
        kColName = 2,
        kColMark = 3,  // the "…" of the active line: opens the product list
        kColUnit = 4,
        kColQty = 5,
        kColPrice = 6,
        kColAmount = 7,
        kColRemark = 8,
        kColId = 9,     // ProductID; empty for a product the save creates
        kColStock = 10, // the product's stock, read once and kept here
        kColLast = 10,
    };
    enum RowKind { kInsert = 1, kCopy = 2, kDelete = 3, kClear = 4 };
    static constexpr int kStartLines = 10;
    static constexpr int kLineHeight = 25;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kSelectDelayMs = 100;

    CQuickBillGrid(CQVMainServices& main, IQuickBillHost& host, QWidget* dialog, CBalloonTip* tip);
    ~CQuickBillGrid() override;

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* Totals() const { return m_totals; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_productList; }
    [[nodiscard]] const QString& SearchKey() const { return m_searchKey; }
    [[nodiscard]] const QString& ChosenText() const { return m_chosenText; }
    [[nodiscard]] int MarkedLine() const { return m_markedLine; }
    [[nodiscard]] bool SelectPending() const { return m_selectTimer.isActive(); }

    // ---- set-up and look ----
    void SetupGrids();
    // Shares of the width (the grid's width less 16 pixels).
    void SetColumnWidths(int width);
    void HighlightLine();
    void ShowStockHint(int line);
    // Empties both grids and gives the line grid `lines` lines.
    void ClearAll(int lines);

    // ---- lines ----
    bool LookupByCode();
    bool LookupByName(bool recalc);
    bool CopyFromSameCode(int line);
    bool CopyFromSameName(int line);
    void RecalcTotals();
    bool RowCommand(int line, int kind);
    void AddGridRow();
    // RowCommand on the active line, then the totals.
    void RunRowCommand(int kind);
    [[nodiscard]] int CountNamedLines() const;
    [[nodiscard]] int Lines() const;
    void SetLines(int lines);
    [[nodiscard]] QString Cell(int col, int line) const;
    void SetCell(int col, int line, const QString& text);
    [[nodiscard]] double Number(int col, int line) const;
    [[nodiscard]] bool IsNamed(int line) const;
    [[nodiscard]] bool HasProduct(int line) const;
    void ActiveCell(int* col, int* line) const;
    // The first column the operator types into: the code when shown.
    [[nodiscard]] int FirstColumn() const;
    // Rounded to the settings' decimals as the texts show them.
    [[nodiscard]] double RoundQty(double v) const;
    [[nodiscard]] double RoundPrice(double v) const;
    [[nodiscard]] double RoundMoney(double v) const;

    // ---- product list ----
    void ShowProductList(const QString& text);
    void InsertSelectedProducts();
    void HideProductList();

    // ---- the grid's notifications ----
    void OnLeaveCell(int col, int line, int newCol, int newLine);
    // A key typed into a cell (after it changed the text).
    void OnGridKey(int vk);
    void OnGridClick(int col, int line);
    void OnGridDblClick(int col, int line);
    // Moves to the line under the pointer and shows the line menu there.
    void OnGridRightClick(const QPoint& globalPos);
    void OnProductsChosen(const QString& records);
    // Enter and the arrow keys in the line grid; true when handled.
    bool OnGridNavKey(int vk);
    // A key before the grid acts on it: Enter and the arrows are the page's.
    void OnGridKeyPreview(int vk, bool* consumed);
    // The line under a point of the screen, as the line menu takes it.
    [[nodiscard]] int LineAt(const QPoint& globalPos) const;
    // The four entries of the line menu, with their commands.
    static void FillLineMenu(CSkinMenu& menu);

private:
    void ConnectGrids();
    void EmptyLine(int line);
    void MoveLine(int from, int to);
    // The amount from quantity and price, or the price from the amount.
    void AmountFromQtyPrice(int line);
    void PriceFromAmount(int line);
    // Takes a product not stored yet from another line of the bill.
    void TakeNewProduct(int from, int line);
    // A move as the operator makes it: the cell left is handled first.
    void MoveTo(int col, int line);
    void StartSelect();
    void OnSelectTimer();
    void OnEnter();
    void TipUnknownCode(int line);
    // The typed-name search runs once per name and line.
    [[nodiscard]] static QString SearchKeyOf(const QString& name, int line);

    CQVMainServices& m_main;
    IQuickBillHost& m_host;
    QWidget* m_dialog;
    CBalloonTip* m_tip;
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_totals = nullptr;
    QPointer<CProductMultiSelDlg> m_productList;
    QTimer m_selectTimer;
    QString m_searchKey;
    QString m_chosenText;
    int m_markedLine = 1;
};
