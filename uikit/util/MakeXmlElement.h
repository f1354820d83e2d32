#pragma once
#include <QString>

// The text after the first "<name>" (or, with a prefix, the first
// <prefix="name">) up to the next "<", unchanged: no trimming, no entity
// decoding, no check of the closing tag. Empty when the pattern or the
// following "<" is missing.
[[nodiscard]] QString MakeXmlElement(const QString& xml, const QString& prefix, const QString& name);
