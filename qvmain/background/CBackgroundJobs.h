#pragma once
#include "BalloonCommands.h"
#include "COnlinePresence.h"
#include "CProdQuickCache.h"
#include "CSerialWorker.h"
#include "CUpdateCheck.h"
#include "CUsageReporter.h"
#include "IBusyLock.h"
#include "ITimerBackend.h"
#include "ServiceHosts.h"

#include <CppSQLite3DB.h>

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class CServiceHttp;

// What the background work reads of the main window's state; the window
// hands a fresh copy whenever it changes (login, web account, settings).
struct BackgroundSession {
    QString userName;     // the logged-in operator (memo reminders)
    QString userGuid;     // installation identifier; empty disables the reports
    QString safeEmail;
    QString contact;
    QString webUserName;  // the stored web-service account; empty when none
};

// Questions and calls the jobs put to the main window, on its thread.
struct BackgroundHooks {
    // A window of the updater is open.
    std::function<bool()> updaterRunning;
    // A tips box or an upgrade notice is on screen: no second offer.
    std::function<bool()> offerOnScreen;
    // Records one use of a function (CQVMainServices::AddOperateInfo).
    std::function<void(const QString&)> addOperateInfo;
};

// The main window's timers and background work, free of widgets. The main
// window owns one, lives on the same thread, gives it its busy flag, main
// connection and session, connects to the signals below and calls Start()
// after the login and Shutdown() on the exit path.
//
// Timers (ids and periods of BackgroundNames): while the busy flag is held
// no job runs, and a one-shot timer stays armed and tries again a period
// later. Network and long work runs on three serial workers (service
// requests; the two polls; the product cache), which never touch a widget
// and never use the main connection: they open connections of their own,
// and hand their results back through queued calls, so every signal is
// emitted on the main window's thread.
class CBackgroundJobs : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString programFolder;  // ends in "/"
        QString fileVersion;    // of the running program, "%d.%d.%d.%d"
        // The main connection's busy flag; an own flag when null.
        IBusyLock* busy = nullptr;
        // The window's "skip the product cache" flag (set while the unread
        // messages are fetched); an own flag when null.
        std::atomic<bool>* skipProdCache = nullptr;
        // The main connection: the memo check and the cache's category
        // query run on it, on the main window's thread.
        CppSQLite3DB* mainDb = nullptr;
        // Wall clock of the online clock's month rule and the memo check.
        std::function<QDateTime()> clock;
        // null: QTimer-based timers of this object.
        ITimerBackend* timers = nullptr;
        int stopTimeoutMs = CSerialWorker::kDefaultStopMs;
        int signOffTimeoutMs = 3000;
        CUsageReporter::Pauses pauses;
    };

    explicit CBackgroundJobs(Options options, QObject* parent = nullptr);
    // Kills the timers and stops the workers (no sign-off).
    ~CBackgroundJobs() override;
    CBackgroundJobs(const CBackgroundJobs&) = delete;
    CBackgroundJobs& operator=(const CBackgroundJobs&) = delete;

    void SetSession(const BackgroundSession& session);
    [[nodiscard]] BackgroundSession Session() const;
    void SetHooks(BackgroundHooks hooks);
    // [USERDATA] ShowOnLineUser: the online clock asks for the user counts.
    void SetShowOnlineUsers(bool show) { m_showOnlineUsers = show; }
    // While the settings dialog is open the update check postpones itself.
    void SetSettingsOpen(bool open) { m_settingsOpen = open; }

    // After the login: timers 2, 3, 7, 8, 10 and 11, and the template
    // download when templates are listed.
    void Start();
    // The exit path: every timer killed, the workers stopped and joined
    // within the bound, then the marketplace unlink and the offline report,
    // bounded too. Later calls do nothing.
    void Shutdown();

    // Timers other parts arm: the tray menu's release (9), the cloud-disk
    // dialog (15), the marketplace keep-alive (12).
    void ArmTrayRelease();
    void ArmCloudBackup();
    void StartStoreKeepAlive(const QString& account);
    [[nodiscard]] QString StoreAccount() const;

    // The timer dispatcher (the backend's tick handler).
    void OnTimer(int id);

    // ---- Update offer ----
    // The user answered the install question of updateInstallerReady: true
    // when the window must now close (the exit path) and then run the
    // installer with CUpdateCheck::RunInstaller; a running updater is
    // brought forward instead.
    bool AcceptInstall(bool yes);
    // The balloon links and the notice's "升级提示"; starts the updater
    // itself and says what else the window does.
    BalloonCommands::Action OnUpgradeSwitch(const QString& text);

    // ---- The stored web account ----
    // Signs on (worker) and then opens the forum's notice page (unread
    // messages) or its board, never with credentials in the address; the
    // badge is reset. Without an account the public board opens.
    void OpenForum(const QString& account, const QString& password);
    [[nodiscard]] QString HelpUrl() const;
    // Synchronous requests for other parts, on the caller's thread.
    int SsoLogin(const QString& account, const QString& password, const QString& relayState = {});
    QString GetUserInfo(const QString& account, QString& lastLoginTime);
    int RequestMainServiceList(QString& reply);
    // The store catalogue's refresh, on the service worker, once per run
    // (timer 11 starts it); later calls send nothing.
    void StartAppStoreRefresh();
    [[nodiscard]] bool AppStoreRefreshRunning() const { return m_appStoreRunning.load(); }
    int GetOnlineUserCount(int& online, int& total, bool sync);

    [[nodiscard]] CProdQuickCache& ProdCache() { return m_cache; }
    [[nodiscard]] const ServiceHosts& Hosts() const { return m_hosts; }
    [[nodiscard]] ITimerBackend& Timers() { return *m_timers; }

    // ---- State (for the window and the tests) ----
    [[nodiscard]] int SecondsToday() const { return m_secondsToday; }
    [[nodiscard]] bool MonthlyArmed() const { return m_monthlyArmed; }
    [[nodiscard]] bool IsOnline() const { return m_presence.IsOnline(); }
    [[nodiscard]] QString MsgCount() const { return m_msgCount; }
    [[nodiscard]] QString UpgradeParam() const { return m_upgradeParam; }
    [[nodiscard]] const UpdateOffer& LastOffer() const { return m_offer; }
    // Waits until the workers have run what was posted (tests).
    bool WaitIdle(int timeoutMs);

