// The list panel of the clothing products page against a shop with three
// products of 饮料: one with bills and stock (with style stock lines), one
// with bills and zero stock, one without bills. The record a row hands the
// page, the empty rows, deletes one by one and in a batch, the exports, the
// print, the rights and the category guards.
#include "CProdTypePanelDlg.h"
#include "CacheWatchingServices.h"
#include "ProductsFixture.h"

#include "CBalloonTip.h"
#include "CBusyGuard.h"
#include "CClothingBLL.h"
#include "C_Grid.h"
#include "ExcelCellText.h"
#include "GridHelpers.h"
#include "RecordingExportUi.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Panel = CProdTypePanelDlg;

// Listed by name in this order.
const QString kBusy = QStringLiteral("一有货");  // bills, stock 5 in three style lines
// Sorting follows the character codes, not the numerals' meaning: 一 is U+4E00, 三 is U+4E09 and 二
// is U+4E8C. So this product stands in row 2 and 二新品 in row 3.
const QString kSold = QStringLiteral("三售罄");  // bills, stock 0
const QString kNew = QStringLiteral("二新品");   // opening rows only
const QString kDrinks = QStringLiteral("饮料");
const QString kStyle = QStringLiteral("风衣");

// Sets up a shop in which each product meets a different rule for deletion, and opens the panel as
// a window of its own. A test calls Open after preparing its data, since the grid shows what the
// last fill read.
class ProdTypePanelTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        watcher = WatchCacheRebuilds(main);
        // The style and its sizes must exist before the SKUs below are requested for them.
        AddStyleType(kStyle, {QStringLiteral("S"), QStringLiteral("M")});
        busyId = AddProduct(kBusy, kDrinks, 5);
        soldId = AddProduct(kSold, kDrinks, 0);
        newId = AddProduct(kNew, kDrinks, 0);
        CClothingBLL clothing;
        const struct {
            const char* colour;
            const char* size;
            double count;
        } lines[] = {{"红色", "S", 2}, {"红色", "M", 1}, {"蓝色", "M", 2}};
        // The style lines add up to 2 + 1 + 2 = 5, the stock the product was created with, so the
        // two ways of counting agree.
        for (const auto& l : lines) {
            const QString sku = clothing.GetStyleDataSkuId(main->m_db, kStyle, QString::fromUtf8(l.colour),
                                                           QString::fromUtf8(l.size));
            ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, busyId, sku, l.count), 0);
        }
        ASSERT_EQ(clothing.SaveProdStyle(main->m_db, kStyle, busyId), 0);
        // A 销售 row in Stocks is what makes a product count as having bills. 二新品 gets none and so
        // stays freely deletable.
        for (int id : {busyId, soldId})
            main->m_db.execDML(QStringLiteral("INSERT INTO Stocks (BillType, ProductID) VALUES ('销售', ?);"), {id});
        page->hide();
    }
    void TearDown() override
    {
        // The panel holds a reference to *main, so it has to go before the base fixture takes that
        // down.
        panel.reset();
        ProductsFixture::TearDown();
    }

    Panel& Open()
    {
        // May be called repeatedly in one test. The new panel is constructed first, and the
        // assignment then destroys the previous one.
        panel = std::make_unique<Panel>(*main);
        panel->resize(900, 420);
        panel->show();
        QApplication::setActiveWindow(panel.get());
        (void)QTest::qWaitForWindowExposed(panel.get());
        // The arguments are the search keyword, empty for no filter, and whether zero stock is
        // hidden.
        panel->FillGrid(QString(), false);
        QApplication::processEvents();
        return *panel;
    }
    [[nodiscard]] QString Cell(int row, int col) const { return GridCellText(panel->Grid(), row, col); }
    [[nodiscard]] int RowOf(const QString& name) const
    {
        // Row 0 is the header, so 0 can serve as "not listed". The search ends at the filled rows,
        // because the grid has empty ones below them.
        for (int r = 1; r <= panel->FilledRows(); ++r)
            if (Cell(r, Panel::kColName) == name)
                return r;
        return 0;
    }
    // The rows drawn in the highlight colour.
    [[nodiscard]] QList<int> HighlightedRows() const
    {
        QList<int> rows;
        const GridModel& model = panel->Grid()->model();
        // Goes through the empty rows as well, so a highlight left outside the list would be found
        // too.
        for (int r = 1; r < panel->Grid()->GetRows(); ++r)
            if (model.backColor(r, Panel::kColName) == SkinColor::Rgb(225, 235, 255))
                rows << r;
        return rows;
    }
    // A snapshot of the tables a delete can touch. Equal snapshots before and after a step show
    // that it changed nothing.
    QString Dump() { return ProductsFixture::Dump({"Products", "Stocks", "ProdStyleStock", "ProdCache"}); }
    void Tick(const QString& name)
    {
        ASSERT_GT(RowOf(name), 0) << name.toStdString();
        // A tick is simply the text "1" in the tick cell; this sets it without going through a
        // click.
        panel->Grid()->Cell(RowOf(name), Panel::kColTick).SetText(QStringLiteral("1"));
    }
    void ClickLink(int row, int col)
    {
        QString text = Cell(row, col);
        bool cancel = false;
        panel->OnGridLinkClick(row, col, &text, &cancel);
        // The panel must claim each link click by setting the flag, including the clicks it
        // refuses to act on.
        EXPECT_TRUE(cancel);
    }
    [[nodiscard]] QString LastBox() const { return boxes.shown.isEmpty() ? QString() : boxes.shown.last().text; }

    std::unique_ptr<Panel> panel;
    CacheWatchingServices* watcher = nullptr;
    int busyId = 0;
    int soldId = 0;
    int newId = 0;
};

