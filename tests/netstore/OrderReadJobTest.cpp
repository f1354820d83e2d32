// An order reading on its worker: pages stored through the main connection
// on the user-interface thread, the busy flag held meanwhile.
#include "CTBOrderReadJob.h"
#include "NetStoreFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using OrderReadJob = NetStoreFixture;

TEST_F(OrderReadJob, PagesAreStoredOnTheUserInterfaceThread)
{
    reply("/ec/taobao/trades/get", R"({"trade_fullinfo_get_response":{"total_results":"12","trades":[)"
                                   R"({"tid":"71","orders":[{"oid":"1"}]},{"tid":"72"}]}})");
    CTBOrderReadJob job(*main, QStringLiteral("acc1"));
    job.SetPause([](int) { return true; });
    QStringList pages;
    int busyAtPages = 0;
    QObject::connect(&job, &CTBOrderReadJob::PageStored, [&](const QString& tids) {
        pages.append(tids);
        busyAtPages += main->IsBusy() ? 1 : 0;
    });
    QSignalSpy finished(&job, &CTBOrderReadJob::Finished);
    ASSERT_TRUE(job.Start());
    EXPECT_FALSE(job.Start());
    ASSERT_TRUE(finished.wait(20000));
    // 12 orders by the count: two pages of the same two orders.
    EXPECT_EQ(pages, (QStringList{QStringLiteral("'71','72',"), QStringLiteral("'71','72',")}));
    EXPECT_EQ(busyAtPages, 2);
    EXPECT_EQ(job.StoredOrders(), 4);
    EXPECT_FALSE(main->IsBusy());
    EXPECT_FALSE(job.IsRunning());
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain")), 2);
}

}  // namespace
