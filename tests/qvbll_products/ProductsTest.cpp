/*
 * Follows a product through its life: adding, stopping, editing, deleting, and the stock and
 * prices that bills change. Besides the Products row, two traces are checked again and again. The
 * opening row in Stocks, marked IsSystem=1, has to agree with the product's initial stock and
 * amount. ProdCache gets a row per change, led by a flag: 1 for a product that enters the quick
 * search, 2 for an edit, 3 for a deletion, and 5 for a catalogue entry that is taken over. Several
 * tests empty ProdCache first, so that just the rows of the call under test remain.
 */
#include "ProductsFixture.h"

namespace {
constexpr double kTol = 1e-6;
const QString kTowel = QStringLiteral("毛巾");
}  // namespace

TEST_F(ProductsTest, AddingWritesTheProductItsOpeningRowAndACacheRow)
{
    bool exists = false;
    CppSQLite3Query q = products.AddProducts(db, kTowel, QStringLiteral("SP0001"), QString(), QStringLiteral("条"),
                                             QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("8"),
                                             QStringLiteral("6"), false, QStringLiteral("备注"), exists);
    ASSERT_FALSE(q.eof());
    EXPECT_FALSE(exists);
    const int id = q.getIntField(QStringLiteral("ProductID"));
    EXPECT_NEAR(q.getFloatField(QStringLiteral("InitStock")), 5, kTol);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("CurStock")), 5, kTol);
    // The opening amount is stock times purchase price, 5 * 2 = 10.
    EXPECT_NEAR(q.getFloatField(QStringLiteral("InitAmount")), 10, kTol);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("OutPrice")), 8, kTol);
    // An empty category files the product under the default one.
    EXPECT_EQ(q.getStringField(QStringLiteral("TypeName")), QStringLiteral("其他类别"));
    EXPECT_EQ(q.getIntField(QStringLiteral("TypeID")), 2);
    // The unit has to exist in BaseData under type 2, and the product must carry that entry's id.
    EXPECT_EQ(q.getIntField(QStringLiteral("UnitID")),
              Count(QStringLiteral("SELECT ID FROM BaseData WHERE BaseName='条' AND BaseType=2;")));
    EXPECT_EQ(q.getIntField(QStringLiteral("IsLocal")), 1);
    q.finalize();

    CppSQLite3Query opening =
        db.execQuery(QStringLiteral("SELECT * FROM Stocks WHERE ProductID=? AND IsSystem=1;"), {id});
    ASSERT_FALSE(opening.eof());
    EXPECT_EQ(opening.getStringField(QStringLiteral("BillType")), QStringLiteral("期初"));
    // The fixed early date puts the opening row ahead of bills dated after it.
    EXPECT_EQ(opening.getStringField(QStringLiteral("BillDate")), QStringLiteral("1970-01-01"));
    EXPECT_NEAR(opening.getFloatField(QStringLiteral("LastCount")), 5, kTol);
    EXPECT_NEAR(opening.getFloatField(QStringLiteral("LastPrice")), 2, kTol);
    EXPECT_NEAR(opening.getFloatField(QStringLiteral("LastAmount")), 10, kTol);
    // After the flag come search code, name and category; MJ are the pinyin initials of 毛巾. The
    // part behind the last colon is the old value, which is empty for an add.
    EXPECT_EQ(CacheRows(), QStringList{QStringLiteral("1:MJ|毛巾|其他类别:")});
}

