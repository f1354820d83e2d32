// The timers and their jobs on a clock the test moves, against the local
// service: start-up requests, the busy flag, the day roll-over, the month
// rule, the badge, the postponed check, the offer and the shut-down.
#include "BackgroundFixture.h"
#include "BackgroundNames.h"
#include "CBackgroundJobs.h"
#include "EventWait.h"
#include "ManualTimerBackend.h"
#include "QtTimerBackend.h"

#include <CAcctiveNoteInfo.h>
#include <CSysBLL.h>
#include <IniFile.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace BN = BackgroundNames;
using Paths = std::vector<std::string>;

std::string returnCode(const std::string& code)
{
    return "<returnCode>" + code + "</returnCode>";
}

// Drives the jobs with two separate times: the timers move only through advance, the date and time
// only when a test assigns now. Hours of ticks therefore pass on the same day unless the test says
// otherwise.
class TimerJobs : public BackgroundFixture {
protected:
    void SetUp() override
    {
        // First, because the server, the folder and the database used below belong to the base
        // fixture.
        BackgroundFixture::SetUp();
        server.answer("/api/portal.do", returnCode("0"));
        server.answer("/api/jhb/user_state.php", "1");
        server.answer("/log.do", "#1#");
        server.answer("/api/jhb/tongji.php", "1");
        server.answer("/userInfoLog.do", "0");
        // The same version as fileVersion below, so no upgrade is offered unless a test replaces
        // this answer.
        server.answer("/jhb/version2.0.xml",
                      "<ver><new>3.1.9.0</new><link>https://x/Setup.exe</link></ver>");
        now = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0));
        CBackgroundJobs::Options o;
        o.programFolder = folder.path();
        o.fileVersion = QStringLiteral("3.1.9.0");
        o.busy = &busy;
        o.mainDb = &db;
        // Reads the member at each call, so a test can change the date after the jobs are built.
        o.clock = [this] { return now; };
        o.timers = &timers;
        o.stopTimeoutMs = 2000;
        o.signOffTimeoutMs = 1000;
        o.pauses = {0, 0};
        jobs = std::make_unique<CBackgroundJobs>(o);
        // The last field, the web account, stays empty; the badge test fills it in.
        jobs->SetSession({QStringLiteral("老板"), QStringLiteral("g-1"), QString(), QString(), QString()});
        BackgroundHooks hooks;
        hooks.addOperateInfo = [this](const QString& id) { recorded.append(id); };
        jobs->SetHooks(hooks);
    }
    // The jobs were given raw pointers to the flag, the database and the timers, so they go while
    // those still exist.
    void TearDown() override { jobs.reset(); }

    // Moves the clock on, then lets the workers finish and their results
    // arrive, as the event loop would between ticks.
    void advance(qint64 ms)
    {
        timers.Advance(ms);
        settle();
    }
    // Several rounds, because a result delivered by processEvents may start the next piece of
    // work. A failed ASSERT leaves only this helper; the test itself goes on.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(jobs->WaitIdle(10000));
            QCoreApplication::processEvents();
        }
    }
    Paths paths() { return server.paths(); }

    ManualTimerBackend timers;
    AtomicBusyLock busy;
    QDateTime now;
    QStringList recorded;
    std::unique_ptr<CBackgroundJobs> jobs;
};

TEST_F(TimerJobs, StartUpRequestsArriveInOrder)
{
    addUsage(QStringLiteral("2024/03/15"), QStringLiteral("111"), 1);
    ASSERT_EQ(CSysBLL().SaveSystemInfo(db, QStringLiteral("Industry"), QStringLiteral("服装")), 1);
    QSignalSpy loaded(jobs.get(), &CBackgroundJobs::prodCacheLoaded);
    jobs->Start();
    // Enough for the product cache, which loads without asking the server.
    advance(10);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(paths().empty());

    // Together with the 10 ms above the timers stand at 30 010 ms, just past the update check.
    advance(30000);
    // The store catalogue (10 s) comes first, then the update check (30 s).
    EXPECT_EQ(paths(), (Paths{"POST /api/portal.do", "POST /log.do", "GET /api/jhb/tongji.php", "POST /api/portal.do",
                              "GET /api/jhb/user_state.php", "GET /jhb/version2.0.xml", "POST /userInfoLog.do",
                              "GET /api/jhb/tongji.php"}));
    // The usage row added at the top is gone once it has been reported.
    EXPECT_EQ(usageRows(), 0);
    EXPECT_TRUE(jobs->IsOnline());
    // The check started the online clock and is one-shot.
    EXPECT_EQ(timers.Period(BN::kTimerOnlineClock), BN::kOnlineClockMs);
    // A period of 0 means that the timer is not running; the tests below read it the same way.
    EXPECT_EQ(timers.Period(BN::kTimerUpdateCheck), 0);
    EXPECT_EQ(timers.Period(BN::kTimerMsgCount), BN::kMsgCountMs);
    EXPECT_EQ(timers.Period(BN::kTimerMemo), BN::kMemoMs);
}

