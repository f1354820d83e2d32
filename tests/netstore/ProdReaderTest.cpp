// Reading the marketplace items: paging from the count, retries, pauses,
// the row records and cancelling, against the stand-in proxy.
#include "CTBProdReader.h"
#include "NetStoreFixture.h"

#include <CancelToken.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A list of n plain items (no SKUs) served page by page.
ServiceServer::Handler ItemList(int n)
{
    // n is captured by value because the server calls the handler long after ItemList has
    // returned.
    return [n](const httplib::Request& req) {
        // std::stoi throws on an empty text, so a request must carry both paging parameters.
        const int page = std::stoi(req.get_param_value("page_no"));
        const int size = std::stoi(req.get_param_value("page_size"));
        std::string items;
        // Pages count from 1: page 50 of size 5 starts at item 245. A page past the end gives an
        // empty list, not an error.
        for (int i = (page - 1) * size; i < std::min(n, page * size); ++i) {
            if (!items.empty())
                items += ',';
            items += R"({"num_iid":)" + std::to_string(5000 + i) + R"(,"title":"品)" + std::to_string(i) +
                     R"(","outer_id":"P)" + std::to_string(i) + R"(","skus":[]})";
        }
        // Each reply carries the full total, as text, so a request for a single item is enough to
        // learn the count.
        return ServiceServer::Reply{200, R"({"item_get_response":{"totalResult":")" + std::to_string(n) +
                                             R"(","items":[)" + items + "]}}"};
    };
}

// Records what the reader reports through its hooks, in order, for the tests to compare. One
// cancel token serves both the reader and the hooks, so a test can cancel from inside a row.
class ProdReader : public NetStoreFixture {
protected:
    // The hooks and the token pointer refer to this fixture, so a reader must not outlive the
    // test. An empty start means no lower limit on the change time.
    CTBProdReader reader(QString start = {})
    {
        CTBProdReader::Hooks hooks;
        hooks.row = [this](const QStringList& record, const QString& kind) {
            rows.append(record);
            kinds.append(kind);
            // Equality makes the cancel fire once, at that very row; 0 turns it off.
            if (cancelAfterRows > 0 && rows.size() == cancelAfterRows)
                cancel.Cancel();
        };
        hooks.status = [this](const QString& text) { statuses.append(text); };
        hooks.message = [this](const QString& title, const QString& text, int) {
            messages.append(title + u'|' + text);
        };
        // Nothing sleeps here: the length is noted and the read goes on at once, so the tests
        // check waiting times without spending them. False tells the reader to stop.
        hooks.pause = [this](int ms) {
            pauses.append(ms);
            return !cancel.IsCancelled();
        };
        return CTBProdReader(CStoreProxy(), QStringLiteral("acc1"), start, &cancel, hooks);
    }
    // The page sizes in the order they were sent, which shows the count request (size 1) apart
    // from the page requests.
    [[nodiscard]] std::vector<int> sizes(const std::string& path)
    {
        std::vector<int> out;
        for (const auto& r : proxy.requests(path))
            out.push_back(std::stoi(r.params.find("page_size")->second));
        return out;
    }

    CancelToken cancel;
    QList<QStringList> rows;
    QStringList kinds;
    QStringList statuses;
    QStringList messages;
    QList<int> pauses;
    int cancelAfterRows = 0;
    const std::string onSale = "/ec/taobao/items/onsale/get";
    const std::string inventory = "/ec/taobao/items/inventory/get";
};

TEST(ProdReaderPageSize, FromTheItemCount)
{
    // The size is a hundredth of the total, rounded up, and at least 5: 501 gives 6, 1200 gives
    // exactly 12, and 99 or 0 still give 5.
    const std::pair<int, int> cases[] = {{250, 5}, {1234, 13}, {500, 5}, {501, 6}, {1200, 12}, {0, 5}, {99, 5}};
    for (const auto& [total, size] : cases)
        EXPECT_EQ(CTBProdReader::PageSizeFor(total), size) << total;
}

