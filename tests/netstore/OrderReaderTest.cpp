// Reading the waiting orders against the stand-in proxy, each page stored
// as the dialog stores it.
#include "CTBOrderReader.h"
#include "CTBOrderStore.h"
#include "NetStoreFixture.h"

#include <CancelToken.h>
#include <CppSQLite3DB.h>

#include <gtest/gtest.h>

namespace {

// Order i has tid 9000 + i and one line without a payment.
std::string Trade(int i)
{
    return R"({"tid":")" + std::to_string(9000 + i) + R"(","status":"WAIT_SELLER_SEND_GOODS","buyer_nick":"买家)" +
           std::to_string(i) +
           R"(","orders":[{"oid":"1","title":"品","num":"1"}]})";
}

// n waiting orders served page by page; a cancel after page cancelAt.
ServiceServer::Handler Trades(int n, CancelToken* cancel = nullptr, int cancelAt = 0)
{
    // The copied pointer means the token must outlive the handler. The cancel is set before the
    // reply is returned, so page cancelAt is still delivered in full.
    return [=](const httplib::Request& req) {
        const int page = std::stoi(req.get_param_value("page_no"));
        const int size = std::stoi(req.get_param_value("page_size"));
        std::string list;
        for (int i = (page - 1) * size; i < std::min(n, page * size); ++i)
            list += (list.empty() ? "" : ",") + Trade(i);
        if (cancel && page == cancelAt)
            cancel->Cancel();
        return ServiceServer::Reply{200, R"({"trade_fullinfo_get_response":{"total_results":")" +
                                             std::to_string(n) + R"(","trades":[)" + list + "]}}"};
    };
}

class OrderReader : public NetStoreFixture {
protected:
    // Runs one whole reading in the calling thread, with hooks that store each page and collect
    // the messages. shown and messages are not reset between calls, so they add up over the
    // readings of a test.
    CTBOrderReader::Result read()
    {
        CTBOrderReader::Hooks hooks;
        // first marks the opening page of a reading and is handed on to the store, so that a new
        // reading can replace the orders of the one before. Without a page this hook isn't reached
        // and the stored orders stay.
        hooks.page = [this](const std::vector<CTBOrderReader::Order>& orders, bool first) {
            QStringList errors;
            CTBOrderStore::StorePage(main->m_db, orders, first, errors);
            shown += int(orders.size());
        };
        hooks.message = [this](const QString&, const QString& text, int) { messages.append(text); };
        // Returns false once the token is cancelled, which tells the reader not to go on.
        hooks.pause = [this](int) { return !cancel.IsCancelled(); };
        CTBOrderReader reader(CStoreProxy(), QStringLiteral("acc1"), &cancel, hooks);
        return reader.ReadOrders([this] { return shown; });
    }
    // Counts by the local status and not by the marketplace's, so orders that came without a
    // status are included.
    int waiting()
    {
        return main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE local_status='0';"));
    }
    CancelToken cancel;
    QStringList messages;
    int shown = 0;
};

TEST_F(OrderReader, TwentyFiveOrdersComeInThreePages)
{
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"nick":"店主"}})");
    // 25 orders at ten a page come as 10, 10 and 5, hence exactly the pages 1, 2 and 3.
    proxy.answer("/ec/taobao/trades/get", Trades(25));
    const CTBOrderReader::Result r = read();
    std::vector<std::string> pages;
    for (const auto& q : proxy.requests("/ec/taobao/trades/get")) {
        pages.push_back(q.params.find("page_no")->second);
        EXPECT_EQ(q.params.find("page_size")->second, "10");
        EXPECT_EQ(q.params.count("caller"), 0u);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(waiting(), 25);
    EXPECT_EQ(r.nick, QStringLiteral("店主"));
    EXPECT_EQ(r.text, QStringLiteral("完成读取！已读取25条“买家已付款，待发货”订单。"));
    // A second reading replaces the first.
    read();
    EXPECT_EQ(waiting(), 25);
}

TEST_F(OrderReader, CancelDuringPageTwoGivesThePartialText)
{
    // The token is cancelled while page two is being answered. That page is still stored, so the
    // text speaks of 20 orders out of 25.
    proxy.answer("/ec/taobao/trades/get", Trades(25, &cancel, 2));
    const CTBOrderReader::Result r = read();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.text, QStringLiteral("部分信息已读取！已读取20条“买家已付款，待发货”订单，共25条"));
}

TEST_F(OrderReader, OfflineReadingKeepsTheStoredOrders)
{
    proxy.answer("/ec/taobao/trades/get", Trades(5));
    read();
    ASSERT_EQ(waiting(), 5);
    // An empty body is no readable answer, unlike a total of 0, so the five orders must survive
    // it.
    proxy.answer("/ec/taobao/trades/get", "");
    read();
    EXPECT_EQ(waiting(), 5);
}

TEST_F(OrderReader, DefaultsObjectLinesAndBrokenOrders)
{
    // Five entries, each a case of its own: 1 is complete enough, 2 has an empty object for its
    // lines and is skipped with a message, 3 has no lines at all and is kept, the fourth lacks a
    // tid and ends the page, so 5 is not reached. That leaves 1 and 3 saved.
    reply("/ec/taobao/trades/get",
          R"({"trade_fullinfo_get_response":{"total_results":"4","trades":[)"
          R"({"tid":"1","orders":[{"oid":"a"}]},{"tid":"2","orders":{}},{"tid":"3"},{"buyer_nick":"x"},{"tid":"5"}]}})");
    const CTBOrderReader::Result r = read();
    EXPECT_EQ(r.saved, 2);
    EXPECT_TRUE(messages.contains(QStringLiteral("订单号2,没有明细数据")));
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE tid='2';")), 0);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE tid='3';")), 1);
    // The order without tid stops the page.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE tid='5';")), 0);
    EXPECT_TRUE(messages.contains(QString::fromUtf8(CStoreProxy::kUnreadable)));
    // Fields missing from the reply are stored as fixed texts: "0" for the buyer's message and a
    // line's payment, "false" for the status.
    EXPECT_EQ(main->m_db.execScalar(
                  "SELECT COUNT(*) FROM net_tbbillmain WHERE tid='1' AND buyer_message='0' AND status='false';"),
              1);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem WHERE tid='1' AND payment='0';")), 1);
}

TEST_F(OrderReader, NoWaitingOrdersCompletesWithNone)
{
    proxy.answer("/ec/taobao/trades/get", Trades(5));
    read();
    ASSERT_EQ(waiting(), 5);
    // Drops the messages of the first reading, so the list compared below belongs to the second
    // one alone.
    messages.clear();
    reply("/ec/taobao/trades/get", R"({"trade_fullinfo_get_response":{"total_results":"0"}})");
    const CTBOrderReader::Result r = read();
    EXPECT_EQ(messages, QStringList{QStringLiteral("当前没有待发货订单!")});
    EXPECT_EQ(r.text, QStringLiteral("完成读取！已读取0条“买家已付款，待发货”订单。"));
    // A well-formed answer that none wait replaces the earlier ones.
    EXPECT_EQ(waiting(), 0);
}

}  // namespace
