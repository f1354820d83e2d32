#pragma once
#include <QString>

// How a value goes into a request: every value put into an address or a
// form is percent-encoded, every value put into an XML document escaped.
// The encodings keep the bytes the service has always received: values it
// took as UTF-8 are encoded from UTF-8, values it took in the system code
// page (GBK) are encoded from those bytes.
namespace RequestText {
// Percent-encoded UTF-8 (letters and digits stay, blank becomes "+").
[[nodiscard]] QString Utf8(const QString& value);
// Percent-encoded GBK bytes.
[[nodiscard]] QString Ansi(const QString& value);
// The text with & < > " ' as entities.
[[nodiscard]] QString Xml(const QString& value);
// A path segment of an address: percent-encoded UTF-8 ("%20" for a blank).
[[nodiscard]] QString PathSegment(const QString& value);
}  // namespace RequestText
