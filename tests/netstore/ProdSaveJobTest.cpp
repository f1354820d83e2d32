// A save on its worker: links written through the worker's own connection,
// the setting and the cache reload afterwards, also after a cancel.
#include "CTBProdSaveJob.h"
#include "NetStoreFixture.h"

#include <CSysBLL.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using ProdSaveJob = NetStoreFixture;

CTBProdLinkModel::Row Item(const char* numIid, const char* skuId, const char* outerId, const char* title)
{
    // Code, name and state stay empty, as for an item never linked, so the save has to make the
    // product from outerId and title.
    CTBProdLinkModel::Row r;
    r.numIid = QString::fromUtf8(numIid);
    r.skuId = QString::fromUtf8(skuId);
    r.outerId = QString::fromUtf8(outerId);
    r.title = QString::fromUtf8(title);
    r.kind = QStringLiteral("销售中");
    return r;
}

TEST_F(ProdSaveJob, ARowWithoutALocalNameBecomesALinkedProduct)
{
    CTBProdSaveJob job(*main);
    QSignalSpy finished(&job, &CTBProdSaveJob::Finished);
    QSignalSpy status(&job, &CTBProdSaveJob::StatusChanged);
    const QString mark = QStringLiteral("2026-12-01 08:00:00");
    ASSERT_TRUE(job.Start({Item("1001", "s1", "X100-1", "T恤 颜色:红 1001"), Item("1001", "s3", "X100-3", "T恤 1001")},
                          mark));
    // The flag is held as soon as Start returns, before the worker's result is in.
    EXPECT_TRUE(main->IsBusy());
    // The wait runs the event loop, which the signals coming from the worker need; 20 seconds is
    // only the upper limit.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(main->IsBusy());
    EXPECT_EQ(finished[0][0].toString(),
              QStringLiteral("同步成功！本次您共同步了1条淘宝商品信息到钧衡簿中,其中销售中的1条，仓库中的0条。"));
    // The id is found by the new code and then used to check both the name and the link, so all
    // three must belong to one product.
    const QString id = db.execScalarStr(QStringLiteral("SELECT ProductID FROM Products WHERE ProductCode='X100-1'"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?"), {id}),
              QStringLiteral("T恤 颜色:红 1001"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT prodid FROM net_tbprodjhb WHERE num_iid='1001' AND sku_id='s1'")),
              id);
    EXPECT_EQ(job.Rows()[0].state, QStringLiteral("已关联"));
    // The stored time is the mark handed to Start, not the time of the save.
    EXPECT_EQ(job.SavedAt(), mark);
    EXPECT_EQ(CSysBLL().GetSysSettingForCString(db, QStringLiteral("TBProdLastUpdate"), QString()), mark);
    // The reload lets the program see products that were written through another connection.
    EXPECT_TRUE(main->calls.contains(QStringLiteral("LoadProdListCache(1)")));
    // Rows are announced counting from 1. ASSERT guards the indexing below.
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status[0][0].toString(), QStringLiteral("正在处理第1行商品信息..."));
    EXPECT_EQ(status[1][0].toString(), QStringLiteral("正在处理第2行商品信息..."));
}

TEST_F(ProdSaveJob, ACancelledSaveStillSetsTheTime)
{
    CTBProdSaveJob job(*main);
    QSignalSpy finished(&job, &CTBProdSaveJob::Finished);
    const QString mark = QStringLiteral("2026-12-01 08:00:00");
    ASSERT_TRUE(job.Start({Item("1001", "", "A", "甲 1001"), Item("1002", "", "B", "乙 1002")}, mark));
    // The cancel races with the worker, so none, some or all rows may be linked by then; that is
    // why no link count is checked here.
    job.Cancel();
    ASSERT_TRUE(finished.wait(20000));
    // The mark is written whatever the number of rows saved before the cancel.
    EXPECT_EQ(CSysBLL().GetSysSettingForCString(db, QStringLiteral("TBProdLastUpdate"), QString()), mark);
    EXPECT_FALSE(main->IsBusy());
}

// A read that left rows unstored gives no mark: the next read of the
// recent changes starts where the last one did.
TEST_F(ProdSaveJob, WithoutATimeMarkTheLastOneStays)
{
    const QString last = QStringLiteral("2026-11-02 09:30:00");
    // Put in place first, so that an overwritten or emptied setting would show.
    CSysBLL().UpdateSysSetting(db, QStringLiteral("TBProdLastUpdate"), last);
    CTBProdSaveJob job(*main);
    QSignalSpy finished(&job, &CTBProdSaveJob::Finished);
    // An empty text stands for no mark. It holds back the setting only: the link is still written.
    ASSERT_TRUE(job.Start({Item("1001", "", "A", "甲 1001")}, QString()));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb WHERE num_iid='1001'")), 1);
    EXPECT_EQ(CSysBLL().GetSysSettingForCString(db, QStringLiteral("TBProdLastUpdate"), QString()), last);
    EXPECT_TRUE(job.SavedAt().isEmpty());
}

}  // namespace
