#pragma once
#include <CSkinDlg.h>

#include <QPoint>

class CBalloonTip;
class CGrapChexBox;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinMenu;
class C_Grid;
class ExportUi;
class QTreeWidget;
class QTreeWidgetItem;

// The address book "通讯录" of the SMS window: the contact groups in a tree,
// the contacts of the chosen group in a grid, and the commands on both.
// Ticks are stored at once (Companies.IsSelect) and cleared when the dialog
// closes either way; closed with "确定" it hands back each ticked mobile
// followed by "," in ResultText().
class CAddressBookDlg : public CSkinDlg {
    Q_OBJECT
public:
    // Grid columns.
    enum Column : int {
        kColRow = 0,
        kColTick = 1,
        kColGroup = 2,
        kColName = 3,
        kColMobile = 4,
        kColDelete = 5,
        kColEdit = 6,
        kColType = 7,
        kColID = 8,
        kColCount = 9,
    };
    // Tree menu commands.
    static constexpr int kCmdAddGroup = 1031;
    static constexpr int kCmdRenameGroup = 1032;
    static constexpr int kCmdDeleteGroup = 1033;
    static constexpr int kMinRows = 11;
    static constexpr int kMobileWidth = 160;
    static constexpr int kMobileWidthScrolled = 143;
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 470;

    explicit CAddressBookDlg(QWidget* parent, CQVMainServices* main);
    ~CAddressBookDlg() override;

    void OnInitDialog();
    // The tree: the root "全部" and every group, by type and name.
    void LoadGroups();
    // The grid: the contacts of a group ("全部" or empty: all) holding the key.
    void LoadContacts(const QString& group, const QString& key);
    void Refresh();

    // Commands.
    void OnAddContact();
    void OnAddGroup();
    void OnRenameGroup();
    void OnDeleteGroup();
    void OnGroupCommand(int id);
    void OnSearch();
    void OnSelectAll();
    void OnImport();
    void OnExport();
    void OnOK();
    void OnCancel();
    // A data row's commands, as the grid's links and double click run them.
    void EditRow(int row);
    void DeleteRow(int row);

    // The tree menu for the item under a right click (null: empty space).
    void BuildGroupMenu(CSkinMenu& menu, const QTreeWidgetItem* item) const;
    // The right click at a point of the tree's viewport.
    void OnTreeRightClick(const QPoint& viewportPos);

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }

    [[nodiscard]] QString ResultText() const { return m_strResult; }
    [[nodiscard]] QString CurrentGroup() const { return m_strGroup; }
    [[nodiscard]] int ContactCount() const { return m_nCount; }
    [[nodiscard]] int HighlightedRow() const { return m_nHighlight; }
    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_edSearch; }
    [[nodiscard]] CGrapChexBox* SelectAllBox() const { return m_chkAll; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpGrid();
    void FillRow(int row, const QString& group, const QString& name, const QString& mobile, int type, int id);
    void PaintRow(int row, bool highlighted);
    void OnRowEntered(int row);
    void OnTickChanged(int row, int col);
    void OnLinkClicked(int row, int col, QString* text, bool* cancel);
    void OnTreeItemChanged();
    [[nodiscard]] int RowID(int row) const;
    [[nodiscard]] QString SearchKey() const;
    [[nodiscard]] bool IsSystemGroup(const QString& name) const;
    void TipAtMenuPoint(const QString& text);
    void TipAtCell(int row, int col, const QString& text);
    // The ticks cleared in one unit, as both ways of closing do.
    void ClearTicks();

    CQVMainServices* m_main;
    ExportUi* m_exportUi;
    CSkinBtn* m_btnAddContact = nullptr;  // 1192
    CSkinBtn* m_btnImport = nullptr;      // 2465
    CSkinBtn* m_btnExport = nullptr;      // 1909
    CSkinEdit* m_edSearch = nullptr;      // 2474
    CSkinBtn* m_btnSearch = nullptr;      // 1587
    QTreeWidget* m_tree = nullptr;        // 2460
    C_Grid* m_grid = nullptr;             // 1563
    CSkinBtn* m_btnAddGroup = nullptr;    // 1530
    CGrapChexBox* m_chkAll = nullptr;     // 2472
    CSkinBtn* m_btnOK = nullptr;          // 1663
    CSkinBtn* m_btnCancel = nullptr;      // 1535
    CSkinBtn* m_btnClose = nullptr;       // 1503
    CBalloonTip* m_tip = nullptr;

    QString m_strGroup;
    QString m_strResult;
    int m_nCount = 0;
    int m_nHighlight = 1;
    bool m_bLoading = false;
    bool m_initDone = false;
    QPoint m_menuPoint;
};
