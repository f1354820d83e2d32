#pragma once
#include "CAnchoredPopup.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>

class CQVMainServices;
class QLineEdit;
class QStandardItemModel;
class QTableView;

// What the pick lists share over the anchored pop-up: a report list of
// fixed-height rows without header, with grid lines and whole-row
// selection; hidden columns hold what a row stands for (a code, an id).
//
// With multiSelect, Ctrl and Shift clicks extend the selection as in any
// list; a plain click makes the clicked row the only selected one.
class CPickListBase : public CAnchoredPopup {
    Q_OBJECT
public:
    CPickListBase(QWidget* parent, int rowHeight, bool multiSelect);
    ~CPickListBase() override;

    [[nodiscard]] QTableView* List() const { return m_list; }
    [[nodiscard]] int RowHeight() const { return m_rowHeight; }
    [[nodiscard]] QString CellText(int row, int col) const;
    // Rows selected now, in list order.
    [[nodiscard]] QList<int> SelectedRows() const;
    // The first row whose cell in col is the whole text: the row a typed
    // key highlights. -1 without one, or for an empty text.
    [[nodiscard]] int RowNamed(const QString& text, int col) const;
    [[nodiscard]] int ColumnWidth(int col) const;

    // The text a pick writes into its anchor: through CSkinEdit::SetText for
    // a skinned edit, else the edit's, button's or label's own text.
    static void WriteAnchorText(QWidget* anchor, const QString& text);
    // Gives the edit the focus with all its text selected.
    static void FocusAndSelectAll(QWidget* anchor);

protected:
    // Columns and their header texts (the header itself is never shown).
    void SetColumns(const QStringList& titles);
    void HideColumn(int col);
    void SetColumnWidth(int col, int px);
    void ClearRows();
    // Appends a row; missing cells stay empty. The row's index.
    int AddRow(const QStringList& cells, const QIcon& icon = QIcon());
    [[nodiscard]] int Rows() const;
    // The row becomes the current and the only selected one, in view.
    void SelectOnly(int row);
    // Row 0 shown selected while the keyboard position stays at `current`.
    void ShowSelectedKeepingCurrent(int selected, int current);
    // The page font of the main window, the controls' default without one.
    void ApplyFont(const CQVMainServices* main);
    // Whether that many rows fit into a pop-up of that height.
    [[nodiscard]] bool RowsFit(int rows, int popupHeight) const;

    // A plain click reaches RowClicked; Ctrl and Shift clicks of a
    // multi-select list only extend the selection.
    [[nodiscard]] bool LastClickExtended() const { return m_lastClickExtended; }
    // A press on the list below the last row.
    virtual void EmptyAreaPressed() {}

    void RowClicked(int row, bool doubleClick) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_list;
    QStandardItemModel* m_model;
    int m_rowHeight;
    bool m_multiSelect;
    bool m_lastClickExtended = false;
};
