/*
 * Fetches the published version description, refreshes files against its checksums and works out
 * whether an update is offered. FetchDescription gets the text and IsUsableReply judges such a
 * text; the parsed form supplies the hashes to RefreshFiles, while Decide parses the reply itself.
 * Decide ends in no offer, an installer ready on disk or a notice. RunInstaller and StartUpdater
 * both start the same updater program, one with the installer's path and the other with a given
 * parameter.
 */
#include "CUpdateCheck.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CancelToken.h"

#include <CSuperLog.h>
#include <CompareVersion.h>
#include <IniFile.h>
#include <SplitString.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace BN = BackgroundNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// The default picture put over the login picture, in one step.
void resetLoginPicture(const QString& folder)
{
    QFile source(folder + BN::kLoginPictureDefault);
    if (!source.open(QIODevice::ReadOnly))
        return;
    QSaveFile target(folder + BN::kLoginPicture);
    // Nothing reaches the login picture before commit; if opening or writing fails, the
    // uncommitted copy is dropped and the old picture stays.
    if (target.open(QIODevice::WriteOnly) && target.write(source.readAll()) >= 0)
        target.commit();
}

}  // namespace

CUpdateCheck::CUpdateCheck(QString programFolder, ServiceHosts hosts, const CServiceHttp& http,
                           const CancelToken* cancel)
    : m_folder(std::move(programFolder)), m_hosts(std::move(hosts)), m_http(http), m_cancel(cancel)
{
}

QString CUpdateCheck::VersionUrl() const
{
    return ServiceHosts::Secure(m_hosts.download) + BN::kRemotePath + BN::kVersionFile;
}

QString CUpdateCheck::FetchDescription() const { return m_http.Get(VersionUrl()); }

bool CUpdateCheck::IsUsableReply(const QString& reply)
{
    // The word counts anywhere in the text, so a server's error page holding it is refused like
    // the "Error" that Get returns.
    return !reply.isEmpty() && !reply.contains(QStringLiteral("Error"));
}

bool CUpdateCheck::Fetch(const VersionDescription& description, const QString& name, const QString& target,
                         const QString& failureLog) const
{
    if (m_cancel && m_cancel->IsCancelled())
        return false;
    QString error;
    const QString url = ServiceHosts::Secure(m_hosts.ops) + BN::kRemotePath + name;
    // The hash is looked up by the remote name, not by the local target. If HashOf returns an
    // empty text, Download refuses before it sends anything.
    if (m_http.Download(url, m_folder + target, description.HashOf(name), error))
        return true;
    log(failureLog + QStringLiteral(" (") + error + QLatin1Char(')'));
    return false;
}

// Only the last of the four downloads decides the result. The advertisement settings and the
// pictures may fail: a login picture that fails gives way to the default one, and the other two
// keep their earlier copies.
bool CUpdateCheck::RefreshFiles(const VersionDescription& description, QStringList& funList) const
{
    Fetch(description, BN::kAdvIni, BN::kAdvIni, QStringLiteral("UpGradeCheckMT() 下载广告地址配置文件失败."));
    if (!Fetch(description, QStringLiteral("loginl.bmp"), BN::kLoginPicture,
               QStringLiteral("UpGradeCheckMT() 下载登录图片失败.")))
        resetLoginPicture(m_folder);
    Fetch(description, QStringLiteral("tbadv.bmp"), BN::kStorePicture, QStringLiteral("UpGradeCheckMT() 下载TB图片失败."));
    if (!Fetch(description, BN::kOperateIni, BN::kOperateIni, QStringLiteral("UpGradeCheckMT() Download QVOperate.ini Error")))
        return false;
    const QString text =
        IniFile::readString(m_folder + BN::kOperateIni, BN::kSysConfig, BN::kFunListKey).left(BN::kFunListMaxChars);
    QStringList ids;
    SplitString(text, QLatin1Char('|'), ids);
    ids.removeAll(QString());
    // Set only once the new file has been read, so a false return leaves the caller's list alone.
    funList = ids;
    return true;
}

