#pragma once
#include <QString>

#include <cmath>

// Amount texts that must be numbers (an opening debt, a bill line's sale
// price): the stored rows may never carry a text where a number belongs.
namespace DecimalText {

// True for a finite decimal number (blanks around it allowed).
[[nodiscard]] inline bool Parse(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

}  // namespace DecimalText
