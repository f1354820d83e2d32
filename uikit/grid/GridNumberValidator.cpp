/*
 * Decides, keystroke by keystroke, whether a cell's text can still become a number within its
 * type's limits: the characters are checked first, then the value.
 */
#include "GridNumberValidator.h"

GridNumberValidator::GridNumberValidator(const GridCellType& type, QObject* parent)
    : QValidator(parent)
    , m_decimals(type.decimals)
    , m_min(type.minValue)
    , m_max(type.maxValue)
{
    // The limits are held as fractions but the text is typed in per cent, so a maximum of 1
    // becomes 100 here.
    if (type.kind == CellKind::Percent) {
        m_min *= 100.0;
        m_max *= 100.0;
    }
}

QValidator::State GridNumberValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (input.isEmpty())
        return Acceptable;
    qsizetype i = 0;
    if (input[0] == u'-') {
        if (m_min >= 0)
            return Invalid;
        i = 1;
    }
    int points = 0;
    int decimals = 0;
    for (; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c == u'.') {
            if (++points > 1 || m_decimals <= 0)
                return Invalid;
        } else if (c.isDigit() && c.unicode() < 128) {
            // With two decimals "1.25" passes, while the last 5 of "1.255" makes the text Invalid,
            // which keeps that key out.
            if (points > 0 && ++decimals > m_decimals)
                return Invalid;
        } else {
            return Invalid;
        }
    }
    if (input == QStringLiteral("-") || input == QStringLiteral(".") || input == QStringLiteral("-."))
        return Intermediate;
    bool ok = false;
    const double v = input.toDouble(&ok);
    if (!ok)
        return Intermediate;
    // Beyond the range no further typing can bring the value back.
    if (v > m_max || v < m_min)
        return (v > 0 && m_min > 0 && v < m_min) || (v < 0 && m_max < 0 && v > m_max) ? Intermediate : Invalid;
    return Acceptable;
}
