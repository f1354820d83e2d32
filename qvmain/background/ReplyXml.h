#pragma once
#include <QString>

// Reading the XML replies of the web service.
namespace ReplyXml {
// Text of the status element directly inside the root element; empty when
// missing.
[[nodiscard]] QString GetReplyStatus(const QString& reply);
// The text after name="<name>"> up to the next "<"; empty when the pattern
// or the "<" is missing.
[[nodiscard]] QString GetXmlAttrValue(const QString& reply, const QString& name);
}  // namespace ReplyXml
