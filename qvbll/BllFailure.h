#pragma once
#include "QvbllExport.h"

#include <QString>

class CppSQLite3Exception;

// The failure handlers every business method uses at its boundary.
namespace BllFailure {
// "1:%s\r\n2:%s\r\n3:sql=%s" of title, wrapper message and statement.
[[nodiscard]] QVBLL_API QString StandardText(const QString& title, const CppSQLite3Exception& e, const QString& sql);
// Standard handler: the three-line text into *errText (when given) and into
// the log (level 1, flushed). Returns the text. Pass an empty sql for
// statements that carry a password: the log never sees them.
QVBLL_API QString Standard(const QString& title, const CppSQLite3Exception& e, const QString& sql,
                           QString* errText = nullptr);
// Short handler: method name + " Err:%s" (or the given suffix format).
QVBLL_API void Short(const QString& method, const CppSQLite3Exception& e,
                     const QString& suffixFormat = QStringLiteral(" Err:%s"));
// Message handler: the wrapper's message in a plain message through the
// program's notifier.
QVBLL_API void Message(const CppSQLite3Exception& e);
}  // namespace BllFailure