signals:
    // A checked installer waits: ask BackgroundNames::kInstallQuestion
    // (Yes/No), then AcceptInstall.
    void updateInstallerReady(const QString& version);
    // Show the upgrade notice (ShowNoticeWindow with kUpgradeNoticeTitle).
    void upgradeNoticeOffered(const QStringList& lines);
    void bringUpdaterForward();
    // QVOperate.ini was refreshed: the window's m_arrFunList.
    void funListChanged(const QStringList& ids);
    // The unread-message badge text; visible when it is neither empty nor "(0)".
    void msgCountChanged(const QString& badge, bool visible);
    // "在线用户：%d / %d (人)" (0 and 0 when the request failed).
    void onlineUsersChanged(int online, int total);
    // A user-count milestone: the welcome screen (command 1029).
    void welcomeScreenDue();
    // Due memo reminders: ShowNoticeWindow with kMemoNoticeTitle.
    void noteRemind(const QStringList& entries);
    void cleanHiddenWindows();
    void clearSearchSuggestions();
    // List A was loaded in the background: reload the unit list.
    void prodCacheLoaded();
    void addUsedHour();
    void trayMenuRelease();
    void appStoreRefreshDue();
    void openCloudBackup();
    void openUrl(const QString& url);

private:
    using Job = CSerialWorker::Job;
    void Arm(int id, int ms) { m_timers->SetTimer(id, ms); }
    void Kill(int id) { m_timers->KillTimer(id); }
    // Runs fn on this object's thread, later (results of the workers).
    void OnMainThread(std::function<void()> fn);
    [[nodiscard]] bool Busy() const;

    // Timer jobs (CBackgroundJobsTimers.cpp).
    void RunUpdateCheckTimer();
    void RunProdCacheTimer();
    void RunOnlineClock();
    void RunBackOnline();
    void RunMsgCountTimer();
    void RunMemoTimer();
    void RunMonthlyReport();
    void RunStoreKeepAlive();
    void ReadActiveNotes(const QString& userName);
    void StartTemplateDownload();

    // Worker bodies (CBackgroundJobsNet.cpp).
    void UpGradeCheckMT(const CancelToken& cancel);
    void ReportsAndSignOut(const CancelToken& cancel);
    int SendOnlineStatus(const CServiceHttp& http, bool withReports, const CancelToken& cancel);
    void RunReports(const CServiceHttp& http, bool async, const CancelToken& cancel);
    void LoadMsgCount(const QString& account, const CancelToken& cancel);
    void CountOnlineUsers(const CancelToken& cancel);
    void DownloadTemplates(const CancelToken& cancel);
    void OnVersionArrived(const QString& reply, const QString& versionUrl);
    [[nodiscard]] CUsageReporter Reporter(const CServiceHttp& http, const CancelToken* cancel) const;
    [[nodiscard]] QString DataFile(const QString& name) const { return m_options.programFolder + name; }

    Options m_options;
    ServiceHosts m_hosts;
    std::unique_ptr<ITimerBackend> m_ownTimers;
    ITimerBackend* m_timers = nullptr;
    AtomicBusyLock m_ownBusy;
    IBusyLock* m_busy = nullptr;
    std::atomic<bool> m_ownSkipFlag{false};
    std::atomic<bool>* m_skipProdCache = nullptr;
    BackgroundHooks m_hooks;
    mutable QMutex m_sessionLock;
    BackgroundSession m_session;
    QString m_storeAccount;  // guarded by m_sessionLock
    std::atomic<bool> m_showOnlineUsers{false};
    std::atomic<bool> m_settingsOpen{false};
    COnlinePresence m_presence;
    CProdQuickCache m_cache;

    // The main window's thread only.
    int m_secondsToday = 0;
    bool m_monthlyArmed = false;
    bool m_msgCountPending = false;
    bool m_userCountPending = false;
    int m_lastMilestone = 0;
    QString m_msgCount;
    QString m_upgradeParam;
    UpdateOffer m_offer;
    bool m_shutDown = false;
    bool m_appStoreStarted = false;
    std::atomic<bool> m_appStoreRunning{false};

    // Last members: destroyed first, so no job outlives what it uses.
    CSerialWorker m_cacheWorker{QStringLiteral("加载货品资料缓存")};
    CSerialWorker m_pollWorker{QStringLiteral("读消息数")};
    CSerialWorker m_netWorker{QStringLiteral("网络服务")};
};
