// The bodies of the background work that runs on the workers. They open
// connections of their own and hand results to the main window's thread.
#include "CBackgroundJobs.h"

#include "BackgroundNames.h"
#include "CServiceHttp.h"
#include "CServicePortal.h"
#include "CTemplateDownload.h"
#include "CancelToken.h"
#include "IBusyLock.h"

#include <CSuperLog.h>

namespace BN = BackgroundNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Clears the flag when the scope ends, however it ends.
class FlagScope {
public:
    // The old value of the flag is not kept, so two scopes on one flag must not overlap: the first
    // to end would clear it for the other.
    explicit FlagScope(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::atomic<bool>& m_flag;
};

}  // namespace

// The session is copied into s first, so the reporter is built from one consistent set of identity
// values even if the session changes while a worker sends.
CUsageReporter CBackgroundJobs::Reporter(const CServiceHttp& http, const CancelToken* cancel) const
{
    const BackgroundSession s = Session();
    CUsageReporter reporter(m_hosts, http, {s.userGuid, s.safeEmail, s.contact}, cancel);
    reporter.SetPauses(m_options.pauses);
    return reporter;
}

// Both reports read the statistics database through one connection opened here on the calling
// worker. An exception from the first report skips the second and reaches the caller, so each
// caller wraps this in its own try block.
void CBackgroundJobs::RunReports(const CServiceHttp& http, bool async, const CancelToken& cancel)
{
    CppSQLite3DB stats;
    stats.open(DataFile(BN::kStatsDb));
    CUsageReporter reporter = Reporter(http, &cancel);
    reporter.PostWedServiceData(stats);
    reporter.UploadOperateInfo(stats, async);
}

// Gives 0 without sending anything when there is no installation identifier. Otherwise the result
// is that of the presence object; the reports have no influence on it.
int CBackgroundJobs::SendOnlineStatus(const CServiceHttp& http, bool withReports, const CancelToken& cancel)
{
    const QString guid = Session().userGuid;
    if (guid.isEmpty())
        return 0;
    if (withReports) {
        // A failed report is only logged here, because the sign-in below has to be tried all the
        // same.
        try {
            RunReports(http, false, cancel);
        } catch (...) {
            log(QStringLiteral("PostWedServiceData() 异常."));
        }
    }
    return m_presence.SendOnlineStatus(http, guid);
}

void CBackgroundJobs::ReportsAndSignOut(const CancelToken& cancel)
{
    const CServiceHttp http(m_hosts.caFile, &cancel);
    const QString guid = Session().userGuid;
    try {
        RunReports(http, true, cancel);
    } catch (...) {
        log(QStringLiteral("PostWedServiceData() 异常."));
    }
    // Stands outside the try block so that the sign-out is still sent after failed reports. It
    // also resets the online mark, without which the later back-online job would return early and
    // send no sign-in.
    m_presence.SendOfflineStatus(http, guid, true);
}

void CBackgroundJobs::UpGradeCheckMT(const CancelToken& cancel)
{
    // OnTimer tested the busy state before posting, but the job may have waited in the queue since
    // then, so it is tested again on the worker.
    if (m_settingsOpen || Busy()) {
        // Arming goes through the main window's thread, where the timers are handled. The job then
        // ends, and the new timer posts a fresh one.
        OnMainThread([this] { Arm(BN::kTimerUpdateCheck, BN::kUpdatePostponeMs); });
        log(QStringLiteral("UpGradeCheckMT() 检查升级推迟."));
        return;
    }
    try {
        const CServiceHttp http(m_hosts.caFile, &cancel);
        SendOnlineStatus(http, true, cancel);
        const CUpdateCheck check(m_options.programFolder, m_hosts, http, &cancel);
        const QString url = check.VersionUrl();
        const QString reply = check.FetchDescription();
        // A reply that is not usable is not announced, yet the steps below still run. The lambda
        // takes copies of reply and url, as it may run after this function has returned.
        if (CUpdateCheck::IsUsableReply(reply))
            OnMainThread([this, reply, url] { OnVersionArrived(reply, url); });
        {
            // The inner block ends the life of this connection before RefreshFiles starts, so the
            // data file is not kept open during that step.
            CppSQLite3DB data;
            data.open(DataFile(BN::kDataDb));
            Reporter(http, &cancel).PostWedUserData(data, false, Busy(), m_settingsOpen);
        }
        QStringList funList;
        if (check.RefreshFiles(VersionDescription::Parse(reply), funList))
            OnMainThread([this, funList] { emit funListChanged(funList); });
    } catch (...) {
        log(QStringLiteral("UpGradeCheckMT() 发生异常."));
    }
}

// The count runs under the busy flag on a worker, and its outcome is then queued to the main
// thread. That last step is also reached when the flag was not obtained or the request threw,
// since otherwise m_msgCountPending would stay set and RunMsgCountTimer would post no further
// count.
void CBackgroundJobs::LoadMsgCount(const QString& account, const CancelToken& cancel)
{
    QString badge;
    bool ran = false;
    {
        const BusyHold hold(*m_busy);
        if (hold.held()) {
            // While this flag is set, LoadProdCache and ReadActiveNotes return at once instead of
            // competing for the busy flag. Being declared after hold, it is cleared before the
            // busy flag is released.
            const FlagScope skip(*m_skipProdCache);
            try {
                const CServiceHttp http(m_hosts.caFile, &cancel);
                badge = CServicePortal(m_hosts, http).LoadMsgCount(account);
                // Tells an empty badge that was really fetched from one left empty by a failure;
                // in the second case the badge shown last is kept.
                ran = true;
            } catch (...) {
                log(QStringLiteral("线程加载我的未读消息数发生异常！"));
            }
        }
    }
    OnMainThread([this, badge, ran] {
        m_msgCountPending = false;
        if (!ran)
            return;
        m_msgCount = badge;
        emit msgCountChanged(badge, CServicePortal::ShowsBadge(badge));
    });
}

void CBackgroundJobs::CountOnlineUsers(const CancelToken& cancel)
{
    int online = 0;
    int total = 0;
    const CServiceHttp http(m_hosts.caFile, &cancel);
    // Zero means that no count could be read. The milestone test below is then skipped, while the
    // pending mark is cleared either way.
    const int ok = m_presence.GetOnlineUserCount(http, online, total, false);
    OnMainThread([this, online, total, ok] {
        m_userCountPending = false;
        emit onlineUsersChanged(online, total);
        if (ok && COnlinePresence::IsWelcomeMilestone(total, m_lastMilestone)) {
            // Stored before the signal, so a count handled while the welcome screen is opening
            // does not open it again. With a total of 20000 the first reply emits the signal, and
            // a second reply of 20000 finds it equal to m_lastMilestone.
            m_lastMilestone = total;
            emit welcomeScreenDue();
        }
    });
}

void CBackgroundJobs::DownloadTemplates(const CancelToken& cancel)
{
    // Fetching the description and the downloads share one try block: without the description
    // there are no checksums to work with, so a failure there ends the job.
    try {
        const CServiceHttp http(m_hosts.caFile, &cancel);
        const CUpdateCheck check(m_options.programFolder, m_hosts, http, &cancel);
        // The checksums come with the version description.
        const VersionDescription description = VersionDescription::Parse(check.FetchDescription());
        CTemplateDownload(m_options.programFolder, m_hosts, http, &cancel).DownloadExpressTemplates(description);
    } catch (...) {
        log(QStringLiteral("下载快递单模板 异常."));
    }
}
