#pragma once
#include "ProductRemoval.h"
#include "ProductsPageBar.h"

#include <CTaskProgressDlg.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <utility>

class CBalloonTip;
class CGrapChexBox;
class CProdStockForm;
class CProdTypeDropDlg;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CUnitDropDlg;
class ExportUi;

class QTreeWidget;
class QTreeWidgetItem;

// The products and stock page of the ordinary mode (function "货品库存"):
// the shop's products of the chosen category with stock and prices in a
// grid, the search over them, the tool bar (import, export, print, hide
// zero stock) and the category tree. Everything reaches the program
// through the main window's services; the lists come from the business
// library.
class CProdStockDlg : public QWidget {
    Q_OBJECT
public:
    // Grid columns (column 0 is the row header).
    enum Col {
        kColRowNo = 0,
        kColTick,
        kColCode,
        kColName,
        kColSearchCode,
        kColType,
        kColUnit,
        kColStock,
        kColInPrice,
        kColWholesale,
        kColPrice,
        kColBigClient,
        kColId,
        kColDelete,
        kColEdit,
        kColInitStock,
        kColRemark,
        kColCount = kColRemark
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridLeft = 150;
    static constexpr int kFirstPageRows = 13;
    static constexpr int kImportProducts = 4;

    explicit CProdStockDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CProdStockDlg() override;

    // Loads the grid with the products of the category ("全部类别" or empty:
    // all), the search text and the zero-stock choice. The list is read on
    // a worker behind the progress window while the program paints; a fill
    // cancelled there leaves the grid empty and says nothing.
    void FillGrid(const QString& category);
    // How the fill's read runs (tests cancel it at a row).
    void SetFillTaskOptions(const TaskOptions& options) { m_fillTask = options; }
    // Rebuilds the category tree and fills the grid.
    void ReloadCategoryTree();
    // The category whose products the grid lists; fills the grid.
    void ShowCategory(const QString& name);

    // The category tree and its commands.
    void LoadSubCategories(const QString& name, QTreeWidgetItem* parent);
    void OnCategorySelChanged();
    // A right click at a screen point: selects the category, opens its menu.
    void OnCategoryRightClick(const QPoint& screenPos);
    void OnTreeKillFocus();
    void OnAddCategory();
    void OnEditCategory();
    void OnDeleteCategory();
    void ShowTreeHint(const QString& text);

    // Deleting and disabling products.
    void OnGridButtonClick(int col, int row);
    void OnButtonBatchDelete();
    void OnCheckSelectAll();
    // The business call's result; a database error gives -1 with its text.
    // The caller holds the busy flag.
    int DeleteProduct(int row, int productId, QString* error = nullptr);
    int DisableProduct(int row, int productId, QString* error = nullptr);
    // Places every control for the page size and the rights.
    void LayoutControls(bool showForm);
    // Shows or hides the hideable controls, then applies the rights.
    void ShowFormControls(bool show);
    void ApplyRights();
    // Tool-bar actions.
    void OnButtonFind();
    void OnButtonHideZeroStock();
    void OnButtonImport();
    void OnButtonExport();
    void OnButtonPrint();
    void OnButtonPreview();
    void OnButtonStockReport();
    void OnButtonDropList();
    // 新增货品: the product form for a new product.
    void OnButtonNewProduct();
    // Hides the balloon and the drop-downs (the page is hidden).
    void OnHidePopups();
    void ShowGridHint(const QString& text, int col, int row);
    void HideTip();