TEST_F(ProdReader, BothListsArePagedFromTheirCounts)
{
    proxy.answer(onSale, ItemList(250));
    proxy.answer(inventory, ItemList(3));
    const CTBProdReader::Result r = reader().ReadTBProducts();
    EXPECT_EQ(r.text, QStringLiteral("完成读取！其中销售中的250条，仓库中3条。"));
    EXPECT_FALSE(r.cancelled);
    const std::vector<int> sale = sizes(onSale);
    // One request for the count and 250 / 5 = 50 pages. ASSERT, because the lines below index into
    // the list.
    ASSERT_EQ(sale.size(), 51u);
    EXPECT_EQ(sale[0], 1);
    EXPECT_TRUE(std::all_of(sale.begin() + 1, sale.end(), [](int s) { return s == 5; }));
    // Index 0 is the count request, so index 50 is the last page.
    EXPECT_EQ(proxy.requests(onSale)[50].params.find("page_no")->second, "50");
    EXPECT_EQ(sizes(inventory), (std::vector<int>{1, 5}));
    EXPECT_EQ(rows.size(), 253);
    EXPECT_EQ(kinds.count(CTBProdReader::kInventory), 3);
    // 100 ms between pages, 500 before every tenth.
    EXPECT_EQ(pauses.count(500), 5);
    EXPECT_EQ(pauses.count(100), 44);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("开始读取销售中的货品..."));
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在读取仓库中的第3个商品信息...")));
}

TEST_F(ProdReader, AFailedCountReadsWithSixAndRetriesAreShared)
{
    // Only the count request fails; a request of another size gets the four items.
    proxy.answer(onSale, [](const httplib::Request& req) {
        if (req.get_param_value("page_size") == "1")
            return ServiceServer::Reply{200, "Error"};
        return ItemList(4)(req);
    });
    proxy.answer(inventory, ItemList(0));
    const CTBProdReader::Result r = reader().ReadTBProducts();
    // The count is tried four times (three retries 1 500 ms apart).
    EXPECT_EQ(sizes(onSale), (std::vector<int>{1, 1, 1, 1, 6}));
    EXPECT_EQ(pauses.count(1500), 3);
    // The single page of six holds all four items, so the list is read in full although its count
    // never came.
    EXPECT_EQ(r.onSale, 4);
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在同步数据，请稍后...")));
}

TEST_F(ProdReader, RowRecordsOfItemsAndSkus)
{
    // The ids come once as a number and once as text, and both must end up as text. The SKU in the
    // middle is marked as deleted.
    proxy.answer(onSale, R"({"item_get_response":{"totalResult":"2","items":[)"
                         R"({"num_iid":1001,"title":"T恤","outer_id":"X100","price":"59.00","skus":[)"
                         R"({"sku_id":"s1","outer_id":"X100R","properties":"颜色:红"},)"
                         R"({"sku_id":"s2","outer_id":"X100G","properties":"颜色:绿","status":"delete"},)"
                         R"({"sku_id":"s3","outer_id":"X100B","properties":"颜色:蓝"}]},)"
                         R"({"num_iid":"1002","title":"帽子","outer_id":"H1","skus":[]}]}})");
    proxy.answer(inventory, ItemList(0));
    CTBProdReader r = reader();
    // Reading a page directly skips the count request, which would otherwise set the size.
    r.SetPageSize(5);
    r.GetTBProdDataByPage(CTBProdReader::kOnSale, 1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0], QStringLiteral("1001"));
    EXPECT_EQ(rows[0][1], QStringLiteral("T恤 颜色:红 1001"));
    EXPECT_EQ(rows[0][3], QStringLiteral("59.00"));
    // Field 7 is the item's code with the SKU's place, X100-1, while field 17 keeps the SKU's own
    // code X100R.
    EXPECT_EQ(rows[0][7], QStringLiteral("X100-1"));
    EXPECT_EQ(rows[0][14], QStringLiteral("false"));
    EXPECT_EQ(rows[0][16], QStringLiteral("s1"));
    EXPECT_EQ(rows[0][17], QStringLiteral("X100R"));
    EXPECT_EQ(rows[0][18], QStringLiteral("颜色:红"));
    // The deleted SKU gives no row but still uses up its place, so the third one is X100-3 and not
    // X100-2. Closing the gap would change the codes of the SKUs after it.
    EXPECT_EQ(rows[1][7], QStringLiteral("X100-3"));
    EXPECT_EQ(rows[1][16], QStringLiteral("s3"));
    // An item without SKUs: the item's merchant code in both places.
    EXPECT_EQ(rows[2][1], QStringLiteral("帽子 1002"));
    // The item came without a price, which is stored as 0.
    EXPECT_EQ(rows[2][3], QStringLiteral("0"));
    EXPECT_EQ(rows[2][7], QStringLiteral("H1"));
    EXPECT_EQ(rows[2][16], QString());
    EXPECT_EQ(rows[2][17], QStringLiteral("H1"));
    for (const QStringList& row : rows)
        EXPECT_EQ(row.size(), CTBProdReader::kRecordTexts);
}

