// Deleting products on the products and stock page against a shop with
// three products of 饮料: one with bills and stock, one with bills and zero
// stock, one with its opening rows only. The refusal, the disable and the
// delete of one product, the batch in one unit of work, the rights and
// the 全选 box.
#include "ProdStockPageFixture.h"

#include "CBalloonTip.h"
#include "CGrapChexBox.h"
#include "ProdStockNames.h"

#include <gtest/gtest.h>

namespace {

namespace PS = ProdStockNames;

// Listed by name in this order.
const QString kBusy = QStringLiteral("一有货");  // bills, stock 5
// By code point 三 (U+4E09) sorts before 二 (U+4E8C), so the numerals are not in counting order.
const QString kSold = QStringLiteral("三售罄");  // bills, stock 0
const QString kNew = QStringLiteral("二新品");   // opening rows only

// The tests work on one open page and read the outcome from the balloon for refusals, from
// boxes.shown for message boxes in the order they came, and from the tables through Dump(), Rows()
// and Field().
class ProdStockDeleteTest : public ProdStockPageFixture {
protected:
    void SetUp() override
    {
        ProdStockPageFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this check keeps the
        // code below from using a shop that was not set up.
        if (HasFatalFailure())
            return;
        busyId = AddProduct(kBusy, QStringLiteral("饮料"), 5);
        soldId = AddProduct(kSold, QStringLiteral("饮料"), 0);
        newId = AddProduct(kNew, QStringLiteral("饮料"), 0);
        // A 销售 row is what gives a product bills here. With it the page refuses or disables the
        // product; without it the product is deleted.
        for (int id : {busyId, soldId})
            main->m_db.execDML(QStringLiteral("INSERT INTO Stocks (BillType, ProductID) VALUES ('销售', ?);"), {id});
        // One row in each side table, so that the delete test has something to see go. prodid is
        // stored as text, which Rows() allows for.
        main->m_db.execDML(QStringLiteral("INSERT INTO CompPrice (ProductID) VALUES (?);"), {newId});
        main->m_db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb (prodid) VALUES (?);"), {QString::number(newId)});
        // Emptied so that the cache row read later without a WHERE is the one the delete wrote.
        main->m_db.execDML(QStringLiteral("DELETE FROM ProdCache;"));
        // Opened last, because the page reads its list on opening and most tests act on the rows
        // at once.
        Open();
    }

    // Every row of the tables a delete touches, to show that nothing changed.
    QString Dump() { return ProductsFixture::Dump({"Products", "Stocks", "CompPrice", "net_tbprodjhb", "ProdCache"}); }
    // Table and column names cannot be bound, so they go into the text of the query. The ID is
    // bound as text, which matches prodid; SQLite converts it for a column with integer affinity.
    int Rows(const char* table, const char* column, int id)
    {
        return Field(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?;").arg(QLatin1String(table), QLatin1String(column)),
                     {QString::number(id)});
    }
    // The tick is written straight into the cell. RowOf() gives 0 for a name that is not listed,
    // hence the check before the row is used.
    void Tick(const QString& name)
    {
        ASSERT_GT(RowOf(name), 0) << name.toStdString();
        SSSetText(dlg->Grid(), CProdStockDlg::kColTick, RowOf(name), QStringLiteral("1"));
    }
    void ClickDelete(const QString& name) { dlg->OnGridButtonClick(CProdStockDlg::kColDelete, RowOf(name)); }
    // A failure of any write to that product.
    void Break(int id)
    {
        // Both triggers are needed: a product with bills is disabled by an UPDATE, one without is
        // removed by a DELETE. RAISE(ABORT) undoes the failing statement but leaves the
        // transaction open, so the rollback is up to the page. The trigger names are fixed, so
        // drop both before calling Break() again in the same test.
        main->m_db.execDML(QStringLiteral("CREATE TRIGGER fail_d BEFORE DELETE ON Products WHEN old.ProductID=%1 "
                                          "BEGIN SELECT RAISE(ABORT, '写入失败'); END;")
                               .arg(id));
        main->m_db.execDML(QStringLiteral("CREATE TRIGGER fail_u BEFORE UPDATE ON Products WHEN old.ProductID=%1 "
                                          "BEGIN SELECT RAISE(ABORT, '写入失败'); END;")
                               .arg(id));
    }

