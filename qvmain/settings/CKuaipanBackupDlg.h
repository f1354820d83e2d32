#pragma once
#include <CCaptionlessDlg.h>
#include <CTaskProgressDlg.h>

#include <QDateTime>
#include <QImage>
#include <QTimer>
#include <functional>
#include <thread>

class CBalloonTip;
class CKuaipanRegDlg;
class CQVMainServices;
class CSkinBtn;
class ICloudDisk;
struct CloudFileEntry;

// "钧衡簿-云盘数据备份/恢复": keeps copies of data.db on a WebDAV cloud disk
// in the folder "我的钧衡簿资料" and brings the newest back. States: 0 the
// login form, 2 logged in, 3 the automatic login running. The upload and the
// download run as long tasks under the progress window (the bytes on its
// bar, 取消 until the transfer ends), on a worker that never touches a widget
// or the main connection; the restore's replacement of the data runs through
// CDataRestore the same way (DataRestoreTasks), with the busy flag held.
// Backup and restore refuse to start while either runs, and the dialog
// refuses to close meanwhile.
class CKuaipanBackupDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 546;
    static constexpr int kHeight = 396;
    static constexpr int kAutoLoginMs = 1000;
    static constexpr int kAccountButtonMs = 300;
    static constexpr int kCloseAfterRestoreMs = 3000;

    CKuaipanBackupDlg(CQVMainServices* main, ICloudDisk& disk, QWidget* parent = nullptr);
    ~CKuaipanBackupDlg() override;

    // The cloud-disk function: runs the dialog on a WebDAV disk of the
    // program's settings; restart is called after a restore.
    static void Run(CQVMainServices* main, QWidget* parent, const std::function<void()>& restart);

    // Tests set them: the clock of the remote names and the age line, the
    // program version of the restore, what follows a restore.
    std::function<QDateTime()> m_clock;
    QString m_programVersion;
    std::function<void()> m_restart;

    [[nodiscard]] int State() const { return m_state; }
    [[nodiscard]] bool Busy() const { return m_busy; }
    [[nodiscard]] const QString& LastBackupTime() const { return m_lastBackupTime; }
    [[nodiscard]] const QString& NewestBackupId() const { return m_newestBackupId; }
    [[nodiscard]] CBalloonTip* Balloon() const { return m_tooltip; }
    [[nodiscard]] CKuaipanRegDlg* AccountPanel() const { return m_panel; }
    // Waits for the automatic login's worker and delivers its result (tests).
    void WaitForWork();

    // The newest backup of the work folder; empty when there is none.
    QString ListBackups();

public slots:
    void OnButtonBackup();
    void OnButtonRestore();
    void OnAccountButton();
    void OnButtonOpenWeb();
    void OnButtonClose();
    void OnDiskLoggedIn(const QString& ticket, const QString& account, const QString& server,
                        const QString& password);
    // The password was not kept (no keyring): said once per opening.
    void TellPasswordNotKept(QWidget* at);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void PaintContent(QPainter& p) const override;

private:
    void OnInitDialog();
    void ShowStatePanels();
    void ShowBackupTexts(bool hasBackup);
    void StartAutoLogin();
    void Balloon(QWidget* at, const QString& text);
    void SetCommandsEnabled(bool on);
    void StartWork(std::function<void()> job);
    void EndTransfer();
    // What a transfer's job hands back to the window thread.
    struct TransferResult {
        std::uint32_t code = 0;
        QString fileId;
        QString refusedHost;
        bool staged = false;
    };
    void UploadDone(TaskEnd end, const TransferResult& result, const QString& when);
    void DownloadDone(TaskEnd end, const TransferResult& result, const QString& localFile);
    void RecordUse(const QString& funcId);
    [[nodiscard]] QDateTime Now() const;
    [[nodiscard]] QString DataFolder() const;

    CQVMainServices* m_main = nullptr;
    ICloudDisk& m_disk;
    bool m_initialised = false;
    int m_state = 2;
    QString m_account;
    QString m_password;
    QString m_autoLogin;
    QString m_server;
    QString m_loginTicket;
    QString m_newestBackupId;
    QString m_lastBackupTime;
    QString m_workFolderId;
    bool m_busy = false;
    bool m_toldNoKeyring = false;
    bool m_uploading = false;
    std::thread m_worker;

    CSkinBtn* m_btnOpenWeb = nullptr;     // 2458
    CSkinBtn* m_btnSlogan = nullptr;      // 2457
    CSkinBtn* m_btnTitle = nullptr;       // 1530
    CSkinBtn* m_btnAccount = nullptr;     // 2447
    CSkinBtn* m_btnAge = nullptr;         // 1587
    CSkinBtn* m_btnRestore = nullptr;     // 1193
    CSkinBtn* m_btnBackup = nullptr;      // 2445
    CSkinBtn* m_btnSlogan2 = nullptr;     // 1588
    CSkinBtn* m_btnAccountName = nullptr; // 2446
    CSkinBtn* m_btnLastBackup = nullptr;  // 1589
    CSkinBtn* m_btnMin = nullptr;         // 1192
    CSkinBtn* m_btnClose = nullptr;       // 1194
    CKuaipanRegDlg* m_panel = nullptr;
    CBalloonTip* m_tooltip = nullptr;
    QImage m_pictures[4];
    QImage m_head;
    QImage m_back;
    QTimer m_timerAutoLogin;
    QTimer m_timerAccount;
    QTimer m_timerClose;
};