TEST_F(ProdTypePanelTest, ListsTheCategoryWithFormatsTagsAndAtLeastTwelveBodyRows)
{
    // Gives the list one negative stock, needed for the check of the red colour below.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=-1.5 WHERE ProductID=?;"), {soldId});
    Open();
    EXPECT_EQ(panel->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->RootItem()->text(0), QStringLiteral("全部类别"));
    EXPECT_EQ(panel->RootItem()->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(panel->FilledRows(), 3);
    // The rows fill the grid's height, and never fewer than one header and
    // twelve body rows.
    EXPECT_EQ(panel->Grid()->GetRows(), (panel->Grid()->height() - 26) / 25 + 1);
    // Even a grid as high as the whole 200 would get only (200 - 26) / 25 + 1 = 7 rows, so here
    // the minimum decides.
    panel->resize(900, 200);
    QApplication::processEvents();
    EXPECT_EQ(panel->Grid()->GetRows(), Panel::kMinRows);
    EXPECT_EQ(Cell(1, Panel::kColName), kBusy);
    EXPECT_EQ(Cell(1, Panel::kColStyle), kStyle);
    EXPECT_EQ(Cell(1, Panel::kColStock), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(1, Panel::kColDelete), QStringLiteral("删除"));
    // The tag carries the product ID; the row's actions can tell from it which product is meant.
    EXPECT_EQ(panel->Grid()->Cell(1, Panel::kColTick).Tag(), QString::number(busyId));
    EXPECT_EQ(panel->Grid()->Cell(1, Panel::kColEdit).Tag(), QString::number(busyId));
    const int sold = RowOf(kSold);
    EXPECT_EQ(panel->Grid()->model().foreColor(sold, Panel::kColStock), SkinColor::Rgb(255, 0, 0));
    EXPECT_EQ(panel->Grid()->model().foreColor(1, Panel::kColStock), SkinColor::Rgb(0, 0, 0));
    // The first row is highlighted after opening, before any row has been chosen.
    EXPECT_EQ(HighlightedRows(), QList<int>{1});

    // A shorter list leaves no product behind in the rows it does not use.
    panel->SetKeyword(kNew);
    panel->FillGrid(kNew, false);
    EXPECT_EQ(panel->FilledRows(), 1);
    // Row 2 held 三售罄 a moment ago. A tag left there would let a click on a row that looks empty
    // act on that product.
    for (int col : {Panel::kColTick, Panel::kColDelete, Panel::kColEdit})
        EXPECT_TRUE(panel->Grid()->Cell(2, col).Tag().isEmpty());
    EXPECT_TRUE(Cell(2, Panel::kColName).isEmpty());
}

TEST_F(ProdTypePanelTest, HideZeroStockHidesWhatRoundsToZeroAndShowsNegatives)
{
    // 0.004 is shown as 0.00 and has to count as zero, although the stored value is not. The -1
    // below is not zero and has to stay visible.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=0.004 WHERE ProductID=?;"), {newId});
    main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=-1 WHERE ProductID=?;"), {soldId});
    Open();
    panel->FillGrid(QString(), true);
    EXPECT_EQ(RowOf(kNew), 0);
    EXPECT_GT(RowOf(kSold), 0);
    EXPECT_GT(RowOf(kBusy), 0);
}

TEST_F(ProdTypePanelTest, OnlyNumbersThatShowNegativeAreRedAndEveryNumberShowsAsPrinted)
{
    // A stock and a price that round to zero stay black; halves stored just
    // below their decimal text round down.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET CurStock=-0.004, InPrice=-0.001, WholesalePrice=-2.675, "
                                      "Price=1.005, InitStock=0.015 WHERE ProductID=?;"),
                       {soldId});
    Open();
    const int row = RowOf(kSold);
    ASSERT_GT(row, 0);
    const COLORREF red = SkinColor::Rgb(255, 0, 0);
    const COLORREF black = SkinColor::Rgb(0, 0, 0);
    // -0.004 gives "0.00" with no minus sign, and black. In binary 2.675, 1.005 and 0.015 lie
    // slightly below their decimal text, so they become 2.67, 1.00 and 0.01. The colour follows
    // the rounded text, which makes -2.67 the only red cell.
    const struct {
        int col;
        const char* text;
        COLORREF fore;
    } cells[] = {{Panel::kColStock, "0.00", black},
                 {Panel::kColInPrice, "0.00", black},
                 {Panel::kColWholesale, "-2.67", red},
                 {Panel::kColPrice, "1.00", black},
                 {Panel::kColInitStock, "0.01", black}};
    for (const auto& c : cells) {
        EXPECT_EQ(panel->Grid()->model().text(row, c.col), QString::fromLatin1(c.text)) << c.col;
        // A cell without a colour of its own counts as black.
        EXPECT_EQ(panel->Grid()->model().foreColor(row, c.col).value_or(black), c.fore) << c.col;
    }
}