    int busyId = 0;
    int soldId = 0;
    int newId = 0;
};

// A negative stock is refused like a positive one: the rule is "not zero", not "more than zero".
// The refusal comes before the question, so no box is shown.
TEST_F(ProdStockDeleteTest, StockOtherThanZeroWithBillsIsRefusedWithTheTip)
{
    for (double stock : {5.0, -2.0}) {
        main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=? WHERE ProductID=?;"), {stock, busyId});
        // The list is read again because the UPDATE went past the page.
        dlg->OnButtonFind();
        const QString before = Dump();
        ClickDelete(kBusy);
        EXPECT_TRUE(dlg->Balloon()->IsShown()) << stock;
        EXPECT_EQ(dlg->Balloon()->Text(), PS::kStockNotZero);
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(ProdStockDeleteTest, ZeroStockWithBillsIsDisabledAfterTheQuestion)
{
    ClickDelete(kSold);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("货品"));
    EXPECT_EQ(boxes.shown[0].text, PS::kAskDelete);
    EXPECT_EQ(boxes.shown[0].iconStyle, 32);
    EXPECT_EQ(boxes.shown[0].buttonMode, 289);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {soldId}), 1);
    // The opening row and the 销售 row from SetUp. Both outlive the disable, so the bills keep the
    // product they point to.
    EXPECT_EQ(Rows("Stocks", "ProductID", soldId), 2);
    EXPECT_EQ(RowOf(kSold), 0);
    // The watcher holds one entry per cache rebuild, true if a transaction was open at that
    // moment. A single false means one rebuild, outside the unit of work.
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

TEST_F(ProdStockDeleteTest, ProductWithoutBillsIsDeletedWithItsRowsAndLeavesACacheRow)
{
    // Read before the delete, because the row is gone afterwards. The cache row must carry this
    // same text: search code, name and category joined by |.
    const QString entry = Text(QStringLiteral("SELECT SearchCode || '|' || ProductName || '|' || TypeName FROM Products "
                                              "WHERE ProductID=?;"),
                               {newId});
    ClickDelete(kNew);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, PS::kAskDelete);
    EXPECT_EQ(Rows("Products", "ProductID", newId), 0);
    EXPECT_EQ(Rows("Stocks", "ProductID", newId), 0);
    EXPECT_EQ(Rows("CompPrice", "ProductID", newId), 0);
    EXPECT_EQ(Rows("net_tbprodjhb", "prodid", newId), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT Flag || ':' || UpdateValue FROM ProdCache;")), QStringLiteral("3:") + entry);
    EXPECT_EQ(RowOf(kNew), 0);
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

// Both ways of removing a product are made to fail: newId at the DELETE, soldId at the UPDATE. The
// question is still asked first, so the error is the second box.
TEST_F(ProdStockDeleteTest, DatabaseErrorOfASingleDeleteKeepsTheProductAndShowsTheError)
{
    for (int id : {newId, soldId}) {
        Break(id);
        const QString before = Dump();
        boxes.shown.clear();
        ClickDelete(id == newId ? kNew : kSold);
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("货品"));
        EXPECT_EQ(boxes.shown[1].iconStyle, 48);
        EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("写入失败"))) << boxes.shown[1].text.toStdString();
        // Dump() also covers the side tables, so rows removed before the failing statement must be
        // back as well.
        EXPECT_EQ(Dump(), before);
        EXPECT_TRUE(watcher->inTransaction.isEmpty());
        main->m_db.execDML(QStringLiteral("DROP TRIGGER fail_d;"));
        main->m_db.execDML(QStringLiteral("DROP TRIGGER fail_u;"));
    }
}

// The right is checked before the question, so the balloon is the only answer.
TEST_F(ProdStockDeleteTest, WithoutTheDeleteRightTheCellRefuses)
{
    Operator({PS::kRightTools});
    const QString before = Dump();
    ClickDelete(kNew);
    EXPECT_EQ(dlg->Balloon()->Text(), PS::kNoDeleteRight);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Dump(), before);
}

