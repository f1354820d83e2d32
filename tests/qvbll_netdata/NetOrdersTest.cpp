// Marketplace orders and refunds: storing, converting into sale bills for
// the marketplace customer, refusals, the purge and bound order lists.
#include "BllNotifier.h"
#include "CNetDataBLL.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Takes downloaded marketplace orders and refunds through storage, conversion into bills and
// clean-up. Head and OrderLine build the string lists of a download, and SaveOrderBill stores them
// in net_tbbillmain and net_tbbillitem with local_status '0'. A conversion writes a SaleBills row,
// then marks the order '1' and notes the bill code on it; refunds take the same path through
// UpdateTBRefund and InsertRefundToSaleBill. The recorder stands in as the message notifier during
// each test, so a message box would show up as a recorded text. The last tests cover the links
// between marketplace items and local products.
class Recorder : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

class NetOrdersTest : public SchemaFixture {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base version has to be called explicitly.
        SchemaFixture::SetUp();
        // Install hands back the notifier that was active before; it is kept so that TearDown can
        // restore it.
        previous = BllNotifier::Install(&recorder);
    }
    // The recorder is a member and dies with the fixture object, so it must not stay installed
    // after the test.
    void TearDown() override { BllNotifier::Install(previous); }

    // An order head of the download: tid, seller, state and payment time.
    static QStringList Head(const QString& tid, const QString& payTime,
                            const QString& status = QStringLiteral("WAIT_SELLER_SEND_GOODS"))
    {
        QStringList h;
        // The fields are addressed by position, and operator[] needs an existing element, so the
        // list is filled with 25 empty strings before any index is written.
        for (int i = 0; i < 25; ++i)
            h << QString();
        h[11] = tid;
        h[13] = QStringLiteral("小店");
        h[15] = status;
        h[17] = payTime;
        // The buyer's name is built from the order number, so different orders have different
        // buyers.
        h[21] = QStringLiteral("买家") + tid;
        // The same time goes into positions 9 and 17, so the two times of a test order agree.
        h[9] = payTime;
        return h;
    }
    static QStringList OrderLine(const QString& tid, const QString& numIid)
    {
        // Position 11 holds the order number that ties the line to its head. Position 5 is the
        // order number with a 1 appended, T1001 for T100, and so differs from order to order.
        // Position 7 is the marketplace's item number.
        return {QStringLiteral("1"), QStringLiteral("围巾"), QStringLiteral("20"), QStringLiteral("20"),
                QString(),          tid + QStringLiteral("1"), QStringLiteral("20"), numIid,
                QString(),          QString(),                 QString(),            tid,
                QString()};
    }
    // The current time keeps an order well inside the 300 days after which shipping purges old
    // ones.
    static QString Recent() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
    QString Field(const QString& sql, const SqlParams& p) { return db.execScalarStr(sql, p); }

    Recorder recorder;
    IBllNotifier* previous = nullptr;
    CNetDataBLL net;
    QString err;
};

TEST_F(NetOrdersTest, AStoredOrderBecomesASaleOfTheMarketplaceCustomer)
{
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("T100"), Recent()), {OrderLine(QStringLiteral("T100"), QStringLiteral("9"))},
                                1, err),
              1);
    // Downloading it again replaces it and starts it afresh.
    db.execDML(QStringLiteral("UPDATE net_tbbillmain SET local_status='1'"));
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("T100"), Recent()), {OrderLine(QStringLiteral("T100"), QStringLiteral("9"))},
                                1, err),
              1);
    // Two downloads of one line leave one row: the item lines are replaced, not added to.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT local_status FROM net_tbbillmain WHERE tid=?"), {QStringLiteral("T100")}),
              QStringLiteral("0"));
    EXPECT_FALSE(net.IsCanDeliver(db, QStringLiteral("T100")));

    QString code;
    // Rows is static, so this test needs no ShopFixture object. The product is not put on file
    // beforehand either; the conversion has to manage without it.
    const BillLines lines = ShopFixture::Rows({{QStringLiteral("围巾"), 1, 20}});
    // The code goes in empty and comes back with the number of the new bill.
    ASSERT_EQ(net.InsertTBBillToSaleBill(db, code, QStringLiteral("2024-03-05"), QStringLiteral("20"),
                                         QStringLiteral("20"), QStringLiteral("100"), QStringLiteral("20"), QString(),
                                         lines, 1, QStringLiteral("admin"), QStringLiteral("T100"), err),
              0)
        << err.toStdString();
    EXPECT_TRUE(code.startsWith(QStringLiteral("XSD"))) << code.toStdString();
    // IsSystem=0 leaves out system rows, so the first row read is the converted bill.
    CppSQLite3Query bill = db.execQuery(QStringLiteral("SELECT CompanyName,BillType,BillCode FROM SaleBills WHERE IsSystem=0"));
    ASSERT_FALSE(bill.eof());
    // The test passes no customer name; the conversion supplies this one itself.
    EXPECT_EQ(bill.getStringField(0), QStringLiteral("淘宝网客户"));
    // Type 3 is the sale; a converted refund gives type 4, as a later test shows.
    EXPECT_EQ(bill.getIntField(1), 3);
    EXPECT_EQ(bill.getStringField(2), code);
    bill.finalize();
    CppSQLite3Query order =
        db.execQuery(QStringLiteral("SELECT local_status,local_billcode FROM net_tbbillmain WHERE tid='T100'"));
    // State and bill code are checked together, because the order must lead to the very bill that
    // was made for it.
    EXPECT_EQ(order.getStringField(0), QStringLiteral("1"));
    EXPECT_EQ(order.getStringField(1), code);
}

