#pragma once
#include "ServiceHosts.h"
#include "VersionDescription.h"

#include <QString>
#include <QStringList>

class CServiceHttp;
class CancelToken;

// What the user-interface thread does with an arrived version description.
struct UpdateOffer {
    enum class Kind {
        None,     // nothing newer, or nothing to compare
        Install,  // a checked installer waits: ask, then close and run it
        Notice,   // show the upgrade notice; its button starts the updater
    };
    Kind kind = Kind::None;
    QString version;
    QString installerPath;
    QString installerSha256;
    QStringList noticeLines;
    QString updaterParam;  // the description's address, the updater's argument
};

// The update check: the version description over TLS, the files the maker
// publishes for the program (each installed only when its SHA-256 is the
// one the description gives, and then in one step), and the decision what
// to offer. Downloaded code runs only after its checksum was checked again.
class CUpdateCheck {
public:
    // programFolder ends in "/".
    CUpdateCheck(QString programFolder, ServiceHosts hosts, const CServiceHttp& http,
                 const CancelToken* cancel = nullptr);

    // The download server over TLS + "/jhb/version2.0.xml".
    [[nodiscard]] QString VersionUrl() const;
    [[nodiscard]] QString FetchDescription() const;
    // A reply worth handing to the user-interface thread: not empty and no
    // "Error" in it.
    [[nodiscard]] static bool IsUsableReply(const QString& reply);

    // QVAdv.ini, the login picture, the store picture and QVOperate.ini, in
    // that order; a failure is logged and the next one fetched (a failed
    // login picture is reset to the default one). true when QVOperate.ini
    // was installed; funList then holds its FunList ids.
    bool RefreshFiles(const VersionDescription& description, QStringList& funList) const;

    // The offer for the running version current and a description.
    [[nodiscard]] static UpdateOffer Decide(const QString& current, const QString& reply,
                                            const QString& programFolder, const QString& versionUrl);
    // 1 when the named installer waits in the download folder, can be
    // opened for writing and was not installed yet; an installed one
    // (upgrade.ini [Options] install = 1) is deleted.
    [[nodiscard]] static int ReadUpgradeInstallFlag(const QString& programFolder, const QString& name);
    // Once the archive's checksum is checked again, starts the updater in
    // installer mode with its path; the archive itself is never run.
    static bool RunInstaller(const QString& path, const QString& sha256, const QString& programFolder);
    // Starts the updater with the description's address.
    static bool StartUpdater(const QString& programFolder, const QString& param);
    // The upgrade notice's one line.
    [[nodiscard]] static QString NoticeLine(const QString& version);

private:
    bool Fetch(const VersionDescription& description, const QString& name, const QString& target,
               const QString& failureLog) const;

    QString m_folder;
    ServiceHosts m_hosts;
    const CServiceHttp& m_http;
    const CancelToken* m_cancel;
};
