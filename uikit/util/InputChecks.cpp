/*
 * Tests typed text one character at a time against fixed ASCII ranges, without trimming or
 * converting it. The rules for whole texts are built on the small character tests, so widening one
 * of those also widens each rule that uses it.
 */
#include "InputChecks.h"

namespace {
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// True for the empty text as well, so both callers test the length first.
bool allDigits(const QString& text)
{
    for (const QChar c : text) {
        if (!IsDigitChar(c))
            return false;
    }
    return true;
}
}  // namespace

bool IsDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsEmailChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetterOrDigit(c) || u == u'-' || u == u'.' || u == u'@' || u == u'_';
}

bool IsNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    int points = 0;
    // Starting at 1 skips one leading minus; a later one fails the digit test. "-1.5" counts one
    // point and passes, "1.2.3" counts two and fails.
    for (qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.'))
            ++points;
        else if (!IsDigitChar(c))
            return false;
    }
    return points <= 1;
}

bool IsNumberString(const QString& text)
{
    return text.size() > 4 && allDigits(text);
}

bool IsMobilePhone(const QString& text)
{
    return text.size() == 11 && text.startsWith(QLatin1Char('1')) && allDigits(text);
}

bool IsValidEmail(const QString& text)
{
    // The length test must stay first: it makes at(0) valid.
    if (text.size() <= 4 || !isAsciiLetterOrDigit(text.at(0)))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!IsEmailChar(text.at(i)))
            return false;
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0 || text.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype dots = text.mid(at + 1).count(QLatin1Char('.'));
    if (dots < 1 || dots > 3 || text.endsWith(QLatin1Char('.')))
        return false;
    // Searching from 1 misses nothing, since the first character is already known to be a letter
    // or digit.
    return text.indexOf(QLatin1String("@."), 1) < 0 && text.indexOf(QLatin1String(".@"), 1) < 0;
}
