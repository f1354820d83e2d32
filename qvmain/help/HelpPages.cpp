/*
 * Lets only web addresses through to the opener and reads the stored web account from the
 * program's database.
 */
#include "HelpPages.h"

#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CSysBLL.h>

#include <QUrl>

bool OpenHelpPage(const std::function<int(const QString&)>& opener, const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        CSuperLog::WriteLog(QStringLiteral("帮助页面地址不是网页，未打开"), LOG_LEVEL_INFO, true);
        return false;
    }
    if (opener)
        opener(url.trimmed());
    return true;
}

void StoredWebAccount(CQVMainServices* main, QString& name, QString& password)
{
    // Cleared first, so a null main leaves both empty and a failed query leaves the name empty.
    name.clear();
    password.clear();
    if (!main)
        return;
    CSysBLL sys;
    try {
        CppSQLite3Query row = sys.GetOnlineUser(main->m_db);
        if (!row.eof())
            name = row.fieldValue(QStringLiteral("UserName"));
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("StoredWebAccount::%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    password = sys.GetOnlineUserPassword(main->m_db);
}
