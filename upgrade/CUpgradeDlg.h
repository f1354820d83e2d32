#pragma once
#include "UpgradeArgument.h"
#include "UpgradeSettings.h"

#include <CCaptionlessDlg.h>
#include <VersionDescription.h>

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

class CSkinBtn;
class QLabel;
class QProgressBar;
class QPlainTextEdit;
class QThread;
class CDownloadWorker;

// The updater's window: checks the version description, offers the newer
// version with its notes, downloads the archive with a progress bar, and
// installs it at once (once the main program has ended) or leaves it for
// later.
class CUpgradeDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    // 369 x 224 dialog units of the 9-point "宋体".
    static constexpr int kWidth = 554;
    static constexpr int kHeight = 364;
    static constexpr int kCheckDelayMs = 500;

    // folder: the program folder, ending in "/".
    CUpgradeDlg(QString folder, UpgradeArgument argument, QWidget* parent = nullptr);
    ~CUpgradeDlg() override;

    // Checks once, kCheckDelayMs after the window shows.
    void StartCheck();
    // The check itself (the start's timer calls it).
    void CheckUpdate();
    // Button 开始升级.
    void OnButtonStart();
    // The download ended (installer mode: the check found the archive).
    void OnDownloadDone(bool ok);

    // How long the main program gets to end before the user is asked.
    void SetMainExitWait(int ms) { m_exitWaitMs = ms; }
    // Starts the updated program; by default a detached process.
    void SetProgramStarter(std::function<bool(const QString&)> starter) { m_start = std::move(starter); }
    // Tells the installer which file it is about to replace.
    void SetBeforeReplace(std::function<bool(const QString&)> hook) { m_beforeReplace = std::move(hook); }

    [[nodiscard]] QString InstalledVersion() const { return m_installed; }
    [[nodiscard]] const VersionDescription& Description() const { return m_desc; }
    [[nodiscard]] QString StatusText() const;
    [[nodiscard]] QString HeadingText() const;
    [[nodiscard]] QString NotesText() const;
    [[nodiscard]] CSkinBtn* StartButton() const { return m_btnStart; }
    [[nodiscard]] QProgressBar* ProgressBar() const { return m_progress; }
    [[nodiscard]] bool IsDownloading() const { return m_thread != nullptr; }
    [[nodiscard]] bool IsWaitingForMain() const { return m_waitTimer.isActive(); }
    // What the last install attempt ended in; empty on success.
    [[nodiscard]] const QString& InstallError() const { return m_installError; }
    // The temporary file of a download, upgrade/N.tmp.
    [[nodiscard]] QString TempPath() const;

signals:
    // The run of the updater has ended (installed, left for later or failed).
    void done();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayoutControls();
    void ShowOffer(const QString& version, bool neutralHeading);
    void ShowUpToDate();
    void FailCheck(const QString& text, int icon);
    // A plain file right in upgrade/ (no link, no way out of it).
    bool InDownloadFolder(const QString& path) const;
    QString ArchiveName() const;
    void InstallNow();
    void InstallLater();
    void WaitForMain();
    void PollMain();
    void FinishInstall();
    void StopWorker();

    QString m_folder;
    UpgradeArgument m_arg;
    UpgradeSettings m_settings;
    QString m_caFile;
    QString m_installed;
    VersionDescription m_desc;
    QString m_archive;  // the archive about to be installed
    QString m_installError;
    int m_exitWaitMs;
    QElapsedTimer m_waited;
    QTimer m_waitTimer;
    std::function<bool(const QString&)> m_start;
    std::function<bool(const QString&)> m_beforeReplace;

    QThread* m_thread = nullptr;
    CDownloadWorker* m_worker = nullptr;

    CSkinBtn* m_btnStart = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinBtn* m_btnMin = nullptr;
    CSkinBtn* m_picture = nullptr;
    CSkinBtn* m_welcome = nullptr;
    QLabel* m_status = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_progressCaption = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_installedLine = nullptr;
    QLabel* m_site = nullptr;
    QProgressBar* m_progress = nullptr;
};
