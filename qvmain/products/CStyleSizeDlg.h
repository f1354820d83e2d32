#pragma once
#include <CIdNameData.h>
#include <DictListGrid.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>

class CBalloonTip;
class CNameListDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSkinMenu;
class CSpreadGrid;
class QTreeWidget;
class QTreeWidgetItem;

// The clothing page "款码资料": the style types in a tree under "全部款型",
// the sizes of the selected one in a grid with 停用/启用, 删除 and 修改
// buttons, and an entry area (码号, 款型) that adds a size, or renames one.
// Style types are added, renamed, stopped, started and deleted from the
// tree. Refusals are balloon tips beside the field, row or menu point;
// every change of several rows runs in one transaction.
class CStyleSizeDlg : public QWidget, public DictListColumns {
    Q_OBJECT
public:
    // Tree menu commands.
    static constexpr int kCmdRename = 1031;
    static constexpr int kCmdStopStart = 1032;
    static constexpr int kCmdDelete = 1033;

    explicit CStyleSizeDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStyleSizeDlg() override;

    // The page's commands, as its controls run them.
    void OnNewSize();
    // true when the entry was stored.
    bool OnSave();
    void OnCancelEdit();
    void OnShowAll();
    void OnNewStyleType();
    void OnPickStyle();
    void OnGridButton(int col, int row);
    void OnGridDblClick(int col, int row);
    void FillTree();
    void FillSizeList();
    // The items the operator's rights give for the selected style type;
    // false (and no items) on the root.
    bool BuildStyleMenu(CSkinMenu& menu);
    void OnStyleCommand(int id);
    // Right click at a screen point of the tree.
    void OnTreeRightClick(const QPoint& screenPos);

    [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinEdit* SizeEdit() const { return m_edSize; }
    [[nodiscard]] CSkinEdit* StyleEdit() const { return m_edStyle; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] CSkinBtn* NewSizeButton() const { return m_btnNewSize; }
    [[nodiscard]] CSkinBtn* ShowAllButton() const { return m_btnShowAll; }
    [[nodiscard]] CSkinBtn* NewStyleButton() const { return m_btnNewStyle; }
    [[nodiscard]] CSkinBtn* PickButton() const { return m_btnPick; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    [[nodiscard]] CNameListDlg* PickList() const { return m_pickList; }
    [[nodiscard]] int EditTarget() const { return m_nEditID; }
    [[nodiscard]] bool IsEditAreaOpen() const { return m_bEditArea; }
    [[nodiscard]] bool IsShowAll() const { return m_bShowAll; }
    [[nodiscard]] const QString& CurrentStyleName() const { return m_strStyleName; }
    [[nodiscard]] const QList<CIdNameData>& StyleList() const { return m_styleList; }
    [[nodiscard]] int RowsThatFit() const { return m_nRowsFit; }
    [[nodiscard]] int GridTop() const { return m_nGridTop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    // The scroll strip shown while every row of the grid is in view (the
    // grid then shows no bar of its own), hidden otherwise.
    void ShowStrip();
    void SetEditArea(bool open);
    void EditSize(int row);
    void Highlight();
    void OnTreeSelChanged();
    void OnStopStartSize(int row, int id, int isDisable);
    void OnDeleteSize(int row, int id);
    void OnRenameStyle();
    void OnStopStartStyle();
    void OnDeleteStyle();
    // Tip at (field left + 20, field bottom − 10), focus to the field.
    void RefuseAt(QWidget* field, const QString& text);
    void TipAtRow(int row, const QString& text);
    void TipAtMenuPoint(const QString& text);
    bool SaveEdit();
    bool SaveNew();
    [[nodiscard]] int StyleIsDisable();

    CQVMainServices& m_main;
    QImage m_background;
    CSkinBtn* m_btnTitle = nullptr;     // 2401
    CSkinBtn* m_btnNewSize = nullptr;   // 2411
    CSkinBtn* m_btnShowAll = nullptr;   // 2442
    CSkinLabel* m_lblSize = nullptr;    // 2405
    CSkinEdit* m_edSize = nullptr;      // 2406
    CSkinLabel* m_lblStyle = nullptr;   // 2407
    CSkinEdit* m_edStyle = nullptr;     // 2408
    CSkinBtn* m_btnPick = nullptr;      // 1995
    CSkinBtn* m_btnSave = nullptr;      // 2080
    CSkinBtn* m_btnCancel = nullptr;    // 1890
    QTreeWidget* m_tree = nullptr;      // 2400
    CSkinBtn* m_btnNewStyle = nullptr;  // 2409
    CSpreadGrid* m_grid = nullptr;      // 2410
    CSkinBtn* m_btnBarUp = nullptr;     // 2189
    CSkinBtn* m_btnBar = nullptr;       // 2190
    CSkinBtn* m_btnBarDown = nullptr;   // 2191
    CBalloonTip* m_tip = nullptr;
    CNameListDlg* m_pickList = nullptr;  // made on first use, owned by the page
    QTreeWidgetItem* m_root = nullptr;
    DictListGrid m_list;  // the rows of m_grid

    int m_nEditID = 0;
    QString m_strStyleName;
    QString m_strSizeName;
    QString m_errText;
    bool m_bEditArea = false;
    bool m_bShowAll = false;
    bool m_bFirstFill = true;
    QList<CIdNameData> m_styleList;
    int m_nRowsFit = 12;
    int m_nGridTop = 79;
    int m_nHighlightRow = 1;
    int m_nIsDisable = 0;
    QPoint m_menuPoint;
};
