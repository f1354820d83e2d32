// The waybill program's window: start-up, jobs, closing, its message box.
#include "PrivateRuntimeFolder.h"
#include "EventWait.h"

#include <CDBAdapter.h>
#include <CPrintJobServer.h>
#include <CWaybillListDlg.h>
#include <CWaybillerDlg.h>
#include <IniFile.h>
#include <MsgBoxRecorder.h>
#include <SingleInstance.h>
#include <TempProgramFolder.h>
#include <WaybillListModel.h>
#include <WaybillMsgBox.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

// Members are built in the order they stand and destroyed in reverse, so the program folder is
// there before the runtime folder and outlives it, and a dialog made in a test body is gone before
// both.
class WaybillerWindow : public ::testing::Test {
protected:
    TempProgramFolder folder;
    PrivateRuntimeFolder runtime;
};

}  // namespace

TEST_F(WaybillerWindow, StartedForAJobTheListWaitsForIt)
{
    // The leading space and the line end belong to the check: the argument must still count as a
    // job start with them around it.
    CWaybillerDlg dlg(QStringLiteral(" QVWaybiller!\r\n"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("快递单打印"));
    EXPECT_TRUE(dlg.StartedForJob());
    ASSERT_TRUE(dlg.Start());
    EXPECT_TRUE(dlg.StoreOpen());
    // The count of 0 here makes the 1 further down proof that the bill came in with the job.
    EXPECT_EQ(CDBAdapter::GetInstance().Db().execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 0);
    QSignalSpy reload(&dlg, &CWaybillerDlg::listReloadRequested);
    // SendJob returns the window's answer, so it has to wait for it. Called on this thread it
    // would hold up the event loop the window needs; on a thread of its own it leaves the loop
    // below free to run events.
    auto answer = std::async(std::launch::async, [] {
        return CPrintJobServer::SendJob(QStringLiteral(R"({"Jsondata":{"Items":[{"SellerName":"甲"}]}})"));
    });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(answer.get(), QStringLiteral("OK"));
    EXPECT_EQ(reload.size(), 1);
    ASSERT_NE(dlg.List(), nullptr);
    EXPECT_EQ(dlg.List()->Model()->rowCount(), 1) << "the job's bill is listed";
    EXPECT_TRUE(dlg.List()->SelectFirstPending());
    EXPECT_TRUE(dlg.isVisible()) << "a job brings the window forward";
    EXPECT_EQ(CDBAdapter::GetInstance().Db().execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")), 1);

    // The dialog object outlives its closing, so it can still be asked whether the store, the job
    // server and the tray icon were given up then and not in the destructor.
    dlg.close();
    EXPECT_FALSE(dlg.StoreOpen());
    EXPECT_EQ(dlg.JobServer(), nullptr);
    EXPECT_EQ(dlg.TrayIcon(), nullptr);
}

TEST_F(WaybillerWindow, StartedByTheUserTheListLoadsAndEscapeKeepsTheWindow)
{
    {
        // The bill must be in the database before the dialog exists. The store is then closed and
        // its single instance released, so that Start() opens it anew.
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        CDBAdapter& store = CDBAdapter::GetInstance();
        store.OpenDB();
        store.CreatTable();
        WaybillRecord r;
        r.SellerName = QStringLiteral("甲");
        ASSERT_EQ(store.InsertExpressBill(r), 0);
        store.CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    // The braces matter: with round ones the line would declare a function taking a function. An
    // empty argument is the start without a job.
    CWaybillerDlg dlg{QString()};
    ASSERT_TRUE(dlg.Start());
    ASSERT_NE(dlg.List(), nullptr);
    EXPECT_EQ(dlg.List()->Model()->rowCount(), 1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // In the job test SelectFirstPending() gave true, so this wait ends at the first call that
    // returns false, and then the details must show the bill.
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.List()->SelectFirstPending(); }, kEventWaitMs));
    EXPECT_EQ(dlg.List()->DetailText(0), QStringLiteral("甲"));
    // The key goes to the list view, where the focus would be in use. A plain QDialog hides itself
    // on Escape, and this window must not.
    QTest::keyClick(dlg.List()->List(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();
}

TEST_F(WaybillerWindow, SecondStartBringsTheFirstForward)
{
    SingleInstance first(folder.path(), QStringLiteral("Waybiller"));
    ASSERT_TRUE(first.TryBecomePrimary());
    SingleInstance second(folder.path(), QStringLiteral("Waybiller"));
    EXPECT_FALSE(second.TryBecomePrimary());
    // The spy has to be connected before the request, or a signal sent during the call would be
    // missed.
    QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);
    EXPECT_TRUE(second.AskPrimaryToComeForward());
    // QSignalSpy::wait() waits for a further signal, so one that has come already must be looked
    // for first.
    EXPECT_TRUE(forward.size() == 1 || forward.wait(5000));
}

TEST_F(WaybillerWindow, MessagesCarryTheSharedCaption)
{
    MsgBoxRecorder boxes;
    boxes.answer = MsgBox::ResultOk;
    // The recorder answers Ok both times, yet the results are 2 and 1: the number returned depends
    // on the arguments as well as on the button.
    EXPECT_EQ(ShowMsgBox(QStringLiteral("a"), 96, 0), 2u);
    EXPECT_EQ(ShowMsgBox(QStringLiteral("b"), 32, 4), 1u);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("快递单打印提示"));
    // The caption is put into the ini file before the dialog is made; the third box must then
    // carry it in place of the default one.
    QDir().mkpath(folder.file(QStringLiteral("upgrade")));
    IniFile::writeString(folder.file(QStringLiteral("upgrade/upgrade.ini")), QStringLiteral("MainApp"),
                         QStringLiteral("MsgBox"), QStringLiteral("某某快递单提示"));
    CWaybillerDlg dlg{QString()};
    dlg.ShowTextLater(QStringLiteral("稍后显示"));
    EXPECT_EQ(boxes.shown.size(), 2) << "not while the caller runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("稍后显示"));
    EXPECT_EQ(boxes.shown[2].caption, QStringLiteral("某某快递单提示"));
}
