#include "GridNumber.h"

#include "Money.h"

#include <algorithm>
#include <cmath>

namespace GridNumber {
namespace {

// A display format such as "￥##,##0.00": literal text around one number
// pattern, a separator when the pattern holds ",", decimals after ".".
struct Pattern {
    QString prefix;
    QString suffix;
    bool separator = false;
    int decimals = 0;
};

bool IsPatternChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

Pattern ParsePattern(const QString& format)
{
    Pattern p;
    qsizetype first = 0;
    while (first < format.size() && !IsPatternChar(format[first]))
        ++first;
    qsizetype last = first;
    while (last < format.size() && IsPatternChar(format[last]))
        ++last;
    p.prefix = format.left(first);
    p.suffix = format.mid(last);
    const QString number = format.mid(first, last - first);
    p.separator = number.contains(u',');
    const qsizetype point = number.indexOf(u'.');
    p.decimals = point < 0 ? 0 : int(number.size() - point - 1);
    return p;
}

// A percent cell holds the fraction, shown times 100.
int StoredDecimals(const GridCellType& type)
{
    return type.kind == CellKind::Percent ? type.decimals + 2 : type.decimals;
}

bool IsNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

// True when the text is already the stored form with these decimals
// ("-12.50"): an optional minus, an integer part without leading zeros, the
// point and exactly that many decimals, not a negative zero, and no more
// than 14 digits, so the value comes back from the double unchanged and
// Money::Round's nudge stays far below half a unit. Nothing the parse
// strips can then be in it. The lists write such texts by the thousand.
bool IsStoredForm(const QString& text, const GridCellType& type, int decimals)
{
    if (type.decimalChar != u'.' || (!type.separatorChar.isNull() && IsNumberChar(type.separatorChar)))
        return false;
    if (!type.currencySign.isEmpty() && std::all_of(type.currencySign.begin(), type.currencySign.end(), IsNumberChar))
        return false;
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    qsizetype i = n > 0 && c[0] == u'-' ? 1 : 0;
    const qsizetype intStart = i;
    bool nonZero = false;
    while (i < n && c[i] >= u'0' && c[i] <= u'9')
        nonZero |= c[i++] != u'0';
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && c[intStart] == u'0'))
        return false;
    if (decimals > 0) {
        if (i >= n || c[i] != u'.')
            return false;
        ++i;
        for (int d = 0; d < decimals; ++d, ++i) {
            if (i >= n || c[i] < u'0' || c[i] > u'9')
                return false;
            nonZero |= c[i] != u'0';
        }
    }
    return i == n && intDigits + decimals <= 14 && (intStart == 0 || nonZero);
}

}  // namespace

QString Fixed(double value, int decimals, QChar separator)
{
    decimals = std::max(0, decimals);
    QString text = QString::number(Money::Round(value, decimals), 'f', decimals);
    if (separator.isNull())
        return text;
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    qsizetype point = text.indexOf(u'.');
    if (point < 0)
        point = text.size();
    for (qsizetype i = point - 3; i > sign; i -= 3)
        text.insert(i, separator);
    return text;
}

std::optional<double> Parse(const QString& text, const GridCellType& type)
{
    QString t = text.trimmed();
    if (!type.currencySign.isEmpty())
        t.remove(type.currencySign);
    t.remove(u'￥').remove(u'$').remove(u'%');
    if (!type.separatorChar.isNull())
        t.remove(type.separatorChar);
    t.remove(u',');
    if (type.decimalChar != u'.')
        t.replace(type.decimalChar, u'.');
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString Stored(double value, const GridCellType& type)
{
    return Fixed(value, StoredDecimals(type));
}

QString Normalize(const QString& text, const GridCellType& type)
{
    if (IsStoredForm(text, type, std::max(0, StoredDecimals(type))))
        return text;
    const std::optional<double> v = Parse(text, type);
    return v ? Stored(*v, type) : QString();
}

QString Display(const QString& stored, const GridCellType& type)
{
    const std::optional<double> v = Parse(stored, type);
    if (!v)
        return stored;
    if (!type.format.isEmpty()) {
        const Pattern p = ParsePattern(type.format);
        return p.prefix + Fixed(*v, p.decimals, p.separator ? QChar(u',') : QChar()) + p.suffix;
    }
    const QChar sep = type.separator ? type.separatorChar : QChar();
    if (type.kind == CellKind::Percent)
        return Fixed(*v * 100.0, type.decimals, sep) + u'%';
    QString shown = Fixed(*v, type.decimals, sep);
    if (type.decimalChar != u'.') {
        const qsizetype point = shown.lastIndexOf(u'.');
        if (point >= 0)
            shown[point] = type.decimalChar;
    }
    if (type.kind == CellKind::Currency && !type.currencySign.isEmpty())
        return shown.startsWith(u'-') ? u'-' + type.currencySign + shown.mid(1) : type.currencySign + shown;
    return shown;
}

}  // namespace GridNumber
