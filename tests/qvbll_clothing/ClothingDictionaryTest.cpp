// Style types, colours and sizes: sort numbers, start-or-add, stock checks,
// renames and reordering.
#include "CClothingBLL.h"
#include "SchemaFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the style type, colour, size and SKU calls of CClothingBLL against the fixture's database
// and reads the tables back to see what they did. The tests check return codes together with rows,
// because a refused call must also leave the data as it was. Style rows, size rows and SKU rows
// are tied together by the style's name, so the tests follow one name through several tables.
// Stock is put on a SKU first where a test is about refusals, since the quantity decides whether a
// stop is allowed.
class ClothingDictionaryTest : public SchemaFixture {
protected:
    // Values for the ? marks go in p; statements with their values written into the text leave it
    // empty.
    int Scalar(const QString& sql, const SqlParams& p = {}) { return db.execScalar(sql, p); }
    CClothingBLL c;
    QString err;
};

TEST_F(ClothingDictionaryTest, NewStyleTypesAndColoursTakeTheirSortNumbers)
{
    // The seeds end at 21.
    EXPECT_EQ(c.AddStyleType(db, QStringLiteral("风衣"), -1, err), 0);
    // A sort number of -1 means append: the highest seeded number is 21, so the new row gets 21 +
    // 1 = 22.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SortID FROM StyleType WHERE STName='风衣'")), 22);
    EXPECT_EQ(c.AddStyleType(db, QStringLiteral("马甲"), 0, err), 0);
    // 0 is neither stored as it is nor treated as append, which would give 23 here; the row gets
    // 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SortID FROM StyleType WHERE STName='马甲'")), 1);
    // The search code is not passed in: the add derives MJ from the name, the initials of its
    // pinyin "ma jia".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='马甲' AND SearchCode='MJ'")), 1);

    EXPECT_EQ(c.AddStyleColor(db, QStringLiteral("米色"), 30, err), 0);
    // A positive number is stored as given, even where it leaves a gap in the order.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SortID FROM StyleColor WHERE CName='米色'")), 30);

    // Live: duplicate with the message; stopped: started; removed: added again.
    EXPECT_EQ(c.AddStyleColor(db, QStringLiteral("米色"), 1, err), 2);
    EXPECT_EQ(err, QStringLiteral("您输入的颜色名称已经存在，不允许重复添加!"));
    // The flag is set by SQL so that the next add meets a stopped row whatever the stop call would
    // check.
    db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=1 WHERE STName='风衣'"));
    EXPECT_EQ(c.AddStyleType(db, QStringLiteral("风衣"), -1, err), 0);
    // Counting only rows with IsDisable=0 proves the restart, because the row stopped above would
    // not count.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='风衣' AND IsDisable=0")), 1);
    db.execDML(QStringLiteral("UPDATE StyleColor SET IsDelete=1 WHERE CName='米色'"));
    EXPECT_EQ(c.AddStyleColor(db, QStringLiteral("米色"), 1, err), 0);
    // The removed row stays in the table with IsDelete=1 beside the new one, so a colour name
    // alone does not identify one row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='米色'")), 2);
}

TEST_F(ClothingDictionaryTest, StoppingAColourOrStyleWithSkuStockIsRefused)
{
    // Asking for the SKU of a combination that is not on file creates it. The ID is style, colour
    // and size joined with hyphens.
    const QString sku = c.GetStyleDataSkuId(db, QStringLiteral("风衣"), QStringLiteral("米色"), QStringLiteral("L"));
    EXPECT_EQ(sku, QStringLiteral("风衣-米色-L"));
    // The unknown combination left a colour, a style type and a size behind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='米色' AND IsDisable=0")), 1);
    // L is the first size of this style, so its numbering within the style starts at 1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='L' "
                                    "AND SortID=1")),
              1);
    const int colour = Scalar(QStringLiteral("SELECT ID FROM StyleColor WHERE CName='米色'"));
    // One piece of the SKU for product 7. The refusals below rest on this stock, hence the ASSERT.
    ASSERT_EQ(c.SaveProdStyleStock(db, 7, sku, 1), 0);

    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // The colour call refuses in both directions while stock exists: flag 0 (start) returns 3 just
    // as flag 1 (stop) does. Styles and sizes are listed only for stopping, because starting them
    // goes through, as the last test of this fixture shows. The lambdas capture by reference and
    // run in the loop below, while colour is still alive.
    const std::vector<Case> refused = {
        {"stop colour", [&] { return c.StopOrStartStyleColor(db, 1, colour); }},
        {"start colour", [&] { return c.StopOrStartStyleColor(db, 0, colour); }},
        {"stop style", [&] { return c.StopOrStartStyleTypeByTypeName(db, 1, QStringLiteral("风衣")); }},
        {"stop style sizes", [&] { return c.StopOrStartStyleTypeSizeRelByTypeName(db, 1, QStringLiteral("风衣")); }},
        {"stop SKUs", [&] { return c.StopOrStartStyleDataByTypeName(db, 1, QStringLiteral("风衣")); }},
    };
    for (const Case& k : refused)
        EXPECT_EQ(k.call(), 3) << k.what;
    // A return of 3 has to mean that nothing was written, so the colour must still be live.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsDisable FROM StyleColor WHERE ID=?"), {colour}), 0);

    // Zero stock: stopping goes through, but the colour still has SKU rows.
    ASSERT_EQ(c.SaveProdStyleStock(db, 7, sku, 0), 0);
    EXPECT_EQ(c.StopOrStartStyleColor(db, 1, colour), 0);
    // The removal check goes by the existence of SKU rows, not by their quantity: the stock is 0
    // now, yet the answer is still 3.
    EXPECT_EQ(c.ColorRemoveCheck(db, colour), 3);
    EXPECT_EQ(c.IsZoreStock(db, 7), 1);  // no product row
}

