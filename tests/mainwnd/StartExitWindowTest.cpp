// The start window is on screen before the books are checked and copied on
// its worker; the exit copy shows its progress in a window that cannot
// cancel it.
#include "MainWndFixture.h"

#include <CDataBackup.h>
#include <CSkinBtn.h>
#include <CTaskProgressDlg.h>
#include <CppSQLite3DB.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>

#include <mutex>
#include <utility>
#include <vector>

namespace {

using StartExitWindow = MainWndFixture;

CTaskProgressDlg* ShownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<CTaskProgressDlg*>(w); dlg && dlg->isVisible())
            return dlg;
    return nullptr;
}

TEST_F(StartExitWindow, StartWindowShowsBeforeTheCheckAndTheCopyAndAnUnchangedShopIsNotCopiedAgain)
{
    // A shop and its exit copy, as the evening before.
    ASSERT_TRUE(Start());
    dlg->OnBtnClose();
    const QString copies = dlg->BackupFolder();
    ASSERT_EQ(QDir(copies).entryList({QStringLiteral("data_*.db")}, QDir::Files).size(), 1);
    dlg.reset();

    MakeWindow();
    std::mutex seenMutex;
    std::vector<std::pair<QString, bool>> steps;
    dlg->SetStartStepWatcher([&](const QString& step, bool windowShown) {
        const std::lock_guard<std::mutex> lock(seenMutex);
        steps.emplace_back(step, windowShown);
    });
    QSignalSpy started(dlg.get(), &CQVMainDlg::startFinished);
    ASSERT_TRUE(Start());
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("正在检查数据……"), true},
                                                         {QStringLiteral("正在备份数据……"), true},
                                                         {QStringLiteral("正在打开数据……"), true}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(started.count(), 1);
    // Gone before the login; the main window is what shows.
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    EXPECT_TRUE(dlg->isVisible());
    // data.db is as the exit copy found it: no start-up copy of it.
    EXPECT_TRUE(QDir(copies).entryList({QStringLiteral("dataOn_*.db")}, QDir::Files).isEmpty());
}

TEST_F(StartExitWindow, ExitCopyShowsItsProgressInAWindowThatCannotCancelIt)
{
    ASSERT_TRUE(Start());
    QSignalSpy begins(dlg.get(), &CQVMainDlg::exitCopyBegins);
    // Another connection holds the file (the window's are closed by then)
    // until the window has been seen, so the copy lasts past the window's
    // delay on any machine.
    CppSQLite3DB holder;
    bool held = false;
    bool released = false;
    QObject::connect(dlg.get(), &CQVMainDlg::exitCopyBegins, [&] {
        holder.open(folder.file(QStringLiteral("data.db")));
        holder.execDML(QStringLiteral("BEGIN EXCLUSIVE"));
        held = true;
    });
    QString stepSeen;
    bool cancelEnabled = true;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        CTaskProgressDlg* window = ShownProgressWindow();
        if (!window || !held)
            return;
        stepSeen = window->StepText();
        cancelEnabled = window->CancelButton()->isEnabled();
        holder.execDML(QStringLiteral("ROLLBACK"));
        held = false;
        released = true;
    });
    look.start();
    dlg->OnBtnClose();
    look.stop();
    if (held)
        holder.execDML(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(released) << "the exit window never showed";
    EXPECT_EQ(stepSeen, QStringLiteral("正在备份数据……"));
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(begins.count(), 1);
    EXPECT_EQ(ShownProgressWindow(), nullptr);
    const QStringList copies = QDir(dlg->BackupFolder()).entryList({QStringLiteral("data_*.db")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QString error;
    EXPECT_TRUE(CDataBackup::QuickCheck(dlg->BackupFolder() + copies[0], error)) << error.toStdString();
}

}  // namespace
