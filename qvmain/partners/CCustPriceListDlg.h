#pragma once
#include <QString>
#include <QWidget>

class CQVMainServices;
class CSkinBtn;
class CSpreadGrid;

// The list view of the special-price page: the special prices that match
// the page's customer and product filters, newest update first, each row
// with 删除 and 修改 by the operator's rights. The price column is shown,
// never edited here: changes go through the per-customer entry, which the
// list asks the page for (ViewRequested).
class CCustPriceListDlg : public QWidget {
    Q_OBJECT
public:
    enum Col { kColCustomer = 1, kColProduct, kColUnit, kColPrice, kColDate, kColId, kColDelete, kColEdit,
               kColCount = kColEdit };
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kMinRows = 16;
    static constexpr int kMinSmallScreenRows = 14;
    static constexpr int kGridTop = 0;

    explicit CCustPriceListDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CCustPriceListDlg() override;

    // Refills the grid with the special prices of the filters (sanitised,
    // empty for none); row 1 becomes the highlighted row.
    void FillList(const QString& customer, const QString& product);
    // Every row in the normal colours, the active row highlighted.
    void HighlightActiveRow();
    // Asks, then deletes the active row's special price; the row above it
    // becomes active.
    void DeleteActivePrice();
    // The per-customer entry for the active row's customer and product.
    void EditActivePrice();

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] int PriceCount() const { return m_nPriceCount; }
    [[nodiscard]] int HighlightRow() const { return m_nHighlightRow; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] bool ScrollBarShown() const;
    [[nodiscard]] int ActiveRow() const;

signals:
    // The page's view switch: view and its argument.
    void ViewRequested(int view, const QString& arg);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupGrid();
    void SetCellTypes();
    void LayOut();
    void SetColumnWidths();
    void SetRowCount(int rows);
    void OnGridClick();
    void OnGridDblClick();
    void OnGridButton(int col, int row);
    void OnGridKey(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void MoveRow(int step);

    CQVMainServices* m_pMainDlg;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    int m_nHighlightRow = 1;
    int m_nVisibleRows = kMinRows;
    int m_nPriceCount = 0;
    QString m_strCustomerFilter;
    QString m_strProductFilter;
};