TEST_F(NetOrdersTest, AFailingConversionIsReportedAndLeavesTheOrderWaiting)
{
    ShopFixture shop(db);
    shop.AddProduct(QStringLiteral("围巾"), QStringLiteral("W1"));
    // The order is stored without item lines, so the line count is 0. The conversion works from
    // the lines passed to it, not from the stored ones.
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("T7"), Recent()), {}, 0, err), 1);
    // The product's name is on file under another code.
    const BillLines lines = ShopFixture::Rows({{QStringLiteral("围巾"), 1, 20, QStringLiteral("W9")}});
    struct Case {
        const char* what;
        bool clothing;
    };
    // Both conversions run on the same order, one after the other. The second is a fair trial only
    // because the first failure leaves the order as it was.
    for (const Case& c : {Case{"sale", false}, Case{"clothing", true}}) {
        QString code;
        // Cleared so that the text left by the first case cannot satisfy the check in the second.
        err.clear();
        const int r = c.clothing ? net.InsertTBBillToClthBill(db, code, QStringLiteral("2024-03-05"),
                                                              QStringLiteral("20"), QStringLiteral("20"),
                                                              QStringLiteral("100"), QStringLiteral("20"), QString(),
                                                              lines, 1, QStringLiteral("admin"), QStringLiteral("T7"), err)
                                 : net.InsertTBBillToSaleBill(db, code, QStringLiteral("2024-03-05"),
                                                              QStringLiteral("20"), QStringLiteral("20"),
                                                              QStringLiteral("100"), QStringLiteral("20"), QString(),
                                                              lines, 1, QStringLiteral("admin"), QStringLiteral("T7"), err);
        EXPECT_EQ(r, -2) << c.what;
        // The text names the code and the product that clash, joined by a tilde.
        EXPECT_EQ(err, QStringLiteral("W9~围巾")) << c.what;
    }
    // No IsSystem filter here: after a failure there must be no bill row of any kind.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBills")), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT local_status FROM net_tbbillmain WHERE tid=?"), {QStringLiteral("T7")}),
              QStringLiteral("0"));

    // A refund whose bill fails stays not handled, without a message box.
    QStringList refund(27);
    refund[0] = QStringLiteral("R1");
    // 1 means that the refund was stored. The same call gives 0 once the refund has become a bill.
    ASSERT_EQ(net.UpdateTBRefund(db, refund, QString()), 1);
    QString code;
    // Uses the lines with the clashing code again, so this conversion fails with the same -2.
    EXPECT_EQ(net.InsertRefundToSaleBill(db, code, QStringLiteral("2024-03-05"), QStringLiteral("-20"),
                                         QStringLiteral("-20"), QStringLiteral("100"), QStringLiteral("-20"),
                                         QString(), lines, 1, QStringLiteral("admin"), QStringLiteral("R1"), err),
              -2);
    // Checked after all three failures, so it covers both order conversions as well as the refund.
    EXPECT_TRUE(recorder.shown.isEmpty());
    // Storing it again still gives 1, which proves that the refund does not count as handled.
    EXPECT_EQ(net.UpdateTBRefund(db, refund, QString()), 1);
}

