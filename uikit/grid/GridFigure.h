#pragma once
#include "GridCellType.h"

#include <QFont>
#include <QString>

class GridModel;

// A figure in a cell is shown whole or not at all, never cut: a number one
// reads wrongly once its sign or first digits are clipped ("19,775.51" for
// "-￥19,775.51"). Text of any other kind is clipped as it always was.
namespace GridFigure {

// Whether a cell's shown text is a figure: any text of a number, currency
// or percent cell, or a right-aligned text that reads as a number
// (counts and amounts the pages write into text cells).
[[nodiscard]] bool IsFigure(const QString& text, const GridCellType& type, Qt::Alignment alignment);

// What a cell draws in a text room of that width.
struct Shown {
    QString text;
    QFont font;
};
// The text in its font when it fits; a figure too wide for it in the
// largest smaller font, down to two thirds of the size, that fits; else
// "###" (as many '#' as fit, up to three).
[[nodiscard]] Shown Fit(const QString& text, const QFont& font, int room, bool figure);
// What a text cell of the model draws in its font (the model's own for the
// cell, else the given one) and a text room of that width.
[[nodiscard]] Shown InCell(const GridModel& model, int row, int col, const QFont& font, int room);

}  // namespace GridFigure
