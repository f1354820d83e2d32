// The main program is asked to end, never killed; the updater runs once.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <MsgBoxRecorder.h>
#include <SingleInstance.h>
#include <UpgradeNames.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace UN = UpgradeNames;

TEST(SingleInstancePeer, OnlyTheSameUserIsAnswered)
{
    EXPECT_TRUE(SingleInstance::AcceptsPeer(::getuid()));
    EXPECT_FALSE(SingleInstance::AcceptsPeer(::getuid() + 1));
    // Root's own id is 0, so under root this would test the same user again.
    if (::getuid() != 0) {
        EXPECT_FALSE(SingleInstance::AcceptsPeer(0));
    }
}

TEST_F(UpgradeFixture, EachProgramHasItsOwnInstanceAndQuitIsHeard)
{
    SingleInstance main(folder.path());
    SingleInstance updater(folder.path(), UN::kSingleInstanceName);
    ASSERT_TRUE(main.TryBecomePrimary());
    ASSERT_TRUE(updater.TryBecomePrimary());
    EXPECT_TRUE(SingleInstance::IsHeld(folder.path(), QStringLiteral("QVMain")));
    EXPECT_TRUE(SingleInstance::IsHeld(folder.path(), UN::kSingleInstanceName));
    EXPECT_FALSE(SingleInstance::IsHeld(folder.path(), QStringLiteral("Waybiller")));
    EXPECT_NE(main.ServerName(), updater.ServerName());

    // Same folder and same name as the updater above, so this one has to stay secondary, and its
    // request goes to the holder.
    SingleInstance second(folder.path(), UN::kSingleInstanceName);
    EXPECT_FALSE(second.TryBecomePrimary());
    // Both spies are attached before the requests go out, so no signal can slip past them.
    QSignalSpy forward(&updater, &SingleInstance::comeForwardRequested);
    QSignalSpy quit(&main, &SingleInstance::quitRequested);
    EXPECT_TRUE(second.AskPrimaryToComeForward());
    EXPECT_TRUE(SingleInstance(folder.path()).AskPrimaryToQuit());
    // wait() reports only a signal that arrives while it runs, hence the look at the count. The
    // quit signal may come in during the wait for the other one, so for it the count is read
    // first.
    EXPECT_TRUE(forward.wait(5000) || forward.size() == 1);
    EXPECT_TRUE(quit.size() == 1 || quit.wait(5000));
}

TEST_F(UpgradeFixture, MainProgramThatNeverEndsIsNotKilledAndTheArchiveWaits)
{
    installVersion(QStringLiteral("3.1.0.1"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArrayLiteral("new")}});
    publish(QStringLiteral("3.1.0.2"), archive);
    writeFile(QStringLiteral("upgrade/setup3.1.0.2.tgz"), archive);
    const QString path = folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz"));

    // A main program that hears the request and stays.
    SingleInstance stubborn(folder.path());
    ASSERT_TRUE(stubborn.TryBecomePrimary());
    QSignalSpy quit(&stubborn, &SingleInstance::quitRequested);

    MsgBoxRecorder boxes;
    boxes.answers = {MsgBox::ResultOk, MsgBox::ResultCancel};  // install now; then 取 消
    auto dlg = dialog(path);
    // A short wait for the main program to end, as this one never will.
    dlg->SetMainExitWait(300);
    dlg->CheckUpdate();
    ASSERT_TRUE(waitDone(*dlg));
    EXPECT_EQ(quit.size(), 1);
    // An assertion that ends the test, since the next line reads the second box by its index.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("请先退出钧衡簿软件，然后点确定继续安装。"));
    EXPECT_TRUE(readFile(QStringLiteral("QVMain")).contains("3.1.0.1"));
    EXPECT_TRUE(started.isEmpty());
    const QString ini = folder.file(UN::kIni);
    // Key 0 together with the path is the pair a deferred install leaves: the archive is kept for
    // a later one.
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QStringLiteral("0"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kFilePathKey), path);
    EXPECT_TRUE(SingleInstance::IsHeld(folder.path(), QStringLiteral("QVMain")));
}