TEST_F(ProdTypePanelTest, OpeningARowSendsTheElevenFieldRecord)
{
    const int id = AddProduct(QStringLiteral("羊毛衫"), QStringLiteral("食品"), 2.5, QStringLiteral("A01"),
                              QStringLiteral("12.345"), QStringLiteral("春款"));
    Open();
    QSignalSpy spy(panel.get(), &Panel::OpenRequested);
    const int row = RowOf(QStringLiteral("羊毛衫"));
    ASSERT_GT(row, 0);
    // A click on the row and a click on the edit link must send the same signal, hence two entries
    // with equal content.
    panel->OnGridClick(row, Panel::kColName);
    ClickLink(row, Panel::kColEdit);
    ASSERT_EQ(spy.count(), 2);
    // Eleven fields joined by "~". An empty field keeps its place, as the fourth does here, and
    // numbers are sent rounded to two places: 2.5 as 2.50 and 12.345 as 12.35.
    const QString record = QStringLiteral("A01~羊毛衫~食品~~个~春款~2.50~0.00~12.35~2.00~3.00");
    for (const auto& args : spy) {
        EXPECT_EQ(args.at(0).toInt(), id);
        EXPECT_EQ(args.at(1).toString(), record);
    }
    // The tick, the links and the columns past 初始库存 open nothing.
    spy.clear();
    // These clicks must emit nothing; the spy was emptied so that the two signals above do not
    // count.
    for (int col : {Panel::kColTick, Panel::kColRemark})
        panel->OnGridClick(row, col);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ProdTypePanelTest, EmptyRowsCannotBeTickedAndAskForANewProductOnlyWithTheRightToAdd)
{
    // The two operators differ in a single right: with 1001 an empty row asks for a new product,
    // with 1002 alone it does not.
    const struct {
        const char* name;
        QStringList rights;
        int asks;
    } cases[] = {{"may add", {QStringLiteral("1001")}, 1}, {"may not add", {QStringLiteral("1002")}, 0}};
    for (const auto& c : cases) {
        Operator(c.rights);
        Open();
        QSignalSpy spy(panel.get(), &Panel::OpenRequested);
        // With three products this is row 5, which always exists because the grid keeps at least
        // twelve body rows.
        const int empty = panel->FilledRows() + 2;
        // The tick is tried twice, by writing the cell and by clicking it. Both must leave it
        // empty, since a batch delete would find no product behind it.
        panel->Grid()->Cell(empty, Panel::kColTick).SetText(QStringLiteral("1"));
        EXPECT_TRUE(Cell(empty, Panel::kColTick).isEmpty()) << c.name;
        panel->OnGridClick(empty, Panel::kColTick);
        EXPECT_TRUE(Cell(empty, Panel::kColTick).isEmpty()) << c.name;
        panel->OnGridClick(empty, Panel::kColName);
        ASSERT_EQ(spy.count(), c.asks) << c.name;
        if (c.asks > 0) {
            // ID 0 with an empty record is how the panel asks for a new product.
            EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
            EXPECT_TRUE(spy.at(0).at(1).toString().isEmpty());
        }
    }
}