TEST_F(ProdReader, AnItemWithoutSkusStopsTheList)
{
    // The second item has no skus field at all, which differs from an empty list: the empty list
    // is a plain item, the absent field an invalid reply.
    proxy.answer(onSale, R"({"item_get_response":{"totalResult":"30","items":[)"
                         R"({"num_iid":1,"title":"a","skus":[]},{"num_iid":2,"title":"b"},)"
                         R"({"num_iid":3,"title":"c","skus":[]}]}})");
    CTBProdReader r = reader();
    r.SetPageSize(3);
    r.GetTBProdDataByPage(CTBProdReader::kOnSale, 1);
    // The row before the bad item stays and the good item after it is not read.
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("钧衡簿|钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!")});
    // A total of 30 at 3 a page would mean ten pages, yet none is asked for after the first.
    EXPECT_EQ(proxy.requests(onSale).size(), 1u);
}

TEST_F(ProdReader, TheChangeWindowGoesIntoEveryRequest)
{
    proxy.answer(onSale, ItemList(2));
    proxy.answer(inventory, ItemList(1));
    (void)reader(QStringLiteral("2026-12-01 08:00:00")).ReadTBProducts();
    (void)reader().ReadTBProducts();
    const auto sent = proxy.requests();
    // Two reads of two lists, each with one count request and one page: 2 x 2 x 2 = 8. The first
    // four belong to the read with a start time.
    ASSERT_EQ(sent.size(), 8u);
    for (size_t i = 0; i < sent.size(); ++i) {
        // Without a start time the parameter is still sent, but empty.
        EXPECT_EQ(sent[i].params.find("start_modified")->second, i < 4 ? "2026-12-01 08:00:00" : "") << i;
        EXPECT_EQ(sent[i].params.find("end_modified")->second, "");
        EXPECT_EQ(sent[i].params.find("needsku")->second, "1");
    }
}

TEST_F(ProdReader, ACancelDuringTheFirstListSkipsTheSecond)
{
    proxy.answer(onSale, ItemList(40));
    proxy.answer(inventory, ItemList(3));
    // At 5 a page the seventh row lies in the middle of page 2.
    cancelAfterRows = 7;
    const CTBProdReader::Result r = reader().ReadTBProducts();
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(proxy.requests(inventory).empty());
    // The text is built from the result's own count, which the check below pins to 10, the end of
    // page 2.
    EXPECT_EQ(r.text, QStringLiteral("部分信息已读取！其中销售中的%1条，仓库中0条。").arg(r.onSale));
    // Plain items are finished to the end of their page.
    EXPECT_EQ(r.onSale, 10);
    EXPECT_EQ(statuses.last(), r.text);
}

TEST_F(ProdReader, ProxyErrorsStopTheListWithTheirMessage)
{
    // The first list gets an error reply, the second a reply without a total, so the two messages
    // can be told apart.
    proxy.answer(onSale, R"({"error-message":{"message":"x","code":"-1"}})");
    proxy.answer(inventory, R"({"item_get_response":{"items":[]}})");
    (void)reader().ReadTBProducts();
    // The first list's error does not keep the second from being tried, and each list reports its
    // message twice.
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("钧衡簿|淘宝网账户登录信息失效，请重启钧衡簿后重新登录淘宝网！"),
                           QStringLiteral("钧衡簿|淘宝网账户登录信息失效，请重启钧衡簿后重新登录淘宝网！"),
                           QStringLiteral("钧衡簿|钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!"),
                           QStringLiteral("钧衡簿|钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!")}));
    EXPECT_TRUE(rows.isEmpty());
}

}  // namespace
