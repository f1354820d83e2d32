#pragma once
#include <QImage>
#include <QString>

#include <climits>
#include <functional>
#include <initializer_list>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSpreadGrid;
class QDateEdit;
class QEvent;
class QFont;
class QObject;
class QWidget;

// The pieces the debt report and ledger pages share: their buttons and
// pictures, the date pickers, the grid's money cells, the rows that fit and
// their numbers, cell tips, the drawn scroll bar and the page background.
namespace DebtPageParts {
enum class Skin { Plain, Statistics, PrintLeft, PrintRight, DropArrow, ChartMode, GridMode };

[[nodiscard]] CSkinBtn* MakeButton(QWidget* parent, const QString& text, Skin skin);
// A title drawn as a heavy, left-aligned button text.
[[nodiscard]] CSkinBtn* MakeTitle(QWidget* parent, const QString& text);
// The three pictures of the drawn scroll bar (no focus, no action).
void MakeScrollBar(QWidget* parent, CSkinBtn*& up, CSkinBtn*& bar, CSkinBtn*& down);
// Up arrow and down arrow 18 pixels high at the right edge, the bar between.
void PlaceScrollBar(CSkinBtn* up, CSkinBtn* bar, CSkinBtn* down, int width, int top, int bottom, bool shown);
[[nodiscard]] QDateEdit* MakePicker(QWidget* parent, const QFont& font);

// Money columns with the currency sign, in the shop's money decimals.
void SetMoneyCells(CSpreadGrid* grid, int firstCol, int lastCol, int decimals);
// The row numbers 1, 2, … of the rows below the total row, to lastRow.
void NumberRows(CSpreadGrid* grid, int lastRow);
// Columns 1 to lastCol of every row in the row text on white, the row on
// the highlight.
void MarkRow(CSpreadGrid* grid, int row, int lastCol);
// The tip at a cell of the grid, or at the grid when the cell is not on
// show.
void ShowCellTip(CBalloonTip* tip, CSpreadGrid* grid, const QString& text, int col, int row);
// The grid rows (total row included) that fit a page of this height.
[[nodiscard]] int VisibleRows(int pageHeight, bool smallScreen, int gridRows);
// The active row moved by step, past the last row to row 1 and above row 1
// to the last (the second: a row the page keeps, the grid's last row); and
// the active column.
[[nodiscard]] int StepRow(const CSpreadGrid* grid, int step);
[[nodiscard]] int StepRow(int row, int step, int lastRow);
[[nodiscard]] int ActiveCol(const CSpreadGrid* grid);
// The active cell moved to the stepped row, in its column (minCol at the
// least, when given); the row it is in now.
int StepActiveRow(CSpreadGrid* grid, int step, int minCol = INT_MIN);
// What a pick list searches for: the typed text without its leading
// spaces, nothing for the edit's "全部…" prompt.
[[nodiscard]] QString SearchText(const QString& typed, const QString& prompt);
// The amount text, or empty for the zero text "0.00".
[[nodiscard]] QString UnlessZero(const QString& formatted);

// After the print rows were written: an error text is shown in a warning
// box of that title, nothing written ends silently, else the template
// dialog runs on the rows.
void RunPrint(CQVMainServices& main, const QString& errorTitle, const QString& error, long entries,
              const QString& type, const QString& templateFile, const QString& caption, int mode);
// The template dialog on that many print rows, whatever their count.
void RunTemplate(CQVMainServices& main, long entries, const QString& type, const QString& templateFile,
                 const QString& caption, int mode);

// The keys of a page's controls, from its event filter: Escape is taken
// (it never ends the page); Enter is taken, and runs the focused button
// unless that is noClick, on every control but those of passOn, which
// handle it themselves. Whether the key was taken.
[[nodiscard]] bool TakePageKey(QObject* watched, const QEvent* event, const QObject* noClick,
                               std::initializer_list<const QObject*> passOn = {});

// A read-only edit that only lists, from its page's event filter: as it
// takes the focus, the focus goes on to its drop button and open runs,
// unless shownList is a list open already (one that hands the focus back to
// the edit as it closes) or the focus came back from a list; Shift+Tab
// goes on past the edit instead. Whether the event was that focus.
// The focus to the Tab stop before the field (Shift+Tab past a field that
// hands its focus on); false when there is none.
bool FocusBefore(const QWidget* field);

[[nodiscard]] bool ListOnFocus(const QObject* watched, const QEvent* event, const QObject* edit, QWidget* drop,
                               const std::function<void()>& open, const QWidget* shownList = nullptr);

// White page, the title strip and the line under the tool rows.
void PaintPage(QWidget* page, const QImage& titleStrip);
}  // namespace DebtPageParts
