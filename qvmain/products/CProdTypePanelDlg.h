#pragma once
#include <QPoint>
#include <QString>
#include <QWidget>

class C_Grid;
class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class ExportUi;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The list view of the clothing products page: the category tree with its
// commands at the left and the products of the chosen category in a grid
// with a tick column and the 删除 and 修改 links. Opening a row, or an
// empty row for a new product, is handed to the page by OpenRequested; the
// operations on the listed products (delete, batch delete, select all,
// export, print) are the panel's too.
class CProdTypePanelDlg : public QWidget {
    Q_OBJECT
public:
    enum Col {
        kColRowNo = 0,
        kColTick,
        kColCode,
        kColName,
        kColType,
        kColStyle,
        kColUnit,
        kColStock,
        kColInPrice,
        kColWholesale,
        kColPrice,
        kColInitStock,
        kColRemark,
        kColDelete,
        kColEdit,
        kColCount
    };
    static constexpr int kMinRows = 13;
    static constexpr int kTreeWidth = 150;
    // RunCommand modes.
    enum Mode { kModeFill = 0, kModeExport, kModePrint, kModePreview, kModeStyleExport };

    explicit CProdTypePanelDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CProdTypePanelDlg() override;

    // The page's commands: the keyword from the search edit (its prompt
    // and "全部货品" are none), then fill, export, print, preview or the
    // export with style lines. No edit: nothing happens.
    void RunCommand(QLineEdit* search, bool hideZeroStock, int mode);
    void SetKeyword(const QString& text) { m_strKeyword = text; }
    void LoadCategoryTree();
    void FillGrid(const QString& keyword, bool hideZeroStock);

    // The operations on the listed products.
    // Ticks (nonzero) or clears every product row; gives the state back.
    int SelectAll(int state);
    // Products deleted or disabled; 0 when nothing was ticked (or the
    // batch failed and was undone), -1 when the operator declined.
    int BatchDelete();
    void ExportProducts(const QString& keyword, bool hideZeroStock);
    void ExportStyleProducts(const QString& keyword, bool hideZeroStock);
    // printMode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintProducts(int printMode, const QString& keyword, bool hideZeroStock);
    // The 删除 link of a row.
    void DeleteRow(int row);

    // Grid events.
    void OnGridLinkClick(int row, int col, QString* text, bool* cancel);
    void OnGridRowChange(int row);
    void OnGridClick(int row, int col);
    void OnGridMouseDown();
    void OnGridCellChanged(int row, int col);
    void OnGridCheckChanged(int row);
    void OpenProductRow(int row, int tagCol);
    void ShowCellTip(const QString& text, int row, int col);

    // Category commands.
    void OnCategorySelChanged();
    void OnCategoryRightClick(const QPoint& screenPos);
    void OnAddCategory();
    void OnRenameCategory();
    void OnDeleteCategory();
    void HideTip();

    // Where the export asks for its file (tests answer it).
    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }

    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
    [[nodiscard]] QTreeWidgetItem* RootItem() const { return m_rootItem; }
    [[nodiscard]] CSkinBtn* AddCategoryButton() const { return m_addType; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tip; }
    [[nodiscard]] QString Category() const { return m_strCategory; }
    [[nodiscard]] QString Keyword() const { return m_strKeyword; }
    [[nodiscard]] bool HidesZeroStock() const { return m_bHideZero; }
    [[nodiscard]] int HighlightedRow() const { return m_nHighlight; }
    // Rows filled by the last fill.
    [[nodiscard]] int FilledRows() const { return m_nNextRow - 1; }

signals:
    // productId 0 with an empty record: a new product. The record holds
    // code, name, category, style type, unit, remark, current stock,
    // initial stock, purchase, wholesale and retail price, joined by "~".
    void OpenRequested(int productId, const QString& record);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetupGrid();
    void LayoutGrid();
    void HighlightRow(int row, bool on);
    void ShowDbError(const QString& text);
    void ExportList(const QString& keyword, bool hideZeroStock, bool styleLines);
    // The single delete's end: refill, the row above highlighted.
    void AfterRemoval(int row);
    [[nodiscard]] int RowProductId(int row) const;
    [[nodiscard]] bool RowHasName(int row) const;

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;

    QTreeWidget* m_tree = nullptr;
    CSkinBtn* m_addType = nullptr;
    C_Grid* m_grid = nullptr;
    CBalloonTip* m_tip = nullptr;
    QTreeWidgetItem* m_rootItem = nullptr;
    QTreeWidgetItem* m_selectedItem = nullptr;
    QTreeWidgetItem* m_parentItem = nullptr;

    bool m_bHideZero = false;
    bool m_bSuppressClick = false;
    bool m_bFilling = false;
    QString m_strCategory;
    QString m_strParentCategory;
    QString m_strKeyword;
    QPoint m_tipPoint;
    int m_nNextRow = 1;
    int m_nHighlight = 1;
};