TEST_F(ProdTypePanelTest, ARightPressSuppressesTheNextClickUntilTheRowChanges)
{
    Open();
    QSignalSpy spy(panel.get(), &Panel::OpenRequested);
    // The mouse-down handler marks the coming click as belonging to a right press, so the click
    // after it opens nothing.
    panel->OnGridMouseDown();
    panel->OnGridClick(1, Panel::kColName);
    EXPECT_EQ(spy.count(), 0);
    // Changing the row lifts the suppression, and the same click on row 1 then opens the product.
    panel->OnGridRowChange(2);
    panel->OnGridClick(1, Panel::kColName);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ProdTypePanelTest, HighlightSkipsTheLastRowAndRowsWithoutAName)
{
    Open();
    panel->OnGridRowChange(2);
    EXPECT_EQ(panel->HighlightedRow(), 2);
    // The last grid row, the first row after the products and the header. None of them may take
    // the highlight, which stays on row 2.
    for (int row : {panel->Grid()->GetRows() - 1, panel->FilledRows() + 1, 0}) {
        panel->OnGridRowChange(row);
        EXPECT_EQ(panel->HighlightedRow(), 2) << row;
    }
    EXPECT_EQ(HighlightedRows(), QList<int>{2});
    // The highlight survives a refill.
    panel->FillGrid(QString(), false);
    EXPECT_EQ(HighlightedRows(), QList<int>{2});
}

TEST_F(ProdTypePanelTest, SingleDeleteDeletesDisablesOrRefusesByBillsAndStyleStock)
{
    Open();
    // Kept for the end of the test, to show that deleting the other products leaves this one's
    // style lines alone.
    const int styleLines = Field(QStringLiteral("SELECT count(*) FROM ProdStyleStock WHERE ProdID=?;"), {busyId});
    // Bills together with stock: refused, and the product row stays.
    ClickLink(RowOf(kBusy), Panel::kColDelete);
    EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("该货品已经发生了业务，且该货品的库存不为零，不能删除！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {busyId}), 1);

    // Stock only in a style line still counts as stock.
    CClothingBLL clothing;
    const QString sku = clothing.GetStyleDataSkuId(main->m_db, kStyle, QStringLiteral("红色"), QStringLiteral("S"));
    // The product's own stock is 0, but one piece in a style line is enough to refuse the delete.
    // The line is set back to 0 afterwards so that the next attempt can succeed.
    ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, soldId, sku, 1), 0);
    panel->FillGrid(QString(), false);
    ClickLink(RowOf(kSold), Panel::kColDelete);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {soldId}), 0);
    ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, soldId, sku, 0), 0);

    // Emptied so that the two successful deletes below account for each entry counted afterwards.
    watcher->inTransaction.clear();
    ClickLink(RowOf(kSold), Panel::kColDelete);
    // Bills but no stock: the product is only disabled, so its row stays in the table for the
    // bills that refer to it, while the list no longer shows it.
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {soldId}), 1);
    EXPECT_EQ(RowOf(kSold), 0);
    ClickLink(RowOf(kNew), Panel::kColDelete);
    // No bills: the row is really removed.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {newId}), 0);
    // One entry for each of the two deletes, both made outside a transaction.
    EXPECT_EQ(watcher->inTransaction, (QList<bool>{false, false}));
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM ProdStyleStock WHERE ProdID=?;"), {busyId}), styleLines);

    // Declining keeps the product.
    boxes.answer = MsgBox::ResultCancel;
    AddProduct(QStringLiteral("四新款"), kDrinks, 0);
    panel->FillGrid(QString(), false);
    ClickLink(RowOf(QStringLiteral("四新款")), Panel::kColDelete);
    EXPECT_GT(RowOf(QStringLiteral("四新款")), 0);
}

