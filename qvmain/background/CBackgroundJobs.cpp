// Construction, session, start and shut-down, and the calls the main window
// makes of the background work.
#include "CBackgroundJobs.h"

#include "AppStoreCatalogue.h"
#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CServicePortal.h"
#include "CancelToken.h"
#include "IBusyLock.h"
#include "QtTimerBackend.h"

#include <CSuperLog.h>

#include <QMetaObject>
#include <QScopeGuard>
#include <QMutexLocker>

#include <thread>

namespace BN = BackgroundNames;

// Members are initialised in their declaration order, so m_options has to stay declared before
// m_hosts and m_presence, which read the folder and the version from it.
CBackgroundJobs::CBackgroundJobs(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_hosts(ServiceHosts::Load(m_options.programFolder)),
      m_presence(m_hosts, m_options.fileVersion)
{
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTime(); };
    if (!m_options.timers) {
        m_ownTimers = std::make_unique<QtTimerBackend>();
        m_timers = m_ownTimers.get();
    } else {
        // Objects handed in through the options are only borrowed and have to outlive this one;
        // the fallbacks are members.
        m_timers = m_options.timers;
    }
    m_busy = m_options.busy ? m_options.busy : &m_ownBusy;
    m_skipProdCache = m_options.skipProdCache ? m_options.skipProdCache : &m_ownSkipFlag;
    m_timers->SetTickHandler([this](int id) { OnTimer(id); });
}

CBackgroundJobs::~CBackgroundJobs()
{
    // The handler captures this, so it is cleared first: a borrowed timer backend may live on and
    // tick after the object is gone.
    m_timers->SetTickHandler({});
    m_cacheWorker.RequestStop();
    m_pollWorker.RequestStop();
    m_netWorker.RequestStop();
}

void CBackgroundJobs::SetSession(const BackgroundSession& session)
{
    const QMutexLocker lock(&m_sessionLock);
    m_session = session;
}

BackgroundSession CBackgroundJobs::Session() const
{
    // Returns a copy made under the lock, so the caller can use it at leisure while the window
    // sets a new session.
    const QMutexLocker lock(&m_sessionLock);
    return m_session;
}

void CBackgroundJobs::SetHooks(BackgroundHooks hooks) { m_hooks = std::move(hooks); }

bool CBackgroundJobs::Busy() const { return m_busy->IsBusy(); }

