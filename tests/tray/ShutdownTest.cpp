/*
 * Checks when a close request ends the program, hides the window or leaves it open, and in which
 * order the exit steps run. The fixture runs the sequence against a host that notes its calls as
 * strings, so an exit shows as a recorded EndMainLoop and the test process lives on. A test steers
 * the decision through the SYSCONFIG keys, the flags shared with the sequence and the answer to
 * the replaced exit question. A restart is put off to the event loop, so its tests have to wait
 * before they look at results.
 */
#include "CShutdownSequence.h"
#include "EventWait.h"
#include "ShellFlags.h"
#include "TrayFixture.h"

#include <CppSQLite3DB.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

namespace {

using Decision = CShutdownSequence::Decision;

class ShutdownTest : public TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        // An ASSERT that fails in the base set-up only leaves that function, so without this check
        // the next line could dereference an empty host.
        if (HasFatalFailure())
            return;
        sequence = std::make_unique<CShutdownSequence>(*host, flags);
        // Replaces the exit question with a counter. It reads answer at the call, so a test can
        // set the answer after the set-up.
        sequence->askExitChoice = [this] {
            ++asked;
            return answer;
        };
        host->lockedTip = [this] { host->calls << QStringLiteral("ShowLockedTip"); };
    }

    [[nodiscard]] bool Exited() const { return host->calls.contains(QStringLiteral("EndMainLoop(0)")); }

    ShellFlags flags;
    std::unique_ptr<CShutdownSequence> sequence;
    int asked = 0;
    int answer = 0;
};

// ---- The exit decision ----

struct ChoiceCase {
    const char* name;
    const char* exitMode;   // nullptr: no key
    const char* exitValue;  // nullptr: no key
    bool exitNow;
    bool systemClose;
    // 2 exits, 1 hides and 0 keeps the window open, as the first three rows show.
    int answer;  // of the exit-choice dialog
    bool asks;
    Decision decision;
};

// The rows that ask nothing carry an answer that contradicts their decision, so a wrongly used
// answer shows. Take saved_minimise: ExitMode 1 with ExitValue 0 hides, although the answer 2
// would exit. ExitMode 0 makes a normal close ask, yet a system close still follows the ExitValue
// beside it.
const ChoiceCase kChoiceCases[] = {
    {"no_choice_dialog_exit", nullptr, nullptr, false, false, 2, true, Decision::Exit},
    {"no_choice_dialog_minimise", nullptr, nullptr, false, false, 1, true, Decision::Hide},
    {"no_choice_dialog_cancelled", nullptr, nullptr, false, false, 0, true, Decision::Stay},
    {"ask_again_is_asked", "0", "1", false, false, 2, true, Decision::Exit},
    {"saved_minimise", "1", "0", false, false, 2, false, Decision::Hide},
    {"saved_exit", "1", "1", false, false, 1, false, Decision::Exit},
    {"tray_exit_always_exits", "1", "0", true, false, 1, false, Decision::Exit},
    {"system_close_without_choice_hides", nullptr, nullptr, false, true, 2, false, Decision::Hide},
    {"system_close_follows_saved_exit", "0", "1", false, true, 1, false, Decision::Exit},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ExitChoiceCaseTest : public ShutdownTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ExitChoiceCaseTest, ClosingFollowsTheSavedOrAskedChoice)
{
    const ChoiceCase& c = GetParam();
    // A null pointer leaves the key out of the file, which is a different input from a stored 0.
    if (c.exitMode)
        SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitMode"), QString::fromLatin1(c.exitMode));
    if (c.exitValue)
        SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitValue"), QString::fromLatin1(c.exitValue));
    flags.exitNow = c.exitNow;
    flags.systemClose = c.systemClose;
    answer = c.answer;

    const bool exits = sequence->OnClose();

    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_EQ(exits, c.decision == Decision::Exit);
    EXPECT_EQ(Exited(), c.decision == Decision::Exit);
    EXPECT_EQ(host->window.isVisible(), c.decision == Decision::Stay);
    // Hidden to the tray, the program goes on with its connections and
    // its background work.
    EXPECT_EQ(main->m_db.isOpen(), c.decision != Decision::Exit);
    EXPECT_EQ(host->backgroundStopped, c.decision == Decision::Exit);
    // One row, tray_exit_always_exits, sets the mark beforehand, so there this proves that the
    // sequence clears it.
    EXPECT_FALSE(flags.exitNow);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExitChoiceCaseTest, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(ShutdownTest, LockedOrWelcomeLoadingRefusesToClose)
{
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitMode"), QStringLiteral("1"));
    SetIni(QStringLiteral("SYSCONFIG"), QStringLiteral("ExitValue"), QStringLiteral("1"));
    main->m_bLocked = true;
    EXPECT_FALSE(sequence->OnClose());
    EXPECT_TRUE(host->calls.contains(QStringLiteral("ShowLockedTip")));

    main->m_bLocked = false;
    host->welcomeLoading = true;
    MsgBoxLog boxes;
    EXPECT_FALSE(sequence->OnClose());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("钧衡簿欢迎界面还在运行，请稍后退出!")});

    EXPECT_TRUE(host->window.isVisible());
    EXPECT_TRUE(main->m_db.isOpen());
    EXPECT_FALSE(host->backgroundStopped);
}

