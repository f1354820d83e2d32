// A shipped marketplace order turned into a sale bill: head values, lines,
// remark, the order's mark, the counters and the postage entry, all or
// nothing; and the order list keeping a shipped order whose bill is missing.
#include "BllNotifier.h"
#include "CNetDataBLL.h"
#include "CTBOrderBillBLL.h"
#include "SchemaFixture.h"
#include "StoreOrderSample.h"

#include <gtest/gtest.h>

namespace {

using Outcome = CTBOrderBillBLL::Outcome;

// The year and month show up again in the expected codes, such as XSD2026120001, and in the 202612
// that lastNo() filters on, so a new date means changing those as well.
const QString kDate = QStringLiteral("2026-12-27");
// The three blanks after bob are not a slip: the fixed head ends in two, and the seller memo piece
// brings its own leading one, as the remark cases below spell out.
const QString kRemark = QStringLiteral("淘宝订单号：1001 买家昵称：bob   卖家备注:加急");

// Collects messages in a list instead of displaying them, so code that reports through the
// notifier can run without a user interface.
class SilentNotifier : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

class TBOrderBill : public SchemaFixture {
protected:
    // The base fixture is set up first. Install() hands back the notifier that was active until
    // now, and TearDown() needs it.
    void SetUp() override
    {
        SchemaFixture::SetUp();
        previous = BllNotifier::Install(&notifier);
    }
    // GoogleTest destroys the fixture object after each test, and the notifier is a member of it.
    // Without this step the installed pointer would outlive its object.
    void TearDown() override { BllNotifier::Install(previous); }

    // Bills order 1001, the number a default StoreOrderSample carries, so a test has to store the
    // sample before calling this.
    CTBOrderBillBLL::Result make(bool clothing = false)
    {
        return CTBOrderBillBLL().MakeSaleBill(db, QStringLiteral("1001"),
                                              {QStringLiteral("老板"), kDate, 2, clothing});
    }
    QString field(const QString& sql, const SqlParams& params = {}) { return db.execScalarStr(sql, params); }
    int count(const QString& sql, const SqlParams& params = {}) { return db.execScalar(sql, params); }
    // MAX over no rows is NULL, which becomes -1 here. That keeps a series without a counter row
    // (-1) apart from one whose counter stands at 0.
    int lastNo(const char* series)
    {
        return count(QStringLiteral("SELECT IFNULL(MAX(LastNO),-1) FROM BillCode WHERE BillType=? AND YearMonth='202612'"),
                     {QString::fromLatin1(series)});
    }