void CBackgroundJobs::OnMainThread(std::function<void()> fn)
{
    // Queued even when called on the object's own thread, so fn runs from the event loop; Qt drops
    // the call if the object is destroyed before that.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void CBackgroundJobs::Start()
{
    Arm(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
    Arm(BN::kTimerProdCache, BN::kProdCacheMs);
    Arm(BN::kTimerMsgCount, BN::kMsgCountMs);
    Arm(BN::kTimerUsedHour, BN::kUsedHourMs);
    Arm(BN::kTimerMemo, BN::kMemoMs);
    Arm(BN::kTimerAppStore, BN::kAppStoreMs);
    StartTemplateDownload();
}

void CBackgroundJobs::Shutdown()
{
    if (m_shutDown)
        return;
    // Set before the teardown; it also keeps StartAppStoreRefresh from posting new work.
    m_shutDown = true;
    for (const int id : {BN::kTimerUpdateCheck, BN::kTimerProdCache, BN::kTimerOnlineClock, BN::kTimerBackOnline,
                         BN::kTimerMsgCount, BN::kTimerUsedHour, BN::kTimerTrayRelease, BN::kTimerMemo,
                         BN::kTimerAppStore, BN::kTimerStoreKeepAlive, BN::kTimerMonthly, BN::kTimerCloudBackup})
        Kill(id);
    // Every worker is told first, so they wind down side by side.
    m_cacheWorker.RequestStop();
    m_pollWorker.RequestStop();
    m_netWorker.RequestStop();
    bool joined = m_netWorker.Stop(m_options.stopTimeoutMs);
    // Stop() stands left of && so that it runs even when an earlier worker missed its time. Each
    // worker gets the full bound: with 1000 ms the three can take 3 seconds together.
    joined = m_pollWorker.Stop(m_options.stopTimeoutMs) && joined;
    joined = m_cacheWorker.Stop(m_options.stopTimeoutMs) && joined;
    if (!joined)
        CSuperLog::WriteLog(QStringLiteral("退出时后台任务未能按时结束."), LOG_LEVEL_INFO, true);

    // Sign-off with a watchdog: no server keeps the exit waiting longer.
    CancelToken signOff;
    CancelToken finished;
    // Wait() returns true when the time runs out and false when the token is cancelled. So with
    // 3000 ms, a sign-off still running after 3 seconds has its requests cancelled through
    // signOff, while one that ends sooner leaves that token alone.
    std::thread watchdog([&] {
        if (finished.Wait(m_options.signOffTimeoutMs))
            signOff.Cancel();
    });
    const CServiceHttp http(m_hosts.caFile, &signOff);
    const BackgroundSession session = Session();
    m_presence.StoreRemove(http, StoreAccount());
    if (!session.userGuid.isEmpty())
        m_presence.SendOfflineStatus(http, session.userGuid, false);
    // Has to come before join(), which would otherwise wait out the rest of the time limit.
    finished.Cancel();
    watchdog.join();
}

void CBackgroundJobs::ArmTrayRelease() { Arm(BN::kTimerTrayRelease, BN::kTrayReleaseMs); }

void CBackgroundJobs::ArmCloudBackup() { Arm(BN::kTimerCloudBackup, BN::kCloudBackupMs); }

void CBackgroundJobs::StartStoreKeepAlive(const QString& account)
{
    {
        // The inner block frees the lock before the timer is armed. QMutex is not recursive, so
        // calling Session() or StoreAccount() while holding it would deadlock.
        const QMutexLocker lock(&m_sessionLock);
        m_storeAccount = account;
    }
    Arm(BN::kTimerStoreKeepAlive, BN::kStoreKeepAliveMs);
}

QString CBackgroundJobs::StoreAccount() const
{
    const QMutexLocker lock(&m_sessionLock);
    return m_storeAccount;
}

void CBackgroundJobs::OnVersionArrived(const QString& reply, const QString& versionUrl)
{
    // At most one offer on screen.
    if (m_hooks.offerOnScreen && m_hooks.offerOnScreen())
        return;
    m_offer = CUpdateCheck::Decide(m_options.fileVersion, reply, m_options.programFolder, versionUrl);
    switch (m_offer.kind) {
    case UpdateOffer::Kind::None:
        break;
    case UpdateOffer::Kind::Install:
        emit updateInstallerReady(m_offer.version);
        break;
    case UpdateOffer::Kind::Notice:
        // Kept apart from m_offer, which the next reply overwrites, because the notice's link may
        // be clicked later and OnUpgradeSwitch then needs it.
        m_upgradeParam = m_offer.updaterParam;
        emit upgradeNoticeOffered(m_offer.noticeLines);
        break;
    }
}

bool CBackgroundJobs::AcceptInstall(bool yes)
{
    // A yes counts only while the latest offer is an installer.
    if (!yes || m_offer.kind != UpdateOffer::Kind::Install)
        return false;
    // The hook is tested first because calling an empty std::function throws.
    if (m_hooks.updaterRunning && m_hooks.updaterRunning()) {
        emit bringUpdaterForward();
        return false;
    }
    return true;
}

BalloonCommands::Action CBackgroundJobs::OnUpgradeSwitch(const QString& text)
{
    const BalloonCommands::Action action = BalloonCommands::Run(text, m_options.programFolder);
    if (action == BalloonCommands::Action::StartUpdater) {
        if (m_hooks.updaterRunning && m_hooks.updaterRunning())
            emit bringUpdaterForward();
        else if (!CUpdateCheck::StartUpdater(m_options.programFolder, m_upgradeParam))
            CSuperLog::WriteLog(QStringLiteral("启动升级程序失败."), LOG_LEVEL_INFO, true);
    }
    return action;
}

void CBackgroundJobs::OpenForum(const QString& account, const QString& password)
{
    if (account.isEmpty() || password.isEmpty()) {
        const CServiceHttp http(m_hosts.caFile);
        emit openUrl(CServicePortal(m_hosts, http).ForumUrl(false));
        return;
    }
    // Read before the badge is cleared, since it decides which forum page opens.
    const bool notices = !m_msgCount.isEmpty();
    m_msgCount.clear();
    emit msgCountChanged(QString(), false);
    // The account data is captured by value: the references are no longer valid once this function
    // has returned and the job runs.
    m_netWorker.Post([this, account, password, notices](const CancelToken& cancel) {
        const CServiceHttp http(m_hosts.caFile, &cancel);
        const CServicePortal portal(m_hosts, http);
        // A failed sign-on is only logged; the page opens all the same.
        if (!portal.SsoLogin(account, password))
            CSuperLog::WriteLog(QStringLiteral("论坛单点登录失败."), LOG_LEVEL_INFO, true);
        const QString url = portal.ForumUrl(notices);
        OnMainThread([this, url] { emit openUrl(url); });
    });
}

QString CBackgroundJobs::HelpUrl() const
{
    const CServiceHttp http(m_hosts.caFile);
    return CServicePortal(m_hosts, http).HelpUrl(m_options.programFolder);
}

int CBackgroundJobs::SsoLogin(const QString& account, const QString& password, const QString& relayState)
{
    const CServiceHttp http(m_hosts.caFile);
    return CServicePortal(m_hosts, http).SsoLogin(account, password, relayState);
}

QString CBackgroundJobs::GetUserInfo(const QString& account, QString& lastLoginTime)
{
    const CServiceHttp http(m_hosts.caFile);
    return CServicePortal(m_hosts, http).GetUserInfo(account, lastLoginTime);
}

int CBackgroundJobs::RequestMainServiceList(QString& reply)
{
    const CServiceHttp http(m_hosts.caFile);
    return CServicePortal(m_hosts, http).RequestMainServiceList(reply);
}

void CBackgroundJobs::StartAppStoreRefresh()
{
    if (m_appStoreStarted || m_shutDown)
        return;
    // Not reset after a failure, so a refresh that went wrong is not repeated in this run.
    m_appStoreStarted = true;
    // Raised before posting: a quick job could otherwise finish and clear the flag first, leaving
    // it stuck at true.
    m_appStoreRunning = true;
    const bool posted = m_netWorker.Post([this](const CancelToken& cancel) {
        const auto done = qScopeGuard([this] { m_appStoreRunning = false; });
        const CServiceHttp http(m_hosts.caFile, &cancel);
        AppStoreRefreshThreadProc(CServicePortal(m_hosts, http), m_options.programFolder);
    });
    // A refused job never reaches its scope guard, so the flag is lowered here.
    if (!posted)
        m_appStoreRunning = false;
}

int CBackgroundJobs::GetOnlineUserCount(int& online, int& total, bool sync)
{
    const CServiceHttp http(m_hosts.caFile);
    const int ok = m_presence.GetOnlineUserCount(http, online, total, sync);
    // A failed request skips the test, so its totals never become the last milestone.
    if (ok && COnlinePresence::IsWelcomeMilestone(total, m_lastMilestone)) {
        m_lastMilestone = total;
        emit welcomeScreenDue();
    }
    return ok;
}

bool CBackgroundJobs::WaitIdle(int timeoutMs)
{
    // Every worker is waited for, even after one has timed out, and each gets the full timeout:
    // 500 ms can add up to 1.5 seconds.
    bool idle = m_netWorker.WaitIdle(timeoutMs);
    idle = m_pollWorker.WaitIdle(timeoutMs) && idle;
    return m_cacheWorker.WaitIdle(timeoutMs) && idle;
}
