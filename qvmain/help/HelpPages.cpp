#include "HelpPages.h"

#include <CSuperLog.h>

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
