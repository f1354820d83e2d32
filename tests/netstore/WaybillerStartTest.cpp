// The print list with the real waybill program: started for the job when
// it is not running, and fed, not started again, while it runs.
#include "WaybillListFixture.h"

#include <CppSQLite3DB.h>
#include <RegistryValue.h>
#include <WaybillNames.h>

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class WaybillerStart : public WaybillListFixture {
protected:
    void TearDown() override
    {
        // Only the copy this test started is ended, by its id.
        if (started > 0) {
            ::kill(pid_t(started), SIGTERM);
            for (int i = 0; i < 100 && ::kill(pid_t(started), 0) == 0; ++i)
                QThread::msleep(50);
        }
        WaybillListFixture::TearDown();
    }
    [[nodiscard]] int storedBills()
    {
        CppSQLite3DB store;
        store.open(folder.file(WaybillNames::kStoreFile));
        return store.execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill"));
    }
    qint64 started = 0;
};

TEST_F(WaybillerStart, TheProgramIsStartedForTheJobAndFedWhileItRuns)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(QV_WAYBILLER)));
    ASSERT_TRUE(WriteRegDefaultValue(RegRoot::LocalMachine, WaybillNames::kAppPathsKey, QStringLiteral(QV_WAYBILLER)));
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.OnQuery();
    tick(dlg, {QStringLiteral("1001"), QStringLiteral("1003")});
    EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 1) << texts().join(u'|').toStdString();
    started = dlg.Link().LastStartedPid();
    ASSERT_EQ(dlg.Link().Starts(), 1);
    ASSERT_GT(started, 0);
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(started));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = cmdline.readAll().split('\0');
    ASSERT_GE(arguments.size(), 2);
    EXPECT_EQ(arguments[1], QByteArrayLiteral("QVWaybiller!"));
    EXPECT_EQ(storedBills(), 2);
    EXPECT_EQ(printCount(QStringLiteral("1001")), 1);

    // Running: the next job goes to the same copy.
    tick(dlg, {QStringLiteral("1001")});
    EXPECT_EQ(dlg.PrintWaybills(dlg.TickedOrders()), 1);
    EXPECT_EQ(dlg.Link().Starts(), 1);
    EXPECT_EQ(storedBills(), 3);
    EXPECT_EQ(printCount(QStringLiteral("1001")), 2);
    EXPECT_TRUE(boxes.shown.isEmpty()) << texts().join(u'|').toStdString();
}

}  // namespace
