/*
 * Checks the customer prices kept in CompPrice: single writes, imports of whole lists, and the
 * price proposed when a product is looked up for a customer. The tests make customers and products
 * where they need them, call the library, then count or read rows to see what was really stored.
 * UpdateCompPrice answers 1 for a write, 0 when nothing was changed and -1 for a failure, with the
 * reason in the error string.
 */
#include "ProductsFixture.h"

namespace {
constexpr double kTol = 1e-6;
const QString kWang = QStringLiteral("老王");
const QString kTea = QStringLiteral("绿茶");
}  // namespace

TEST_F(ProductsTest, RecordingACustomerPrice)
{
    const int wang = AddCustomer(kWang);
    AddProduct(kTea, QStringLiteral("T1"));
    QString err;
    // A price of 0 is no agreed price unless forced.
    EXPECT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, QStringLiteral("包"), QStringLiteral("0"), err, false), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice;")), 0);
    EXPECT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, QStringLiteral("包"), QStringLiteral("0"), err, true), 1);
    // No WHERE is needed, because the forced write made the only row.
    EXPECT_EQ(Count(QStringLiteral("SELECT CompanyID FROM CompPrice;")), wang);

    // The pair's row is updated, never doubled; a forced 0 keeps the price.
    EXPECT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, QStringLiteral("包"), QStringLiteral("8.5"), err, false), 1);
    // The same forced call gave 1 on the empty table and gives 0 now that the pair has a price.
    EXPECT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, QStringLiteral("包"), QStringLiteral("0"), err, true), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice;")), 1);
    EXPECT_NEAR(Number(QStringLiteral("SELECT Price FROM CompPrice;")), 8.5, kTol);

    // An unknown product is made; an unknown customer gets company id 0.
    EXPECT_EQ(products.UpdateCompPrice(db, 0, QStringLiteral("路人"), QStringLiteral("红茶"), QStringLiteral("罐"),
                                       QStringLiteral("12"), err, false),
              1);
    // Joining over ProductID proves that the price row points at the product just made.
    CppSQLite3Query row =
        db.execQuery(QStringLiteral("SELECT C.CompanyID, C.TypeID, C.UnitID, P.TypeID, P.UnitID, P.UnitName "
                                    "FROM CompPrice C, Products P WHERE C.ProductID=P.ProductID AND "
                                    "P.ProductName='红茶';"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.getIntField(0), 0);
    EXPECT_EQ(row.getIntField(1), row.getIntField(3));
    EXPECT_EQ(row.getIntField(2), row.getIntField(4));
    // Without this check, the equal unit ids above could both be 0.
    EXPECT_GT(row.getIntField(4), 0);
    EXPECT_EQ(row.getStringField(5), QStringLiteral("罐"));
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(ProductsTest, AFailedPriceWriteSaysWhy)
{
    // With the table gone the write must fail, which leads into the error branch.
    db.execDML(QStringLiteral("DROP TABLE CompPrice;"));
    QString err;
    EXPECT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, {}, QStringLiteral("1"), err, false), -1);
    // Just the fixed start is compared, so the text after it may vary.
    EXPECT_TRUE(err.startsWith(QStringLiteral("操作客户价格失败，err:"))) << err.toStdString();
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("操作客户价格失败，err:")));
}

