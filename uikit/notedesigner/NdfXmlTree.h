#pragma once
#include "NdfNode.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads template bytes into a plain element tree. It refuses what a
// template never needs and what a hostile one could abuse: a document type
// (and with it every entity and outside reference), entity references,
// deep nesting and huge element counts.
namespace NdfXmlTree {

[[nodiscard]] std::optional<NdfNode> Parse(const QByteArray& bytes, QString* error);

}  // namespace NdfXmlTree