TEST_F(NetOrdersTest, ARefundAlreadyTurnedIntoAReturnIsRefused)
{
    QStringList refund(27);
    refund[0] = QStringLiteral("R2");
    // Position 5 is the refund's status, the field that the later download tries to change.
    refund[5] = QStringLiteral("WAIT");
    ASSERT_EQ(net.UpdateTBRefund(db, refund, QString()), 1);
    QString code;
    // A return has a negative quantity: -1 at 20 gives the -20 passed as the amounts below.
    const BillLines lines = ShopFixture::Rows({{QStringLiteral("围巾"), -1, 20}});
    ASSERT_EQ(net.InsertRefundToSaleBill(db, code, QStringLiteral("2024-03-05"), QStringLiteral("-20"),
                                         QStringLiteral("-20"), QStringLiteral("100"), QStringLiteral("-20"),
                                         QString(), lines, 1, QStringLiteral("admin"), QStringLiteral("R2"), err),
              0)
        << err.toStdString();
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT BillType FROM SaleBills WHERE IsSystem=0")), 4);
    refund[5] = QStringLiteral("CHANGED");
    // Once a return bill exists, a new download of the refund is turned away with 0.
    EXPECT_EQ(net.UpdateTBRefund(db, refund, QString()), 0);
    CppSQLite3Query stored = net.GetRefundByID(db, QStringLiteral("R2"));
    // The old status must survive, along with the bill code that links the refund to its return.
    EXPECT_EQ(stored.getStringField(QStringLiteral("status")), QStringLiteral("WAIT"));
    EXPECT_EQ(stored.getStringField(QStringLiteral("local_billcode")), code);
}

