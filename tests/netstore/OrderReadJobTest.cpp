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
    // The count of 12 asks for two pages of ten, but this fixed reply serves the same two orders
    // for both.
    reply("/ec/taobao/trades/get", R"({"trade_fullinfo_get_response":{"total_results":"12","trades":[)"
                                   R"({"tid":"71","orders":[{"oid":"1"}]},{"tid":"72"}]}})");
    CTBOrderReadJob job(*main, QStringLiteral("acc1"));
    job.SetPause([](int) { return true; });
    QStringList pages;
    int busyAtPages = 0;
    // With no receiver object the lambda runs in the thread that emits. Its plain locals need no
    // lock only because pages are announced on the test's own thread.
    QObject::connect(&job, &CTBOrderReadJob::PageStored, [&](const QString& tids) {
        pages.append(tids);
        busyAtPages += main->IsBusy() ? 1 : 0;
    });
    QSignalSpy finished(&job, &CTBOrderReadJob::Finished);
    ASSERT_TRUE(job.Start());
    // A job that is running refuses a second start.
    EXPECT_FALSE(job.Start());
    ASSERT_TRUE(finished.wait(20000));
    // 12 orders by the count: two pages of the same two orders.
    EXPECT_EQ(pages, (QStringList{QStringLiteral("'71','72',"), QStringLiteral("'71','72',")}));
    EXPECT_EQ(busyAtPages, 2);
    // StoredOrders counts by page, 2 + 2 = 4, while the table holds 2 rows because page two
    // brought the same tids again.
    EXPECT_EQ(job.StoredOrders(), 4);
    EXPECT_FALSE(main->IsBusy());
    EXPECT_FALSE(job.IsRunning());
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain")), 2);
}

TEST_F(OrderReadJob, ACancelDuringPageTwoCountsTheShownOrders)
{
    CTBOrderReadJob job(*main, QStringLiteral("acc1"));
    // The cancel comes from within the answer to page two, on the server's side, so that page is
    // already on its way. It is still stored and shown, and page three is not asked for.
    proxy.answer("/ec/taobao/trades/get", [&job](const httplib::Request& req) {
        const int page = std::stoi(req.get_param_value("page_no"));
        if (page == 2)
            job.Cancel();
        std::string list;
        for (int i = 0; i < 10; ++i)
            list += (i ? "," : "") + (R"({"tid":")" + std::to_string(page * 100 + i) + R"("})");
        return ServiceServer::Reply{200, R"({"trade_fullinfo_get_response":{"total_results":"25","trades":[)" + list +
                                             "]}}"};
    });
    job.SetPause([](int) { return true; });
    int shown = 0;
    // Each tid is followed by a comma, so the commas give the number of orders: "'71','72',"
    // counts as 2.
    QObject::connect(&job, &CTBOrderReadJob::PageStored, [&](const QString& tids) { shown += int(tids.count(u',')); });
    job.SetShownCount([&shown] { return shown; });
    QSignalSpy finished(&job, &CTBOrderReadJob::Finished);
    ASSERT_TRUE(job.Start());
    ASSERT_TRUE(finished.wait(20000));
    // The signal's first argument carries the result. Its text takes the 20 from the shown count
    // of two pages and the 25 from total_results.
    const auto r = finished[0][0].value<CTBOrderReader::Result>();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.text, QStringLiteral("部分信息已读取！已读取20条“买家已付款，待发货”订单，共25条"));
    EXPECT_EQ(proxy.requests("/ec/taobao/trades/get").size(), 2u);
}

}  // namespace
