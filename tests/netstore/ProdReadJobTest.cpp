// A read on its worker: rows stored through the main connection on the
// user-interface thread, the busy flag held for the whole read.
#include "CTBProdReadJob.h"
#include "NetStoreFixture.h"

#include "FaultVfs.h"

#include <CBusyGuard.h>

#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <sqlite3.h>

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

constexpr int kItemCount = 12;

// A write that fails in the read (once, at each write in turn): what the
// grid was given and what the read reports is what net_tbprod holds, and
// the time mark passes no row that is not there. The rows come in one
// unit, or in two with the faults counted from the first one's commit.
TEST_F(ProdReadJob, WhatIsShownAndReportedIsWhatIsStored)
{
    // Items without SKUs, one row each, paged as asked (5 a page).
    proxy.answer("/ec/taobao/items/onsale/get", [](const httplib::Request& req) {
        const int page = std::max(1, std::atoi(req.get_param_value("page_no").c_str()));
        const int size = std::max(1, std::atoi(req.get_param_value("page_size").c_str()));
        std::string body = R"({"item_get_response":{"totalResult":")" + std::to_string(kItemCount) + R"(","items":[)";
        for (int i = (page - 1) * size; i < std::min(kItemCount, page * size); ++i)
            body += (i > (page - 1) * size ? "," : "") + std::string(R"({"num_iid":)") + std::to_string(3000 + i) +
                    R"(,"title":"袜子","skus":[]})";
        return ServiceServer::Reply{200, body + "]}}"};
    });
    reply("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
    const QString since = QStringLiteral("2026-12-01 08:00:00");
    main->m_db.close();
    main->m_db.open(folder.file(QStringLiteral("data.db")), FaultVfs::name());
    for (const bool twoUnits : {false, true}) {
        SCOPED_TRACE(twoUnits ? "two units" : "one unit");
        int faulted = 0;
        for (int n = 1;; ++n) {
            ASSERT_LE(n, 200) << "the read never completed";
            SCOPED_TRACE(n);
            main->m_db.execDML(QStringLiteral("DELETE FROM net_tbprod"));
            CTBProdReadJob job(*main, QStringLiteral("acc1"), since);
            // The pause after the first page waits for its unit's commit.
            std::atomic<int> shown{0};
            job.SetPause([&shown, twoUnits](int) {
                for (int i = 0; twoUnits && i < 5000 && shown.load() == 0; ++i)
                    QThread::msleep(1);
                return true;
            });
            QObject::connect(&job, &CTBProdReadJob::RowStored, [&shown, twoUnits, n] {
                if (shown++ == 0 && twoUnits)
                    FaultVfs::arm(n, SQLITE_IOERR_WRITE, FaultVfs::Mode::Once);
            });
            QSignalSpy finished(&job, &CTBProdReadJob::Finished);
            if (!twoUnits)
                FaultVfs::arm(n, SQLITE_IOERR_WRITE, FaultVfs::Mode::Once);
            ASSERT_TRUE(job.Start());
            ASSERT_TRUE(finished.wait(20000));
            FaultVfs::disarm();
            const int held = db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprod"));
            EXPECT_EQ(shown.load(), held);
            EXPECT_EQ(job.StoredRows(), held);
            const QString text = finished[0][3].toString();
            if (held == kItemCount) {
                EXPECT_EQ(text, QStringLiteral("完成读取！其中销售中的12条，仓库中0条。"));
                EXPECT_FALSE(job.TimeMark().isEmpty());
                EXPECT_NE(job.TimeMark(), since);
            } else {
                EXPECT_TRUE(
                    text.startsWith(QStringLiteral("商品信息保存失败，读取已停止！已保存%1条商品信息。").arg(held)))
                    << text.toStdString();
                EXPECT_EQ(job.TimeMark(), since);
            }
            EXPECT_FALSE(main->m_db.inTransaction());
            if (HasFailure() || FaultVfs::failures() == 0)
                break;
            ++faulted;
        }
        EXPECT_GT(faulted, 3);
    }
}

}  // namespace
