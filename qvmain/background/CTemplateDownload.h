#pragma once
#include "ServiceHosts.h"
#include "VersionDescription.h"

#include <QString>
#include <QStringList>

class CServiceHttp;
class CancelToken;

// The express print templates the installation left to fetch: QVMain.ini
// [SYSCONFIG] EXPPRINTTEMP lists their names, each followed by "|". Each is
// fetched over TLS from the download server into BackupNoteFiles (checked
// against the version description's SHA-256, replacing an older copy in one
// step) and leaves the list; names that fail stay for the next start.
class CTemplateDownload {
public:
    CTemplateDownload(QString programFolder, ServiceHosts hosts, const CServiceHttp& http,
                      const CancelToken* cancel = nullptr);

    // The names still to fetch (empty entries dropped).
    [[nodiscard]] static QStringList PendingNames(const QString& programFolder);
    [[nodiscard]] QString TemplateUrl(const QString& name) const;
    // Fetches every listed template; returns how many were fetched.
    int DownloadExpressTemplates(const VersionDescription& description);

private:
    QString m_folder;
    ServiceHosts m_hosts;
    const CServiceHttp& m_http;
    const CancelToken* m_cancel;
};