TEST_F(ProductsTest, AddingAnActiveProductsNameAddsNothing)
{
    AddProduct(kTowel, QStringLiteral("SP1"));
    // One code equals the stored one and the other is new; both are turned down, so the name alone
    // decides.
    for (const QString& code : {QStringLiteral("SP1"), QStringLiteral("SP2")}) {
        bool exists = false;
        (void)products.AddProducts(db, kTowel, code, QString(), QStringLiteral("条"), QStringLiteral("1"), {}, {}, {},
                                   false, {}, exists);
        EXPECT_TRUE(exists) << code.toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products;")), 1);
}

TEST_F(ProductsTest, AddingAStoppedProductsNameBringsItBack)
{
    const int id = AddProduct(kTowel, QStringLiteral("SP1"), QStringLiteral("7"), QStringLiteral("3"));
    products.DisableProduct(db, id);
    // Clears what adding and stopping wrote, leaving the cache to the second add.
    db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
    bool exists = false;
    (void)products.AddProducts(db, kTowel, QStringLiteral("SP1"), QString(), QStringLiteral("条"),
                               QStringLiteral("1"), QStringLiteral("9"), {}, {}, false, {}, exists);
    // A stopped product does not count as existing, so the caller sees an ordinary add although
    // the old row is reused.
    EXPECT_FALSE(exists);
    EXPECT_EQ(Count(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {id}), 0);
    // Old prices and stock stay.
    EXPECT_NEAR(Number(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {id}), 7, kTol);
    // The second add passed stock 1 and price 9, so 7 and 3 can only come from the old row.
    EXPECT_NEAR(Number(QStringLiteral("SELECT InPrice FROM Products WHERE ProductID=?;"), {id}), 3, kTol);
    EXPECT_EQ(CacheRows(), QStringList{QStringLiteral("1:MJ|毛巾|其他类别:")});
}

TEST_F(ProductsTest, EnablingAStoppedProductPutsItBackIntoTheQuickSearch)
{
    const int id = AddProduct(kTowel, QStringLiteral("SP1"));
    products.DisableProduct(db, id);
    db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
    EXPECT_EQ(products.EnableProduct(db, id), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {id}), 0);
    EXPECT_EQ(CacheRows(), QStringList{QStringLiteral("1:MJ|毛巾|其他类别:")});
    // Enabling an enabled product adds no second entry.
    EXPECT_EQ(products.EnableProduct(db, id), 1);
    // The second call still answers 1, so the result does not tell whether anything changed; the
    // cache size does.
    EXPECT_EQ(CacheRows().size(), 1);
}

TEST_F(ProductsTest, AddingACatalogueProductsNameTakesItOver)
{
    // Code, unit and category differ from those passed to AddProducts below, which shows whose
    // values win.
    const int net = AddCatalogueProduct(kTowel, QStringLiteral("NET7"), QStringLiteral("女装"), QStringLiteral("条"));
    bool exists = false;
    (void)products.AddProducts(db, kTowel, QStringLiteral("X"), QString(), QStringLiteral("个"), QStringLiteral("5"),
                               QStringLiteral("2"), {}, {}, false, {}, exists);
    // The catalogue row is gone under its old id; the product lives on as a local one.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {net}), 0);
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductName=?;"), {kTowel});
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getIntField(QStringLiteral("IsLocal")), 1);
    // The catalogue's code, unit and category are kept over the passed X, 个 and empty category.
    EXPECT_EQ(q.getStringField(QStringLiteral("ProductCode")), QStringLiteral("NET7"));
    EXPECT_EQ(q.getStringField(QStringLiteral("UnitName")), QStringLiteral("条"));
    EXPECT_EQ(q.getStringField(QStringLiteral("TypeName")), QStringLiteral("女装"));
    // The stock of 5 passed in is not taken over either.
    EXPECT_NEAR(q.getFloatField(QStringLiteral("CurStock")), 0, kTol);
    // The order counts: the catalogue entry leaves under flag 5 before the local one enters under
    // flag 1.
    EXPECT_EQ(CacheRows(), (QStringList{QStringLiteral("5:MJ|毛巾|女装:"), QStringLiteral("1:MJ|毛巾|女装:")}));
}

