// The wholesale price importer (existing customers and products only, the
// summary after the commit) and the staging of bill lines for the bill
// pages (one unit: a failure leaves the staging table empty).
#include "FaultVfs.h"
#include "ImportFixture.h"

#include <CCustomerBLL.h>
#include <CProductsBLL.h>
#include <CSysBLL.h>
#include <ImportKinds.h>

#include <sqlite3.h>

namespace {

// Imports wholesale prices for customer 老李, whose one price at the start is 5 for 毛巾 by the 条. The
// tests put their rows under the four titles, import the book and compare the summary box, the
// CompPrice table or both.
class PriceImportTest : public ImportFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the lines after it use the database it prepares. A
        // fatal failure further down skips the test body.
        ImportFixture::SetUp();
        AddCustomerAndProducts();
        QString err;
        ASSERT_EQ(CProductsBLL().UpdateCompPrice(main->m_db, 0, QStringLiteral("老李"), QStringLiteral("毛巾"),
                                                 QStringLiteral("条"), QStringLiteral("5"), err, true),
                  1);
    }
    QString Book(const QList<QVariantList>& rows)
    {
        QList<QVariantList> all{{QStringLiteral("客户名称(必填)"), QStringLiteral("品名规格(必填)"),
                                 QStringLiteral("计量单位"), QStringLiteral("批发价")}};
        all += rows;
        return Workbook(QStringLiteral("prices.xlsx"), all);
    }
    // Ordered by CompPriceID, so a rewritten price keeps its place and an added one comes last.
    QString Prices()
    {
        return Value(QStringLiteral("select group_concat(CompanyName||'|'||ProductName||'|'||UnitName||'|'||Price, ';') "
                                    "from (select * from CompPrice order by CompPriceID)"));
    }
};

// The invalid figure counts rows, the reason counts distinct names: three rows for the unknown 王五
// give 3 invalid but 1 missing customer. 无此货 isn't a product either, yet 0 products are reported,
// because a row whose customer is missing doesn't add to the product count.
TEST_F(PriceImportTest, MissingCustomersAreCountedOnce)
{
    const QString path = Book({{QStringLiteral("王五"), QStringLiteral("毛巾"), QVariant(), 3.0},
                               {QStringLiteral("王五"), QStringLiteral("牙刷"), QVariant(), 3.0},
                               {QStringLiteral("王五"), QStringLiteral("无此货"), QVariant(), 3.0}});
    EXPECT_EQ(Import(ImportKind::kWholesalePrices, path), 0);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理3条记录,其中：0条增加，0条更新,3条无效。\r\n原因:1条客户资料不存在，0条"
                                                  "货品资料不存在。\r\n请先在客户资料和货品资料中创建这些资料。")});
}

// 老李 already has a price for 毛巾, so 5 becomes 6 and the unit stays 条 although the row says 盒. 牙刷
// has none and is added with the unit 条 that its row leaves out, and its 0 is stored as a price.
// The two rows for 无此货 count as 2 invalid but one missing product.
TEST_F(PriceImportTest, PairsAreRewrittenOrAdded)
{
    const QString path = Book({{QStringLiteral("老李"), QStringLiteral("毛巾"), QStringLiteral("盒"), 6.0},
                               {QStringLiteral("老李"), QStringLiteral("牙刷"), QVariant(), 0.0},
                               {QStringLiteral("老李"), QStringLiteral("无此货"), QVariant(), 1.0},
                               {QStringLiteral("老李"), QStringLiteral("无此货"), QVariant(), 1.0}});
    EXPECT_EQ(Import(ImportKind::kWholesalePrices, path), 1);
    EXPECT_EQ(Prices(), QStringLiteral("老李|毛巾|条|6;老李|牙刷|条|0"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理4条记录,其中：1条增加，1条更新,2条无效。\r\n原因:0条客户资料不存在，1条"
                                                  "货品资料不存在。\r\n请先在客户资料和货品资料中创建这些资料。")});
}

