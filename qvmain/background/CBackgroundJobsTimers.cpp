// The timer dispatcher and the jobs that run on the main window's thread.
#include "CBackgroundJobs.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CTemplateDownload.h"
#include "IBusyLock.h"

#include <CSuperLog.h>
#include <CSysBLL.h>

namespace BN = BackgroundNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

void CBackgroundJobs::OnTimer(int id)
{
    // While the main connection is busy nothing runs; a one-shot timer
    // stays armed and tries again a period later.
    if (Busy())
        return;
    // The jobs here are short or hand their network part to a worker, as this runs on the main
    // window's thread. Where a case has its own try block, a failure is logged and does not leave
    // the timer handler.
    switch (id) {
    case BN::kTimerUpdateCheck:
        try {
            RunUpdateCheckTimer();
        } catch (...) {
            log(QStringLiteral("检查程序更新 异常."));
        }
        break;
    case BN::kTimerProdCache:
        try {
            RunProdCacheTimer();
        } catch (...) {
            log(QStringLiteral("加载货品资料缓存 异常."));
        }
        break;
    case BN::kTimerOnlineClock:
        RunOnlineClock();
        break;
    case BN::kTimerBackOnline:
        try {
            RunBackOnline();
        } catch (...) {
            log(QStringLiteral("自动下线后发送上线请求 异常."));
        }
        break;
    case BN::kTimerMsgCount:
        try {
            // The database exception is caught ahead of the general handler so that its message
            // gets into the log.
            RunMsgCountTimer();
        } catch (const CppSQLite3Exception& e) {
            log(QStringLiteral("读消息数 DBError:%1").arg(e.errorMessage()));
        } catch (...) {
            log(QStringLiteral("读消息数 异常."));
        }
        break;
    case BN::kTimerUsedHour:
        emit addUsedHour();
        break;
    case BN::kTimerTrayRelease:
        // Stopped before the signal: if a receiver throws or runs an event loop of its own, the
        // timer cannot fire a second time.
        Kill(id);
        try {
            emit trayMenuRelease();
        } catch (...) {
            log(QStringLiteral("menu release errors! "));
        }
        break;
    case BN::kTimerMemo:
        try {
            RunMemoTimer();
        } catch (...) {
            log(QStringLiteral("读取备忘录定时提醒信息 异常."));
        }
        break;
    case BN::kTimerAppStore:
        Kill(id);
        emit appStoreRefreshDue();
        StartAppStoreRefresh();
        break;
    case BN::kTimerStoreKeepAlive:
        RunStoreKeepAlive();
        break;
    case BN::kTimerMonthly:
        RunMonthlyReport();
        break;
    case BN::kTimerCloudBackup:
        // Stopping comes first here too, as the receiver may keep control for a long while.
        Kill(id);
        emit openCloudBackup();
        break;
    default:
        break;
    }
}

void CBackgroundJobs::RunUpdateCheckTimer()
{
    // Makes the timer one-shot. UpGradeCheckMT arms it again when it has to postpone the check,
    // and RunOnlineClock does so with the day report.
    Kill(BN::kTimerUpdateCheck);
    // Armed ahead of the updater test, so the online clock also runs when the check itself is left
    // out.
    Arm(BN::kTimerOnlineClock, BN::kOnlineClockMs);
    // The hook is optional and is tested for being set before it is called. With an updater
    // already running, its window is brought forward and no second check is posted.
    if (m_hooks.updaterRunning && m_hooks.updaterRunning()) {
        emit bringUpdaterForward();
        return;
    }
    m_netWorker.Post([this](const CancelToken& cancel) { UpGradeCheckMT(cancel); });
}

void CBackgroundJobs::RunProdCacheTimer()
{
    Kill(BN::kTimerProdCache);
    const QString dataDb = DataFile(BN::kDataDb);
    // The path is worked out on this thread and copied into the job. LoadProdCache gives false
    // when it was skipped, cancelled or failed, and then no signal is sent and the old list stays
    // in use.
    m_cacheWorker.Post([this, dataDb](const CancelToken& cancel) {
        if (m_cache.LoadProdCache(dataDb, *m_busy, cancel, *m_skipProdCache))
            OnMainThread([this] { emit prodCacheLoaded(); });
    });
    // Tested again, because the load just posted may already have taken the busy flag on its
    // worker.
    if (!Busy())
        emit clearSearchSuggestions();
}

