#pragma once
#include <QString>

// The maker's web service answers with flat XML: the top level holds
// returnCode and the other elements side by side, with no root element.
namespace XmlReply {
// The text (trimmed) of the top-level returnCode element; "0" means
// success. Empty when the reply does not parse or has no such element at
// its top level (a returnCode inside another element does not count).
[[nodiscard]] QString GetXmlReturnCode(const QString& reply);
// The reply parses as a flat document (one or more top-level elements,
// optionally after an XML declaration).
[[nodiscard]] bool IsFlatDocument(const QString& reply);
// The reply as one document under a root element of our own (an XML
// declaration kept before it), for readers of elements beside returnCode;
// empty when a declaration is not closed.
[[nodiscard]] QString UnderRoot(const QString& reply);
}  // namespace XmlReply