    SilentNotifier notifier;
    IBllNotifier* previous = nullptr;
};

TEST_F(TBOrderBill, TheOrderBecomesASaleBillWithItsPostage)
{
    ASSERT_EQ(StoreOrderSample().Store(db), 1);
    const CTBOrderBillBLL::Result r = make();
    // The checks that follow read rows by r.billCode, so a failed save ends the test here and
    // prints its error text.
    ASSERT_EQ(r.outcome, Outcome::Saved) << r.errText.toStdString();
    EXPECT_EQ(r.billCode, QStringLiteral("XSD2026120001"));
    EXPECT_EQ(r.freightCode, QStringLiteral("SZD2026120001"));

    CppSQLite3Query head = db.execQuery(QStringLiteral("SELECT * FROM SaleBills WHERE BillCode=?"), {r.billCode});
    ASSERT_FALSE(head.eof());
    EXPECT_EQ(head.getStringField(QStringLiteral("CompanyName")), QStringLiteral("淘宝网客户"));
    EXPECT_EQ(head.getIntField(QStringLiteral("BillType")), 3);
    // The two lines add up to 20 + 5 = 25 and 23 is due, so the rate is 23 / 25 = 0.92. The table
    // holds it as a fraction, while HeadValues() returns the same rate as percent text, 92.00.
    EXPECT_DOUBLE_EQ(head.getFloatField(QStringLiteral("BillAmount")), 25.0);
    EXPECT_DOUBLE_EQ(head.getFloatField(QStringLiteral("DiscountAmount")), 23.0);
    EXPECT_DOUBLE_EQ(head.getFloatField(QStringLiteral("GetAmount")), 23.0);
    EXPECT_DOUBLE_EQ(head.getFloatField(QStringLiteral("DiscountRate")), 0.92);
    EXPECT_EQ(head.getStringField(QStringLiteral("Remark")), kRemark);
    EXPECT_EQ(head.getStringField(QStringLiteral("UserName")), QStringLiteral("老板"));
    EXPECT_EQ(head.getStringField(QStringLiteral("BillDate")), kDate);
    head.finalize();

    // SQL promises no row order by itself; sorting by the item ID gives a fixed order to compare
    // with names and amounts by index.
    CppSQLite3Query lines = db.execQuery(
        QStringLiteral("SELECT ProductName,ProductCode,Amount,Remark FROM SaleBillItems WHERE BillCode=? ORDER BY SaleItemID"),
        {r.billCode});
    const QStringList names = {QStringLiteral("纯棉T恤  501"), QStringLiteral("遮阳帽  502")};
    const double amounts[] = {20.0, 5.0};
    // A missing line stops the test inside the loop, before its fields are read; the eof check
    // after the loop catches a third, unwanted line.
    for (int i = 0; i < 2; ++i, lines.nextRow()) {
        ASSERT_FALSE(lines.eof()) << i;
        EXPECT_EQ(lines.getStringField(0), names[i]) << i;
        EXPECT_DOUBLE_EQ(lines.getFloatField(2), amounts[i]) << i;
        EXPECT_EQ(lines.getStringField(3), QStringLiteral("淘宝发货")) << i;
    }
    EXPECT_TRUE(lines.eof());
    lines.finalize();

    // Mark and bill code are joined into one text, so a single comparison covers both. If either
    // were NULL, the whole expression would be NULL and the check would fail.
    EXPECT_EQ(field(QStringLiteral("SELECT local_status||'|'||local_billcode FROM net_tbbillmain WHERE tid='1001'")),
              QStringLiteral("1|") + r.billCode);
    // Both counters stand at the number used in their codes: 1 for the 0001 at the end of each.
    EXPECT_EQ(lastNo("XSD"), 1);
    EXPECT_EQ(lastNo("SZD"), 1);

    CppSQLite3Query entry = db.execQuery(QStringLiteral("SELECT * FROM Account WHERE AccountCode=?"), {r.freightCode});
    ASSERT_FALSE(entry.eof());
    EXPECT_EQ(entry.getStringField(QStringLiteral("AccountType")), QStringLiteral("支出"));
    EXPECT_EQ(entry.getStringField(QStringLiteral("ProjectName")), QStringLiteral("运费"));
    EXPECT_EQ(entry.getStringField(QStringLiteral("CompanyName")), QStringLiteral("淘宝网客户"));
    // The postage is an expense entry, and its amount is stored with a negative sign.
    EXPECT_DOUBLE_EQ(entry.getFloatField(QStringLiteral("OutAmount")), -8.0);
    // The entry repeats the bill's remark in full after a fixed opening sentence, so a change to
    // the remark format shows here too.
    EXPECT_EQ(entry.getStringField(QStringLiteral("AccountDesp")), QStringLiteral("买家承担邮费。") + kRemark);
}

TEST_F(TBOrderBill, HeadValuesAndRemark)
{
    struct HeadCase {
        double amount, due;
        int decimals;
        const char *billAmount, *dueAmount, *rate;
    };
    // The decimals argument shapes the two amounts only: with 0 decimals they read 3 and 1, yet
    // the rate 1 / 3 still has two places, 33.33. The value 0.125 is exact in binary and thus a
    // true tie, so 0.13 shows that halves round up and not to the even digit.
    const HeadCase heads[] = {
        {25, 23, 2, "25.00", "23.00", "92.00"},
        // No amount, no division: the rate stays whole.
        {0, 0, 2, "0.00", "0.00", "100.00"},
        {3, 1, 0, "3", "1", "33.33"},
        {0.125, 0.125, 2, "0.13", "0.13", "100.00"},
    };
    for (const HeadCase& c : heads) {
        const CTBOrderBillBLL::Head h = CTBOrderBillBLL::HeadValues(c.amount, c.due, c.decimals);
        EXPECT_EQ(h.billAmount, QString::fromLatin1(c.billAmount)) << c.amount;
        EXPECT_EQ(h.dueAmount, QString::fromLatin1(c.dueAmount)) << c.amount;
        EXPECT_EQ(h.discountRate, QString::fromLatin1(c.rate)) << c.amount;
    }

    struct RemarkCase {
        const char *message, *buyerMemo, *sellerMemo, *tail;
    };
    // A text of one character adds no piece: "0", "x" and " a " all vanish from the tails. The
    // buyer's message comes before the buyer memo, and a quote is replaced by an asterisk, so it's
    // becomes it*s.
    const RemarkCase remarks[] = {
        {"0", "", "加急", " 卖家备注:加急"},
        {"", "", "", ""},
        {"快点发", "送礼", "x", " 买家留言:快点发 买家备注:送礼"},
        // Stored texts are made safe first; a blank-padded single letter
        // counts as one.
        {" a ", "it's", "", " 买家备注:it*s"},
    };
    // The fixed head ends in two blanks even when no piece follows; with all three texts empty the
    // remark is just that head.
    for (const RemarkCase& c : remarks) {
        EXPECT_EQ(CTBOrderBillBLL::Remark(QStringLiteral("9"), QStringLiteral("b"), QString::fromUtf8(c.message),
                                          QString::fromUtf8(c.buyerMemo), QString::fromUtf8(c.sellerMemo)),
                  QStringLiteral("淘宝订单号：9 买家昵称：b  ") + QString::fromUtf8(c.tail))
            << c.message;
    }
}

TEST_F(TBOrderBill, NoPostageNoEntryAndNoJournalNumber)
{
    StoreOrderSample order;
    order.postFee = QStringLiteral("0");
    ASSERT_EQ(order.Store(db), 1);
    const CTBOrderBillBLL::Result r = make();
    ASSERT_EQ(r.outcome, Outcome::Saved) << r.errText.toStdString();
    EXPECT_TRUE(r.freightCode.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE ProjectName='运费'")), 0);
    // -1 means that no counter row exists for the journal series: an order without postage does
    // not even open it, while the sale series still moves to 1.
    EXPECT_EQ(lastNo("SZD"), -1);
    EXPECT_EQ(lastNo("XSD"), 1);
}

TEST_F(TBOrderBill, AZeroAmountStoresAWholeRate)
{
    StoreOrderSample order;
    order.postFee = QStringLiteral("0");
    // A single gift line priced 0 makes the bill amount 0, the case in which a rate cannot be
    // found by dividing.
    order.lines = {{QStringLiteral("赠品"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                    QStringLiteral("503"), QString()}};
    ASSERT_EQ(order.Store(db), 1);
    const CTBOrderBillBLL::Result r = make();
    ASSERT_EQ(r.outcome, Outcome::Saved) << r.errText.toStdString();
    // Reads the rate back from the table, where HeadValuesAndRemark only sees the returned text.
    // SQLite's printf shows NULL as 0.00, so a rate stored as NULL would fail here as well.
    EXPECT_EQ(field(QStringLiteral("SELECT printf('%.2f',DiscountRate*100) FROM SaleBills WHERE BillCode=?"),
                    {r.billCode}),
              QStringLiteral("100.00"));
}

TEST_F(TBOrderBill, ClothingModeMakesAClothingBill)
{
    for (const bool clothing : {false, true}) {
        StoreOrderSample order;
        // Both rounds share one database, so each gets its own order number; otherwise the second
        // would meet an order that already has its bill.
        order.tid = clothing ? QStringLiteral("1002") : QStringLiteral("1001");
        ASSERT_EQ(order.Store(db), 1);
        const CTBOrderBillBLL::Result r =
            CTBOrderBillBLL().MakeSaleBill(db, order.tid, {QStringLiteral("老板"), kDate, 2, clothing});
        ASSERT_EQ(r.outcome, Outcome::Saved) << clothing << r.errText.toStdString();
        // The clothing save marks its head; the lines carry no colour or size.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillCode=? AND SyncState=1"), {r.billCode}),
                  clothing ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillCode=?"), {r.billCode}), 1);
    }
}

TEST_F(TBOrderBill, AFailureLeavesNothing)
{
    struct Case {
        const char* name;
        QString setUp;  // SQL run after the order is stored
        Outcome outcome;
    };
    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves an open transaction
    // open. Whatever MakeSaleBill() wrote before the refused insert must therefore be undone by
    // its own rollback, which the checks in the loop depend on.
    const Case cases[] = {
        {"no lines", QStringLiteral("DELETE FROM net_tbbillitem"), Outcome::NoLines},
        {"no order", QStringLiteral("DELETE FROM net_tbbillmain"), Outcome::NoOrder},
        {"bill refused",
         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills BEGIN SELECT RAISE(ABORT,'full'); END"),
         Outcome::BillFailed},
        {"postage refused",
         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Account WHEN NEW.ProjectName='运费' BEGIN "
                        "SELECT RAISE(ABORT,'full'); END"),
         Outcome::FreightFailed},
    };
    for (const Case& c : cases) {
        // A trigger left from the case before would refuse the wrong insert, and creating a second
        // one of the same name would fail.
        db.execDML(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        // Storing the sample again also puts back the order and lines that an earlier case
        // deleted.
        ASSERT_EQ(StoreOrderSample().Store(db), 1) << c.name;
        db.execDML(c.setUp);
        const CTBOrderBillBLL::Result r = make();
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_TRUE(r.billCode.isEmpty()) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType=3")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE ProjectName='运费'")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE IFNULL(local_billcode,'')<>''")), 0)
            << c.name;
        // Either -1 (no counter row) or 0 (a row that has given out no number) will do; 1 would
        // mean that the failed attempt used up a bill number.
        EXPECT_LE(lastNo("XSD"), 0) << c.name;
        EXPECT_LE(lastNo("SZD"), 0) << c.name;
    }
}

TEST_F(TBOrderBill, AShippedOrderWithoutItsBillStaysListed)
{
    struct Row {
        const char* tid;
        const char* status;
        const char* billCode;
        bool listed;
    };
    // An order waiting to be sent is listed, and one already sent is listed only while its bill
    // code is empty, which is what separates S1 from S2. A finished order stays out even without a
    // bill.
    const Row rows[] = {
        {"W1", "WAIT_SELLER_SEND_GOODS", "", true},
        {"S1", "WAIT_BUYER_CONFIRM_GOODS", "", true},
        {"S2", "WAIT_BUYER_CONFIRM_GOODS", "XSD2026120001", false},
        {"T1", "TRADE_FINISHED", "", false},
    };
    QStringList expected;
    for (const Row& r : rows) {
        StoreOrderSample order;
        order.tid = QString::fromLatin1(r.tid);
        order.status = QString::fromLatin1(r.status);
        ASSERT_EQ(order.Store(db), 1);
        db.execDML(QStringLiteral("UPDATE net_tbbillmain SET local_billcode=? WHERE tid=?"),
                   {QString::fromLatin1(r.billCode), order.tid});
        if (r.listed)
            expected << order.tid;
    }
    // Starts at a value no count can have, so a call that leaves it unset is noticed.
    long n = -1;
    QString err;
    CppSQLite3Query q = CNetDataBLL().GetOrderBillsData(db, QStringLiteral("小店"), QString(), QString(), QString(), n,
                                                        QString(), err);
    QStringList listed;
    // Each tid is taken once, however many rows it has, because n is compared with the number of
    // orders: 2 here, W1 and S1.
    for (; !q.eof(); q.nextRow())
        if (!listed.contains(q.getStringField(QStringLiteral("tid"))))
            listed << q.getStringField(QStringLiteral("tid"));
    // Both lists are sorted because this test checks which orders are listed, not their order.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(n, expected.size());
}

}  // namespace