void CBackgroundJobs::RunOnlineClock()
{
    // At most one user count is under way at a time. The mark is set here and cleared by the
    // result that CountOnlineUsers queues, both on the main thread, so it needs no lock.
    if (m_showOnlineUsers && !m_userCountPending) {
        m_userCountPending = true;
        m_pollWorker.Post([this](const CancelToken& cancel) { CountOnlineUsers(cancel); });
    }
    const QDateTime now = m_options.clock();
    // This adds up handled ticks and is not read from the clock: ticks that OnTimer drops while
    // busy do not count.
    m_secondsToday += BN::kClockStepSeconds;
    if (m_secondsToday > BN::kSecondsPerDay) {
        // The day report falls a day of running time after the last one.
        m_secondsToday = 0;
        m_netWorker.Post([this](const CancelToken& cancel) { ReportsAndSignOut(cancel); });
        Arm(BN::kTimerBackOnline, BN::kBackOnlineMs);
        Arm(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
        Arm(BN::kTimerOnlineClock, BN::kOnlineClockMs);
    }
    // The remainder reaches zero once an hour only as long as kClockStepSeconds divides
    // kSecondsPerHour evenly; keep that when changing either constant. While the client is marked
    // online the posted call returns without a request, so in effect this is the retry for a
    // client that is not online.
    if (m_secondsToday % BN::kSecondsPerHour == 0) {
        m_netWorker.Post([this](const CancelToken& cancel) {
            const CServiceHttp http(m_hosts.caFile, &cancel);
            SendOnlineStatus(http, false, cancel);
        });
    }
    const QDate day = now.date();
    const QTime time = now.time();
    if (day.day() == 1 && time.hour() == 0 && time.minute() == 0) {
        // Several ticks can fall within the first minute of the month; the flag lets only the
        // first of them arm the report.
        if (!m_monthlyArmed) {
            // The delay grows with the second at which the tick fell: 00:00:00 gives 1 step and
            // 00:00:20 gives 21. Adding one keeps the delay above zero.
            Arm(BN::kTimerMonthly, (time.second() + 1) * BN::kMonthlyDelayStepMs);
            m_monthlyArmed = true;
        }
    } else if (day.day() == 2) {
        // Day 2 readies the flag for the next month. Clearing it on day 1 would let a later tick
        // of the same minute arm the report again.
        m_monthlyArmed = false;
    }
}

// The counterpart of ReportsAndSignOut: the day and month reports leave the client signed out and
// arm this timer to sign it in again.
void CBackgroundJobs::RunBackOnline()
{
    Kill(BN::kTimerBackOnline);
    {
        // The hold is confined to this block so that the flag is free again before the network job
        // is posted. If it cannot be had, the record is left out but the sign-in still goes ahead.
        const BusyHold hold(*m_busy);
        if (hold.held() && m_hooks.addOperateInfo)
            m_hooks.addOperateInfo(QStringLiteral("111"));
    }
    m_netWorker.Post([this](const CancelToken& cancel) {
        const CServiceHttp http(m_hosts.caFile, &cancel);
        SendOnlineStatus(http, true, cancel);
    });
}

void CBackgroundJobs::RunMsgCountTimer()
{
    const QString account = Session().webUserName;
    // Without a web account there is nothing to ask for, so the badge is cleared and hidden here
    // without a request.
    if (account.isEmpty()) {
        m_msgCount.clear();
        emit msgCountChanged(QString(), false);
        return;
    }
    if (m_msgCountPending)
        return;
    // Set before posting and cleared by LoadMsgCount on the main thread, so a slow server does not
    // pile up one job per tick.
    m_msgCountPending = true;
    m_pollWorker.Post([this, account](const CancelToken& cancel) { LoadMsgCount(account, cancel); });
}

void CBackgroundJobs::RunMemoTimer()
{
    // ReadActiveNotes handles the failures of its query itself, so the clean-up signal below
    // follows even when no notes could be read.
    ReadActiveNotes(Session().userName);
    emit cleanHiddenWindows();
}

void CBackgroundJobs::ReadActiveNotes(const QString& userName)
{
    // Cheap reasons to give up come first: a busy connection, an unread-message count in progress,
    // or no main database. The reminder is then left to a later tick.
    if (Busy() || m_skipProdCache->load() || !m_options.mainDb)
        return;
    // The query uses the main connection, so the flag must really be held and not just seen free;
    // a worker could have taken it since the test above.
    const BusyHold hold(*m_busy);
    if (!hold.held())
        return;
    try {
        QStringList entries;
        const int count = CSysBLL().GetActiveNotes(*m_options.mainDb, userName, m_options.clock(), entries);
        // Shown once the flag is free again, as a posted message would be.
        if (count > 0)
            OnMainThread([this, entries] { emit noteRemind(entries); });
    } catch (...) {
        log(QStringLiteral("线程读取备忘录定时提醒信息发生异常！"));
    }
}

void CBackgroundJobs::RunMonthlyReport()
{
    // Runs once for each arming. The work is the same as for the day report, including the
    // sign-out, and therefore needs the back-online timer as well.
    Kill(BN::kTimerMonthly);
    m_monthlyArmed = true;
    m_netWorker.Post([this](const CancelToken& cancel) { ReportsAndSignOut(cancel); });
    Arm(BN::kTimerBackOnline, BN::kBackOnlineMs);
}

void CBackgroundJobs::RunStoreKeepAlive()
{
    const QString account = StoreAccount();
    // Once no store account is left the timer stops itself. This test also guards the request,
    // since COnlinePresence::StoreKeepAlive does not check for an empty account.
    if (account.isEmpty()) {
        Kill(BN::kTimerStoreKeepAlive);
        return;
    }
    m_netWorker.Post([this, account](const CancelToken& cancel) {
        const CServiceHttp http(m_hosts.caFile, &cancel);
        m_presence.StoreKeepAlive(http, account);
    });
}

void CBackgroundJobs::StartTemplateDownload()
{
    // Looked up before posting, so that no job and no request for the version description arise
    // when no template is pending.
    if (CTemplateDownload::PendingNames(m_options.programFolder).isEmpty())
        return;
    m_netWorker.Post([this](const CancelToken& cancel) { DownloadTemplates(cancel); });
}