TEST_F(PriceImportTest, AFailedUnitLeavesThePricesAsTheyWere)
{
    // One pair that has a price and one that doesn't, so the faults cover a rewrite and an insert
    // in the same unit.
    const QString path = Book({{QStringLiteral("老李"), QStringLiteral("毛巾"), QVariant(), 6.0},
                               {QStringLiteral("老李"), QStringLiteral("牙刷"), QVariant(), 7.0}});
    main->m_db.close();
    main->m_db.open(main->m_strAppFolder + QStringLiteral("data.db"), FaultVfs::name());
    const QString before = Prices();
    int faulted = 0;
    for (int n = 1;; ++n) {
        // Ends the test if the fault point doesn't get past the end of the import.
        ASSERT_LE(n, 200) << "the import never completed";
        SCOPED_TRACE(n);
        boxes.shown.clear();
        FaultVfs::arm(n, SQLITE_IOERR, FaultVfs::Mode::FromThenOn);
        const int result = Import(ImportKind::kWholesalePrices, path);
        FaultVfs::disarm();
        EXPECT_FALSE(main->m_db.inTransaction());
        // No fault reached means the import ran to its end, so the loop leaves before the failure
        // checks.
        if (FaultVfs::failures() == 0) {
            EXPECT_EQ(result, 1);
            break;
        }
        ++faulted;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("导入资料失败，请重试！\r\n本次导入的资料均未保存。")});
        ASSERT_EQ(Prices(), before);
    }
    EXPECT_GT(faulted, 0);
}

// Stages bill lines in BillDataImportTemp, which an import clears of earlier lines. The tests put
// an old row there beforehand, so one left behind would show in the compared text.
class BillRowImportTest : public ImportFixture {
protected:
    QString Staged()
    {
        return Value(QStringLiteral("select group_concat(ProdCode||'|'||ProdName||'|'||ProdCount||'|'||ProdPrice, ';') "
                                    "from BillDataImportTemp"));
    }
    QString Book(const QList<QVariantList>& rows)
    {
        QList<QVariantList> all{
            {QStringLiteral("货品代码"), QStringLiteral("品名规格(必填)"), QStringLiteral("数量"), QStringLiteral("单价")}};
        all += rows;
        return Workbook(QStringLiteral("bill.xlsx"), all);
    }
    void StageEarlier() { CSysBLL().InsertBillDataTemp(main->m_db, QStringLiteral("旧"), QStringLiteral("旧货"), {}, {}); }
};

// A count that isn't a number becomes 1, while an empty count or price becomes 0. The row without
// a name is dropped with no message, and a missing code is stored as empty text, since a null
// would take 牙刷 out of the concatenation. The second kind runs over the rows of the first and
// gives the same text, so they are replaced and not added to.
TEST_F(BillRowImportTest, RowsAreStagedInSheetOrder)
{
    StageEarlier();
    const QString path = Book({{QStringLiteral("A1"), QStringLiteral("毛巾"), QStringLiteral("abc"), 12.5},
                               {QVariant(), QVariant(), 3.0, 4.0},
                               {QVariant(), QStringLiteral("牙刷"), QVariant(), QVariant(), QStringLiteral("x")}});
    for (int kind : {ImportKind::kSaleBillRows, ImportKind::kPurchaseBillRows}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Import(kind, path), 1);
        EXPECT_EQ(Staged(), QStringLiteral("A1|毛巾|1|12.50000000;|牙刷|0.00000000|0.00000000"));
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// Two ways to stage nothing. With no usable row the import returns 0 and shows no box, but the old
// row is still cleared; with a failing insert it also reports the failure.
TEST_F(BillRowImportTest, NothingStagedLeavesTheTableEmpty)
{
    StageEarlier();
    EXPECT_EQ(Import(ImportKind::kSaleBillRows, Book({{QStringLiteral("A1"), QVariant(), 1.0}})), 0);
    EXPECT_EQ(Staged(), QString());
    EXPECT_TRUE(boxes.shown.isEmpty());

    StageEarlier();
    // raise(abort) undoes just the failing insert and leaves the transaction open, so 第一 and 第二 go
    // only if the importer rolls back the unit. The trigger is temporary and belongs to this
    // connection.
    main->m_db.execDML(QStringLiteral("create temp trigger fail_third before insert on BillDataImportTemp "
                                      "when new.ProdName='第三' begin select raise(abort, 'injected'); end"));
    const QString path = Book({{QStringLiteral("A1"), QStringLiteral("第一"), 1.0},
                               {QStringLiteral("A2"), QStringLiteral("第二"), 1.0},
                               {QStringLiteral("A3"), QStringLiteral("第三"), 1.0}});
    EXPECT_EQ(Import(ImportKind::kSaleBillRows, path), 0);
    // Empty rather than 旧: a failed import doesn't bring back the earlier lines.
    EXPECT_EQ(Staged(), QString());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("导入资料失败，请重试！\r\n本次导入的资料均未保存。")});
}

}  // namespace
