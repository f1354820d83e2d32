/*
 * Holds the bill queries of CSaleBLL and CPurBLL to the same rules. Each test runs once per row of
 * a table that wraps either class in callables of one shape, so no test body names a class. SetUp
 * stores four bills, of which only the first meets every condition of the list; the other three
 * each break one. The tests then read the queries as forward cursors, with eof and nextRow, and
 * compare them with that known set.
 */
#include "StockFixture.h"

#include "CPurBLL.h"
#include "CSaleBLL.h"

#include <functional>

namespace {

// The read side of both bill classes, driven through one table.
struct BillSide {
    const char* name;
    // Decides which kind of bill SetUp stores, so it must agree with the class the callables wrap.
    bool sale;
    std::function<CppSQLite3Query(CppSQLite3DB&, QString, QString, QString, QString&)> list;
    std::function<CppSQLite3Query(CppSQLite3DB&, QString, QString, QString, QString&)> lines;
    std::function<int(CppSQLite3DB&, int, QString&)> countOfProduct;
    std::function<CppSQLite3Query(CppSQLite3DB&, int)> forEditing;
    // The two classes word their error differently, so each side carries its own opening text.
    const char* listFailure;
};

// Each call builds a BLL object that is gone before the caller reads the returned query.
const BillSide kSides[] = {
    {"Sale", true,
     [](auto& db, auto a, auto b, auto k, auto& e) { return CSaleBLL().QuryBillList(db, a, b, k, e); },
     [](auto& db, auto a, auto b, auto k, auto& e) { return CSaleBLL().QuryBillItemList(db, a, b, k, e); },
     [](auto& db, int id, auto& e) { return CSaleBLL().QueryBillByProductID(db, id, e); },
     [](auto& db, int id) { return CSaleBLL().GetBillDataByBillID(db, id); }, "执行查询错误。\r\n"},
    {"Pur", false,
     [](auto& db, auto a, auto b, auto k, auto& e) { return CPurBLL().QuryBillList(db, a, b, k, e); },
     [](auto& db, auto a, auto b, auto k, auto& e) { return CPurBLL().QuryBillItemList(db, a, b, k, e); },
     [](auto& db, int id, auto& e) { return CPurBLL().QueryBillByProductID(db, id, e); },
     [](auto& db, int id) { return CPurBLL().GetBillDataByBillID(db, id); }, "执行查询报错。\r\n"},
};

class BillQueriesTest : public StockTest, public ::testing::WithParamInterface<BillSide> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        const bool sale = GetParam().sale;
        // The seeded partners: 零售客户 is a customer, 零散供应商 a supplier.
        const QString partner = sale ? QStringLiteral("零售客户") : QStringLiteral("零散供应商");
        listed = AddBill(sale, QStringLiteral("B0001"), QStringLiteral("2024-01-10"), partner, 0.5,
                         {{1, QStringLiteral("苹果"), 2, 3, {}}, {2, QStringLiteral("香蕉"), 1, 4, QStringLiteral("熟")}});
        // Has a line but a partner name that is not on file, which alone keeps it out of the list.
        AddBill(sale, QStringLiteral("B0002"), QStringLiteral("2024-02-01"), QStringLiteral("无此单位"), 1,
                {{1, QStringLiteral("苹果"), 1, 3, {}}});
        // Differs from a listable bill by the trailing 1, which keeps it out of the list though
        // not out of the product count.
        AddBill(sale, QStringLiteral("B0003"), QStringLiteral("2024-02-02"), partner, 1,
                {{1, QStringLiteral("苹果"), 1, 3, {}}}, 1);
        noLines = AddBill(sale, QStringLiteral("B0004"), QStringLiteral("2024-02-03"), partner, 1, {});
    }

    // Repeats are kept, so a bill returned once per line would show here as a doubled code.
    QStringList Codes(CppSQLite3Query q)
    {
        QStringList codes;
        for (; !q.eof(); q.nextRow())
            codes << q.getStringField(QStringLiteral("BillCode"));
        return codes;
    }

    int listed = 0;
    int noLines = 0;
};

}  // namespace

TEST_P(BillQueriesTest, ListsOnlyBillsWithLinesOfAPartnerOnFile)
{
    const BillSide& side = GetParam();
    QString err;
    EXPECT_EQ(Codes(side.list(db, {}, {}, {}, err)), QStringList{QStringLiteral("B0001")});
    // The lower bound is one day after B0001; the later bills stay out for their own reasons.
    EXPECT_TRUE(Codes(side.list(db, QStringLiteral("2024-01-11"), {}, {}, err)).isEmpty());
    EXPECT_EQ(Codes(side.list(db, {}, {}, QStringLiteral("香蕉"), err)), QStringList{QStringLiteral("B0001")});
    // A keyword holding LIKE and quote signs is searched in its safe form.
    EXPECT_TRUE(Codes(side.list(db, {}, {}, QStringLiteral("%'"), err)).isEmpty());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    // A keyword that matches one line lists every line of its bill.
    CppSQLite3Query lines = side.lines(db, {}, {}, QStringLiteral("香蕉"), err);
    QStringList names;
    for (; !lines.eof(); lines.nextRow()) {
        names << lines.getStringField(QStringLiteral("ProductName"));
        // The 0.5 given in SetUp is read back as a percentage, 50.
        EXPECT_NEAR(lines.getFloatField(QStringLiteral("DiscountRate")), 50, 1e-9);
        EXPECT_EQ(lines.getStringField(QStringLiteral("BillRemark")), QStringLiteral("head remark"));
    }
    // Row order is not under test, so the names are sorted before the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("苹果"), QStringLiteral("香蕉")}));
}

TEST_P(BillQueriesTest, CountsAndLoadsBillsByIdentifier)
{
    const BillSide& side = GetParam();
    QString err;
    // B0001, B0002 and B0003 each hold one line of product 1: the count does not apply the list's
    // conditions.
    EXPECT_EQ(side.countOfProduct(db, 1, err), 3);
    EXPECT_EQ(side.countOfProduct(db, 99, err), 0);
    EXPECT_TRUE(side.forEditing(db, noLines).eof());
    CppSQLite3Query rows = side.forEditing(db, listed);
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.getIntField(QStringLiteral("BillID")), listed);
    // The first row is the first line entered, 2 × 3 = 6; the second line would give 4.
    EXPECT_NEAR(rows.getFloatField(QStringLiteral("ItemAmount")), 6, 1e-9);
    // Checked by position: LockState has to stay the last column of this query.
    EXPECT_EQ(rows.fieldName(rows.numFields() - 1), QStringLiteral("LockState"));
}

TEST_P(BillQueriesTest, AFailedListIsEmptyAndSaysWhy)
{
    const BillSide& side = GetParam();
    // The list looks partners up in this table, so dropping it makes the query fail.
    db.execDML(QStringLiteral("DROP TABLE Companies;"));
    QString err;
    EXPECT_TRUE(side.list(db, {}, {}, {}, err).eof());
    EXPECT_TRUE(err.startsWith(QString::fromUtf8(side.listFailure))) << err.toStdString();
    EXPECT_TRUE(folder.logText().contains(QString::fromUtf8(side.listFailure)));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(BothBills, BillQueriesTest, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });
