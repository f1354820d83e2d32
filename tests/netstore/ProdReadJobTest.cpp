// A read on its worker: rows stored through the main connection on the
// user-interface thread, the busy flag held for the whole read.
#include "CTBProdReadJob.h"
#include "NetStoreFixture.h"

#include <CBusyGuard.h>

#include <QSignalSpy>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

using ProdReadJob = NetStoreFixture;

const std::string kItems = R"({"item_get_response":{"totalResult":"2","items":[)"
                           R"({"num_iid":1001,"title":"T恤","outer_id":"X100","skus":[)"
                           R"({"sku_id":"s1","properties":"颜色:红"},{"sku_id":"s2","properties":"颜色:绿"}]},)"
                           R"({"num_iid":1002,"title":"帽子","skus":[]}]}})";

TEST_F(ProdReadJob, RowsAreStoredWhileTheBusyFlagIsHeld)
{
    reply("/ec/taobao/items/onsale/get", kItems);
    reply("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
    CTBProdReadJob job(*main, QStringLiteral("acc1"), QString());
    job.SetPause([](int) { return true; });
    int busyAtRows = 0;
    int timerJobsRun = 0;
    QObject::connect(&job, &CTBProdReadJob::RowStored, [&] {
        busyAtRows += main->IsBusy() ? 1 : 0;
        // A timer job takes the flag only when nobody holds it.
        const CBusyGuard timerJob(*main, CBusyGuard::TryTag{});
        timerJobsRun += timerJob.held() ? 1 : 0;
    });
    QSignalSpy finished(&job, &CTBProdReadJob::Finished);
    ASSERT_TRUE(job.Start());
    EXPECT_FALSE(job.Start());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished[0][0].toInt(), 2);
    EXPECT_EQ(finished[0][3].toString(), QStringLiteral("完成读取！其中销售中的2条，仓库中0条。"));
    EXPECT_EQ(job.StoredRows(), 3);
    EXPECT_EQ(busyAtRows, 3);
    EXPECT_EQ(timerJobsRun, 0);
    EXPECT_FALSE(main->IsBusy());
    EXPECT_FALSE(job.IsRunning());
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprod")), 3);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT outer_id FROM net_tbprod WHERE sku_id='s2'")),
              QStringLiteral("X100-2"));
}

TEST_F(ProdReadJob, ACancelledReadEndsAndReleasesTheFlag)
{
    // Four pages: the pause after the first waits for the cancel.
    std::string items = kItems;
    items.replace(items.find("\"2\""), 3, "\"20\"");
    reply("/ec/taobao/items/onsale/get", items);
    CTBProdReadJob job(*main, QStringLiteral("acc1"), QString());
    std::atomic<bool> cancelled{false};
    job.SetPause([&cancelled](int) {
        for (int i = 0; i < 20000 && !cancelled.load(); ++i)
            QThread::msleep(1);
        return !cancelled.load();
    });
    QObject::connect(&job, &CTBProdReadJob::RowStored, &job, [&] {
        job.Cancel();
        cancelled = true;
    });
    QSignalSpy finished(&job, &CTBProdReadJob::Finished);
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished[0][2].toBool());
    EXPECT_TRUE(finished[0][3].toString().startsWith(QStringLiteral("部分信息已读取！")));
    EXPECT_FALSE(main->IsBusy());
    EXPECT_TRUE(proxy.requests("/ec/taobao/items/inventory/get").empty());
}

}  // namespace
