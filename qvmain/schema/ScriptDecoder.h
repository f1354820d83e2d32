#pragma once
#include <QByteArray>
#include <QStringList>

// What an upgrade script file holds, decoded: UTF-16LE text (a byte-order
// mark is skipped), one Base64 group of SQL statements a line; a line that
// is not Base64 is dropped. Each group is cut after every ";" that ends a
// whole statement, so a ";" inside a quoted text, a quoted name, a comment
// or a trigger body stays in its statement. Every statement comes back
// trimmed and ended by ";" (a group's empty rest gives ";" alone).
namespace ScriptDecoder {
[[nodiscard]] QStringList Statements(const QByteArray& fileBytes);
}  // namespace ScriptDecoder