TEST_F(ProdTypePanelTest, ADeletedProductsStyleStockGoesWithItAsOneUnit)
{
    // Without its sales rows 一有货 has no bills, so it may be deleted in spite of its stock of 5,
    // and its style lines must then go with it.
    main->m_db.execDML(QStringLiteral("DELETE FROM Stocks WHERE ProductID=? AND BillType='销售';"), {busyId});
    Open();
    // The style stock cannot go: the product row must stay too.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER fail_s BEFORE DELETE ON ProdStyleStock BEGIN SELECT "
                                      "RAISE(ABORT, '写入失败'); END;"));
    // Taken after the trigger is in place and before the click. An equal dump afterwards means the
    // product's own deletion was rolled back together with the failed one.
    const QString before = Dump();
    ClickLink(RowOf(kBusy), Panel::kColDelete);
    EXPECT_EQ(Dump(), before);
    main->m_db.execDML(QStringLiteral("DROP TRIGGER fail_s;"));
    // The same click succeeds once the trigger is gone, so the trigger was the only obstacle.
    ClickLink(RowOf(kBusy), Panel::kColDelete);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM ProdStyleStock WHERE ProdID=?;"), {busyId}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {busyId}), 0);
}

TEST_F(ProdTypePanelTest, DeletingMovesTheHighlightUpAndTheOnlyProductLeavesNone)
{
    // By character code 五 (U+4E94) comes before 四 (U+56DB), so the list ends with 五 in row 4 and 四
    // in row 5.
    AddProduct(QStringLiteral("四"), kDrinks, 0);
    AddProduct(QStringLiteral("五"), kDrinks, 0);
    Open();
    ASSERT_EQ(panel->FilledRows(), 5);
    panel->OnGridRowChange(5);
    // Row 5 no longer holds a product after the delete, so the highlight has to move up to row 4,
    // the new last product.
    ClickLink(5, Panel::kColDelete);
    EXPECT_EQ(panel->FilledRows(), 4);
    EXPECT_EQ(panel->HighlightedRow(), 4);
    EXPECT_EQ(HighlightedRows(), QList<int>{4});

    // The keyword narrows the list to one product. Deleting it leaves no row that could take the
    // highlight.
    panel->FillGrid(kNew, false);
    ASSERT_EQ(panel->FilledRows(), 1);
    ClickLink(1, Panel::kColDelete);
    EXPECT_EQ(panel->FilledRows(), 0);
    EXPECT_TRUE(HighlightedRows().isEmpty());
}

TEST_F(ProdTypePanelTest, BatchDeleteReportsItsThreeCounts)
{
    Open();
    EXPECT_EQ(panel->SelectAll(1), 1);
    for (int r = 1; r <= panel->FilledRows(); ++r)
        EXPECT_EQ(Cell(r, Panel::kColTick), QStringLiteral("1"));
    // Ticking all stops at the last product; the empty rows below stay unticked.
    EXPECT_TRUE(Cell(panel->FilledRows() + 1, Panel::kColTick).isEmpty());
    watcher->inTransaction.clear();
    // Of the three ticked products 三售罄 is disabled and 二新品 removed, and both count as deleted. 一有货
    // has bills and stock and is kept, which makes 3 handled, 2 deleted and 1 refused.
    EXPECT_EQ(panel->BatchDelete(), 2);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("您确认删除选中的货品资料吗？其中已发生业务且库存不为零的货品不会被删除！"));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("本次操作共处理3个货品资料，其中成功删除2个，有1个货品不允许删除"
                                                  "（发生业务且库存不为零）！"));
    // A single entry for the whole batch, where the single deletes make one each.
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
    EXPECT_EQ(panel->FilledRows(), 1);
    EXPECT_EQ(Cell(1, Panel::kColName), kBusy);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {soldId}), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=?;"), {newId}), 0);
}

