#include "GridNumber.h"

#include "Money.h"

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

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True when Parse would read the text exactly as written: no sign, mark or
// separator of the type can be among its characters.
bool ReadsAsWritten(const GridCellType& type)
{
    if (type.decimalChar != u'.' || type.separatorChar == u'.' || type.separatorChar == u'-' || IsDigit(type.separatorChar))
        return false;
    for (const QChar c : type.currencySign)
        if (IsDigit(c) || c == u'.' || c == u'-')
            return false;
    return true;
}

// The stored form of a plain decimal text, made by adding zeros: an
// optional minus, an integer part without leading zeros, at most
// `decimals` digits after a point, not a negative zero, and at most 13
// digits in all, so a double carries it unchanged through the rounding.
// Lists fill many thousands of such cells (the database's texts of its
// numbers among them); they skip the parse and the format. Empty when the
// text is of another kind.
std::optional<QString> PaddedStoredForm(const QString& text, int decimals)
{
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    qsizetype i = negative ? 1 : 0;
    const qsizetype first = i;
    bool nonZero = false;
    for (; i < n && IsDigit(text[i]); ++i)
        nonZero = nonZero || text[i] != u'0';
    const qsizetype whole = i - first;
    if (whole == 0 || (whole > 1 && text[first] == u'0') || whole + decimals > 13)
        return std::nullopt;
    qsizetype written = 0;
    if (i < n) {
        if (text[i] != u'.' || decimals == 0)
            return std::nullopt;
        for (++i; i < n; ++i, ++written) {
            if (!IsDigit(text[i]))
                return std::nullopt;
            nonZero = nonZero || text[i] != u'0';
        }
        if (written > decimals)
            return std::nullopt;
    }
    if (negative && !nonZero)
        return std::nullopt;
    if (written == decimals)
        return text;
    QString padded = text;
    if (written == 0 && !padded.endsWith(u'.'))
        padded += u'.';
    padded += QString(decimals - written, u'0');
    return padded;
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
    // A percent cell holds the fraction, shown times 100.
    const int decimals = type.kind == CellKind::Percent ? type.decimals + 2 : type.decimals;
    return Fixed(value, decimals);
}

QString Normalize(const QString& text, const GridCellType& type)
{
    const int decimals = type.kind == CellKind::Percent ? type.decimals + 2 : type.decimals;
    if (ReadsAsWritten(type))
        if (std::optional<QString> stored = PaddedStoredForm(text, std::max(0, decimals)))
            return *stored;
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
