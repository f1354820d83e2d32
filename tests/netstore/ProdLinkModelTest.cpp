// The editing rules of the product grid's local columns, over a model of
// two rows: the row left (0) and another row (1).
#include "CTBProdLinkModel.h"
#include "SchemaFixture.h"

#include <CNetDataBLL.h>

#include <gtest/gtest.h>

namespace {

using Row = CTBProdLinkModel::Row;
using Product = CTBProdLinkModel::Product;

// The lookups are plain lambdas holding their own copy of the product, so these tests need no
// database and the model may outlive this function. An unknown code or name gives nullopt, which
// is how a case gets a product that does not exist yet.
CTBProdLinkModel Model()
{
    // One local product, found by its code or its name.
    const Product shirt{QStringLiteral("7"), QStringLiteral("P1"), QStringLiteral("衬衫")};
    return CTBProdLinkModel(
        [shirt](const QString& code) { return code == shirt.code ? std::optional<Product>(shirt) : std::nullopt; },
        [shirt](const QString& name) { return name == shirt.name ? std::optional<Product>(shirt) : std::nullopt; });
}

// code, name, pick, state, productId, value of a row; the rest fixed.
Row R(const char* code, const char* name, const char* pick = "", const char* state = "", const char* id = "",
      const char* value = "")
{
    // The marketplace fields are the same in each row made here, so two such rows differ only in
    // the arguments. The copy test counts on X1 and T恤 1001 as the source of a new code and name.
    Row r;
    r.numIid = QStringLiteral("1001");
    r.title = QStringLiteral("T恤 1001");
    r.outerId = QStringLiteral("X1");
    r.code = QString::fromUtf8(code);
    r.name = QString::fromUtf8(name);
    r.pick = QString::fromUtf8(pick);
    r.state = QString::fromUtf8(state);
    r.productId = QString::fromUtf8(id);
    // A settled row holds its code and name joined here, as P1 and 衬衫 give P1衬衫. Rule 2.2 keeps AN
    // although it empties the name, so do not take the value as always equal to the two cells.
    r.value = QString::fromUtf8(value);
    return r;
}

// The local cells of the row left, against what the case wants.
void ExpectLocal(const Row& got, const Row& want, const char* rule)
{
    // EXPECT rather than ASSERT lets the remaining cells and cases run after a mismatch; the
    // rule's label tells which case of the table failed.
    EXPECT_EQ(got.code, want.code) << rule;
    EXPECT_EQ(got.name, want.name) << rule;
    EXPECT_EQ(got.pick, want.pick) << rule;
    EXPECT_EQ(got.state, want.state) << rule;
    EXPECT_EQ(got.productId, want.productId) << rule;
    EXPECT_EQ(got.value, want.value) << rule;
}

enum Left { Code, Name };

// One edit: the model gets before as row 0 and other as row 1, the cell named by left is left in
// row 0, and row 0 must then look like after.
struct Case {
    const char* rule;
    Row before;
    Row other;
    Left left;
    Row after;
};

TEST(ProdLinkModel, EditingRules)
{
    // Its local cells are blank, so it can supply no code, name or product; a case using it
    // depends on the row itself and the lookups alone.
    const Row none = R("", "");
    // Cases 2.x leave the code, 3.x the name. In 2.2 the name N already stands beside code B in
    // the other row, so code A loses it. In 2.3 the other row has the same code B, so its name,
    // pick and product 9 are taken over. In 2.4 no row helps and the lookup of P1 gives 衬衫 and
    // product 7. A linked row whose cells no longer match its value, as in 2.1 and 3.1, is
    // emptied.
    const Case cases[] = {
        {"1 unchanged", R("A", "", "", "", "", "A"), none, Code, R("A", "", "", "", "", "A")},
        {"2.1", R("A", "x", "&", "已关联", "5", "old"), none, Code, R("", "")},
        {"2.2", R("A", "N", "&", "未关联", "", ""), R("B", "N"), Code, R("A", "", "", "", "", "AN")},
        {"2.3", R("B", ""), R("B", "衬衫2", "&", "", "9"), Code, R("B", "衬衫2", "&", "未关联", "9", "B衬衫2")},
        {"2.4", R("P1", ""), none, Code, R("P1", "衬衫", "", "未关联", "7", "P1衬衫")},
        {"2.5", R("A", "N", "", "未关联", "", ""), R("", "N"), Code, R("A", "", "", "", "", "A")},
        {"2.6", R("NEW", ""), none, Code, R("NEW", "", "", "", "", "NEW")},
        {"3.1", R("A", "N", "&", "已关联", "5", "old"), none, Name, R("", "")},
        {"3.2", R("C", "N"), R("C", "M"), Name, R("", "")},
        {"3.3", R("", "M"), R("K", "M", "&", "", "3"), Name, R("K", "M", "&", "未关联", "3", "KM")},
        {"3.4", R("", "衬衫"), none, Name, R("P1", "衬衫", "", "未关联", "7", "P1衬衫")},
        {"3.5", R("C", "Z", "&", "未关联", "", ""), R("C", ""), Name, R("", "Z", "", "", "", "Z")},
        {"3.6", R("", "Q"), none, Name, R("", "Q", "", "未关联", "", "Q")},
        {"empty name", R("", "", "", "", "", "x"), none, Name, R("", "", "", "", "", "")},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps one edit from reaching the next.
        CTBProdLinkModel model = Model();
        model.Rows() = {c.before, c.other};
        if (c.left == Code)
            model.LeaveCode(0);
        else
            model.LeaveName(0);
        ExpectLocal(model.Rows()[0], c.after, c.rule);
        // This compares whole rows, where ExpectLocal looks only at the six local cells.
        EXPECT_EQ(model.Rows()[1], c.other) << c.rule << ": the other row is never changed";
    }
}

// Enter in a local cell and the pick list's choice, over the same rows.
enum Action { EnterCode, EnterName, Choose };

// For Choose, after.name is also the input: it is the name picked from the list.
struct KeyCase {
    const char* rule;
    Row before;
    Action action;
    Row after;
    bool nextRow = false;  // EnterCode: on to the next row
};

TEST(ProdLinkModel, EnterAndTheChoice)
{
    // Its code and name appear in no case, so it never clashes with row 0 and must come through
    // unchanged.
    const Row other = R("K", "帽子", "", "未关联", "3", "K帽子");
    // Enter with a known code or name fills in the product but empties productId, unlike leaving
    // the cell, which sets 7. An unknown text clears the other cell only when the row held a
    // product: Q with 衬衫 and product 7 loses the name, while Q with N and no product stays as it
    // was. An empty code changes nothing, even beside product 5.
    const KeyCase cases[] = {
        {"code of a product", R("P1", "x", "", "未关联", "9", "old"), EnterCode,
         R("P1", "衬衫", "", "未关联", "", "P1衬衫"), true},
        {"unknown code drops the product", R("Q", "衬衫", "…", "未关联", "7", "P1衬衫"), EnterCode,
         R("Q", "", "…", "", "", "P1衬衫")},
        {"unknown code alone", R("Q", "N", "", "", "", "QN"), EnterCode, R("Q", "N", "", "", "", "QN")},
        {"empty code", R("", "N", "", "", "5", ""), EnterCode, R("", "N", "", "", "5", "")},
        {"emptied name", R("P1", "", "…", "已关联", "7", "P1衬衫"), EnterName, R("", "")},
        {"emptied name alone", R("A", "", "", "未关联", "", "A"), EnterName, R("A", "", "", "未关联", "", "A")},
        {"name of a product", R("", "衬衫"), EnterName, R("P1", "衬衫", "", "", "", "P1衬衫")},
        {"unknown name drops the product", R("P1", "Z", "…", "未关联", "7", "P1衬衫"), EnterName,
         R("", "Z", "", "", "", "P1衬衫")},
        {"unknown name alone", R("A", "Z", "", "", "", ""), EnterName, R("A", "Z", "", "", "", "")},
        {"chosen product", R("", "衬", "", "已关联", "5", ""), Choose, R("P1", "衬衫", "", "", "", "P1衬衫")},
        {"chosen unknown name", R("A", "衬", "", "", "", "A"), Choose, R("A", "无此货", "", "", "", "A")},
    };
    for (const KeyCase& c : cases) {
        CTBProdLinkModel model = Model();
        model.Rows() = {c.before, other};
        // Only EnterCode sets this, so the other actions must expect false.
        bool next = false;
        if (c.action == EnterCode)
            next = model.EnterCode(0);
        else if (c.action == EnterName)
            model.EnterName(0);
        else
            model.ChooseName(0, c.after.name);
        ExpectLocal(model.Rows()[0], c.after, c.rule);
        EXPECT_EQ(next, c.nextRow) << c.rule;
        EXPECT_EQ(model.Rows()[1], other) << c.rule << ": the other row is never changed";
    }
}

TEST(ProdLinkModel, AChosenProductStaysWhenTheCellIsLeft)
{
    // Another row shows the product already: leaving the cell after the
    // choice must not take the choice for a clash of codes.
    CTBProdLinkModel model = Model();
    // The row shows the same code and name that the choice will put into row 0.
    const Row other = R("P1", "衬衫", "", "未关联", "7", "P1衬衫");
    model.Rows() = {R("", "衬"), other};
    // The choice replaces the typed 衬 and brings the code P1 with it, so LeaveName sees a complete
    // row and not a bare name.
    model.ChooseName(0, QStringLiteral("衬衫"));
    model.LeaveName(0);
    EXPECT_EQ(model.Rows()[0].code, QStringLiteral("P1"));
    EXPECT_EQ(model.Rows()[0].name, QStringLiteral("衬衫"));
}

TEST(ProdLinkModel, CopyMakesNewProductsOfTheUnlinkedRows)
{
    CTBProdLinkModel model = Model();
    // Already linked, so the copy must pass it over even though it has an item.
    Row linked = R("P1", "衬衫", "", "已关联", "7", "P1衬衫");
    Row empty;  // a grid row without an item
    model.Rows() = {R("", ""), linked, empty};
    // The result counts the rows filled, here just the first of three. Its code comes from outerId
    // and its name from title, and it stays unlinked until a save.
    EXPECT_EQ(model.CopyUnlinked(), 1);
    EXPECT_EQ(model.Rows()[0].code, QStringLiteral("X1"));
    EXPECT_EQ(model.Rows()[0].name, QStringLiteral("T恤 1001"));
    EXPECT_EQ(model.Rows()[0].state, QStringLiteral("未关联"));
    EXPECT_EQ(model.Rows()[0].value, QStringLiteral("X1T恤 1001"));
    EXPECT_EQ(model.Rows()[1], linked);
    EXPECT_EQ(model.Rows()[2], empty);
}

using ProdLinkModelDb = SchemaFixture;

TEST_F(ProdLinkModelDb, LocalProductsAreFoundByCodeAndName)
{
    (void)CNetDataBLL().AddNetProd(db, QStringLiteral("H1"), QStringLiteral("遮阳帽"));
    // The same rules now run with lookups over the fixture's database in place of the lambdas of
    // Model.
    CTBProdLinkModel model = CTBProdLinkModel::OverDatabase(db);
    model.Rows() = {R("H1", ""), R("", "遮阳帽")};
    // The order matters: leaving the code first gives row 0 its name from the database, and row 1
    // then finds that name in row 0.
    model.LeaveCode(0);
    model.LeaveName(1);
    EXPECT_EQ(model.Rows()[0].name, QStringLiteral("遮阳帽"));
    EXPECT_FALSE(model.Rows()[0].productId.isEmpty());
    // The other row now holds the name: its code comes from there.
    EXPECT_EQ(model.Rows()[1].code, QStringLiteral("H1"));
    // Both rows must end at one product, or a save would link the two items to different ones.
    EXPECT_EQ(model.Rows()[1].productId, model.Rows()[0].productId);
}

TEST_F(ProdLinkModelDb, SaveLinksRowsAndMakesNewProducts)
{
    CTBProdLinkModel model = CTBProdLinkModel::OverDatabase(db);
    // Blank local cells: the save has to take the code from outerId and the name from title.
    Row sku1 = R("", "");
    sku1.outerId = QStringLiteral("X100-1");
    sku1.title = QStringLiteral("T恤 颜色:红 1001");
    sku1.skuId = QStringLiteral("s1");
    sku1.kind = QStringLiteral("销售中");
    // Both SKUs belong to item 1001, so only skuId tells their links apart.
    Row sku2 = sku1;
    sku2.outerId = QStringLiteral("X100-2");
    sku2.title = QStringLiteral("T恤 颜色:蓝 1001");
    sku2.skuId = QStringLiteral("s2");
    // Two rows naming one product share the code of the first.
    Row hat1 = R("H1", "帽子");
    hat1.numIid = QStringLiteral("1002");
    hat1.kind = QStringLiteral("仓库中");
    Row hat2 = R("H9", "帽子");
    hat2.numIid = QStringLiteral("1003");
    hat2.kind = QStringLiteral("仓库中");
    // Already linked, so it must not be written again.
    Row done = R("P", "已有", "", "已关联", "4");
    done.numIid = QStringLiteral("1004");
    done.kind = QStringLiteral("销售中");
    // The last row has no item and must be passed over as well.
    model.Rows() = {sku1, sku2, hat1, hat2, done, Row()};
    CNetDataBLL net;
    QStringList written;
    // The callback gets the row with its final code and name, so what is recorded here is what
    // goes into the database. A false return would mark the row as failed.
    const auto result = model.Save([&](const Row& row) {
        written.append(row.numIid + u'|' + row.code + u'|' + row.name);
        QString err;
        return net.UpdateTBProdJHB(db, row.numIid, row.skuId, QString(), row.code, row.name, err) >= 0;
    });
    // The fourth entry has H1 where the row said H9: 帽子 was already used by the row before it, and
    // that row's code wins. Neither the linked row nor the empty one appears.
    EXPECT_EQ(written, (QStringList{QStringLiteral("1001|X100-1|T恤 颜色:红 1001"),
                                    QStringLiteral("1001|X100-2|T恤 颜色:蓝 1001"), QStringLiteral("1002|H1|帽子"),
                                    QStringLiteral("1003|H1|帽子")}));
    EXPECT_EQ(result.linked, 5);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.onSale, 2);
    EXPECT_EQ(result.inventory, 2);
    // The 4 in the text equals the two kinds together, 2 + 2, and not linked, which is 5 here.
    EXPECT_EQ(result.Summary(),
              QStringLiteral("同步成功！本次您共同步了4条淘宝商品信息到钧衡簿中,其中销售中的2条，仓库中的2条。"));
    EXPECT_EQ(model.Rows()[0].state, QStringLiteral("已关联"));
    EXPECT_EQ(model.Rows()[0].name, QStringLiteral("T恤 颜色:红 1001"));
    // Looking the code up by name shows that the save made the product itself and did not just
    // fill the grid.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductName=?"),
                               {QStringLiteral("T恤 颜色:红 1001")}),
              QStringLiteral("X100-1"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb WHERE num_iid='1001' AND sku_id='s1'")),
              1);
}

TEST(ProdLinkModel, AFailedLinkIsMarkedAndACancelStops)
{
    CTBProdLinkModel model = Model();
    Row a = R("A", "甲");
    Row b = R("B", "乙");
    b.numIid = QStringLiteral("1002");
    model.Rows() = {a, b};
    int asked = 0;
    // The second function is the cancel question. It says no the first time and yes the second, so
    // the first row is tried and fails and the second is never reached.
    const auto result = model.Save([](const Row&) { return false; }, [&asked] { return ++asked > 1; });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(model.Rows()[0].state, QStringLiteral("同步失败"));
    // An untouched row keeps its empty state, which tells it from one that failed.
    EXPECT_EQ(model.Rows()[1].state, QString());
}

}  // namespace