QString CUpdateCheck::NoticeLine(const QString& version)
{
    return QStringLiteral("钧衡簿最新版本:V%1  \r\n升级不会影响当前数据,并让您享受更优越性能.您是否现在升级？").arg(version);
}

// No newer version leaves the offer at its default. A downloaded installer with the published hash
// gives Install; otherwise the result is a Notice, with versionUrl as the parameter for the
// updater.
UpdateOffer CUpdateCheck::Decide(const QString& current, const QString& reply, const QString& programFolder,
                                 const QString& versionUrl)
{
    UpdateOffer offer;
    try {
        const VersionDescription d = VersionDescription::Parse(reply);
        if (d.newVersion.isEmpty() || !IsUpdateOffered(current, d.newVersion))
            return offer;
        offer.version = d.newVersion;
        const QString name = d.PendingInstallerName();
        // A flag of 1 says only that the file exists and can be opened for writing; the hash below
        // tells whether it is the published one.
        if (!name.isEmpty() && ReadUpgradeInstallFlag(programFolder, name) == 1) {
            const QString path = programFolder + BN::kUpgradeFolder + name;
            // FileSha256 returns an empty text for an unreadable file, which would equal an empty
            // published hash, so that case is ruled out first.
            if (!d.installerSha256.isEmpty() && CServiceHttp::FileSha256(path) == d.installerSha256) {
                offer.kind = UpdateOffer::Kind::Install;
                offer.installerPath = path;
                offer.installerSha256 = d.installerSha256;
                return offer;
            }
            // An installer that is not the published one is never run; the
            // updater fetches it again.
            log(QStringLiteral("升级安装程序校验失败，已删除: ") + name);
            QFile::remove(path);
        }
        offer.kind = UpdateOffer::Kind::Notice;
        offer.noticeLines = {NoticeLine(d.newVersion)};
        offer.updaterParam = versionUrl;
    } catch (...) {
        log(QStringLiteral("OnUpGradeCheckDone() 发生异常."));
        // The version or kind may already be filled in when something throws, so the whole offer
        // goes back to its default.
        offer = UpdateOffer();
    }
    return offer;
}

int CUpdateCheck::ReadUpgradeInstallFlag(const QString& programFolder, const QString& name)
{
    if (!IsPlainFileName(name))
        return 0;
    const QString path = programFolder + BN::kUpgradeFolder + name;
    {
        // Append matters here, since WriteOnly alone would empty the installer. The inner block
        // closes the file before the remove further down, which Windows would refuse while it is
        // open.
        QFile file(path);
        if (!file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
            return 0;
    }
    // A stored 1 removes the installer and reports 0; a missing key reads as 0 and keeps the file.
    if (IniFile::readInt(programFolder + BN::kUpgradeIni, BN::kOptions, BN::kInstallKey, 0) == 1) {
        QFile::remove(path);
        return 0;
    }
    return 1;
}

bool CUpdateCheck::RunInstaller(const QString& path, const QString& sha256, const QString& programFolder)
{
    // Hashed anew just before the start, because the file may have changed since Decide looked at
    // it. The expected value is lowered to fit the lower-case digits of FileSha256.
    if (sha256.isEmpty() || CServiceHttp::FileSha256(path) != sha256.toLower()) {
        log(QStringLiteral("升级安装程序校验失败，未运行: ") + QFileInfo(path).fileName());
        return false;
    }
    // The archive is never run: the updater unpacks it, once it has
    // checked it again against the description and the main program ended.
    return QProcess::startDetached(programFolder + BN::kUpdaterProgram, {path}, programFolder);
}

// True means only that the updater process was started; it runs on by itself, with the program
// folder as its working directory, and its outcome is not reported here.
bool CUpdateCheck::StartUpdater(const QString& programFolder, const QString& param)
{
    return QProcess::startDetached(programFolder + BN::kUpdaterProgram, {param}, programFolder);
}
