/*
 * Checks how a shared catalogue product, a Products row with IsLocal 0, becomes one of the shop's
 * own. Each test plants catalogue or local rows, calls an adopting or updating method on products,
 * and then reads Products, Stocks and the ProdCache change rows. AddProductsNet() and
 * AddProductsNetFromImport() do similar work but differ when a code is empty or a local product is
 * in the way, so the tests set those cases side by side.
 */
#include "ProductsFixture.h"

namespace {
// Quantities and prices go in as text and come back as floating point, so they are compared within
// a margin.
constexpr double kTol = 1e-6;
const QString kDress = QStringLiteral("连衣裙");
}  // namespace

TEST_F(ProductsTest, AdoptingACatalogueProductMakesItLocalWithItsOpeningRow)
{
    const int id = AddCatalogueProduct(kDress, QStringLiteral("N100"));
    // Set to the opposite of what is expected, so the check below proves that the call wrote it.
    bool exists = true;
    EXPECT_EQ(products.AddProductsNet(db, id, kDress, QString(), QString(), QStringLiteral("条"), QStringLiteral("4"),
                                      QStringLiteral("3"), QStringLiteral("20"), exists),
              1);
    EXPECT_FALSE(exists);
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM Products WHERE ProductID=?;"), {id});
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getIntField(QStringLiteral("IsLocal")), 1);
    EXPECT_EQ(q.getStringField(QStringLiteral("ProductCode")), QStringLiteral("N100"));  // an empty code keeps it
    EXPECT_EQ(q.getStringField(QStringLiteral("TypeName")), QStringLiteral("女装"));
    EXPECT_NEAR(q.getFloatField(QStringLiteral("InitStock")), 4, kTol);
    EXPECT_NEAR(q.getFloatField(QStringLiteral("CurStock")), 4, kTol);
    q.finalize();
    // The opening stock row is worth quantity times cost: 4 x 3 = 12.
    EXPECT_NEAR(Number(QStringLiteral("SELECT LastAmount FROM Stocks WHERE ProductID=? AND IsSystem=1;"), {id}), 12, kTol);
    // Nodes 1 and 2 of the category tree exist from the start, so a larger ID means the product's
    // category has a node of its own.
    EXPECT_GT(Count(QStringLiteral("SELECT TypeID FROM Products WHERE ProductID=?;"), {id}), 2);
    // It leaves the catalogue list and joins the local one.
    EXPECT_EQ(CacheRows(), (QStringList{QStringLiteral("5:LYQ|连衣裙|女装:"), QStringLiteral("1:LYQ|连衣裙|女装:")}));
}

TEST_F(ProductsTest, AdoptingUnderALocalProductsNameAndCode)
{
    struct Case {
        const char* name;
        bool fromImport;
        const char* code;
        bool catalogueRowLeft;
    };
    // Both methods report the clash, but the plain one leaves the catalogue row in place while the
    // import removes it. An empty code leaves only the name to match on.
    const Case cases[] = {{"AddProductsNet", false, "L1", true},
                          {"FromImport by name", true, "", false},
                          {"FromImport by code", true, "L1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.execDML(QStringLiteral("DELETE FROM Products;"));
        db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
        // In the case that matches by code, the local product gets another name, so the code L1 is
        // all the two have in common.
        AddProduct(c.fromImport && *c.code ? QStringLiteral("别的") : kDress, QStringLiteral("L1"));
        const int id = AddCatalogueProduct(kDress, QStringLiteral("L1"));
        bool exists = false;
        const int result = c.fromImport
                               ? products.AddProductsNetFromImport(db, id, kDress, QString::fromLatin1(c.code), {}, {},
                                                                   {}, {}, {}, exists, true)
                               : products.AddProductsNet(db, id, kDress, QString::fromLatin1(c.code), {}, {}, {}, {},
                                                         {}, exists);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(exists);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND IsLocal=0;"), {id}),
                  c.catalogueRowLeft ? 1 : 0);
        // A refused adoption must not leave an opening stock row behind for the catalogue ID.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID=?;"), {id}), 0);
    }
}

TEST_F(ProductsTest, ImportAdoptionKeepsAnEmptyCodeAndMayWriteNoCacheRows)
{
    const int id = AddCatalogueProduct(kDress, QStringLiteral("N1"));
    bool exists = true;
    EXPECT_EQ(products.AddProductsNetFromImport(db, id, kDress, QString(), QString(), QStringLiteral("件"),
                                                QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), exists,
                                                false),
              1);
    EXPECT_FALSE(exists);
    // Unlike AddProductsNet(), which keeps N100 when given an empty code, the import takes the
    // empty code over and N1 is gone.
    EXPECT_EQ(Text(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductID=?;"), {id}), QString());
    EXPECT_TRUE(CacheRows().isEmpty());
}

TEST_F(ProductsTest, CatalogueRowsAndTheirQuestions)
{
    EXPECT_TRUE(products.IsImportedNetProducts(db));
    EXPECT_FALSE(products.HaveNetData(db));
    EXPECT_FALSE(products.HaveLocalData(db));
    // One selected category with IsImport still 0 turns the answer from true to false; with no
    // selection at all it was true.
    db.execDML(QStringLiteral("INSERT INTO UserSelProdType(TypeName,Industry,IsImport) VALUES('女装','服装鞋帽',0);"));
    EXPECT_FALSE(products.IsImportedNetProducts(db));

    AddCatalogueProduct(kDress, QStringLiteral("N1"), QStringLiteral("女装"));
    AddCatalogueProduct(QStringLiteral("手机壳"), QStringLiteral("N2"), QStringLiteral("手机"));
    long count = -1;
    CppSQLite3Query q = products.GetNetProducts(db, QStringLiteral("服装鞋帽"), QString(), count);
    // The industry filter goes through the selected categories: only the dress's category is
    // entered under this industry, so the phone case is not counted.
    EXPECT_EQ(count, 1);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(QStringLiteral("ProductName")), kDress);
    q.finalize();

    // The catalogue update leaves a local product alone.
    const int local = AddProduct(QStringLiteral("本店货"), QStringLiteral("B1"), QStringLiteral("2"));
    // The result is 1 although nothing changes, so it does not tell whether a row was updated; the
    // name has to be read back.
    EXPECT_EQ(products.UpdateSysNetProducts(db, local, QStringLiteral("改名"), QStringLiteral("B2"), {}, {},
                                            QStringLiteral("9"), {}, {}),
              1);
    EXPECT_EQ(Text(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?;"), {local}),
              QStringLiteral("本店货"));
    EXPECT_TRUE(products.HaveLocalData(db));
    // The price is set by product name, not by ID.
    products.UpdateNetPrice(db, kDress, QStringLiteral("88.5"));
    EXPECT_NEAR(Number(QStringLiteral("SELECT NetPrice FROM Products WHERE ProductName=?;"), {kDress}), 88.5, kTol);
}