TEST_F(ProductsTest, EditingTheStockMovesTheOpeningStockBySameDifference)
{
    const int id = AddProduct(kTowel, QStringLiteral("SP1"), QStringLiteral("10"), QStringLiteral("2"));
    // Brings the current stock to 8 while the initial stock stays 10, so the two can be told apart
    // after the edit.
    products.DecProductsStock(db, id, QStringLiteral("2"), QString());
    db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
    EXPECT_EQ(products.UpdateProducts(db, id, kTowel, QStringLiteral("SP1"), QString(), QString(), QStringLiteral("6"),
                                      QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("7"), QString()),
              1);
    EXPECT_NEAR(Number(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {id}), 6, kTol);
    // The edit takes the current stock from 8 to 6, a difference of -2, so the initial stock goes
    // from 10 to 8 and its amount to 8 * 2 = 16.
    EXPECT_NEAR(Number(QStringLiteral("SELECT InitStock FROM Products WHERE ProductID=?;"), {id}), 8, kTol);
    EXPECT_NEAR(Number(QStringLiteral("SELECT InitAmount FROM Products WHERE ProductID=?;"), {id}), 16, kTol);
    CppSQLite3Query opening =
        db.execQuery(QStringLiteral("SELECT LastCount, LastAmount, IsCale FROM Stocks WHERE ProductID=? AND IsSystem=1;"),
                     {id});
    ASSERT_FALSE(opening.eof());
    EXPECT_NEAR(opening.getFloatField(0), 8, kTol);
    EXPECT_NEAR(opening.getFloatField(1), 16, kTol);
    EXPECT_EQ(opening.getIntField(2), 0);
    // An edit records the new and the old text; here they are equal because name and category
    // stayed.
    EXPECT_EQ(CacheRows(), QStringList{QStringLiteral("2:MJ|毛巾|其他类别:MJ|毛巾|其他类别")});
}

TEST_F(ProductsTest, EditingAProductThatDoesNotExistWritesNothing)
{
    // The result is 1 even for an unknown id, so the checks below look at the tables. The new
    // category must not be created on the way.
    EXPECT_EQ(products.UpdateProducts(db, 404, kTowel, QString(), QStringLiteral("新类别"), QStringLiteral("新单位"),
                                      QStringLiteral("1"), {}, {}, {}, {}),
              1);
    EXPECT_TRUE(CacheRows().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM AdvancedBaseData WHERE BaseName='新类别';")), 0);
}

TEST_F(ProductsTest, EditingSpreadsNamesIntoBillsOnlyWhenTheyChange)
{
    const int id = AddProduct(kTowel, QStringLiteral("SP1"), QStringLiteral("1"), QStringLiteral("1"));
    const QString customer = QStringLiteral("老王");
    AddCustomer(customer);
    QString err;
    ASSERT_EQ(products.UpdateCompPrice(db, 0, customer, kTowel, QStringLiteral("个"), QStringLiteral("3"), err, false), 1);
    // The line gets a unit that differs from the product's 个, so any spreading into bills would
    // overwrite it visibly.
    db.execDML(QStringLiteral("INSERT INTO SaleBillItems(SaleID,ProductID,ProductName,ProductCode,UnitName) "
                              "VALUES(1,?,?,'SP1','旧单位');"),
               {id, kTowel});

    // Only the remark: names, unit and category stay, so nothing spreads.
    ASSERT_EQ(products.UpdateProducts(db, id, kTowel, QStringLiteral("SP1"), {}, {}, QStringLiteral("1"),
                                      QStringLiteral("1"), {}, {}, QStringLiteral("新备注")),
              1);
    EXPECT_EQ(Text(QStringLiteral("SELECT UnitName FROM SaleBillItems;")), QStringLiteral("旧单位"));
    // The edit is still recorded in the cache, although nothing reached the bills.
    EXPECT_EQ(CacheRows().last().left(2), QStringLiteral("2:"));

    const QString card = QStringLiteral("银行卡");
    // Now name, code and unit all change, and the rows that repeat them must follow.
    ASSERT_EQ(products.UpdateProducts(db, id, card, QStringLiteral("SP9"), {}, QStringLiteral("张"),
                                      QStringLiteral("1"), QStringLiteral("1"), {}, {}, {}),
              1);
    for (const char* table : {"SaleBillItems", "Stocks", "CompPrice"}) {
        SCOPED_TRACE(table);
        // Table names cannot be bound as SQL parameters, so the name is put into the text while
        // the value stays bound.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE ProductName=? AND ProductCode='SP9';")
                            .arg(QLatin1String(table)),
                        {card}),
                  1);
    }
    EXPECT_EQ(Text(QStringLiteral("SELECT UnitName FROM SaleBillItems;")), QStringLiteral("张"));
    // 行 can be read hang or xing; the expected YXK fixes the second reading for 银行卡.
    EXPECT_EQ(Text(QStringLiteral("SELECT SearchCode FROM Stocks WHERE ProductID=?;"), {id}), QStringLiteral("YXK"));
    EXPECT_EQ(Text(QStringLiteral("SELECT ProdSearchCode FROM CompPrice;")), QStringLiteral("YXK"));
}

