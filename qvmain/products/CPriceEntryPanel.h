#pragma once
#include "CPriceEntryRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

// What the two special-price entry panels share: the field of the fixed
// side (a product, or a customer) with its drop arrow and pick list, the
// entry grid below it with its rows, 保存 and 取消 under the grid, the
// balloon tip of the checks and of a good save, the layout, the painting
// and the keys that the panel keeps from its host (Escape, Enter), Tab from
// the field into the grid.
class CPriceEntryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTipDelay = 3000;

    // The object names of the field's label, the field, its drop arrow and
    // the grid.
    struct Ids {
        int label;
        int field;
        int drop;
        int grid;
    };

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* DropButton() const { return m_btnDrop; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_btnSave; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    [[nodiscard]] int HighlightedRow() const { return m_rows.HighlightedRow(); }
    [[nodiscard]] int RowsThatFit() const { return m_nFitRows; }

protected:
    // main: g_pMainDlg when null. nameCol, pickCol and lastCol as for the
    // rows (CPriceEntryRows).
    CPriceEntryPanel(QWidget* parent, CQVMainServices* main, const QString& label, const QString& prompt, Ids ids,
                     int nameCol, int pickCol, int lastCol);
    ~CPriceEntryPanel() override;

    // The field's pick list for the search text (empty: all), and hiding it.
    virtual void ShowFieldList(const QString& search) = 0;
    virtual void HideFieldList() = 0;
    // The panel's own layout (after a resize).
    virtual void LayOut() = 0;
    // The row's product or customer looked up for what its cell holds.
    virtual void OnLeaveCell(int col, int row) = 0;
    // The row becomes the highlighted one (and the column the active one).
    virtual void Highlight(int row, int col);
    // The column a row is typed into first (Tab from the field lands there).
    [[nodiscard]] virtual int FirstEntryColumn() const;

    // The field's text, safe, empty while it shows (or holds) its prompt.
    [[nodiscard]] QString FieldText() const;
    [[nodiscard]] int ActiveCol() const;
    [[nodiscard]] int ActiveRow() const;
    // The field row, the grid with the rows that fit (the row count grows
    // to them; shrinkToFit: also back down to them, never below the
    // default rows or a filled row), the column shares and the buttons.
    void LayOutPanel(int cols, const double* shares, bool shrinkToFit);
    // Tips at the field (10, 5) and at a grid cell: dx from its right
    // edge, dy from its top (from its bottom when negative).
    void TipAtField(const QString& text);
    void TipAtCell(int col, int row, int dx, int dy, const QString& text);
    // A pick list's choice "a,b,…~c,d,…~": the field-th text of each
    // record into names. Returns the row the first name goes to (the
    // active row), the grid grown to hold them all and its editor closed;
    // 0 when no name came.
    int StartChosenRows(const QString& records, int field, QStringList& names);
    // A grid without entries: the tip at the first row's cell of col,
    // which becomes active.
    void RefuseEmptyGrid(int col, const QString& text);
    // A save's result: when refused (below 0), the error at the grid row
    // of the failing entry (gridRows holds each entry's row), else at the
    // field. Whether it was refused.
    bool ShowRefusal(int result, const QString& error, int failed, const QList<int>& gridRows, int tipCol);
    // The active row one down (past the last to row 1) or up (above row 1
    // to the last), the column kept; the cell left is looked up first.
    void MoveRow(int step);
    // Every data cell emptied, the editor closed, the "…" kept.
    void ClearCells();
    // From the field into the grid: the first column of the active row.
    void EnterGrid();
    // Escape in a cell: its open editor closed and the text it had before
    // put back, the cell kept; false when no editor was open.
    bool UndoCellEdit();
    // The balloon at 保存 after a good save of count prices of `of` (the
    // field's customer or product).
    void TellSaved(const QString& of, int count);
    [[nodiscard]] QString FormatPrice(double value) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CQVMainServices* m_main;
    CSkinLabel* m_lblField;
    CSkinEdit* m_edField;
    CSkinBtn* m_btnDrop;
    CSpreadGrid* m_grid;
    CSkinBtn* m_btnSave;
    CSkinBtn* m_btnCancel;
    CBalloonTip* m_tip;
    CPriceEntryRows m_rows;
    int m_nFitRows = CPriceEntryRows::kDefaultRows;

private:
    QString m_prompt;
    int m_nameCol;
};
