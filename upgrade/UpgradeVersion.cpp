/*
 * Compares two dotted versions as four numbers, the leftmost difference deciding. Missing parts
 * count as 0, so 3.10.0 equals 3.10.0.0.
 */
#include "UpgradeVersion.h"

#include <array>

namespace {

// Four parts cut at the first three dots, each read from its leading digits.
std::array<qint64, 4> parts(const QString& text)
{
    std::array<qint64, 4> out{};
    qsizetype from = 0;
    for (int i = 0; i < 4; ++i) {
        qsizetype to = i < 3 ? text.indexOf(QLatin1Char('.'), from) : -1;
        const QString part = to < 0 ? text.mid(from) : text.mid(from, to - from);
        qint64 value = 0;
        for (const QChar c : part) {
            // isDigit also accepts digits of other scripts, which the subtraction of '0' would
            // misread.
            if (!c.isDigit() || c.unicode() > '9')
                break;
            // The cap keeps a long run of digits from overflowing: ten times 2^40 still fits in 64
            // bits.
            value = qMin<qint64>(value * 10 + (c.unicode() - '0'), Q_INT64_C(1) << 40);
        }
        out[size_t(i)] = value;
        if (to < 0) {
            // Leaves the remaining parts empty, so they read as 0.
            from = text.size();
        } else {
            from = to + 1;
        }
    }
    return out;
}

}  // namespace

bool UpgradeVersion::IsUpToDate(const QString& newest, const QString& installed)
{
    if (newest.size() < 7 || installed.size() < 7)
        return false;
    const auto n = parts(newest);
    const auto i = parts(installed);
    for (size_t k = 0; k < 4; ++k) {
        if (i[k] != n[k])
            return i[k] > n[k];
    }
    return true;
}