TEST_F(ProdTypePanelTest, BatchDeleteWithNothingTickedOrDeclinedChangesNothing)
{
    Open();
    // 0 means nothing was ticked, and no question is asked. A declined question gives -1 further
    // down.
    EXPECT_EQ(panel->BatchDelete(), 0);
    EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("请选择需要删除的数据行"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    Tick(kNew);
    boxes.answer = MsgBox::ResultCancel;
    const QString before = Dump();
    EXPECT_EQ(panel->BatchDelete(), -1);
    EXPECT_EQ(Dump(), before);
    // Declining keeps the tick, so the user can start the batch again without choosing anew.
    EXPECT_EQ(Cell(RowOf(kNew), Panel::kColTick), QStringLiteral("1"));
}

TEST_F(ProdTypePanelTest, AFailureInTheBatchUndoesItWholeAndIsShown)
{
    Open();
    // Fails only the update that would disable 三售罄, while the delete of 二新品 could succeed by
    // itself. The ID is put into the text because SQLite allows no bound parameters inside a
    // trigger.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER fail_u BEFORE UPDATE ON Products WHEN old.ProductID=%1 "
                                      "BEGIN SELECT RAISE(ABORT, '写入失败'); END;")
                           .arg(soldId));
    panel->SelectAll(1);
    const QString before = Dump();
    watcher->inTransaction.clear();
    EXPECT_EQ(panel->BatchDelete(), 0);
    // The batch is one unit: the product that could have been deleted is back as well.
    EXPECT_EQ(Dump(), before);
    // A batch that was undone must not set off a rebuild of the cache.
    EXPECT_TRUE(watcher->inTransaction.isEmpty());
    // The confirmation question comes first, then the error box in place of the usual report of
    // counts.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("货品"));
    EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("写入失败"))) << boxes.shown[1].text.toStdString();
}

TEST_F(ProdTypePanelTest, StyleExportWritesOneLinePerStyleColourAndSizeStockLine)
{
    Open();
    // Stands in for the file dialog: it supplies the path and records what the panel asked for.
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("styles.xlsx");
    panel->SetExportUi(&ui);
    QLineEdit search;
    panel->RunCommand(&search, false, Panel::kModeStyleExport);
    ASSERT_EQ(ui.dialogs.size(), 1);
    // The dialog text contains the current category, which is the root because none was selected.
    EXPECT_TRUE(ui.dialogs[0].contains(QStringLiteral("货品资料_全部类别"))) << ui.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    const QStringList captions =
        QStringLiteral("货品代码,品名规格,货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,零售价,备注")
            .split(QLatin1Char(','));
    ASSERT_EQ(captions.size(), 12);
    // Sheet rows and columns count from 1, so caption 0 is in column 1.
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), captions[c]);
    QStringList lines;
    // Reads down until the name column is empty. Columns 2, 6, 7 and 8 are name, colour, size and
    // stock.
    for (int r = 2; !GetExcelCellText(sheet, r, 2, 0, true).isEmpty(); ++r)
        lines << GetExcelCellText(sheet, r, 2, 0, true) + QLatin1Char('/') + GetExcelCellText(sheet, r, 6, 0, true) +
                     QLatin1Char('/') + GetExcelCellText(sheet, r, 7, 0, true) + QLatin1Char('/') +
                     GetExcelCellText(sheet, r, 8, 0, true);
    // Sorted first, so the order in which the style lines are written is not part of the check.
    lines.sort();
    // A product without style lines still gets one line, with colour and size empty and its own
    // stock: 三售罄 gives "三售罄///0".
    EXPECT_EQ(lines, (QStringList{QStringLiteral("一有货/红色/M/1"), QStringLiteral("一有货/红色/S/2"),
                                  QStringLiteral("一有货/蓝色/M/2"), QStringLiteral("三售罄///0"),
                                  QStringLiteral("二新品///0")}));
    // The stock has to arrive as a number and not as text, so that a spreadsheet can add it up.
    EXPECT_EQ(sheet.cell(2, 8).type, WorkbookCell::Type::Number);
}

