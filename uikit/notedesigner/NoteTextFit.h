#pragma once
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

// Where a printed text goes in its box (a text object or a table cell): on
// one line in its font when it fits; else on one line in a smaller font,
// down to two thirds of the size; else wrapped onto the lines the box's
// height holds at one of those sizes; else cut at its end with "…". Every
// line lies inside the box, so nothing is clipped and a PDF's text layer
// holds exactly the characters on the paper.
namespace NoteTextFit {

struct Line {
    QString text;
    QRectF rect;  // one line high, the box's width
};

struct Fitted {
    QFont font;
    std::vector<Line> lines;  // none for an empty text
};

// The box is the room for the text (the cell less its padding); the lines
// are centred in its height, each as wide as the box, for the caller to
// align in it.
[[nodiscard]] Fitted Fit(const QString& text, const QFont& font, const QRectF& box);

// The width a line takes on the paper: the font's advance with the slack
// that printers' font hinting may add.
[[nodiscard]] qreal WidthOnPaper(const QFont& font, const QString& text);

}  // namespace NoteTextFit
