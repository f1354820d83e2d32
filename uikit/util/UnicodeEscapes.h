#pragma once
#include <QString>

// Replaces each "\u" with four hexadecimal digits by that character; the
// text between escapes stays as it is.
[[nodiscard]] QString DecodeUnicodeEscapes(const QString& text);
// The last count characters read as hexadecimal; a character that is no hex
// digit adds nothing but takes its place.
[[nodiscard]] int HexToInt(const QString& text, int count);