TEST_F(ProductsTest, EditingIntoAnotherLocalProductsNameAndCodeIsRefused)
{
    AddProduct(kTowel, QStringLiteral("SP1"));
    const int other = AddProduct(QStringLiteral("浴巾"), QStringLiteral("SP2"));
    // A catalogue product of that name does not open the way to a duplicate.
    AddCatalogueProduct(kTowel, QStringLiteral("SP1"));
    // Name and code together match the first towel, which gives 2 and leaves the edited product as
    // it was.
    EXPECT_EQ(products.UpdateProducts(db, other, kTowel, QStringLiteral("SP1"), {}, {}, QStringLiteral("0"), {}, {}, {},
                                      {}),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName=? AND IsLocal=1;"), {kTowel}), 1);
    // The same name with a free code is accepted, so only the pair has to be unique here.
    EXPECT_EQ(products.UpdateProducts(db, other, kTowel, QStringLiteral("SP3"), {}, {}, QStringLiteral("0"), {}, {}, {},
                                      {}),
              1);
}

TEST_F(ProductsTest, QuestionsAboutCodesAndNames)
{
    // With no products there is no code to count on from, and the answer is empty.
    EXPECT_TRUE(products.GetNewProductCode(db).isEmpty());
    const int a = AddProduct(QStringLiteral("甲"), QStringLiteral("SP0098"));
    AddProduct(QStringLiteral("乙"), QStringLiteral("SP0099"));
    // The number is raised with its prefix and width kept: SP0099 becomes SP0100.
    EXPECT_EQ(products.GetNewProductCode(db), QStringLiteral("SP0100"));
    EXPECT_EQ(products.GetProductCode(db, a), QStringLiteral("SP0098"));

    struct Case {
        const char* code;
        const char* name;
        bool consistent;
    };
    // A pair is inconsistent when its code belongs to a product of another name, as SP0098 belongs
    // to 甲. A new or empty code contradicts nothing.
    const Case cases[] = {{"SP0098", "乙", false}, {"SP0098", "甲", true}, {"NEW", "新品", true}, {"", "乙", true}};
    for (const Case& c : cases)
        EXPECT_EQ(products.CheckProdCodeAndName(db, QString::fromUtf8(c.code), QString::fromUtf8(c.name)), c.consistent)
            << c.code << " " << c.name;
    // No product is called 无; the code alone is enough for a match.
    EXPECT_TRUE(products.IsExistsNameOrCode(db, QStringLiteral("无"), QStringLiteral("SP0099")));
    EXPECT_FALSE(products.IsExistsCode(db, QString()));
    // The id names the product left out of the search. Asked for another id, 甲 is found as a
    // duplicate; asked for its own id, it is not.
    EXPECT_TRUE(products.IsExists(db, a + 1, QStringLiteral("甲"), QStringLiteral("SP0098")));
    EXPECT_FALSE(products.IsExists(db, a, QStringLiteral("甲"), QStringLiteral("SP0098")));
}

TEST_F(ProductsTest, DeletingRemovesTheCacheEntryItsAddWrote)
{
    const int keep = AddProduct(QStringLiteral("苹果"));
    const int id = AddProduct(kTowel, QStringLiteral("SP1"), QStringLiteral("3"), QStringLiteral("1"),
                              QStringLiteral("日用"));
    db.execDML(QStringLiteral("INSERT INTO CompPrice(ProductID,ProductName) VALUES(?,?);"), {id, kTowel});
    // This table keeps the product id as text, hence the conversion.
    db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb(num_iid,sku_id,prodid) VALUES('1','',?);"),
               {QString::number(id)});
    // Marks the rows of both products, so a reset on the one that stays can be seen.
    db.execDML(QStringLiteral("UPDATE Stocks SET IsCale2=1;"));
    const QString added = CacheRows().last();

    EXPECT_EQ(products.DeleteProducts(db, id), 1);
    // The entry must repeat the text of the add exactly, with only the flag going from 1 to 3.
    EXPECT_EQ(CacheRows().last(), QStringLiteral("3") + added.mid(1));
    for (const char* table : {"Products", "Stocks", "CompPrice"})
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE ProductID=?;").arg(QLatin1String(table)), {id}), 0)
            << table;
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM net_tbprodjhb;")), 0);
    // Deletion also clears the mark on the remaining product's rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT IsCale2 FROM Stocks WHERE ProductID=?;"), {keep}), 0);
}

