/*
 * Turns one cell into a string, either as text or as a number with eight decimals, choosing by the
 * cell's stored type. Cut limits the text form only, and Eight formats every number of the other
 * form.
 */
#include "ExcelCellText.h"

#include <cmath>

namespace {

QString Eight(double v)
{
    const QString t = QString::number(v, 'f', 8);
    // A tiny negative such as -0.000000001 rounds to zero but keeps its sign, which is dropped
    // here.
    return t == QStringLiteral("-0.00000000") ? QStringLiteral("0.00000000") : t;
}

QString Cut(const QString& text, int maxLength)
{
    if (maxLength <= 0 || text.size() <= maxLength)
        return text;
    qsizetype n = maxLength;
    // Never split a character outside the basic plane.
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

}  // namespace

QString GetExcelCellText(const WorkbookSheet& sheet, int row, int col, int maxLength, bool asText)
{
    const WorkbookCell& c = sheet.cell(row, col);
    using T = WorkbookCell::Type;
    if (asText) {
        switch (c.type) {
        case T::Empty:
        case T::Error:
            return {};
        case T::Number:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3.
            return Cut(QString::number(c.number, 'g', 15), maxLength);
        case T::Boolean:
            return c.number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case T::Date:
        case T::Text:
            return Cut(c.text, maxLength);
        }
        return {};
    }
    switch (c.type) {
    case T::Empty:
        return Eight(0.0);
    case T::Number:
    case T::Boolean:
    case T::Date:
        return Eight(c.number);
    case T::Text: {
        QString t = c.text.trimmed();
        // Commas count as thousands separators wherever they stand, so "1,234.5" gives
        // 1234.50000000.
        t.remove(u',');
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? Eight(v) : QString();
    }
    case T::Error:
        return {};
    }
    return {};
}

QString GetExcelCellText(const WorkbookSheet& sheet, int row, int col, bool asText)
{
    return GetExcelCellText(sheet, row, col, 50, asText);
}
