#pragma once
#include "GridCellType.h"

#include <QFont>
#include <QRect>
#include <QString>

class GridModel;

// A text too wide for its cell is shown whole in a smaller font, or marked
// as cut, never cut silently at its edges: a figure reads wrongly once its
// sign or first digits are clipped ("19,775.51" for "-￥19,775.51"), a
// centred name cut at both ends reads as another one ("i8/170/N" for
// "48/170/M"). A cut text's whole text is its cell's tip.
namespace GridFigure {

// Whether a cell's shown text is a figure: any text of a number, currency
// or percent cell, or a right-aligned text that reads as a number
// (counts and amounts the pages write into text cells).
[[nodiscard]] bool IsFigure(const QString& text, const GridCellType& type, Qt::Alignment alignment);

// Where a cell draws its text: the cell less the room its lines keep free.
[[nodiscard]] inline QRect TextRect(const QRect& cell) { return cell.adjusted(3, 0, -4, -1); }

// What a cell draws in a text room of that width.
struct Shown {
    QString text;
    QFont font;
};
// The text in its font when it fits; else in the largest smaller font,
// down to two thirds of the size, that fits; else a figure as "###" (as
// many '#' as fit, up to three) and any other text cut at its end with "…"
// in its own font.
[[nodiscard]] Shown Fit(const QString& text, const QFont& font, int room, bool figure);
// What a text cell of the model draws in its font (the model's own for the
// cell, else the given one) and a text room of that width. Wrapped cells,
// buttons, check boxes and links draw their text as it is.
[[nodiscard]] Shown InCell(const GridModel& model, int row, int col, const QFont& font, int room);

}  // namespace GridFigure