TEST_F(TimerJobs, NothingRunsWhileTheBusyFlagIsHeld)
{
    QSignalSpy loaded(jobs.get(), &CBackgroundJobs::prodCacheLoaded);
    QSignalSpy usedHour(jobs.get(), &CBackgroundJobs::addUsedHour);
    QSignalSpy appStore(jobs.get(), &CBackgroundJobs::appStoreRefreshDue);
    // The test itself takes the flag the jobs have to take, as an open page would.
    ASSERT_TRUE(busy.TryLock());
    jobs->Start();
    jobs->ArmCloudBackup();
    advance(60000);
    advance(3600000);
    EXPECT_TRUE(paths().empty());
    EXPECT_EQ(loaded.count() + usedHour.count() + appStore.count(), 0);
    // One-shot timers stay armed and keep trying.
    EXPECT_EQ(timers.Period(BN::kTimerProdCache), BN::kProdCacheMs);
    EXPECT_EQ(timers.Period(BN::kTimerUpdateCheck), BN::kUpdateCheckMs);
    EXPECT_EQ(timers.Period(BN::kTimerCloudBackup), BN::kCloudBackupMs);
    // 3 660 000 ms have passed, so over 300 000 ticks show that the timer kept firing at its short
    // period after each refused try.
    EXPECT_GT(timers.Ticks(BN::kTimerProdCache), 300000);

    busy.Unlock();
    // The first tick after the release loads the cache; the second advance shows that it is not
    // loaded again.
    advance(10);
    advance(10);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(timers.Period(BN::kTimerProdCache), 0);
}

TEST_F(TimerJobs, DayRollOverSignsOutAndBackIn)
{
    // Armed by hand and without Start, so the start-up timers add no requests to the lists checked
    // below.
    timers.SetTimer(BN::kTimerOnlineClock, BN::kOnlineClockMs);
    addUsage(QStringLiteral("2024/03/15"), QStringLiteral("305"), 2);
    // 5 760 ticks make 86 400 s: not yet a roll-over; the hourly report
    // has signed in on the way.
    advance(5760LL * 15000);
    EXPECT_EQ(jobs->SecondsToday(), 86400);
    EXPECT_TRUE(jobs->IsOnline());
    // Drops the sign-in and the reports of the day, so that the next list begins with the
    // roll-over.
    server.clear();

    // One more tick would make 86 415 s. The day ends when 86 400 is passed, not when it is
    // reached, and the count starts again at 0.
    advance(15000);
    EXPECT_EQ(jobs->SecondsToday(), 0);
    EXPECT_EQ(paths(), (Paths{"POST /log.do", "GET /api/jhb/tongji.php", "POST /api/portal.do",
                              "GET /api/jhb/user_state.php", "POST /api/portal.do", "GET /api/jhb/user_state.php"}));
    // The records keep the order of arrival: the sign-out has to reach the portal before the new
    // sign-in.
    const auto portal = server.requests("/api/portal.do");
    EXPECT_EQ(portal[0].params.find("action")->second, "client.logout");
    EXPECT_EQ(portal[1].params.find("action")->second, "client.login");
    // The target keeps the query as it was sent, so the dash of g-1 shows as %2D.
    EXPECT_EQ(server.requests("/api/jhb/user_state.php")[0].target, "/api/jhb/user_state.php?id=g%2D1&off=true");
    EXPECT_EQ(timers.Period(BN::kTimerBackOnline), BN::kBackOnlineMs);
    EXPECT_EQ(timers.Period(BN::kTimerUpdateCheck), BN::kUpdateCheckMs);

    server.clear();
    addUsage(QStringLiteral("2024/03/16"), QStringLiteral("111"), 1);
    // Long enough for the back-online timer but short of the next 15 s tick of the online clock,
    // which therefore adds nothing to the list below.
    advance(10000);
    // Filled by the hook from SetUp; a single entry means that the hook was called once.
    EXPECT_EQ(recorded, QStringList{QStringLiteral("111")});
    EXPECT_EQ(timers.Period(BN::kTimerBackOnline), 0);
    EXPECT_TRUE(jobs->IsOnline());
    // Back online with the reports; already signed in, so no sign-in.
    EXPECT_EQ(paths(), (Paths{"POST /log.do", "GET /api/jhb/tongji.php"}));
}

