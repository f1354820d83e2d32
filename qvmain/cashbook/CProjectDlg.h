#pragma once
#include "CashbookKeys.h"

#include <CBaseBLL.h>
#include <CSysBLL.h>
#include <SkinColor.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QListWidget;

// The page "收支项目": the income and expense items the journal classifies
// money by. The user adds items, renames his own ones or changes their
// kind, stops ("停用") those he no longer wants offered and deletes those
// never used. The four items the program books into itself (IsSystem 1)
// stay grey and untouchable.
//
// Hidden columns 5 and 6 hold what a row stands for (ProjectID, IsSystem);
// a row without an item has an empty number cell, so it acts on nothing.
class CProjectDlg : public QWidget {
    Q_OBJECT
public:
    enum Column {
        kColName = 1,
        kColCode = 2,
        kColKind = 3,
        kColDisable = 4,
        kColId = 5,
        kColSystem = 6,
        kColDelete = 7,
        kColModify = 8,
        kColCount = 8,
    };

    explicit CProjectDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CProjectDlg() override;

    // Lists the items whose kind contains the filter (empty: all).
    void FillProjects(const QString& kind);
    void OnButtonAdd();
    void OnButtonShowAll();
    void OnButtonSave();
    // The panel's add or modify; true when the page may reset the panel.
    bool SaveProject();
    void OnButtonCancel();
    void OnKindList();
    // Row of the kind filter: 0 "全部", 1 "收入", 2 "支出".
    void SetFilterRow(int row);
    // The actions of the active row's cells.
    void ModifyProject();
    void DeleteProject();
    void ToggleDisable(int row);
    void HidePopups();

    // ---- What the page shows, for the tests ----
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QString CellText(int col, int row) const;
    [[nodiscard]] int ItemCount() const { return m_nNextRow - 1; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] int ActiveRow() const { return m_nActiveRow; }
    [[nodiscard]] bool IsShowAll() const { return m_bShowAll; }
    [[nodiscard]] bool IsPanelPlaced() const { return m_nPanelPlaced == 1; }
    [[nodiscard]] int EditedItem() const { return m_nEditedItem; }
    [[nodiscard]] QString FilterKind() const;
    [[nodiscard]] CSkinEdit* NameEdit() const { return m_edName; }
    [[nodiscard]] CSkinEdit* KindEdit() const { return m_edKind; }
    [[nodiscard]] QListWidget* KindFilter() const { return m_lstKind; }
    [[nodiscard]] CQueryCondListDlg* KindList() const { return m_kindList; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void InitProjectGrid();
    void LayoutPage();
    void OnGridActiveCell();
    void OnGridDblClick(int col, int row);
    void OnGridButton(int col, int row);
    void HighlightRow(int row);
    void RepaintRows();
    void MoveGridRow(int step);
    void ReadSelectedItem();
    void ShowRowTip(const QString& text);
    void ShowFieldTip(QWidget* field, const QString& text);
    [[nodiscard]] bool HandleEnter(QWidget* focus);

    CQVMainServices& m_main;
    const CashbookKeys m_keys;
    CSysBLL m_sysBll;
    CBaseBLL m_baseBll;

    int m_nPanelOpen = 0;
    int m_nPanelPlaced = 0;
    int m_nSelectedItem = -1;
    int m_nEditedItem = 0;
    QString m_strLastKind;
    bool m_bShowAll = true;
    int m_nVisibleRows = 17;
    int m_nNextRow = 1;
    int m_nActiveCol = 1;
    int m_nActiveRow = 1;
    QList<QPair<COLORREF, COLORREF>> m_savedColors;
    int m_nHighlightedRow = 0;
    QString m_strErr;

    QImage m_bmpTitle;
    QImage m_bmpBand;

    CSkinBtn* m_btnTitle = nullptr;
    CSkinBtn* m_btnAdd = nullptr;
    CSkinBtn* m_btnShowAll = nullptr;
    CSkinBtn* m_btnModify = nullptr;
    CSkinBtn* m_btnDelete = nullptr;
    CSkinBtn* m_btnBack = nullptr;
    QListWidget* m_lstKind = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSkinLabel* m_lblName = nullptr;
    CSkinEdit* m_edName = nullptr;
    CSkinLabel* m_lblKind = nullptr;
    CSkinEdit* m_edKind = nullptr;
    CSkinBtn* m_btnKind = nullptr;
    CSkinBtn* m_btnSave = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_barTop = nullptr;
    CSkinBtn* m_barMiddle = nullptr;
    CSkinBtn* m_barBottom = nullptr;

    CBalloonTip* m_tip = nullptr;
    CQueryCondListDlg* m_kindList = nullptr;  // a child of the page, made on first use
};
