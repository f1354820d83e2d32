/*
 * Fetches the print templates still named in the ini file and shortens that list by the ones that
 * arrived. DownloadExpressTemplates takes the names from PendingNames, downloads them one by one
 * and writes the remaining names back under the same key, so a later call carries on from there.
 * The HTTP object and the token are borrowed and must outlive this object.
 */
#include "CTemplateDownload.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CancelToken.h"
#include "RequestText.h"

#include <CSuperLog.h>
#include <IniFile.h>
#include <SplitString.h>

namespace BN = BackgroundNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

CTemplateDownload::CTemplateDownload(QString programFolder, ServiceHosts hosts, const CServiceHttp& http,
                                     const CancelToken* cancel)
    : m_folder(std::move(programFolder)), m_hosts(std::move(hosts)), m_http(http), m_cancel(cancel)
{
}

QStringList CTemplateDownload::PendingNames(const QString& programFolder)
{
    const QString text = IniFile::readString(programFolder + BN::kMainIni, BN::kSysConfig, BN::kTemplateListKey)
                             .left(BN::kIniTextMaxChars);
    QStringList names;
    if (!text.isEmpty())
        SplitString(text, QLatin1Char('|'), names);
    // An empty name would otherwise count as a template whose file name is the bare suffix.
    names.removeAll(QString());
    return names;
}

QString CTemplateDownload::TemplateUrl(const QString& name) const
{
    return ServiceHosts::Secure(m_hosts.download) + BN::kRemotePath +
           RequestText::PathSegment(name + BN::kTemplateSuffix);
}

int CTemplateDownload::DownloadExpressTemplates(const VersionDescription& description)
{
    const QStringList names = PendingNames(m_folder);
    if (names.isEmpty())
        return 0;
    QStringList left;
    int fetched = 0;
    for (const QString& name : names) {
        const QString file = name + BN::kTemplateSuffix;
        bool done = false;
        // The name comes from an ini file and becomes part of a path, hence the test. After a
        // cancel the loop still runs on, so that the remaining names reach left and are not lost
        // from the list.
        if (IsPlainFileName(file) && !(m_cancel && m_cancel->IsCancelled())) {
            const QString url = TemplateUrl(name);
            const QString target = m_folder + BN::kTemplateFolder + file;
            log(CServiceHttp::ForLog(url));
            log(target);
            QString error;
            done = m_http.Download(url, target, description.HashOf(file), error);
        }
        if (done)
            ++fetched;
        else
            left.append(name);
    }
    // With nothing fetched the list is still right and is not rewritten. If only b arrives from
    // "a|b|c|", "a|c|" is stored.
    if (fetched > 0) {
        QString rest;
        for (const QString& name : left)
            rest += name + QLatin1Char('|');
        IniFile::writeString(m_folder + BN::kMainIni, BN::kSysConfig, BN::kTemplateListKey, rest);
    }
    return fetched;
}