TEST_F(ProdTypePanelTest, PlainExportHasTheNineCaptionsAndOneLinePerProduct)
{
    Open();
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("plain.xlsx");
    panel->SetExportUi(&ui);
    QLineEdit search;
    // This text stands for no filter. Taken as a keyword it would match none of the three
    // products, yet all of them are exported.
    search.setText(QStringLiteral("全部货品"));
    panel->RunCommand(&search, false, Panel::kModeExport);
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(GetExcelCellText(sheet, 1, 5, 0, true), QStringLiteral("库存数量"));
    EXPECT_EQ(GetExcelCellText(sheet, 1, 9, 0, true), QStringLiteral("备注"));
    EXPECT_EQ(GetExcelCellText(sheet, 2, 2, 0, true), kBusy);
    EXPECT_EQ(GetExcelCellText(sheet, 4, 2, 0, true), kNew);
    // Rows 2 to 4 hold the three products, and the sheet ends there; style lines add no rows in
    // this mode.
    EXPECT_TRUE(GetExcelCellText(sheet, 5, 2, 0, true).isEmpty());
}

TEST_F(ProdTypePanelTest, PrintAndPreviewHandTheTemplateTheList)
{
    Open();
    // Drops whatever the opening recorded, so that only the two commands are compared. Their calls
    // differ in one argument, 2 for the print and 4 for the preview.
    main->calls.clear();
    QLineEdit search;
    panel->RunCommand(&search, false, Panel::kModePrint);
    panel->RunCommand(&search, false, Panel::kModePreview);
    EXPECT_EQ(main->calls, (QStringList{QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,3,2,1)"),
                                        QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,3,4,1)")}));
    // A list without products opens nothing.
    main->calls.clear();
    // The command lists by the search text it is given, so this one leaves nothing to print and
    // the template must not run.
    search.setText(QStringLiteral("没有这样的货品"));
    panel->RunCommand(&search, false, Panel::kModePrint);
    EXPECT_TRUE(main->calls.isEmpty());
}

TEST_F(ProdTypePanelTest, RightsShapeTheColumnsTheDeletesAndTheMenu)
{
    // Each case names the operator's rights and what they must lead to: a visible purchase price
    // column, a working delete, and the entries of the category menu.
    const struct {
        const char* name;
        QStringList rights;
        bool costs;
        bool deletes;
        QStringList menu;
    } cases[] = {
        {"purchase prices", {QStringLiteral("0100"), QStringLiteral("1003")}, true, true, {}},
        {"no purchase prices", {QStringLiteral("1003")}, false, true, {}},
        {"no deletes", {QStringLiteral("0100"), QStringLiteral("1006"), QStringLiteral("1008")}, true, false,
         {QStringLiteral("1031 增加类别"), QStringLiteral("1033 删除类别")}},
        {"category rename", {QStringLiteral("1007")}, false, false, {QStringLiteral("1032 修改类别")}},
    };
    for (const auto& c : cases) {
        Operator(c.rights);
        Open();
        // A column is hidden by giving it the width 0. The edit column must keep a width under
        // each set of rights.
        EXPECT_EQ(panel->Grid()->Column(Panel::kColInPrice).Width() > 0, c.costs) << c.name;
        EXPECT_EQ(panel->Grid()->Column(Panel::kColDelete).Width() > 0, c.deletes) << c.name;
        EXPECT_GT(panel->Grid()->Column(Panel::kColEdit).Width(), 0) << c.name;
        // All rows are ticked so that a refused batch can only be due to the missing right and not
        // to an empty choice.
        panel->SelectAll(1);
        boxes.shown.clear();
        // Taken anew in each case, because the cases share one database and those with the right
        // delete for real.
        const QString before = Dump();
        ClickLink(RowOf(kNew), Panel::kColDelete);
        const int batch = panel->BatchDelete();
        if (!c.deletes) {
            EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("您没有删除货品权限!\r\n")) << c.name;
            EXPECT_EQ(batch, 0) << c.name;
            EXPECT_EQ(Dump(), before) << c.name;
            EXPECT_TRUE(boxes.shown.isEmpty()) << c.name;
        }

        const auto found = panel->Tree()->findItems(QStringLiteral("食品"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        QTreeWidget* tree = panel->Tree();
        const QStringList items = PopupMenuItems([&] {
            panel->OnCategoryRightClick(tree->viewport()->mapToGlobal(tree->visualItemRect(found.first()).center()));
        });
        EXPECT_EQ(items, c.menu) << c.name;
        // The panel is dropped before the next case changes the rights, so no panel lives on with
        // the columns of an earlier operator.
        panel.reset();
    }
}

TEST_F(ProdTypePanelTest, TheRootAndTheDefaultCategoryAreGuardedAndARealCategoryNamedAllProductsIsNot)
{
    // This name is also the search text that stands for all products. As a category it is an
    // ordinary one, and the guard must not confuse it with the root.
    AddCategory(QStringLiteral("全部货品"), QStringLiteral("全部类别"));
    Open();
    QTreeWidget* tree = panel->Tree();
    const struct {
        const char* name;
        bool guarded;
    } cases[] = {{"全部类别", true}, {"其他类别", true}, {"全部货品", false}};
    for (const auto& c : cases) {
        const auto found = tree->findItems(QString::fromUtf8(c.name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << c.name;
        // Making the item current is what sets the panel's category, which the delete and rename
        // commands then work on.
        tree->setCurrentItem(found.first());
        ASSERT_EQ(panel->Category(), QString::fromUtf8(c.name));
        panel->Balloon()->HideTooltip();
        boxes.shown.clear();
        panel->OnDeleteCategory();
        if (c.guarded) {
            EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("系统自置货品类别，不允许被删除！")) << c.name;
            panel->OnRenameCategory();
            EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("系统自置货品类别，不允许被修改！")) << c.name;
            EXPECT_GT(CategoryID(QString::fromUtf8(c.name)), 0) << c.name;
        } else {
            // The unguarded category gets as far as the confirmation question, and is gone once
            // that is accepted.
            EXPECT_EQ(boxes.shown.size(), 1) << c.name;
            EXPECT_LE(CategoryID(QString::fromUtf8(c.name)), 0) << c.name;
        }
    }
}

TEST_F(ProdTypePanelTest, ACategoryWithOnlyDisabledProductsCannotBeDeleted)
{
    const int id = AddProduct(QStringLiteral("停用品"), QStringLiteral("食品"), 0);
    // Disabled before the panel opens, so the grid never lists it. The refusal must therefore come
    // from the table and not from the rows on show.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {id});
    Open();
    const auto found = panel->Tree()->findItems(QStringLiteral("食品"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    panel->Tree()->setCurrentItem(found.first());
    panel->OnDeleteCategory();
    EXPECT_EQ(panel->Balloon()->Text(), QStringLiteral("您需要删除的货品类别下存在货品，不允许被删除！"));
    EXPECT_GT(CategoryID(QStringLiteral("食品")), 0);
}

TEST_F(ProdTypePanelTest, TheFillReleasesOnlyItsOwnHoldOfTheBusyFlag)
{
    Open();
    {
        // A worker's hold, which the fill waits for (bounded) and keeps.
        const CBusyGuard worker(*main);
        // The fill takes and releases the busy flag itself while the worker still holds it. The
        // flag must stay set afterwards, and the three rows show that the fill went ahead after
        // its wait.
        panel->FillGrid(QString(), false);
        EXPECT_TRUE(main->IsBusy());
        EXPECT_EQ(panel->FilledRows(), 3);
    }
    // The worker's guard ended with the block. A flag still set here would mean that the fill had
    // left a hold of its own behind.
    EXPECT_FALSE(main->IsBusy());
}

}  // namespace
