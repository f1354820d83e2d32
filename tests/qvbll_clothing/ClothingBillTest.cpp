// Clothing bills: SKU lines and SKU stock written by a save, given back by
// a delete; the product bound to the line's style.
#include "CClothingBLL.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <gtest/gtest.h>

namespace {

// Bills are saved through Save(), and the tests then read the tables directly to check what was
// stored, not just what the class reports.
class ClothingBillTest : public SchemaFixture {
protected:
    // One clothing line: code, name, unit, price, count, amount, remark,
    // (unused), size text.
    static BillLines Line(const QString& code, const QString& name, double count, double price,
                          const QString& sizeText)
    {
        return {{code, name, QStringLiteral("件"), QString::number(price), QString::number(count),
                 QString::number(count * price), QString(), QString(), sizeText, QString()}};
    }

    // Returns InsertBill()'s result, which the tests read as the new bill's ID when above 0 and as
    // a refusal when negative. The amount is not checked against the lines here, so the caller
    // must pass one that matches: 5 at 30 needs 150.
    int Save(int type, const BillLines& lines, double amount, QString& err)
    {
        const QString a = QString::number(amount);
        return CClothingBLL().InsertBill(db, type, QString(), QStringLiteral("2024-03-05"), QString(), a, a,
                                         QStringLiteral("100"), a, QString(), lines, int(lines.size()),
                                         QStringLiteral("admin"), err, QStringLiteral("1"));
    }

    // A missing row yields -999, so a SKU that was never stocked cannot pass for one with a stock
    // of 0.
    double SkuStock(int productId, const QString& skuId)
    {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("SELECT CurStocks FROM ProdStyleStock WHERE ProdID=? AND SKUID=?"), {productId, skuId});
        return q.eof() ? -999 : q.getFloatField(0);
    }
    int Count(const QString& sql) { return db.execScalar(sql); }
};

// Style, colour and size joined by hyphens, the form in which a save is expected to store the SKU
// of 男外套|黑色|46/165/S. The slashes belong to the size.
const QString kS = QStringLiteral("男外套-黑色-46/165/S");