TEST_F(TimerJobs, MonthlyReportIsArmedOncePerMonth)
{
    timers.SetTimer(BN::kTimerOnlineClock, BN::kOnlineClockMs);
    // Twenty seconds into the first day of a month: the next tick of the online clock has to arm
    // the report.
    now = QDateTime(QDate(2024, 4, 1), QTime(0, 0, 20));
    advance(15000);
    EXPECT_TRUE(jobs->MonthlyArmed());
    // 21 times 30 000 ms is 630 000 ms, ten and a half minutes after the tick.
    EXPECT_EQ(timers.Period(BN::kTimerMonthly), 21 * 30000);
    now = now.addSecs(15);
    // Killed first, so that a second arming on the same day would show up as a period other than
    // 0.
    timers.KillTimer(BN::kTimerMonthly);
    advance(15000);
    EXPECT_EQ(timers.Period(BN::kTimerMonthly), 0);
    // A tick on the second day takes the mark back, which leaves the next month free to arm the
    // report again.
    now = QDateTime(QDate(2024, 4, 2), QTime(0, 0, 20));
    advance(15000);
    EXPECT_FALSE(jobs->MonthlyArmed());

    server.clear();
    timers.KillTimer(BN::kTimerOnlineClock);
    // Set by hand to one second to spare the long wait; the job depends on the timer's id, not on
    // its period.
    timers.SetTimer(BN::kTimerMonthly, 1000);
    advance(1000);
    EXPECT_EQ(paths(), (Paths{"POST /api/portal.do", "GET /api/jhb/user_state.php"}));
    EXPECT_EQ(timers.Period(BN::kTimerMonthly), 0);
    // The monthly job ends its own timer and leaves the return to the back-online timer.
    EXPECT_EQ(timers.Period(BN::kTimerBackOnline), BN::kBackOnlineMs);
}

TEST_F(TimerJobs, UnreadBadgeNeedsAWebAccount)
{
    QSignalSpy badge(jobs.get(), &CBackgroundJobs::msgCountChanged);
    timers.SetTimer(BN::kTimerMsgCount, BN::kMsgCountMs);
    advance(BN::kMsgCountMs);
    // The signal comes even without an account, with an empty text, so an old badge is wiped; the
    // server is not asked.
    ASSERT_EQ(badge.count(), 1);
    EXPECT_EQ(badge.at(0).at(0).toString(), QString());
    EXPECT_TRUE(paths().empty());

    server.answer("/api/jhb/msg.php", "{\"qty\":5}");
    jobs->SetSession({QStringLiteral("老板"), QStringLiteral("g-1"), QString(), QString(), QStringLiteral("zhang")});
    advance(BN::kMsgCountMs);
    ASSERT_EQ(badge.count(), 2);
    // The quantity 5 from the reply becomes the text in brackets.
    EXPECT_EQ(badge.at(1).at(0).toString(), QStringLiteral("(5)"));
    EXPECT_TRUE(badge.at(1).at(1).toBool());
    EXPECT_EQ(server.requests("/api/jhb/msg.php").at(0).params.find("user")->second, "zhang");

    // The forum opens after the sign-on, without credentials in the address.
    QSignalSpy opened(jobs.get(), &CBackgroundJobs::openUrl);
    // Even with this refused sign-on the forum page has to open.
    server.answer("/sso/ssoCommonLoginService", "<input name=\"loginResult\" VALUE=\"FAIL\"/>");
    jobs->OpenForum(QStringLiteral("zhang"), QStringLiteral("s3cret"));
    settle();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), server.base() + QStringLiteral("/home.php?mod=space&do=notice"));
    // Opening the forum empties the count that stood at (5).
    EXPECT_EQ(jobs->MsgCount(), QString());
    // The target covers path and query, so the password is looked for in the whole address; bodies
    // are not searched.
    for (const auto& r : server.requests())
        EXPECT_EQ(r.target.find("s3cret"), std::string::npos);
}

TEST_F(TimerJobs, UpdateCheckPostponesWhileTheSettingsAreOpen)
{
    jobs->SetSettingsOpen(true);
    timers.SetTimer(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
    advance(BN::kUpdateCheckMs);
    // The timer is not ended as after a finished check but set to the postponing period, so the
    // check comes again.
    EXPECT_EQ(timers.Period(BN::kTimerUpdateCheck), BN::kUpdatePostponeMs);
    EXPECT_TRUE(paths().empty());
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("UpGradeCheckMT() 检查升级推迟.")));
}