TEST_F(ProductsTest, BillsMoveStockAndFillMissingPrices)
{
    // No purchase price is given, so the opening row holds 4 pieces without a cost until a bill
    // brings one.
    const int id = AddProduct(kTowel, QStringLiteral("SP1"), QStringLiteral("4"));
    db.execDML(QStringLiteral("UPDATE Products SET CurStock=NULL WHERE ProductID=?;"), {id});
    // A NULL stock counts as 0, so the result is 2.5. The opening row becomes 4 * 3 = 12, from its
    // own count and the bill's price.
    EXPECT_EQ(products.AddProductsStock(db, id, QStringLiteral("2.5"), QStringLiteral("3")), 1);
    EXPECT_NEAR(Number(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {id}), 2.5, kTol);
    // The opening row without a cost takes the bill's price.
    EXPECT_NEAR(Number(QStringLiteral("SELECT LastAmount FROM Stocks WHERE ProductID=? AND IsSystem=1;"), {id}), 12, kTol);
    // An empty price does not stop the stock from moving: 2.5 - 1 = 1.5.
    EXPECT_EQ(products.DecProductsStock(db, id, QStringLiteral("1"), QString()), 1);
    EXPECT_NEAR(Number(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {id}), 1.5, kTol);

    struct Case {
        int company;
        int kind;
        const char* price;
        // 1 does not mean that the price changed: the second sale answers 1 and leaves 3.5 in
        // place.
        int result;
        const char* column;
        double expected;
    };
    // The cases share one product and build on each other, so their order matters: the last two
    // expect the 2.6 set before them. A price of 0.000000001 is treated like none.
    const Case cases[] = {
        {2, CProductsBLL::kSaleBill, "3.5", 1, "Price", 3.5},           // retail customer fills the retail price
        {2, CProductsBLL::kSaleBill, "4.5", 1, "Price", 3.5},           // ...only while it is missing
        {9, CProductsBLL::kSaleBill, "5", 1, "WholesalePrice", 5},      // another customer: wholesale
        {1, CProductsBLL::kPurchaseBill, "2.8", 1, "InPrice", 2.8},     // a purchase always sets it
        {1, CProductsBLL::kPurchaseBill, "2.6", 1, "InPrice", 2.6},
        {1, CProductsBLL::kPurchaseBill, "", 0, "InPrice", 2.6},        // no price: nothing
        {1, CProductsBLL::kPurchaseBill, "0.000000001", 0, "InPrice", 2.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(products.UpdateProductPrice(db, id, c.company, c.kind, QString::fromLatin1(c.price)), c.result);
        EXPECT_NEAR(Number(QStringLiteral("SELECT %1 FROM Products WHERE ProductID=?;").arg(QLatin1String(c.column)),
                           {id}),
                    c.expected, kTol);
    }
}

TEST_F(ProductsTest, AProductOnABillLineIsNotDeletable)
{
    const int id = AddProduct(kTowel);
    EXPECT_TRUE(products.IsDeletable(db, id));
    EXPECT_FALSE(products.IsHasBill(db, id));
    db.execDML(QStringLiteral("INSERT INTO PurBillItems(PurID,ProductID) VALUES(1,?);"), {id});
    EXPECT_FALSE(products.IsDeletable(db, id));
    // A count that fails is no permission to delete.
    db.execDML(QStringLiteral("DELETE FROM PurBillItems;"));
    // No bill line is left, so the refusal that follows can only come from the failing count.
    db.execDML(QStringLiteral("DROP TABLE SaleBillItems;"));
    EXPECT_FALSE(products.IsDeletable(db, id));
}
