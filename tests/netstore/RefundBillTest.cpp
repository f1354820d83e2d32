// A stored refund becomes a return bill of the marketplace customer: the
// amounts, the bill and its line as the library saved them, the counter,
// and the refusals.
#include "CTBRefundBill.h"
#include "NetStoreFixture.h"

#include <CNetDataBLL.h>
#include <CSysBLL.h>
#include <ShopFixture.h>

#include <gtest/gtest.h>

namespace {

// Works on the database alone, without a dialog: a refund is stored as a reading would leave it,
// turned into a bill by CTBRefundBill, and the tables are then read back with plain queries.
class RefundBill : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        // The product's code T1 is also the default seller code of storeRefund(), which is how a
        // refund finds it the first time.
        ShopFixture(db).AddProduct(QStringLiteral("T恤"), QStringLiteral("T1"));
        settings.operatorName = QStringLiteral("老板");
    }
    // A refund of item 501 (seller code T1) as the reading stores it.
    void storeRefund(const QString& id, const QString& numIid = QStringLiteral("501"),
                     const QString& outerId = QStringLiteral("T1"))
    {
        // Missing members as the reading stores them.
        QStringList r(27);
        // These fields get the text "false" first and some of them a real value below, so the
        // order matters. The fields not named at all stay empty.
        for (int i = 14; i <= 25; ++i)
            r[i] = QStringLiteral("false");
        r[0] = id;
        // Both the bill's date and the month in its number come from this time: 2026-03-05 and
        // 202603.
        r[9] = QStringLiteral("2026-03-05 10:20:30");
        r[11] = QStringLiteral("T恤");
        r[17] = numIid;
        // The order number, and two lines down the buyer. The two turn up again in the bill's
        // remark.
        r[20] = QStringLiteral("1001");
        r[22] = QStringLiteral("bob");
        r[23] = QStringLiteral("10");
        r[26] = outerId;
        ASSERT_EQ(CNetDataBLL().UpdateTBRefund(db, r, QString()), 1);
    }
    CTBRefundBill::Result create(const QString& id, const QString& quantity = QStringLiteral("2"))
    {
        // Price 10 and refund 15 are fixed. With the default quantity of 2 the goods come to 20,
        // and 15 of 20 gives the rate of 75 percent that the tests expect.
        return CTBRefundBill::Create(db, {id, QStringLiteral("10"), quantity, QStringLiteral("15")}, settings);
    }
    QString field(const QString& sql) { return db.execScalarStr(sql, {}); }
    CTBRefundBill::Settings settings;
};

TEST_F(RefundBill, AmountsAreNegativeAndTheRateFollowsTheRefund)
{
    struct Case {
        const char* price;
        const char* quantity;
        const char* refunded;
        int countDecimals;
        const char* lineQuantity;
        const char* amount;
        const char* due;
        const char* rate;
    };
    // The rate is the refund divided by price times quantity. In the last case 12.5 times 3 is
    // 37.50, "1,000.00" is read with its thousands comma, and 1000 / 37.5 gives 2666.67, so a rate
    // above 100 is not cut off. Its zero count decimals turn the quantity into "-3". Quantity and
    // amounts are negative, but the rate is not.
    const Case cases[] = {
        {"10", "2", "15", 2, "-2.00", "-20.00", "-15.00", "75.00"},
        {"10", "2", "20", 2, "-2.00", "-20.00", "-20.00", "100.00"},
        {"12.5", "3", "1,000.00", 0, "-3", "-37.50", "-1000.00", "2666.67"},
    };
    for (const Case& c : cases) {
        CTBRefundBill::Settings s;
        s.countDecimals = c.countDecimals;
        const CTBRefundBill::Amounts a = CTBRefundBill::AmountsOf(
            {QStringLiteral("r"), QString::fromUtf8(c.price), QString::fromUtf8(c.quantity), QString::fromUtf8(c.refunded)},
            s);
        EXPECT_EQ(a.quantity, QString::fromUtf8(c.lineQuantity)) << c.price << " " << c.refunded;
        EXPECT_EQ(a.amount, QString::fromUtf8(c.amount)) << c.price << " " << c.refunded;
        EXPECT_EQ(a.refunded, QString::fromUtf8(c.due)) << c.price << " " << c.refunded;
        EXPECT_EQ(a.rate, QString::fromUtf8(c.rate)) << c.price << " " << c.refunded;
    }
}