TEST_F(ClothingDictionaryTest, SizesAreOrderedAndRenamesKeepSkuIds)
{
    // This add reports success as 1, unlike AddStyleType and AddStyleColor, which return 0; a name
    // already there gives 2 in all three.
    for (const char* size : {"S", "M", "L"})
        EXPECT_EQ(c.AddStyleTypeSizeRel(db, 0, QStringLiteral("风衣"), QString(), QString::fromUtf8(size), QString(),
                                        err),
                  1);
    EXPECT_EQ(c.AddStyleTypeSizeRel(db, 0, QStringLiteral("风衣"), QString(), QStringLiteral("S"), QString(), err), 2);
    // The position in the list becomes the sort number, counted from 1: L gets 1, M gets 2 and S
    // gets 3, the reverse of the order they were added in.
    EXPECT_EQ(c.UpdateSizeOrder(db, QStringLiteral("风衣"), {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("S")}),
              0);
    CppSQLite3Query q = c.GetClthStyleSizeDataByName(db, QStringLiteral("风衣"));
    QStringList order;
    // Name and number are joined, as in "L1", so one comparison covers both the row order and the
    // stored SortID.
    for (; !q.eof(); q.nextRow())
        order << q.getStringField(QStringLiteral("SizeName")) + q.getStringField(QStringLiteral("SortID"));
    q.finalize();
    EXPECT_EQ(order, (QStringList{QStringLiteral("L1"), QStringLiteral("M2"), QStringLiteral("S3")}));

    // M already belongs to the style, so no fourth size row appears; the count of 3 after the
    // rename relies on that.
    const QString sku = c.GetStyleDataSkuId(db, QStringLiteral("风衣"), QStringLiteral("红色"), QStringLiteral("M"));
    const int id = Scalar(QStringLiteral("SELECT ID FROM StyleType WHERE STName='风衣'"));
    // The arguments are new name, ID, sort number and old name. The old name is needed because
    // StyleData and StyleTypeSizeRel refer to the style by name.
    EXPECT_EQ(c.UpdateStyleType(db, QStringLiteral("长风衣"), id, 5, QStringLiteral("风衣"), err), 0);
    // The SKU ID still begins with the old style name after the rename. It is a fixed key, so the
    // current style name must be read from StyleName and not cut out of the ID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName='长风衣' AND SKUID=?"), {sku}), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='长风衣'")), 3);
    // Renaming onto a taken name is refused.
    EXPECT_EQ(c.UpdateStyleType(db, QStringLiteral("女裙"), id, 5, QStringLiteral("长风衣"), err), 2);
}

TEST_F(ClothingDictionaryTest, BillSkuColumnUpdateAcceptsOnlyTheTablesColumns)
{
    db.execDML(QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,SKUID,SizeName) "
                              "VALUES(1,'X',1,'a-b-c','S')"));
    EXPECT_EQ(c.UpdateClthSKUBillItemsBySkuid(db, QStringLiteral("SizeName"), QStringLiteral("M"), QStringLiteral("a-b-c")),
              0);
    // A column name cannot be bound as a parameter, so it has to match a real column exactly. This
    // text would otherwise set two columns in one statement.
    EXPECT_EQ(c.UpdateClthSKUBillItemsBySkuid(db, QStringLiteral("SizeName=1,BillCode"), QStringLiteral("Y"),
                                              QStringLiteral("a-b-c")),
              -1);
    // The row keeps M from the accepted call and X from the insert, so the refused call changed
    // neither column.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE SizeName='M' AND BillCode='X'")), 1);
}

