#pragma once
#include <QString>

// The pattern the host gives for money fields ("##,##0.00"): thousands
// grouping when it has a comma, as many decimals as follow its point.
// Only a bare decimal number is reformatted; any other text (a value the
// host formatted already, a word) prints as it came.
class MoneyFormat {
public:
    MoneyFormat() = default;

    // False (and no change) for a pattern of other characters.
    bool setPattern(const QString& pattern);
    [[nodiscard]] const QString& pattern() const { return m_pattern; }
    [[nodiscard]] bool isSet() const { return !m_pattern.isEmpty(); }

    [[nodiscard]] QString apply(const QString& value) const;

private:
    QString m_pattern;
    bool m_grouping = false;
    int m_decimals = 0;
};