TEST_F(RefundBill, TheReturnBillIsASaleOfKindFourWithTheOperatorsName)
{
    storeRefund(QStringLiteral("r1"));
    const CTBRefundBill::Result r = create(QStringLiteral("r1"));
    ASSERT_EQ(r.outcome, CTBRefundBill::Outcome::Made) << r.reason.toStdString() << r.message.toStdString();
    // The number is made of the prefix XSD, the year and month of the refund, and a four-digit
    // counter.
    EXPECT_EQ(r.billCode, QStringLiteral("XSD2026030001"));
    CppSQLite3Query bill = db.execQuery(
        QStringLiteral("SELECT BillType,CompanyName,BillAmount,DiscountAmount,GetAmount,DiscountRate,Remark,UserName,"
                       "BillDate,SyncState,SaleID FROM SaleBills WHERE BillCode=?"),
        {r.billCode});
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(bill.getIntField(0), 4);
    EXPECT_EQ(bill.getStringField(1), QStringLiteral("淘宝网客户"));
    // The bill keeps the goods at full price, 2 times 10, and beside it the 15 really refunded, as
    // both the discounted and the received amount.
    EXPECT_DOUBLE_EQ(bill.getFloatField(2), -20);
    EXPECT_DOUBLE_EQ(bill.getFloatField(3), -15);
    EXPECT_DOUBLE_EQ(bill.getFloatField(4), -15);
    // Stored as a fraction, 0.75, where AmountsOf() gives the same rate as the percent text
    // "75.00".
    EXPECT_DOUBLE_EQ(bill.getFloatField(5), 0.75);
    // The remark as the dialog writes it, stored in the library's safe form.
    QString remark = CTBRefundBill::Remark(QStringLiteral("bob"), QStringLiteral("1001"));
    EXPECT_EQ(remark, QStringLiteral("淘宝网退货单，买家ID：bob,淘宝单号：1001"));
    // Changes the text in place, so the readable form is checked before this call and the stored
    // one after it.
    CSysBLL::GetSafeString(remark);
    EXPECT_EQ(bill.getStringField(6), remark);
    EXPECT_EQ(bill.getStringField(7), QStringLiteral("老板"));
    EXPECT_EQ(bill.getStringField(8), QStringLiteral("2026-03-05"));
    EXPECT_EQ(bill.getIntField(9), 0);
    // Read before the query is finalized, because the fields belong to the open statement.
    const int saleId = bill.getIntField(10);
    bill.finalize();
    CppSQLite3Query line = db.execQuery(
        QStringLiteral("SELECT ItemCount,Price,Amount,Remark,ProductCode FROM SaleBillItems WHERE SaleID=?"), {saleId});
    ASSERT_FALSE(line.eof());
    EXPECT_DOUBLE_EQ(line.getFloatField(0), -2);
    EXPECT_DOUBLE_EQ(line.getFloatField(1), 10);
    // The line carries the full amount. The lower refund shows only in the bill's head.
    EXPECT_DOUBLE_EQ(line.getFloatField(2), -20);
    EXPECT_EQ(line.getStringField(3), QStringLiteral("淘宝退货"));
    EXPECT_EQ(line.getStringField(4), QStringLiteral("T1"));
    line.finalize();
    // The refund is marked as converted and remembers its bill. This mark is what turns a second
    // attempt into AlreadyMade.
    EXPECT_EQ(field(QStringLiteral("SELECT local_status||'/'||local_billcode FROM net_tbrefund WHERE refund_id='r1'")),
              QStringLiteral("1/") + r.billCode);
    // The number drawn for the bill is taken once: the next return gets the next.
    EXPECT_EQ(field(QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType='XSD' AND YearMonth='202603'")),
              QStringLiteral("1"));
    storeRefund(QStringLiteral("r2"));
    EXPECT_EQ(create(QStringLiteral("r2")).billCode, QStringLiteral("XSD2026030002"));
}

TEST_F(RefundBill, AnItemWithoutVariantsFindsItsLinkedProduct)
{
    // Linked to T1 by the first return; a later refund without a seller code
    // and with "false" for its SKU texts still finds it.
    storeRefund(QStringLiteral("r1"));
    ASSERT_TRUE(create(QStringLiteral("r1")).ok());
    // The same item 501 but an empty seller code, so the link left by the first return is the only
    // way to T1.
    storeRefund(QStringLiteral("r2"), QStringLiteral("501"), QString());
    ASSERT_TRUE(create(QStringLiteral("r2")).ok());
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBillItems WHERE ProductCode='T1'")), 2);
    // The text "false" stands for an absent value and must not end up in the name of a newly made
    // product.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName LIKE '%false%'")), 0);
}

TEST_F(RefundBill, AConvertedRefundCountsAsConvertedWithNothingWritten)
{
    storeRefund(QStringLiteral("r1"));
    ASSERT_TRUE(create(QStringLiteral("r1")).ok());
    const CTBRefundBill::Result again = create(QStringLiteral("r1"));
    // The second call counts as a success, so a caller can treat the refund as done, but it writes
    // no second bill.
    EXPECT_EQ(again.outcome, CTBRefundBill::Outcome::AlreadyMade);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType=4")), 1);
}

TEST_F(RefundBill, RefusalsAndFailuresSayWhy)
{
    // This refund also carries the seller code T1, which does exist. It still fails, so a link to
    // a lost product is not passed over in favour of the code.
    storeRefund(QStringLiteral("lost"), QStringLiteral("777"));
    // The item is linked to a product that is gone.
    db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb(num_iid,prodid,sku_id) VALUES('777','99999','')"));
    // This refund could be converted, so the two refusals below come from the quantity alone.
    storeRefund(QStringLiteral("ok"));
    struct Case {
        const char* id;
        const char* quantity;
        CTBRefundBill::Outcome outcome;
        const char* reason;
    };
    // Failed comes with a reason and Refused with an empty one. The quantity 0.05 is refused like
    // 0, so being above zero is not enough.
    const Case cases[] = {
        {"nowhere", "2", CTBRefundBill::Outcome::Failed, CTBRefundBill::kNoRefund},
        {"lost", "2", CTBRefundBill::Outcome::Failed, CTBRefundBill::kNoProduct},
        {"ok", "0", CTBRefundBill::Outcome::Refused, ""},
        {"ok", "0.05", CTBRefundBill::Outcome::Refused, ""},
    };
    for (const Case& c : cases) {
        const CTBRefundBill::Result r = create(QString::fromUtf8(c.id), QString::fromUtf8(c.quantity));
        EXPECT_EQ(r.outcome, c.outcome) << c.id << " " << c.quantity;
        EXPECT_EQ(r.reason, QString::fromUtf8(c.reason)) << c.id << " " << c.quantity;
    }
    // None of the four attempts leaves a bill behind or marks its refund as converted.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType=4")), 0);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbrefund WHERE local_status='1'")), 0);
}

}  // namespace