    // Where the export asks for its file (tests answer it).
    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_search; }
    [[nodiscard]] CProductMultiSelDlg* ProductDrop() const { return m_prodDrop; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tip; }
    [[nodiscard]] CProdStockForm* Form() const { return m_form; }
    [[nodiscard]] bool FormShown() const { return m_bFormShown; }
    [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CGrapChexBox* SelectAllBox() const { return m_selectAll; }
    [[nodiscard]] bool ShowsAllStock() const { return m_bShowAllStock; }
    [[nodiscard]] int PageRows() const { return m_nPageRows; }
    [[nodiscard]] int LoadedRows() const { return m_nNextRow - 1; }
    [[nodiscard]] int ActiveRow() const { return m_nActiveRow; }
    [[nodiscard]] QString CurrentType() const { return m_strCurType; }
    [[nodiscard]] QString ParentType() const { return m_strParentType; }
    [[nodiscard]] QTreeWidgetItem* RootItem() const { return m_rootItem; }
    [[nodiscard]] QString Keyword() const { return m_strKeyword; }
    [[nodiscard]] QRect GridRect() const;
    [[nodiscard]] bool OverlayShown() const;

    // Control ids of the page's buttons, for Button().
    enum Id {
        kIdTitle = 1587,
        kIdFind = 1327,
        kIdDropArrow = 1993,
        kIdAdd = 1182,
        kIdImport = 1192,
        kIdExport = 1193,
        kIdPrint = 1990,
        kIdPreview = 1991,
        kIdHideZero = 1588,
        kIdBatchDelete = 1530,
        kIdAddType = 1187,
        kIdReportIcon = 1992,
        kIdReportLink = 2184,
        kIdBarUp = 2189,
        kIdBar = 2190,
        kIdBarDown = 2191
    };

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The product form works on the page's state and controls.
    friend class CProdStockForm;

    void CreateControls();
    void SkinControls();
    void SetupGrid();
    void SetCellTypes();
    void SetColumnWidths();
    void ResetRowColours(int row);
    void OnGridActiveCellChanged(int col, int row);
    void OnGridKey(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void MoveGridRow(int step);
    void OnSearchChange();
    void ShowProductSuggest(const QString& text);
    void DestroyProductDrop();
    void UpdateOverlay();
    void PrintProducts(int mode);
    // The search text with the prompt and "全部货品" read as no keyword
    // (the member follows); safe: through the SQL-safe text step.
    QString SearchKeyword(bool safe);
    // Enter on a control of the page: its action; true when one ran.
    bool RunEnter(QObject* focused);
    [[nodiscard]] bool GridHasFocus() const;
    [[nodiscard]] QString CategoryOrAll() const;
    void ShowDbError(const QString& text);
    void SetupTree();
    void SetupDeleteCommands();
    // Steps of the tree rebuild without the search.
    void RebuildTree();
    [[nodiscard]] QTreeWidgetItem* FindCategoryItem(const QString& name) const;
    // What a delete does with a product: refuse, disable or delete.
    using Removal = ProductRemoval::Kind;
    [[nodiscard]] Removal RemovalOf(int productId);
    // Refills after a product went away.
    void RefreshAfterRemoval(int row);

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;

    // State.
    QString m_strCurType;
    QString m_strParentType;
    QString m_strDefaultType;
    QString m_strKeyword;
    bool m_bShowAllStock = true;
    bool m_bFormOpen = false;
    bool m_bFormShown = false;
    int m_nNextRow = 1;
    int m_nPageRows = kFirstPageRows;
    int m_nActiveRow = 1;
    bool m_bFilling = false;  // also refuses a second fill while one reads
    TaskOptions m_fillTask;
    bool m_bShownOnce = false;
    int m_nGridTop = 79;
    int m_nGridWidth = 0;
    // The colours the highlighted row had before, per column.
    QVector<std::pair<unsigned, unsigned>> m_rowColours;

    // Controls; the top ones are the products pages' shared bar.
    ProductsPageBar m_top;
    CSkinBtn* m_title = nullptr;
    CSkinLabel* m_searchLabel = nullptr;
    CSkinEdit* m_search = nullptr;
    CSkinBtn* m_dropArrow = nullptr;
    CSkinBtn* m_find = nullptr;
    CSkinBtn* m_add = nullptr;
    CSkinBtn* m_import = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_hideZero = nullptr;
    CSkinBtn* m_batchDelete = nullptr;
    CGrapChexBox* m_selectAll = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_rootItem = nullptr;
    QTreeWidgetItem* m_selectedItem = nullptr;
    QTreeWidgetItem* m_parentItem = nullptr;
    QPoint m_rightClickPoint;
    QString m_strError;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_addType = nullptr;
    CSkinBtn* m_reportIcon = nullptr;
    CSkinBtn* m_reportLink = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    CBalloonTip* m_tip = nullptr;
    CProdStockForm* m_form = nullptr;

    // Drop-downs, made on first use.
    CProductMultiSelDlg* m_prodDrop = nullptr;
    CUnitDropDlg* m_unitDrop = nullptr;
    CProdTypeDropDlg* m_typeDrop = nullptr;

    QImage m_bgLine;
    QImage m_elseOperate;
    QImage m_childTitle;
};
