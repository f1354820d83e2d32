/*
 * Turns dotted version texts into four numbers each and compares them from left to right, the
 * first difference deciding. IsNewerVersion and IsUpdateOffered both rest on CompareVersion, whose
 * -99 has to be kept apart from a real "older".
 */
#include "CompareVersion.h"

#include <QStringList>
#include <array>
#include <limits>

long long LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // Saturate instead of overflowing on an absurdly long number.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 9;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Past the limit further digits are read but dropped, so the value stays in range and can
        // also be negated.
        if (value < kLimit)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

namespace {

// The first three parts, then the whole text after the third dot read as a
// number (so "2.1" of a five-part version reads as 2).
std::array<long long, 4> fourNumbers(const QString& version)
{
    std::array<long long, 4> n{};
    const QStringList parts = version.split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        n[size_t(i)] = LeadingNumber(parts[i]);
    qsizetype pos = -1;
    // Finds the third dot. In "3.0.0.2.1" it is at index 5 and the rest, "2.1", reads as 2; with
    // fewer dots pos ends at -1 and the fourth number stays 0.
    for (int dots = 0; dots < 3; ++dots) {
        pos = version.indexOf(QLatin1Char('.'), pos + 1);
        if (pos < 0)
            break;
    }
    if (pos >= 0)
        n[3] = LeadingNumber(QStringView(version).mid(pos + 1));
    return n;
}

}  // namespace

int CompareVersion(const QString& a, const QString& b)
{
    if (a.size() < 7 || b.size() < 7)
        return -99;
    const auto na = fourNumbers(a);
    const auto nb = fourNumbers(b);
    for (size_t i = 0; i < na.size(); ++i) {
        if (na[i] < nb[i])
            return -1;
        if (na[i] > nb[i])
            return 1;
    }
    return 0;
}

bool IsNewerVersion(const QString& a, const QString& b)
{
    // "3.1.0" alone has five characters and would give -99; with ".0" it has seven. An empty
    // stored version still gives -99, hence false.
    return CompareVersion(a + QStringLiteral(".0"), b + QStringLiteral(".0")) > 0;
}

bool IsUpdateOffered(const QString& current, const QString& newest)
{
    // A test for < 0 would take -99 for an update.
    return CompareVersion(current, newest) == -1;
}
