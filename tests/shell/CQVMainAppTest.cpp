#include "CQVMainApp.h"
#include "EventWait.h"
#include "TempProgramFolder.h"

#include <IniFile.h>

#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <cstdio>
#include <memory>

namespace {

class CQVMainAppTest : public ::testing::Test {
protected:
    [[nodiscard]] QString Restart() const
    {
        return IniFile::readString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("SYSCONFIG"),
                                   QStringLiteral("RESTART"), QStringLiteral("missing"));
    }

    TempProgramFolder folder;
};

TEST_F(CQVMainAppTest, SecondStartEndsAndBringsTheFirstForward)
{
    ASSERT_FALSE(QFile::exists(folder.file(QStringLiteral("QVMain.ini"))));
    CQVMainApp first(folder.path());
    ASSERT_TRUE(first.InitInstance());
    // A missing QVMain.ini reads 0 and is made by the reset.
    EXPECT_EQ(Restart(), QStringLiteral("0"));

    QWidget window;
    window.showMinimized();
    first.SetMainWindow(&window);
    QSignalSpy asked(&first, &CQVMainApp::activationRequested);

    CQVMainApp second(folder.path());
    EXPECT_FALSE(second.InitInstance());
    ASSERT_TRUE(asked.wait(5000));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(second.Instance().IsPrimary());
}

// A later start is told what a copy still starting or taking its exit copy
// is busy with, instead of racing it; only a running copy comes forward.
TEST_F(CQVMainAppTest, SecondStartIsToldWhatTheFirstIsBusyWith)
{
    const struct {
        SingleInstance::State state;
        const char* told;
    } cases[] = {
        {SingleInstance::State::Starting, "钧衡簿正在启动，请稍候…"},
        {SingleInstance::State::BackingUp, "钧衡簿正在备份数据，请稍候…"},
        {SingleInstance::State::Running, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        CQVMainApp first(folder.path());
        ASSERT_TRUE(first.InitInstance(SingleInstance::State::Starting));
        first.SetState(c.state);
        QWidget window;
        first.SetMainWindow(&window);
        QSignalSpy asked(&first, &CQVMainApp::activationRequested);

        CQVMainApp second(folder.path());
        EXPECT_FALSE(second.InitInstance(SingleInstance::State::Starting));
        EXPECT_EQ(second.RefusalText(), QString::fromUtf8(c.told));
        const bool running = c.state == SingleInstance::State::Running;
        if (running)
            EXPECT_TRUE(asked.wait(kEventWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(asked.count(), running ? 1 : 0);
        // A window still being built or put away for the exit stays hidden.
        EXPECT_EQ(window.isVisible(), running);
    }
}

// A state left by a copy that died is not the holder's.
TEST_F(CQVMainAppTest, StateOfAnotherProcessIsNotTheHolders)
{
    CQVMainApp first(folder.path());
    ASSERT_TRUE(first.InitInstance(SingleInstance::State::Running));
    QFile state(first.Instance().StateFilePath());
    ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
    state.write("backup 999999999\n");
    state.close();
    CQVMainApp second(folder.path());
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.RefusalText().isEmpty());
}

// Run by the next test in a process of its own: a start of the program
// folder named by QV_SHELL_SECOND_FOLDER.
TEST(CQVMainAppHelper, DISABLED_SecondProcessStart)
{
    const QString folder = qEnvironmentVariable("QV_SHELL_SECOND_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    CQVMainApp app(folder);
    std::printf(app.InitInstance() ? "second:runs\n" : "second:ended\n");
}

TEST_F(CQVMainAppTest, StartInAnotherProcessEndsAndBringsTheFirstForward)
{
    CQVMainApp first(folder.path());
    ASSERT_TRUE(first.InitInstance());
    QSignalSpy asked(&first, &CQVMainApp::activationRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_SHELL_SECOND_FOLDER"), folder.path());
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=CQVMainAppHelper.DISABLED_SecondProcessStart"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    // The first copy answers from its event loop while the second runs.
    ASSERT_TRUE(asked.wait(kEventWaitMs));
    ASSERT_TRUE(second.waitForFinished(kEventWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().contains("second:ended"));
}

TEST_F(CQVMainAppTest, RestartLetsTheNewCopyRunAndTakeOver)
{
    auto old = std::make_unique<CQVMainApp>(folder.path());
    ASSERT_TRUE(old->InitInstance());
    ASSERT_TRUE(CQVMainApp::MarkRestart(folder.path()));
    EXPECT_EQ(Restart(), QStringLiteral("1"));

    CQVMainApp successor(folder.path());
    QSignalSpy tookOver(&successor.Instance(), &SingleInstance::becamePrimary);
    EXPECT_TRUE(successor.InitInstance());
    EXPECT_EQ(Restart(), QStringLiteral("0"));
    EXPECT_FALSE(successor.Instance().IsPrimary());

    // The old copy ends; the successor answers later starts from then on.
    old.reset();
    ASSERT_TRUE(tookOver.wait(5000));
    QSignalSpy asked(&successor, &CQVMainApp::activationRequested);
    CQVMainApp third(folder.path());
    EXPECT_FALSE(third.InitInstance());
    EXPECT_TRUE(asked.wait(5000));
}

TEST_F(CQVMainAppTest, LockOfADeadCopyIsTakenOver)
{
    // A process that has ended leaves its lock file behind.
    QProcess dead;
    dead.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(dead.waitForStarted(kEventWaitMs));
    const qint64 pid = dead.processId();
    ASSERT_TRUE(dead.waitForFinished(kEventWaitMs));
    QFile lock(folder.file(QStringLiteral("QVMain.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nQVMain\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    CQVMainApp app(folder.path());
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(app.Instance().IsPrimary());
}

TEST_F(CQVMainAppTest, StyleSheetOfTheProgramFolderIsApplied)
{
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("Skins2"))));
    QFile sheet(folder.file(QStringLiteral("Skins2/default.qss")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("QLabel#qvProbe { color: #123456; }\n");
    sheet.close();

    CQVMainApp app(folder.path());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#qvProbe")));
    // The built-in look stays under it.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QScrollBar")));
    qApp->setStyleSheet(QString());
}

}  // namespace
