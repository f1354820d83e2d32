#include "GridFigure.h"

#include "FontFit.h"
#include "GridModel.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace GridFigure {
namespace {

// Cells whose text is not drawn on one line of the cell's text room.
bool DrawnAsItIs(const GridCellType& type)
{
    return type.kind == CellKind::Button || type.kind == CellKind::CheckBox || type.kind == CellKind::Link ||
           type.wordWrap();
}

}  // namespace

bool IsFigure(const QString& text, const GridCellType& type, Qt::Alignment alignment)
{
    if (text.isEmpty() || DrawnAsItIs(type))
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

// The text cut at its end with "…" to fit; empty when not even "…" fits.
QString Elided(const QString& text, const QFont& font, int room)
{
    const QString cut = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    return WidthIn(font, cut) <= room ? cut : QString();
}

QString Hashes(const QFont& font, int room)
{
    QString hashes = QStringLiteral("###");
    while (!hashes.isEmpty() && WidthIn(font, hashes) > room)
        hashes.chop(1);
    return hashes;
}

}  // namespace

Shown Fit(const QString& text, const QFont& font, int room, bool figure)
{
    if (WidthIn(font, text) <= room)
        return {text, font};
    if (const auto smaller = FontFit::Smaller(font, [&](const QFont& f) { return WidthIn(f, text) <= room; }))
        return {text, *smaller};
    return {figure ? Hashes(font, room) : Elided(text, font, room), font};
}

Shown InCell(const GridModel& model, int row, int col, const QFont& font, int room)
{
    const QString text = model.displayText(row, col);
    const QFont own = model.font(row, col).value_or(font);
    // Most cells fit: measure first, so a paint looks at the cell's kind and
    // text pattern only for the few that do not.
    if (text.isEmpty() || WidthIn(own, text) <= room)
        return {text, own};
    const GridCellType& type = model.cellType(row, col);
    if (DrawnAsItIs(type))
        return {text, own};
    return Fit(text, own, room, IsFigure(text, type, model.alignment(row, col)));
}

}  // namespace GridFigure
