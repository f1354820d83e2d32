// What the updater does: the check, the download, the install question,
// waiting for the main program to end, installing and leaving for later.
#include "CDownloadWorker.h"
#include "CUpgradeDlg.h"
#include "DesktopEntryRefresh.h"
#include "UpgradeHttp.h"
#include "UpgradeInstaller.h"
#include "UpgradeMsgBox.h"
#include "UpgradeNames.h"
#include "CompareVersion.h"

#include <CServiceHttp.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CUpdateCheck.h>
#include <ServiceHosts.h>
#include <SingleInstance.h>
#include <SkinMsgBox.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>

namespace UN = UpgradeNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Replaces to with from in one step.
bool moveOver(const QString& from, const QString& to)
{
    // With both names equal, the removal below would delete the very file that is to be kept.
    if (from == to)
        return true;
    // QFile::rename does not overwrite, so whatever stands at the target has to go first.
    QFile::remove(to);
    return QFile::rename(from, to);
}

}  // namespace

// The check runs from the event loop after kCheckDelayMs, so this call returns at once.
void CUpgradeDlg::StartCheck() { QTimer::singleShot(kCheckDelayMs, this, &CUpgradeDlg::CheckUpdate); }

QString CUpgradeDlg::TempPath() const
{
    // The .tmp ending keeps a running or broken download from standing under the archive's real
    // name, which InstallNow gives it by a rename.
    return m_folder + UN::kFolder + m_desc.InstallerName() + QStringLiteral(".tmp");
}

void CUpgradeDlg::FailCheck(const QString& text, int icon)
{
    // The button goes before the box opens, so no download can be started from a failed check.
    m_btnStart->hide();
    UpgradeMsgBox(QString(), text, icon, MsgBox::ButtonsOk);
}

void CUpgradeDlg::ShowOffer(const QString& version, bool neutralHeading)
{
    m_status->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_status->setText(UN::kOffer.arg(version));
    m_heading->setText((neutralHeading ? UN::kHeadingNewNeutral : UN::kHeadingNew).arg(version));
    setFocus();
}

void CUpgradeDlg::ShowUpToDate()
{
    m_status->setText(m_settings.web.isEmpty() ? UN::kUpToDate : UN::kUpToDateNeutral);
    m_btnStart->hide();
    m_heading->setText(UN::kHeadingInstalled.arg(m_installed));
    setFocus();
}

// Address mode fetches the description from the given address and ends by waiting for
// OnButtonStart. Installer mode already has its archive, so it gets the address from CUpdateCheck,
// tests the archive and goes straight on to the install question. In any other mode url stays
// empty and nothing is fetched.
void CUpgradeDlg::CheckUpdate()
{
    const bool installerMode = m_arg.mode == UpgradeArgument::Mode::Installer;
    QString url = m_arg.mode == UpgradeArgument::Mode::Address ? m_arg.text : QString();
    if (installerMode) {
        // The archive is checked against the main program's own
        // description, never against one the command line names.
        const ServiceHosts hosts = ServiceHosts::Load(m_folder);
        const CServiceHttp http(hosts.caFile);
        url = CUpdateCheck(m_folder, hosts, http).VersionUrl();
    }
    // An http address is no address: nothing comes from it unchecked.
    const QString reply = url.isEmpty() ? QString() : UpgradeHttp::FetchText(url, m_caFile);
    m_desc = VersionDescription::Parse(reply);
    if (!m_desc.description.isEmpty())
        m_notes->setPlainText(m_desc.description);
    // A reply without a new version counts as no answer; only the text and the icon differ between
    // the modes.
    if (m_desc.newVersion.isEmpty()) {
        if (installerMode)
            FailCheck(UN::kNoServerInstaller, MsgBox::IconInfo);
        else
            FailCheck(UN::kNoServer, MsgBox::IconWarning);
        return;
    }
    if (!installerMode) {
        if (!IsUpdateOffered(m_installed, m_desc.newVersion)) {
            ShowUpToDate();
            return;
        }
        ShowOffer(m_desc.newVersion, !m_settings.web.isEmpty());
        return;
    }
    // Only equality ends the check here: an archive for any other version than the installed one
    // goes on to the folder and hash tests.
    if (m_desc.newVersion == m_installed) {
        ShowUpToDate();
        return;
    }
    // This test has to precede the hash test, whose failure deletes the file: a path from the
    // command line outside the download folder is refused and left in place.
    if (!InDownloadFolder(m_arg.text)) {
        log(QStringLiteral("升级包不在升级目录，未安装: ") + m_arg.text);
        FailCheck(UN::kFailed, MsgBox::IconWarning);
        return;
    }
    // A description without a hash refuses the archive as well, since there would be nothing to
    // compare it with.
    if (m_desc.installerSha256.isEmpty() || CServiceHttp::FileSha256(m_arg.text) != m_desc.installerSha256) {
        // Not the published archive: it goes, and the next check fetches it again.
        log(QStringLiteral("升级包校验失败，已删除: ") + m_arg.text);
        QFile::remove(m_arg.text);
        FailCheck(UN::kFailed, MsgBox::IconWarning);
        return;
    }
    ShowOffer(m_desc.newVersion, false);
    // Queued, so that CheckUpdate has returned before the install question opens. From here the
    // given archive takes the same path as a finished download.
    QMetaObject::invokeMethod(this, [this] { OnDownloadDone(true); }, Qt::QueuedConnection);
}

