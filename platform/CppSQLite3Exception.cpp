#include "CppSQLite3Exception.h"

#include <sqlite3.h>

namespace {
QString codeName(int code)
{
    if (code == CppSQLite3Exception::kWrapperError)
        return QStringLiteral("CPPSQLITE_ERROR");
    return QString::fromUtf8(sqlite3_errstr(code));
}
}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int code, const QString& message)
    : m_code(code),
      m_message(QStringLiteral("%1[%2]: %3").arg(codeName(code)).arg(code).arg(message)),
      m_utf8(m_message.toStdString())
{
}
