#pragma once
#include <QRect>

#include <functional>

class CAnchoredPopup;
class CSpreadGrid;
class C_Grid;
class QSize;
class QWidget;

// The grid cell a pick list opens over: for a Spread grid the cell of a
// column in the active row, for a C_Grid a cell by row and column. Typing
// goes on in the cell's editor while the list is open, so the editor is the
// list's anchor: its Up, Down and Enter drive the list and its end closes it.
namespace PickGridCell {

// Makes the cell the active one and puts the editing caret behind its
// text (opening the editor), with the focus. The editor, or the grid when
// the cell cannot be edited.
QWidget* ResumeEditing(CSpreadGrid* grid, int col, int row);
QWidget* ResumeEditing(C_Grid* grid, int row, int col);

// The cell's rectangle in the grid's own pixels.
[[nodiscard]] QRect CellRect(const CSpreadGrid* grid, int col, int row);
[[nodiscard]] QRect CellRect(C_Grid* grid, int row, int col);

// Shows the pop-up with that size under the cell of the grid, anchored to
// the cell's editor (from ResumeEditing) or to the grid.
void ShowUnder(CAnchoredPopup* popup, QWidget* grid, QWidget* anchor, const QRect& cellInGrid, const QSize& size);

// The keys of a grid whose cell opens a pick list, before the grid acts on
// them: Escape is swallowed, Enter goes to enter, Up and Down move the
// selection of the list while it shows, else the active row (moveRow with
// +1 or -1). Whether the key was taken.
bool RouteKey(int vk, CAnchoredPopup* list, const std::function<void()>& enter,
              const std::function<void(int step)>& moveRow);

}  // namespace PickGridCell