// True only for a plain file directly in the download folder, compared after links and ".." are
// resolved. With the folder at /a/up, /a/up/x passes, while /a/up/sub/x has the parent /a/up/sub
// and /a/up/../x resolves to /a/x, so both fail. canonicalPath gives an empty text for a path that
// does not exist, hence the tests for empty.
bool CUpgradeDlg::InDownloadFolder(const QString& path) const
{
    const QFileInfo file(path);
    const QString folder = QDir(m_folder + UN::kFolder).canonicalPath();
    return file.isFile() && !file.isSymLink() && !folder.isEmpty() && !file.canonicalFilePath().isEmpty() &&
           QFileInfo(file.canonicalFilePath()).path() == folder;
}

void CUpgradeDlg::OnButtonStart()
{
    const QString name = m_desc.InstallerName();
    // Tested before any widget or thread is touched, so a refused link leaves nothing to undo.
    if (name.isEmpty() || !UpgradeHttp::IsSecure(m_desc.link)) {
        m_btnStart->hide();
        UpgradeMsgBox(QString(), UN::kFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    m_progressCaption->show();
    m_progress->show();
    m_progress->setValue(0);
    QDir().mkpath(m_folder + UN::kFolder);
    // Made without a parent, because Qt refuses to move an object that has one to another thread.
    m_worker = new CDownloadWorker(m_desc.link, TempPath(), m_caFile, m_desc.installerSha256);
    m_thread = new QThread;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &CDownloadWorker::Run);
    // With this as the context the lambda runs in the dialog's thread, the only one that may touch
    // widgets, though the signal comes from the worker's. A percentage outside 0 to 100 leaves the
    // bar as it was.
    connect(m_worker, &CDownloadWorker::progress, this, [this](int percent) {
        if (percent >= 0 && percent <= 100)
            m_progress->setValue(percent);
    });
    connect(m_worker, &CDownloadWorker::finished, this, [this](bool ok, const QString& error) {
        if (!ok)
            log(QStringLiteral("升级包下载失败: ") + error);
        // The worker is stopped first, since OnDownloadDone opens a box and may go on into the
        // install.
        StopWorker();
        OnDownloadDone(ok);
    });
    // Started only after all connections are made, so that neither started nor an early result is
    // missed.
    m_thread->start();
    m_btnStart->hide();
}

QString CUpgradeDlg::ArchiveName() const
{
    return m_arg.mode == UpgradeArgument::Mode::Installer ? m_arg.text
                                                          : m_folder + UN::kFolder + m_desc.InstallerName();
}

void CUpgradeDlg::OnDownloadDone(bool ok)
{
    if (!ok) {
        m_progressCaption->hide();
        m_progress->hide();
        m_btnStart->hide();
        UpgradeMsgBox(QString(), UN::kFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    const bool now =
        UpgradeMsgBox(QString(), UN::kInstallQuestion, MsgBox::IconInfo, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk;
    // Set for both answers, as InstallNow and InstallLater each work on m_archive. A download
    // still has its .tmp name here.
    m_archive = m_arg.mode == UpgradeArgument::Mode::Installer ? m_arg.text : TempPath();
    if (now)
        InstallNow();
    else
        InstallLater();
}

void CUpgradeDlg::InstallLater()
{
    QString path = m_archive;
    // An archive given on the command line stays where it is and only its path is noted; a
    // download is renamed to its pending name.
    if (m_arg.mode != UpgradeArgument::Mode::Installer) {
        path = m_folder + UN::kFolder + m_desc.PendingInstallerName();
        if (m_desc.PendingInstallerName().isEmpty() || !moveOver(m_archive, path))
            log(QStringLiteral("升级包无法留待以后安装: ") + path);
    }
    UpgradeSettings::WriteDeferred(m_folder, path);
    accept();
}

void CUpgradeDlg::InstallNow()
{
    if (m_arg.mode != UpgradeArgument::Mode::Installer) {
        const QString named = ArchiveName();
        // The rename comes before the main program is asked to end, so a failure here leaves that
        // program running.
        if (!moveOver(m_archive, named)) {
            UpgradeMsgBox(QString(), UN::kFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
            return;
        }
        // FinishInstall and a later InstallLater must find the file under its new name.
        m_archive = named;
    }
    // The main program is asked to end as its user would end it, never
    // killed: it still takes its exit backup.
    SingleInstance(m_folder, m_settings.program).AskPrimaryToQuit();
    WaitForMain();
}

void CUpgradeDlg::WaitForMain()
{
    m_status->setStyleSheet(QString());
    m_status->setText(UN::kWaitingForMain);
    // Restarted on each call, so an OK in PollMain's question grants another full waiting time.
    m_waited.start();
    m_waitTimer.start();
    // The first look is taken at once: a main program that has already ended costs no timer
    // interval.
    PollMain();
}

void CUpgradeDlg::PollMain()
{
    if (!SingleInstance::IsHeld(m_folder, m_settings.program)) {
        // Stopped before the install begins, so that no further tick can start a second one.
        m_waitTimer.stop();
        FinishInstall();
        return;
    }
    // With a limit of 1000, a poll at 999 ms returns and waits for the next tick, while one at
    // 1000 ms asks the user.
    if (m_waited.elapsed() < m_exitWaitMs)
        return;
    m_waitTimer.stop();
    if (UpgradeMsgBox(QString(), UN::kMainStillRunning, MsgBox::IconWarning, MsgBox::ButtonsOkCancel) ==
        MsgBox::ResultOk) {
        WaitForMain();
        return;
    }
    // 取 消: the archive waits for a later install.
    InstallLater();
}

void CUpgradeDlg::FinishInstall()
{
    UpgradeInstaller::Options options;
    options.folder = m_folder;
    options.archive = m_archive;
    options.newVersion = m_desc.newVersion;
    options.oldVersion = m_installed;
    options.beforeReplace = m_beforeReplace;
    UpgradeInstaller installer(std::move(options));
    // On failure the dialog ends with reject before WriteInstalled, so the version is not noted as
    // installed and the archive is kept.
    if (!installer.Install(m_installError)) {
        UpgradeMsgBox(QString(), UN::kFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
        reject();
        return;
    }
    m_installError.clear();
    UpgradeSettings::WriteInstalled(m_folder);
    // The menu shows the new version's icons.
    DesktopEntryRefresh::Run(m_folder);
    // The archive of a download is done with; a waiting one the main
    // program deletes on seeing install = 1.
    if (m_arg.mode != UpgradeArgument::Mode::Installer)
        QFile::remove(m_archive);
    // Started last, when the files and settings are in place. A failed start is only logged,
    // because the update itself has succeeded.
    if (!m_start(m_folder + m_settings.program))
        log(QStringLiteral("升级后无法启动: ") + m_settings.program);
    accept();
}