TEST_F(NetOrdersTest, ShippingPurgesOrdersPaidOverThreeHundredDaysAgo)
{
    // Midnight 300 days ago. OLD is paid two days before it, 302 days back, and KEEP two days
    // after it, 298 days back.
    const QDateTime cutOff = QDateTime(QDate::currentDate().addDays(-300), QTime(0, 0));
    const QString fmt = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // The cut-off is 300 days back at 00:00:00; within a minute of midnight
    // the day may turn, so the rows keep a day clear of it.
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("OLD"), cutOff.addDays(-2).toString(fmt),
                                         QStringLiteral("WAIT_BUYER_CONFIRM_GOODS")),
                                {OrderLine(QStringLiteral("OLD"), QStringLiteral("1"))}, 1, err),
              1);
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("KEEP"), cutOff.addDays(2).toString(fmt)), {}, 0, err), 1);
    ASSERT_EQ(net.SaveOrderBill(db, Head(QStringLiteral("NOW"), Recent()), {}, 0, err), 1);
    // Marking one order as shipped also runs the purge, so it removes orders other than the one
    // named.
    net.UpdateTBBillState(db, QStringLiteral("NOW"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE tid='OLD'")), 0);
    // The item lines must go with their head, or they would be left without an order.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem WHERE tid='OLD'")), 0);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE tid='KEEP'")), 1);
    // Marketplace state and local_status are joined into one string, so the trailing 1 is the
    // local state; shipping changes both.
    EXPECT_EQ(Field(QStringLiteral("SELECT status||local_status FROM net_tbbillmain WHERE tid=?"), {QStringLiteral("NOW")}),
              QStringLiteral("WAIT_BUYER_CONFIRM_GOODS1"));
}

TEST_F(NetOrdersTest, OrderNumberListsTravelBound)
{
    for (const char* tid : {"A1", "A2", "A3"})
        ASSERT_EQ(net.SaveOrderBill(db, Head(QString::fromUtf8(tid), Recent()),
                                    {OrderLine(QString::fromUtf8(tid), QStringLiteral("5"))}, 1, err),
                  1);
    long count = -1;
    // The text is treated as a list of values. Its first entry is A1, and the remainder is no
    // existing order number, so one row comes back. Pasted into the statement, the same text would
    // make the condition true for all three orders.
    CppSQLite3Query q = net.GetOrderBillsData(db, QStringLiteral("小店"), QString(), QString(), QString(), count,
                                              QStringLiteral("'A1','A3') OR ('1'='1'"), err);
    QStringList tids;
    for (; !q.eof(); q.nextRow())
        tids << q.getStringField(QStringLiteral("tid"));
    EXPECT_EQ(tids, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(count, 1);
    q = net.GetOrderBillsData(db, QStringLiteral("小店"), QString(), QString(), QString(), count,
                              QStringLiteral("'A1','A3'"), err);
    // A proper list of two numbers finds both, so binding the values does not break the normal
    // case.
    EXPECT_EQ(count, 2);
    // Here a single order number is passed in its own argument and the list stays empty.
    q = net.GetOrderBillsData(db, QStringLiteral("小店"), QStringLiteral("A2"), QString(), QString(), count, QString(),
                              err);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(q.getStringField(QStringLiteral("tid")), QStringLiteral("A2"));
}

TEST_F(NetOrdersTest, ItemsMapToLocalProducts)
{
    ShopFixture shop(db);
    const int scarf = shop.AddProduct(QStringLiteral("围巾"), QStringLiteral("W1"));
    // An outer code of an existing product maps without making one.
    EXPECT_EQ(net.GetLocalProdID(db, QStringLiteral("11"), QStringLiteral("W1"), QString(), QStringLiteral("t"),
                                 QString()),
              QString::number(scarf));
    // There is neither a link nor an outer code to go by, so a product is created. Its name is the
    // title, the SKU text and the item number joined with spaces.
    const QString made = net.GetLocalProdID(db, QStringLiteral("12"), QString(), QStringLiteral("s1"),
                                            QStringLiteral("帽子"), QStringLiteral("红色"));
    EXPECT_EQ(Field(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?"), {made.toInt()}),
              QStringLiteral("帽子 红色 12"));
    // Item and SKU now have a link, and it decides: the different title is ignored and no second
    // product is made.
    EXPECT_EQ(net.GetLocalProdID(db, QStringLiteral("12"), QString(), QStringLiteral("s1"), QStringLiteral("x"),
                                 QString()),
              made);
    // Points item 12 at another product, given by code and name. No SKU is passed, although the
    // link was made with s1.
    ASSERT_EQ(net.UpdateTBProdJHB(db, QStringLiteral("12"), QString(), QString(), QStringLiteral("M1"),
                                  QStringLiteral("毛线帽"), err),
              0);
    QString id, code, name;
    EXPECT_TRUE(net.GetLocalProdBySkuID(db, QStringLiteral("12"), QString(), id, code, name));
    EXPECT_EQ(name, QStringLiteral("毛线帽"));
    // Still one row for the item: the earlier link was replaced, not joined by a second one.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb WHERE num_iid='12'")), 1);
}

// The local product a read item shows: the one it is linked to, by item
// and SKU; an item never linked, the product of its merchant code.
TEST_F(NetOrdersTest, AnItemShowsItsLinkedProductOrTheOneOfItsCode)
{
    ShopFixture shop(db);
    (void)shop.AddProduct(QStringLiteral("围巾"), QStringLiteral("W1"));
    const int cap = shop.AddProduct(QStringLiteral("毛线帽"), QStringLiteral("M1"));
    // Writes link rows directly, which makes it possible to link an item to a product ID that does
    // not exist.
    const auto link = [this](const char* numIid, const char* skuId, int productId) {
        db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb(num_iid,prodid,sku_id) VALUES(?,?,?)"),
                   {QString::fromUtf8(numIid), QString::number(productId), QString::fromUtf8(skuId)});
    };
    link("21", "s1", cap);
    link("23", "", 99999);  // its product is gone
    link("24", "", cap);
    // The cases fix the order of the search. Item 21 is linked for s1 only, so s2 falls back to
    // the merchant code W1. Item 23 has a link to a missing product and does not fall back,
    // although W1 exists. An empty item number finds nothing, whatever the SKU and code say.
    const struct {
        const char* what;
        const char* numIid;
        const char* skuId;
        const char* outerId;
        const char* code;  // nullptr: none
        // "1" marks a product found through a link, "0" one found through its merchant code. It is
        // not compared where no row is expected.
        const char* status;
    } cases[] = {
        {"the link wins over the code", "21", "s1", "W1", "M1", "1"},
        {"without a SKU any link of the item", "21", "", "W1", "M1", "1"},
        {"another SKU of the item is not linked", "21", "s2", "W1", "W1", "0"},
        {"never linked: the product of the code", "22", "", "W1", "W1", "0"},
        {"never linked, no code", "22", "", "", nullptr, ""},
        {"never linked, an unknown code", "22", "s1", "X9", nullptr, ""},
        {"linked to a product that is gone", "23", "", "W1", nullptr, ""},
        {"linked without a SKU", "24", "", "", "M1", "1"},
        {"no item", "", "s1", "W1", nullptr, ""},
    };
    for (const auto& c : cases) {
        // All cases fail on the same lines, so the trace tells which one it was.
        SCOPED_TRACE(c.what);
        CppSQLite3Query q = net.GetTPProdToJHB(db, QString::fromUtf8(c.numIid), QString::fromUtf8(c.skuId),
                                               QString::fromUtf8(c.outerId));
        if (!c.code) {
            EXPECT_TRUE(q.eof());
            continue;
        }
        // Stops the test here if there is no row, since the field checks below need one.
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.getStringField(QStringLiteral("ProductCode")), QString::fromUtf8(c.code));
        EXPECT_EQ(q.getStringField(QStringLiteral("Status")), QString::fromUtf8(c.status));
        // Exactly one product may come back, so the query has to be at its end after one step.
        q.nextRow();
        EXPECT_TRUE(q.eof());
    }
}

}  // namespace
