#include "GridFigure.h"

#include "GridModel.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <cmath>

namespace GridFigure {

bool IsFigure(const QString& text, const GridCellType& type, Qt::Alignment alignment)
{
    if (text.isEmpty() || type.kind == CellKind::Button || type.kind == CellKind::CheckBox ||
        type.kind == CellKind::Link || type.wordWrap())
        return false;
    if (type.isNumeric())
        return true;
    if (!(alignment & Qt::AlignRight))
        return false;
    // A sign, a currency mark, digits with separators, decimals, per cent.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+\\x{2212}]?[\\x{FFE5}\\x{00A5}$]?[-+\\x{2212}]?\\d[\\d,]*(\\.\\d+)?%?\\s*$"));
    return number.match(text).hasMatch();
}

namespace {

int WidthIn(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

// The font at a fraction of its size, in the unit the font was given in.
QFont Scaled(const QFont& font, double fraction)
{
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * fraction))));
    else
        f.setPointSizeF(font.pointSizeF() * fraction);
    return f;
}

}  // namespace

Shown Fit(const QString& text, const QFont& font, int room, bool figure)
{
    if (!figure || WidthIn(font, text) <= room)
        return {text, font};
    // Steps of a twelfth down to two thirds: 12 px goes to 11, 10, 9, 8.
    for (int step = 11; step >= 8; --step) {
        const QFont smaller = Scaled(font, step / 12.0);
        if (WidthIn(smaller, text) <= room)
            return {text, smaller};
    }
    QString hashes = QStringLiteral("###");
    while (!hashes.isEmpty() && WidthIn(font, hashes) > room)
        hashes.chop(1);
    return {hashes, font};
}

Shown InCell(const GridModel& model, int row, int col, const QFont& font, int room)
{
    const QString text = model.displayText(row, col);
    const QFont own = model.font(row, col).value_or(font);
    // Most cells fit: measure first, so a paint looks at the cell's kind and
    // text pattern only for the few that do not.
    if (text.isEmpty() || WidthIn(own, text) <= room)
        return {text, own};
    return Fit(text, own, room, IsFigure(text, model.cellType(row, col), model.alignment(row, col)));
}

}  // namespace GridFigure