TEST_F(ClothingDictionaryTest, SkuGridOfAProductAndItsUpkeep)
{
    // The last number of each entry is the stock, 3 + 2 + 0 = 5 in all. The number before it is
    // the same for the rows of one colour.
    std::vector<medata> grid = {{QString(), QStringLiteral("红色"), QStringLiteral("S"), 1, 3},
                                {QString(), QStringLiteral("红色"), QStringLiteral("M"), 1, 2},
                                {QString(), QStringLiteral("蓝色"), QStringLiteral("S"), 2, 0}};
    std::vector<medata> none;
    // An empty grid is refused with -1.
    EXPECT_EQ(c.SaveStyleProd(db, 1, QStringLiteral("风衣"), none), -1);
    // Both stock figures start at 1, so the 5 expected later can only come from the recalculation.
    db.execDML(QStringLiteral("INSERT INTO Products(ProductID,ProductName,CurStock,InitStock,IsLocal) "
                              "VALUES(1,'风衣甲',1,1,1)"));
    ASSERT_EQ(c.SaveStyleProd(db, 1, QStringLiteral("风衣"), grid), 0);
    // Starting at -1 shows that the call really fills the out parameter.
    int colours = -1;
    CppSQLite3Query q = c.GetProdStyleData(db, QStringLiteral("风衣"), 1, colours);
    int rows = 0;
    for (; !q.eof(); q.nextRow())
        ++rows;
    q.finalize();
    // The combination with zero stock is listed too, so all three grid rows come back, in two
    // colours.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(colours, 2);
    EXPECT_EQ(c.CheckUseClothingProperty(db), 1);
    // Writes the sum of the SKU quantities to the product, as current and as initial stock alike:
    // 3 + 2 + 0 = 5.
    ASSERT_EQ(CClothingBLL::UpdatProdStockByClo(db), 0);
    CppSQLite3Query p = db.execQuery(QStringLiteral("SELECT CurStock,InitStock FROM Products WHERE ProductID=1"));
    EXPECT_DOUBLE_EQ(p.getFloatField(0), 5);
    EXPECT_DOUBLE_EQ(p.getFloatField(1), 5);
    p.finalize();
    long count = 0;
    CppSQLite3Query list = c.GetProductsByTypeID(db, QStringLiteral("全部类别"), QString(), 0, count, 1);
    // The count follows the three SKU rows, not the single product inserted above.
    EXPECT_EQ(count, 3);
    // The return value is the number of rows removed, so a second call gives 0 and that is no
    // error.
    EXPECT_EQ(c.DeleteClthProdStockByID(db, 1), 3);
    EXPECT_EQ(c.DeleteClthProdStockByID(db, 1), 0);
}

}  // namespace

TEST_F(ClothingDictionaryTest, StartingAStoppedStyleOrSizeWithSkuStockGoesThrough)
{
    const QString sku = c.GetStyleDataSkuId(db, QStringLiteral("风衣"), QStringLiteral("米色"), QStringLiteral("L"));
    const int rel = Scalar(QStringLiteral("SELECT ID FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='L'"));
    // Stopped while empty, then stock arrives (an import or a bill).
    ASSERT_EQ(c.StopOrStartStyleTypeSizeRelByID(db, 1, rel), 0);
    ASSERT_EQ(c.StopOrStartStyleTypeByTypeName(db, 1, QStringLiteral("风衣")), 0);
    ASSERT_EQ(c.SaveProdStyleStock(db, 7, sku, 2), 0);

    // The size is already stopped, yet stopping it again gives 3: the stock is checked whatever
    // the flag says.
    EXPECT_EQ(c.StopOrStartStyleTypeSizeRelByID(db, 1, rel), 3);
    EXPECT_EQ(c.StopOrStartStyleTypeSizeRelByTypeName(db, 1, QStringLiteral("风衣")), 3);
    EXPECT_EQ(c.StopOrStartStyleTypeByTypeName(db, 1, QStringLiteral("风衣")), 3);

    EXPECT_EQ(c.StopOrStartStyleTypeSizeRelByID(db, 0, rel), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsDisable FROM StyleTypeSizeRel WHERE ID=?"), {rel}), 0);
    ASSERT_EQ(c.StopOrStartStyleTypeSizeRelByID(db, 1, rel), 3);
    // With 2 pieces in stock the stop call is refused, as the line above confirms, so the flag is
    // set directly to give the start by type name something to undo.
    db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE ID=?"), {rel});
    EXPECT_EQ(c.StopOrStartStyleTypeSizeRelByTypeName(db, 0, QStringLiteral("风衣")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsDisable FROM StyleTypeSizeRel WHERE ID=?"), {rel}), 0);
    // The style has its own IsDisable flag in StyleType, stopped near the top of the test, apart
    // from the flags of its size rows.
    EXPECT_EQ(c.StopOrStartStyleTypeByTypeName(db, 0, QStringLiteral("风衣")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsDisable FROM StyleType WHERE STName='风衣'")), 0);
}