// Three products with three outcomes in one run. The message counts the disabled product among the
// deleted ones: 3 handled, 2 removed (三售罄 disabled, 二新品 deleted) and 1 refused.
TEST_F(ProdStockDeleteTest, BatchOfAllThreeRefusesDisablesAndDeletes)
{
    for (const QString& name : {kBusy, kSold, kNew})
        Tick(name);
    dlg->OnButtonBatchDelete();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, PS::kAskBatchDelete);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown[1].iconStyle, 96);
    EXPECT_EQ(boxes.shown[1].text,
              QStringLiteral("本次操作共处理3的货品，其中删除2个货品资料，1个货品不允许删除（发生业务且库存不为零）！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {busyId}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {soldId}), 1);
    EXPECT_EQ(Rows("Products", "ProductID", newId), 0);
    EXPECT_EQ(Names(), QStringList{kBusy});
    // Row 1 is 一有货, the one product left. The check is "not 1" because an unticked cell may be
    // empty or hold "0".
    EXPECT_NE(SSGetText(dlg->Grid(), CProdStockDlg::kColTick, 1), QStringLiteral("1"));
    EXPECT_EQ(dlg->SelectAllBox()->GetCheck(), 0);
    // One rebuild for the whole batch, not one per product.
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

TEST_F(ProdStockDeleteTest, BatchWithOnlyDeletionsGivesTheShortText)
{
    Tick(kSold);
    Tick(kNew);
    dlg->OnButtonBatchDelete();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("本次操作共删除2个货品资料！"));
}

// The refused row gets "0" in its tick cell, and as no product changed, the cache is not rebuilt.
TEST_F(ProdStockDeleteTest, OnlyRefusedRowsAreUntickedAndNothingIsRebuilt)
{
    Tick(kBusy);
    dlg->OnButtonBatchDelete();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(SSGetText(dlg->Grid(), CProdStockDlg::kColTick, RowOf(kBusy)), QStringLiteral("0"));
    EXPECT_TRUE(watcher->inTransaction.isEmpty());
}

TEST_F(ProdStockDeleteTest, NothingTickedShowsOnlyTheBalloon)
{
    const QString before = Dump();
    dlg->OnButtonBatchDelete();
    EXPECT_TRUE(dlg->Balloon()->IsShown());
    EXPECT_EQ(dlg->Balloon()->Text(), PS::kNothingTicked);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Dump(), before);
}

// The batch follows the list order, so 三售罄 is already disabled when the DELETE of 二新品 fails. An
// equal dump proves that the disable was rolled back too.
TEST_F(ProdStockDeleteTest, AFailureInTheBatchRollsAllBackAndShowsTheError)
{
    // The third row fails after the second was disabled.
    ASSERT_EQ(Names(), (QStringList{kBusy, kSold, kNew}));
    for (const QString& name : {kBusy, kSold, kNew})
        Tick(name);
    Break(newId);
    const QString before = Dump();
    dlg->OnButtonBatchDelete();
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("货品"));
    EXPECT_EQ(boxes.shown[1].iconStyle, 48);
    EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("写入失败")));
    EXPECT_TRUE(watcher->inTransaction.isEmpty());
    // RAISE(ABORT) does not end the transaction, so this fails if the page leaves out the
    // rollback.
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(ProdStockDeleteTest, BatchNeedsTheDeleteRightBesidesTheToolsRight)
{
    Operator({PS::kRightTools});
    Tick(kNew);
    const QString before = Dump();
    dlg->OnButtonBatchDelete();
    EXPECT_EQ(dlg->Balloon()->Text(), PS::kNoDeleteRight);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Dump(), before);
}

TEST_F(ProdStockDeleteTest, SelectAllTicksAndClearsOnlyRowsWithAProduct)
{
    ASSERT_EQ(dlg->LoadedRows(), 3);
    // The grid has spare rows below the products; without them the loop from row 4 would check
    // nothing.
    ASSERT_GT(SSGetMaxRows(dlg->Grid()), 3);
    dlg->OnCheckSelectAll();
    EXPECT_EQ(dlg->SelectAllBox()->GetCheck(), 1);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(SSGetText(dlg->Grid(), CProdStockDlg::kColTick, r), QStringLiteral("1")) << r;
    // A spare row reads empty and not "0", which shows that the box does not write to it.
    for (int r = 4; r <= SSGetMaxRows(dlg->Grid()); ++r)
        EXPECT_EQ(SSGetText(dlg->Grid(), CProdStockDlg::kColTick, r), QString()) << r;
    dlg->OnCheckSelectAll();
    EXPECT_EQ(dlg->SelectAllBox()->GetCheck(), 0);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(SSGetText(dlg->Grid(), CProdStockDlg::kColTick, r), QStringLiteral("0")) << r;
}

}  // namespace