TEST_F(ProductsTest, ImportingPricesIsAllOrNothing)
{
    AddCustomer(kWang);
    AddProduct(kTea, QStringLiteral("T1"));
    AddProduct(QStringLiteral("红茶"), QStringLiteral("T2"));
    // Column 0 holds the code, 1 the name and 5 the price. The unknown product stands between two
    // valid rows, so a partial import would leave the first one behind.
    const QList<QStringList> byCustomer{{QStringLiteral("T1"), kTea, {}, {}, {}, QStringLiteral("5")},
                                        {QString(), QStringLiteral("无此货"), {}, {}, {}, QStringLiteral("6")},
                                        {QStringLiteral("T2"), QStringLiteral("红茶"), {}, {}, {}, QStringLiteral("7")}};
    struct Case {
        const char* name;
        QList<QStringList> rows;
        // The side shared by all rows: the customer for InsertCustPriceByCust, the product for
        // InsertCustPriceByProd.
        QString fixed;
        bool perCustomer;
        int result, failedRow;
        QString message;
    };
    // The failed row counts from 0 but the message counts from 1, so this single row is 0 in one
    // and 第1行 in the other.
    const QList<QStringList> badPrice{{QStringLiteral("T1"), kTea, {}, {}, {}, QStringLiteral("五元")}};
    // When the shared customer is missing no row is to blame, so the failed row keeps its starting
    // value of -7.
    const Case cases[] = {
        {"missing product", byCustomer, kWang, true, -1, 1, QStringLiteral("[无此货]货品不存在！")},
        {"missing customer", byCustomer, QStringLiteral("无此人"), true, -1, -7, QStringLiteral("[无此人]客户不存在！")},
        {"price no number", badPrice, kWang, true, -1, 0, QStringLiteral("第1行的价格[五元]不是数字！")},
        {"missing partner of a row",
         {{QStringLiteral("K1"), kWang, QStringLiteral("3")}, {QStringLiteral("K2"), QStringLiteral("无此人"), QStringLiteral("4")}},
         kTea, false, -1, 1, QStringLiteral("[无此人]客户不存在！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString err;
        // No row index can be -7, so a changed value shows that the import set it.
        int failed = -7;
        const int result = c.perCustomer
                               ? products.InsertCustPriceByCust(db, c.rows, int(c.rows.size()), c.fixed, err, failed)
                               : products.InsertCustPriceByProd(db, c.rows, int(c.rows.size()), c.fixed, err, failed);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(failed, c.failedRow);
        EXPECT_EQ(err, c.message);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice;")), 0);
    }

    QList<QStringList> good = byCustomer;
    // Dropping the unknown product leaves T1 and T2, which both exist.
    good.removeAt(1);
    QString err;
    int failed = -7;
    EXPECT_EQ(products.InsertCustPriceByCust(db, good, int(good.size()), kWang, err, failed), 1);
    // The second import meets pairs that already have a price: the count stays 2 and tea goes from
    // 5 to 5.5.
    good[0][5] = QStringLiteral("5.5");
    EXPECT_EQ(products.InsertCustPriceByCust(db, good, int(good.size()), kWang, err, failed), 1);
    EXPECT_EQ(failed, -7);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=?;"), {kWang}), 2);
    EXPECT_NEAR(Number(QStringLiteral("SELECT Price FROM CompPrice WHERE ProductName=?;"), {kTea}), 5.5, kTol);
    // The imported rows carry no category; the price row still shows the default one its product
    // is filed under.
    EXPECT_EQ(Text(QStringLiteral("SELECT TypeName FROM CompPrice WHERE ProductName=?;"), {kTea}),
              QStringLiteral("其他类别"));
}

TEST_F(ProductsTest, ThePriceProposalOfTheBillEntry)
{
    const int tea = AddProduct(kTea, QStringLiteral("T1"));
    // Retail 10, wholesale 9 and the agreed 8.5 all differ, so each result tells which price was
    // taken.
    db.execDML(QStringLiteral("UPDATE Products SET Price=10, WholesalePrice=9 WHERE ProductID=?;"), {tea});
    AddCustomer(kWang);
    AddCustomer(QStringLiteral("老李"));
    QString err;
    ASSERT_EQ(products.UpdateCompPrice(db, 0, kWang, kTea, {}, QStringLiteral("8.5"), err, false), 1);

    struct Case {
        QString customer;
        double compPrice;
    };
    // The retail customer and an empty name get no customer price, 老王 gets his agreed 8.5, and 老李,
    // who has none, falls back to wholesale 9.
    const Case cases[] = {{QStringLiteral("零售客户"), 0}, {QString(), 0}, {kWang, 8.5}, {QStringLiteral("老李"), 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer.toStdString());
        CppSQLite3Query q = products.GetCustProductByProdName(db, kTea, c.customer, false);
        ASSERT_FALSE(q.eof());
        EXPECT_NEAR(q.getFloatField(QStringLiteral("CompPrice")), c.compPrice, kTol);
        EXPECT_NEAR(q.getFloatField(QStringLiteral("OutPrice")), 10, kTol);
    }
    CppSQLite3Query byCode = products.GetCustProductByProdCode(db, QStringLiteral("T1"), kWang, false);
    ASSERT_FALSE(byCode.eof());
    EXPECT_NEAR(byCode.getFloatField(QStringLiteral("CompPrice")), 8.5, kTol);
    byCode.finalize();
    CppSQLite3Query own = products.GetCustPriceByCustAndProd(db, QStringLiteral("老李"), kTea);
    ASSERT_FALSE(own.eof());
    // 老李 has no price row, so the id is 0 and the price is the retail 10, not the wholesale 9
    // proposed above.
    EXPECT_EQ(own.getIntField(QStringLiteral("CompPriceID")), 0);
    EXPECT_NEAR(own.getFloatField(QStringLiteral("Price")), 10, kTol);
    own.finalize();

    // Every customer but the built-in ones gets the price.
    EXPECT_EQ(products.UpdateAllCompPrice(db, kTea, {}, QStringLiteral("7"), err), 0);
    // 老王's 8.5 is replaced and 老李 gets a first row, which makes 2. The call returned 0 although it
    // wrote, unlike UpdateCompPrice.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice WHERE abs(Price-7)<1e-9;")), 2);
}
