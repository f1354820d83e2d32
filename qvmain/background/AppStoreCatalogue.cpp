/*
 * Fetches the service list and stores it as a file once it has passed the request and the XML
 * test.
 */
#include "AppStoreCatalogue.h"

#include "CServicePortal.h"

#include <XmlReply.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

int AppStoreRefreshThreadProc(const CServicePortal& portal, const QString& programFolder)
{
    QString reply;
    if (!portal.RequestMainServiceList(reply) || !XmlReply::IsFlatDocument(reply))
        return 0;
    const QString path = programFolder + AppStoreCatalogue::kFile;
    // QSaveFile creates no folders, so this comes before open().
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside and renamed over: a reader never sees half a file.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reply.toUtf8());
        // The old file stays until this rename.
        file.commit();
    }
    return 0;
}