// Follows one sale through its SKU line, both stock figures and the product's style, then deletes
// it and expects the stocks back at their start.
TEST_F(ClothingBillTest, SaleWritesSkuLinesAndStockAndDeleteGivesThemBack)
{
    ShopFixture shop(db);
    const int tee = shop.AddProduct(QStringLiteral("夹克"), QStringLiteral("JK1"), 10, 30);
    QString err;
    // S with 2, M with 0 and L with an empty quantity: only S moves.
    const int id = Save(CClothingBLL::kSale,
                        Line(QStringLiteral("JK1"), QStringLiteral("夹克"), 2, 50,
                             QStringLiteral("男外套|黑色|46/165/S|2|48/170/M|0|50/175/L|")),
                        100, err);
    ASSERT_GT(id, 0) << err.toStdString();

    CppSQLite3Query sku = db.execQuery(QStringLiteral("SELECT BillType,SizeName,ItemCount,SKUID,BillItemID FROM "
                                                      "ClthSKUBillItems"));
    ASSERT_FALSE(sku.eof());
    EXPECT_EQ(sku.getIntField(0), 1);
    EXPECT_EQ(sku.getStringField(1), QStringLiteral("46/165/S"));
    EXPECT_DOUBLE_EQ(sku.getFloatField(2), 2);
    EXPECT_EQ(sku.getStringField(3), kS);
    // The SKU row must point at the bill's item row. The scalar query is unambiguous because the
    // bill has a single line.
    EXPECT_EQ(sku.getIntField(4),
              db.execScalar(QStringLiteral("SELECT SaleItemID FROM SaleBillItems WHERE SaleID=?"), {id}));
    // A second row would mean that the size with 0 or the one with an empty quantity was stored as
    // well.
    sku.nextRow();
    EXPECT_TRUE(sku.eof());
    sku.finalize();

    // A product without a style: its first SKU row took its whole stock.
    EXPECT_DOUBLE_EQ(SkuStock(tee, kS), 8);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock")), 1);
    // The product's own stock moves with its SKU stock: 10 - 2 = 8 in both.
    EXPECT_DOUBLE_EQ(shop.CurStock(tee), 8);
    CppSQLite3Query p = db.execQuery(QStringLiteral("SELECT StyleType,StyleID FROM Products WHERE ProductID=?"), {tee});
    EXPECT_EQ(p.getStringField(0), QStringLiteral("男外套"));
    EXPECT_EQ(p.getIntField(1),
              db.execScalar(QStringLiteral("SELECT ID FROM StyleType WHERE STName='男外套'")));
    p.finalize();

    EXPECT_EQ(CClothingBLL().DeleteClthBillByID(db, id, CClothingBLL::kSale, err), 1) << err.toStdString();
    // 8 + 2 = 10. The stock row itself has to survive the delete, or SkuStock() would return -999,
    // while the SKU line and bill head must go.
    EXPECT_DOUBLE_EQ(SkuStock(tee, kS), 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SaleBills")), 0);
    EXPECT_DOUBLE_EQ(shop.CurStock(tee), 10);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join('\n').toStdString();
}

// A purchase fills two sizes, then a sale that names no size has to take from one of them and give
// it back on delete.
TEST_F(ClothingBillTest, PurchaseAndLinesWithoutSizesMoveTheFirstSku)
{
    ShopFixture shop(db);
    // Starting from 0, the SKU stocks below can only come from the purchase: 3 and 2 make up its
    // count of 5.
    const int tee = shop.AddProduct(QStringLiteral("夹克"), QStringLiteral("JK1"), 0, 30);
    QString err;
    ASSERT_GT(Save(CClothingBLL::kPurchase,
                   Line(QStringLiteral("JK1"), QStringLiteral("夹克"), 5, 30,
                        QStringLiteral("男外套|黑色|46/165/S|3|48/170/M|2")),
                   150, err),
              0)
        << err.toStdString();
    EXPECT_DOUBLE_EQ(SkuStock(tee, kS), 3);
    EXPECT_DOUBLE_EQ(SkuStock(tee, QStringLiteral("男外套-黑色-48/170/M")), 2);

    // A sale line without a size text moves the style's first SKU.
    const int sale = Save(CClothingBLL::kSale, Line(QStringLiteral("JK1"), QStringLiteral("夹克"), 1, 50, QString()),
                          50, err);
    ASSERT_GT(sale, 0) << err.toStdString();
    // Only the sum is checked, 5 - 1 = 4, so the test does not fix which of the two sizes counts
    // as first.
    const double s = SkuStock(tee, kS), m = SkuStock(tee, QStringLiteral("男外套-黑色-48/170/M"));
    EXPECT_DOUBLE_EQ(s + m, 4);
    // The delete is given the bill's ID and type but no size, and must still restore the unit: the
    // SKU sum goes from 4 to 5, level with the product's stock.
    EXPECT_EQ(CClothingBLL().DeleteClthBillByID(db, sale, CClothingBLL::kSale, err), 1);
    EXPECT_DOUBLE_EQ(SkuStock(tee, kS) + SkuStock(tee, QStringLiteral("男外套-黑色-48/170/M")), 5);
    EXPECT_DOUBLE_EQ(shop.CurStock(tee), 5);
}

TEST_F(ClothingBillTest, AFailedSaveLeavesNothingBehind)
{
    ShopFixture shop(db);
    shop.AddProduct(QStringLiteral("夹克"), QStringLiteral("JK1"), 10, 30);
    QString err;
    // The product's name is on file under another code.
    EXPECT_EQ(Save(CClothingBLL::kSale,
                   Line(QStringLiteral("JK9"), QStringLiteral("夹克"), 1, 50, QStringLiteral("男外套|白色|46/165/S|1")),
                   50, err),
              -2);
    // On -2 the text holds the clashing line's code and name joined by a tilde, not a sentence for
    // the user.
    EXPECT_EQ(err, QStringLiteral("JK9~夹克"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM SaleBills")), 0);
    EXPECT_EQ(CClothingBLL().InsertBill(db, 7, QString(), QString(), QString(), QString(), QString(), QString(),
                                        QString(), QString(), {}, 0, QString(), err, QStringLiteral("1")),
              -1);
}

TEST_F(ClothingBillTest, ClothingBillHeadsAreMarkedSynchronised)
{
    // With edit set, the bill is saved first and then updated, and the checks look at the updated
    // one.
    struct Case {
        int type;
        const char* sizeText;
        bool edit;
    };
    const Case cases[] = {
        {CClothingBLL::kSale, "男外套|黑色|46/165/S|1", false},
        {CClothingBLL::kSale, "", false},
        {CClothingBLL::kPurchase, "男外套|黑色|46/165/S|1", false},
        {CClothingBLL::kSale, "男外套|黑色|46/165/S|1", true},
        {CClothingBLL::kPurchase, "男外套|黑色|46/165/S|1", true},
    };
    ShopFixture shop(db);
    // Bills stay in the shop from case to case, so this stock of 50 serves them all.
    shop.AddProduct(QStringLiteral("夹克"), QStringLiteral("JK1"), 50, 30);
    for (const Case& c : cases) {
        const QString what = QStringLiteral("type %1, sizes '%2', edit %3").arg(c.type).arg(c.sizeText).arg(c.edit);
        const BillLines lines = Line(QStringLiteral("JK1"), QStringLiteral("夹克"), 1, 50, QString::fromUtf8(c.sizeText));
        QString err;
        int id = Save(c.type, lines, 50, err);
        ASSERT_GT(id, 0) << what.toStdString() << err.toStdString();
        if (c.edit) {
            // The returned ID replaces the first, so the checks read the bill the update reports,
            // whether or not its number changed.
            id = CClothingBLL().UpdateBillByID(db, id, c.type, QString(), QStringLiteral("2024-03-06"), QString(),
                                               QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("100"),
                                               QStringLiteral("50"), QString(), lines, 1, QStringLiteral("admin"),
                                               err, QStringLiteral("1"));
            ASSERT_GT(id, 0) << what.toStdString() << err.toStdString();
        }
        const QString heads = c.type == CClothingBLL::kSale ? QStringLiteral("SaleBills WHERE SaleID=?")
                                                            : QStringLiteral("PurBills WHERE PurID=?");
        EXPECT_EQ(db.execScalar(QStringLiteral("SELECT SyncState FROM ") + heads, {id}), 1) << what.toStdString();
        // The bill page reads the mark back as the bill's lock state.
        CppSQLite3Query q = CClothingBLL().QueryBillByID(db, QString::number(c.type), id, err);
        ASSERT_FALSE(q.eof()) << what.toStdString();
        EXPECT_EQ(q.getIntField(QStringLiteral("LockState")), 1) << what.toStdString();
    }
    // An ordinary bill keeps the default.
    const int plain = shop.Sale({{}, QStringLiteral("2024-03-05"), {{QStringLiteral("夹克"), 1, 50}}});
    ASSERT_GT(plain, 0) << shop.lastError().toStdString();
    // A 0 here shows that the clothing save sets the mark: with a default of 1 the checks above
    // would pass without it.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT SyncState FROM SaleBills WHERE SaleID=?"), {plain}), 0);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join('\n').toStdString();
}

// Before a store: a line's colour must be one of the shop's or one its
// product holds, each size with a quantity one of its style's (stopped
// ones too) or one the line brings.
TEST_F(ClothingBillTest, ALinesUnknownColourOrSizeIsFound)
{
    ShopFixture shop(db);
    const int coat = shop.AddProduct(QStringLiteral("风衣A"), QStringLiteral("FY1"), 10, 30);
    CClothingBLL clothing;
    QString err;
    // Success looks different in each setup call: 0 for the style, 1 for a size, anything but -1
    // for a colour.
    ASSERT_EQ(clothing.AddStyleType(db, QStringLiteral("风衣"), 0, err), 0) << err.toStdString();
    for (const char* size : {"S", "M", "L"})
        ASSERT_EQ(clothing.AddStyleTypeSizeRel(db, 0, QStringLiteral("风衣"), QString(), QString::fromUtf8(size),
                                               QString(), err),
                  1);
    ASSERT_NE(clothing.AddStyleColor(db, QStringLiteral("红"), 0, err), -1);
    db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE StyleName='风衣' AND SizeName='L'"));
    // A colour gone from the colours that the product still holds.
    db.execDML(QStringLiteral("INSERT INTO StyleData(SKUID,StyleName,ColorName,SizeName) "
                              "VALUES('风衣-旧色-S','风衣','旧色','S')"));
    // This stock row is what ties the old colour to the coat; the StyleData row alone names a
    // style, not a product.
    db.execDML(QStringLiteral("INSERT INTO ProdStyleStock(SKUID,ProdID,CurStocks) VALUES('风衣-旧色-S',?,1)"), {coat});

    using U = CClothingBLL::UnknownVariant;
    // A size text is style, colour, then pairs of size and quantity. In 风衣|红|S|1|XL|1 the colour
    // is known and S is a size of the style, so XL is reported; in 风衣|红|XL|0|S|1 the 0 takes XL
    // out of the check. The field own lists sizes the line brings, and name is the expected
    // offender, empty with kNone.
    const struct {
        const char* why;
        const char* sizeText;
        QStringList own;
        U::Part part;
        const char* name;
    } cases[] = {
        {"a colour and sizes of the shop", "风衣|红|S|2|M|0|L|", {}, U::kNone, ""},
        {"a colour typed on", "风衣|红1|S|2", {}, U::kColour, "红1"},
        {"a colour only the product holds", "风衣|旧色|S|1", {}, U::kNone, ""},
        {"a stopped size of the style", "风衣|红|L|1", {}, U::kNone, ""},
        {"a size the style lacks", "风衣|红|S|1|XL|1", {}, U::kSize, "XL"},
        {"without a quantity it stores nothing", "风衣|红|XL|0|S|1", {}, U::kNone, ""},
        {"a size the line brings", "风衣|红|XL|1", {QStringLiteral("XL")}, U::kNone, ""},
        {"a line without a style", "", {}, U::kNone, ""},
    };
    for (const auto& c : cases) {
        const U found = clothing.FindUnknownVariant(db, QStringLiteral("风衣A"), QString::fromUtf8(c.sizeText), c.own);
        EXPECT_EQ(found.part, c.part) << c.why;
        EXPECT_EQ(found.name, QString::fromUtf8(c.name)) << c.why;
    }
    // The line number is printed as passed, so it must already be the one the user sees. A colour
    // message leaves the style out, a size message names it.
    EXPECT_EQ(CClothingBLL::UnknownVariantText(3, QStringLiteral("风衣"), {U::kColour, QStringLiteral("白色1")}),
              QStringLiteral("第3行的颜色\"白色1\"不存在"));
    EXPECT_EQ(CClothingBLL::UnknownVariantText(3, QStringLiteral("风衣"), {U::kSize, QStringLiteral("XL")}),
              QStringLiteral("第3行的尺码\"XL\"不是款型\"风衣\"的尺码"));
}

}  // namespace