TEST_F(ShutdownTest, FirstUseShowsTheSurveyInsteadOfTheChoice)
{
    // Nothing is saved and answer is 0, so the usual path would ask and stay; the true result
    // shows that first use skips the question.
    main->m_bFirstUse = true;
    EXPECT_TRUE(sequence->OnClose());
    EXPECT_EQ(asked, 0);
    EXPECT_LT(host->calls.indexOf(QStringLiteral("ShowExitSurvey")), host->calls.indexOf(QStringLiteral("EndMainLoop(0)")));
}

TEST_F(ShutdownTest, SessionEndClearsItsMarkAgain)
{
    // True does not mean an exit here, unlike the result of OnClose: the window is only hidden.
    EXPECT_TRUE(sequence->OnQueryEndSession());
    EXPECT_FALSE(flags.systemClose);
    EXPECT_FALSE(host->window.isVisible()) << "no saved choice: hidden to the tray";
    EXPECT_EQ(asked, 0);
}

// ---- The exit steps ----

TEST_F(ShutdownTest, ExitStopsTheWorkersBeforeClosingAndBacksUpTheClosedFiles)
{
    // The row gives the step that clears the print data something to remove; the count of 0 in the
    // backup then shows that it ran before the copy was made.
    db.execDML(QStringLiteral("insert into SysPrintData (KeyWordName, KeyWordValue) values ('a', 'b')"));
    flags.exitNow = true;

    ASSERT_TRUE(sequence->OnClose());

    // The order carries the rules: work stops while the connections are open, the print data is
    // cleared before they close, and the copy is taken from closed files.
    const QStringList expected = {
        QStringLiteral("hide window"),        QStringLiteral("stop background work"),
        QStringLiteral("save message count"), QStringLiteral("close web applications"),
        QStringLiteral("record use time"),    QStringLiteral("remove tray icon"),
        QStringLiteral("unregister hot keys"), QStringLiteral("release windows"),
        QStringLiteral("clear print data"),   QStringLiteral("close connections"),
        QStringLiteral("exit backup"),        QStringLiteral("end main loop"),
    };
    EXPECT_EQ(sequence->StepsRun(), expected);
    EXPECT_TRUE(host->dbOpenAtStop) << "the workers must be stopped while the connections are open";
    EXPECT_FALSE(main->m_db.isOpen());
    EXPECT_FALSE(main->m_dbCfg.isOpen());
    EXPECT_FALSE(host->window.isVisible());
    EXPECT_EQ(Ini(QStringLiteral("USERDATA"), QStringLiteral("MSGCOUNT")), QStringLiteral("(3)"));

    ASSERT_TRUE(QFileInfo::exists(ExitBackupFile())) << ExitBackupFile().toStdString();
    CppSQLite3DB copy;
    copy.open(ExitBackupFile());
    EXPECT_EQ(copy.execScalar(QStringLiteral("select count(*) from SysPrintData")), 0);

    // A second close after the exit does nothing more.
    EXPECT_TRUE(sequence->OnClose());
    EXPECT_EQ(host->calls.count(QStringLiteral("EndMainLoop(0)")), 1);
}

TEST_F(ShutdownTest, RestartStartsTheSuccessorOnlyAfterTheBackup)
{
    bool backupThere = false;
    bool closed = false;
    QString restartKey;
    // The state is noted at the moment of the start, because a look after the exit could not show
    // what came first.
    sequence->startSuccessor = [&] {
        backupThere = QFileInfo::exists(ExitBackupFile());
        closed = !main->m_db.isOpen() && !main->m_dbCfg.isOpen();
        restartKey = Ini(QStringLiteral("SYSCONFIG"), QStringLiteral("RESTART"));
        return true;
    };

    sequence->RequestRestart(false);
    EXPECT_TRUE(main->m_db.isOpen()) << "the restart waits for the event loop";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Exited(); }, kEventWaitMs));

    EXPECT_EQ(asked, 0) << "a restart asks nothing";
    EXPECT_TRUE(backupThere);
    EXPECT_TRUE(closed);
    EXPECT_EQ(restartKey, QStringLiteral("1"));
    const QStringList& steps = sequence->StepsRun();
    // If both steps were missing, indexOf would give -1 twice and the comparison of -1 with 0
    // would fail.
    EXPECT_EQ(steps.indexOf(QStringLiteral("start successor")), steps.indexOf(QStringLiteral("exit backup")) + 1);
    EXPECT_EQ(steps.last(), QStringLiteral("end main loop"));
    EXPECT_EQ(sequence->ExitCode(), 0);
}

TEST_F(ShutdownTest, ASuccessorThatDoesNotStartEndsWithMinusOne)
{
    sequence->startSuccessor = [] { return false; };
    sequence->RequestRestart(true);
    EXPECT_FALSE(host->window.isVisible());
    // Exited() looks for code 0 and would not become true here.
    ASSERT_TRUE(QTest::qWaitFor([this] { return host->calls.contains(QStringLiteral("EndMainLoop(-1)")); }, kEventWaitMs));
    EXPECT_EQ(sequence->ExitCode(), -1);
    EXPECT_EQ(Ini(QStringLiteral("SYSCONFIG"), QStringLiteral("RESTART")), QStringLiteral("0"))
        << "a later start must not pass as the successor";
    EXPECT_TRUE(QFileInfo::exists(ExitBackupFile()));
}

}  // namespace
