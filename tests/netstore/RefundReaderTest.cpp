// Reading the completed refunds against the stand-in proxy, each refund
// stored as the reading job stores it.
#include "CTBRefundReader.h"
#include "NetStoreFixture.h"
#include "RefundReplies.h"

#include <CNetDataBLL.h>
#include <CancelToken.h>

#include <gtest/gtest.h>

namespace {

// The reader reports through hooks, and the fixture turns those callbacks into members the tests
// can compare. Nothing here resets these members between two calls of read(), so a test that reads
// more than once clears what it wants to check again.
class RefundReader : public NetStoreFixture {
protected:
    CTBRefundReader::Result read()
    {
        CTBRefundReader::Hooks hooks;
        // The id goes into listed on a positive result of UpdateTBRefund, so listed shows what was
        // written to the database and not what the reader offered. Field 0 of the record is the
        // refund id.
        hooks.refund = [this](const QStringList& record) {
            if (CNetDataBLL().UpdateTBRefund(main->m_db, record, QString()) > 0)
                listed.append(record.value(0));
        };
        hooks.message = [this](const QString&, const QString& text, int icon) {
            messages.append(text);
            icons.append(icon);
        };
        hooks.status = [this](const QString& text) { status = text; };
        // Returns at once, so the tests lose no time, and keeps the requested milliseconds for
        // comparison. The answer turns false once cancel is set.
        hooks.pause = [this](int ms) {
            pauses.push_back(ms);
            return !cancel.IsCancelled();
        };
        // The reader gets a pointer to the fixture's own token, so a test can cancel from
        // elsewhere while ReadRefunds is running.
        CTBRefundReader reader(CStoreProxy(), QStringLiteral("acc1"), &cancel, hooks);
        return reader.ReadRefunds();
    }
    int stored(const QString& where = QStringLiteral("1"))
    {
        return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbrefund WHERE ") + where);
    }
    CancelToken cancel;
    QStringList listed;
    QStringList messages;
    QList<int> icons;
    QString status;
    std::vector<int> pauses;
};

TEST_F(RefundReader, FiveRefundsComeInThreePagesOfTwo)
{
    std::vector<RefundJson> refunds;
    for (int i = 1; i <= 5; ++i)
        refunds.push_back({"r" + std::to_string(i)});
    // Five refunds at two a page arrive as 2, 2 and 1, so the third page ends the reading.
    proxy.answer("/ec/taobao/refunds/get", RefundPages(refunds));
    const CTBRefundReader::Result r = read();
    std::vector<std::string> pages;
    for (const auto& q : proxy.requests("/ec/taobao/refunds/get")) {
        pages.push_back(q.params.find("page_no")->second);
        EXPECT_EQ(q.params.find("page_size")->second, "2");
        EXPECT_EQ(q.params.find("status")->second, "SUCCESS");
        EXPECT_EQ(q.params.find("twaccount")->second, "acc1");
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
    // The cancel is looked at before each page, the pause between pages.
    EXPECT_EQ(pauses, (std::vector<int>{50, 200, 50, 200, 50}));
    EXPECT_EQ(r.total, 5);
    EXPECT_EQ(r.seen, 5);
    // After three pages lastPage holds 5, so it is not a page number. The failure cases further
    // down expect 0 in it for an empty shop and -1 for a reply that cannot be used.
    EXPECT_EQ(r.lastPage, 5);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(listed.size(), 5);
    EXPECT_EQ(stored(), 5);
}

TEST_F(RefundReader, OnlyRefundsWithGoodsComingBackAreStored)
{
    // Json() writes no desc, alipay_no, oid, sku_val or good_status and drops the empty outer_id.
    // The defaults checked at the end of this test rest on that.
    RefundJson kept{"keep"};
    RefundJson no{"no"};
    no.goodReturn = "false";
    RefundJson missing{"missing"};
    // An empty value makes Json() leave has_good_return out, so this refund tests the absent
    // member and not an empty string.
    missing.goodReturn = "";
    RefundJson upper{"upper"};
    // The flag is compared with its case: "TRUE" does not count as "true", and this refund is
    // expected to be skipped.
    upper.goodReturn = "TRUE";
    // One page: the total says so.
    reply("/ec/taobao/refunds/get", R"({"refunds_receive_get_response":{"total_results":"2","refunds":[)" +
                                        kept.Json() + "," + no.Json() + "," + missing.Json() + "," + upper.Json() +
                                        "]}}");
    const CTBRefundReader::Result r = read();
    EXPECT_EQ(listed, QStringList{QStringLiteral("keep")});
    // Skipped refunds count as seen, so seen is 4 here with one refund stored, and it can exceed
    // the announced total of 2.
    EXPECT_EQ(r.seen, 4);
    EXPECT_EQ(stored(), 1);
    // Missing members take their defaults.
    EXPECT_EQ(stored(QStringLiteral("refund_id='keep' AND desc='0' AND alipay_no='false' AND oid='false' AND "
                                    "sku_val='false' AND outer_id='' AND good_status=''")),
              1);
}

TEST_F(RefundReader, AConvertedRefundStaysAndAnotherIsReplaced)
{
    RefundJson done{"done"};
    RefundJson open{"open"};
    proxy.answer("/ec/taobao/refunds/get", RefundPages({done, open}));
    read();
    // Gives the row the marks of a refund already turned into a bill. The second read has to leave
    // such a row as it is.
    db.execDML(QStringLiteral("UPDATE net_tbrefund SET local_status='1', local_billcode='XSD1' WHERE refund_id='done'"));
    listed.clear();
    // Both nicks change, so a row that was rewritten can be told from one that was left alone. The
    // pages are built again below because the handler keeps its own copies.
    done.nick = "changed";
    open.nick = "carol";
    proxy.answer("/ec/taobao/refunds/get", RefundPages({done, open}));
    read();
    EXPECT_EQ(listed, QStringList{QStringLiteral("open")});
    EXPECT_EQ(stored(QStringLiteral("refund_id='done' AND buyer_nick='bob' AND local_billcode='XSD1'")), 1);
    // Counting by id alone proves the open refund was replaced and not added a second time; the
    // next check proves the new nick arrived.
    EXPECT_EQ(stored(QStringLiteral("refund_id='open'")), 1);
    EXPECT_EQ(stored(QStringLiteral("refund_id='open' AND buyer_nick='carol'")), 1);
}

TEST_F(RefundReader, FailedRepliesTellTheUser)
{
    const QString unreadable = QString::fromUtf8(CStoreProxy::kUnreadable);
    // The result is the expected lastPage. An empty message means the message hook must stay
    // silent, and the icon is then not compared.
    struct Case {
        const char* what;
        std::string body;
        int result;
        QString message;
        int icon;
    };
    const Case cases[] = {
        {"no refunds", R"({"refunds_receive_get_response":{"total_results":"0"}})", 0, QStringLiteral("没有退货单!"), 16},
        {"no total", R"({"refunds_receive_get_response":{"refunds":[]}})", -1, unreadable, 64},
        {"no response", R"({"other":{}})", -1, unreadable, 64},
        {"empty list", R"({"refunds_receive_get_response":{"total_results":"2","refunds":[]}})", -1, unreadable, 64},
        {"login gone", R"({"error-message":{"code":"-1","message":"x"}})", -1,
         QString::fromUtf8(CStoreProxy::kLoginExpired), 64},
        {"not json", "Offline", -1, QString(), 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        icons.clear();
        reply("/ec/taobao/refunds/get", c.body);
        const CTBRefundReader::Result r = read();
        EXPECT_EQ(r.lastPage, c.result) << c.what;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(icons.value(0), c.icon) << c.what;
        }
    }
    // An empty body is told through the status hook, unlike the replies above. The count that
    // follows covers the whole test, since the table is not emptied between the cases.
    reply("/ec/taobao/refunds/get", "");
    read();
    EXPECT_EQ(status, QStringLiteral("没有退款订单!"));
    EXPECT_EQ(stored(), 0);
}

TEST_F(RefundReader, ARefundWithoutIdentifierStopsItsPage)
{
    // The middle refund has its goods coming back, so the absent refund_id is what stops the page.
    // Refunds are stored one by one: "first" stays in the list although the page fails, and
    // "after" is not reached.
    reply("/ec/taobao/refunds/get", R"({"refunds_receive_get_response":{"total_results":"2","refunds":[)" +
                                        RefundJson{"first"}.Json() + R"(,{"buyer_nick":"x","has_good_return":"true"},)" +
                                        RefundJson{"after"}.Json() + "]}}");
    const CTBRefundReader::Result r = read();
    EXPECT_EQ(r.lastPage, -1);
    EXPECT_EQ(listed, QStringList{QStringLiteral("first")});
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(CStoreProxy::kUnreadable)});
}

TEST_F(RefundReader, ACancelBeforePageTwoStopsTheReading)
{
    std::vector<RefundJson> refunds = {{"r1"}, {"r2"}, {"r3"}};
    // The token is set while page 1 is being answered. That page is still read to its end, giving
    // two stored refunds, and the cancel takes effect before page 2, which the third refund would
    // need.
    proxy.answer("/ec/taobao/refunds/get", RefundPages(refunds, [this](int page) {
                     if (page == 1)
                         cancel.Cancel();
                 }));
    const CTBRefundReader::Result r = read();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(proxy.requests("/ec/taobao/refunds/get").size(), 1u);
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(CTBRefundReader::PartialText(2), QStringLiteral("部分信息已读取！已读取2条“已完成”退款单"));
}

}  // namespace
