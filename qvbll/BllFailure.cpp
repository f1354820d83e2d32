/*
 * Turns a database exception into text for the caller, the log or the program's notifier, with
 * Standard building its text through StandardText.
 */
#include "BllFailure.h"

#include "BllNotifier.h"
#include "CSuperLog.h"
#include "CppSQLite3Exception.h"

namespace BllFailure {

QString StandardText(const QString& title, const CppSQLite3Exception& e, const QString& sql)
{
    // The three-argument arg() fills all marks in one pass, so a "%1" inside the message or the
    // statement stays as it is.
    return QStringLiteral("1:%1\r\n2:%2\r\n3:sql=%3").arg(title, e.errorMessage(), sql);
}

QString Standard(const QString& title, const CppSQLite3Exception& e, const QString& sql, QString* errText)
{
    const QString text = StandardText(title, e, sql);
    if (errText)
        *errText = text;
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
    return text;
}

void Short(const QString& method, const CppSQLite3Exception& e, const QString& suffixFormat)
{
    QString suffix = suffixFormat;
    suffix.replace(QStringLiteral("%s"), e.errorMessage());
    CSuperLog::WriteLog(method + suffix, LOG_LEVEL_INFO, true);
}

void Message(const CppSQLite3Exception& e) { BllNotifier::Show(e.errorMessage()); }

}  // namespace BllFailure
