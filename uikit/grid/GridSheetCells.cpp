/*
 * Turns grid cells into sheet cells: a text goes out as a number when its type or its column's
 * figures allow it, otherwise as text. WriteCell makes that choice, with GridNumber::Parse for
 * numeric types and Figure for text columns.
 */
#include "GridSheetCells.h"

#include "GridModel.h"
#include "GridNumber.h"
#include "WorkbookWriter.h"

#include <QRegularExpression>

namespace GridSheetCells {

std::optional<double> Figure(const QString& text, int* decimals, bool* separator, bool* percent)
{
    // The integer part is 0, grouped by threes or free of leading zeros, so "1,234.5" matches
    // while "001" and "1,23" do not.
    static const QRegularExpression figure(
        QStringLiteral(R"(^[￥¥]?(-?)(0|[1-9]\d{0,2}(?:,\d{3})+|[1-9]\d*)(?:\.(\d+))?(%?)$)"));
    const QRegularExpressionMatch m = figure.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString plain = m.captured(1) + m.captured(2).remove(u',');
    if (m.capturedLength(3) > 0)
        plain += u'.' + m.captured(3);
    *decimals = int(m.capturedLength(3));
    *separator = m.captured(2).contains(u',');
    *percent = m.capturedLength(4) > 0;
    const double value = plain.toDouble();
    // "37.50%" gives 0.375 with two decimals: the value is the fraction, the decimals are those
    // shown.
    return *percent ? value / 100.0 : value;
}

bool IsButtonColumn(const GridModel& m, int c)
{
    // The column decides, not one row: a totals row above the list holds none.
    for (int r = m.frozenRows(); r < m.rowCount(); ++r)
        if (m.cellType(r, c).kind == CellKind::Button)
            return true;
    return false;
}

double SheetWidth(int pixels)
{
    return pixels / 7.0;
}

void WriteCell(WorkbookWriter& book, int sr, int sc, const QString& text, const GridCellType& type,
               const NumberColumn& column, bool numbersAllowed)
{
    // A numeric type whose text does not parse ends as plain text; its column's figures are not
    // tried.
    if (numbersAllowed && type.isNumeric()) {
        if (const auto value = GridNumber::Parse(text, type)) {
            book.writeNumber(sr, sc, *value, type.decimals, type.separator, type.kind == CellKind::Percent);
            return;
        }
    } else if (numbersAllowed && column.numeric) {
        int decimals = 0;
        bool separator = false;
        bool percent = false;
        if (const auto value = Figure(text, &decimals, &separator, &percent)) {
            if (column.own)
                book.writeNumber(sr, sc, *value, decimals, separator, percent);
            else
                book.writeNumber(sr, sc, *value, column.decimals, column.separator, percent);
            return;
        }
    }
    book.writeText(sr, sc, text);
}

}  // namespace GridSheetCells