TEST_F(TimerJobs, NewerVersionIsOfferedOnceAtATime)
{
    // Takes the place of the answer from SetUp, which names the running version.
    server.answer("/jhb/version2.0.xml", "<ver><new>9.0.0.0</new><link>https://x/Setup.exe</link></ver>");
    QSignalSpy notice(jobs.get(), &CBackgroundJobs::upgradeNoticeOffered);
    timers.SetTimer(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
    advance(BN::kUpdateCheckMs);
    ASSERT_EQ(notice.count(), 1);
    EXPECT_TRUE(notice.at(0).at(0).toStringList().value(0).startsWith(QStringLiteral("钧衡簿最新版本:V9.0.0.0")));
    EXPECT_EQ(jobs->UpgradeParam(), server.base() + QStringLiteral("/jhb/version2.0.xml"));

    // This set holds only the on-screen hook; addOperateInfo is empty in it, which is enough for
    // this test.
    BackgroundHooks hooks;
    hooks.offerOnScreen = [] { return true; };
    jobs->SetHooks(hooks);
    // The first check ended its timer, so the second needs it armed again.
    timers.SetTimer(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
    advance(BN::kUpdateCheckMs);
    // The second check still fetches the description, hence two requests, but makes no offer while
    // one is on the screen.
    EXPECT_EQ(notice.count(), 1);
    EXPECT_EQ(server.requests("/jhb/version2.0.xml").size(), 2u);
}

TEST_F(TimerJobs, MemoReminderComesWhenTheFlagIsFree)
{
    CAcctiveNoteInfo note;
    // Two minutes before the fixture's 10:00, so the note is already due at the first tick; its
    // user is the one of the session.
    note.m_strNoteTime = QStringLiteral("2024-03-15 09:58");
    note.m_strContent = QStringLiteral("给王老板回电话");
    note.m_nIsActive = 1;
    note.m_strUserName = QStringLiteral("老板");
    QString err;
    ASSERT_GE(CSysBLL().SaveActiveNote(db, note, err), 0) << err.toStdString();
    QSignalSpy remind(jobs.get(), &CBackgroundJobs::noteRemind);
    QSignalSpy clean(jobs.get(), &CBackgroundJobs::cleanHiddenWindows);
    timers.SetTimer(BN::kTimerMemo, BN::kMemoMs);
    advance(BN::kMemoMs);
    ASSERT_EQ(remind.count(), 1);
    EXPECT_TRUE(remind.at(0).at(0).toStringList().value(0).contains(QStringLiteral("给王老板回电话")));
    EXPECT_EQ(clean.count(), 1);
    // The job took the flag for its work and has to give it back, or every later job would be
    // refused.
    EXPECT_FALSE(busy.IsBusy());
}

TEST_F(TimerJobs, ShutDownJoinsWorkersWithinItsBound)
{
    // Shared with the server's thread, which may outlive this scope.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto asked = std::make_shared<std::atomic<bool>>(false);
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // Held until the test lets go (the cap only against a hang).
    server.answer("/jhb/version2.0.xml", [release, asked, answered](const httplib::Request&) {
        *asked = true;
        // Rounds of 10 ms add up to kEventWaitMs at most.
        for (int i = 0; i < kEventWaitMs / 10 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        *answered = true;
        return ServiceServer::Reply{200, "<ver/>"};
    });
    jobs->StartStoreKeepAlive(QStringLiteral("小店"));
    timers.SetTimer(BN::kTimerUpdateCheck, BN::kUpdateCheckMs);
    // Not advance(), whose settle would wait for the very worker that the server is holding.
    timers.Advance(BN::kUpdateCheckMs);
    // Waits in real time until the request has reached the handler, so that the shut-down meets
    // work under way.
    for (int i = 0; i < kEventWaitMs / 10 && !*asked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(*asked);

    // Back within its own bounds: the held request is still unanswered.
    jobs->Shutdown();
    // Still false, so Shutdown came back by giving up the request and not by waiting for its
    // answer.
    EXPECT_FALSE(*answered);
    *release = true;
    // With no time to wait, true means that the workers were already finished when Shutdown
    // returned.
    EXPECT_TRUE(jobs->WaitIdle(0));
    EXPECT_EQ(timers.Period(BN::kTimerStoreKeepAlive), 0);
    EXPECT_EQ(timers.Period(BN::kTimerOnlineClock), 0);
    // Signed off on the way out.
    EXPECT_EQ(server.requests("/ec/remove").size(), 1u);
    EXPECT_FALSE(server.requests("/api/jhb/user_state.php").empty());
}

TEST(QtTimerBackend, TicksUntilKilledFromItsOwnTick)
{
    QtTimerBackend qtTimers;
    int ticks = 0;
    // Kills the timer while its own tick is being delivered, the case the backend has to bear.
    qtTimers.SetTickHandler([&](int id) {
        if (++ticks == 3)
            qtTimers.KillTimer(id);
    });
    qtTimers.SetTimer(BN::kTimerProdCache, BN::kProdCacheMs);
    EXPECT_EQ(qtTimers.Period(BN::kTimerProdCache), BN::kProdCacheMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qtTimers.Period(BN::kTimerProdCache) == 0; }, kEventWaitMs));
    // Leaves time for further ticks; had the kill failed, the count would pass 3.
    QTest::qWait(30);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
