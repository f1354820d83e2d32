/*
 * Exercises the stock-flow page and its list against a real database holding one sale of three
 * lines and one purchase of one line. The tests call the page's and the list's methods directly,
 * or send keys, and then read the grid, the recorded message boxes, the emitted signals and the
 * database. Many first swap the owner's login for an operator with a few rights, since rights
 * decide what is listed, which buttons show and which actions go through. Rights that shape the
 * rows have to be set before Open, because the page fills its list when it opens.
 */
#include "CStockFlowDlg.h"
#include "CStockFlowListDlg.h"
#include "GridRowKeys.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "RecordingExportUi.h"
#include "SchemaFixture.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CCompanyPickerDlg.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <SpreadApi.h>
#include <WorkbookReader.h>

#include <QApplication>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using L = CStockFlowListDlg;

// Opening the page is left to each test, so that it can change the rights or add bills beforehand.
// With the owner logged in, the sale fills grid rows 1 to 3 and the purchase row 4.
class StockFlowTest : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        // An ASSERT that failed in the base SetUp returned only from there, so it has to be asked
        // about here.
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        ShopFixture shop(main->m_db);
        // 50 is the stock each product starts with. The ids are kept so that the delete test can
        // ask for stock and debt again.
        apple = shop.AddProduct(QStringLiteral("苹果"), QStringLiteral("A1"), 50);
        pear = shop.AddProduct(QStringLiteral("梨"), QStringLiteral("P1"), 50);
        grape = shop.AddProduct(QStringLiteral("葡萄"), QStringLiteral("G1"), 50);
        customer = shop.AddCustomer(QStringLiteral("张三"));
        supplier = shop.AddSupplier(QStringLiteral("果园"));
        today = CSysBLL::GetTimeNowShort();
        ShopFixture::Bill sale;
        sale.partner = QStringLiteral("张三");
        sale.date = today;
        // 2 x 5, 3 x 4 and 1 x 10 make a bill of 32. It also takes the stock down to 48, 47 and 49
        // before the purchase.
        sale.lines = {{QStringLiteral("苹果"), 2, 5, QStringLiteral("A1")},
                      {QStringLiteral("梨"), 3, 4, QStringLiteral("P1")},
                      {QStringLiteral("葡萄"), 1, 10, QStringLiteral("G1")}};
        sale.paid = 10;  // 22 due: 张三 owes 22
        saleId = shop.Sale(sale);
        ASSERT_GT(saleId, 0) << shop.lastError().toStdString();
        ShopFixture::Bill purchase;
        purchase.partner = QStringLiteral("果园");
        purchase.date = today;
        // Brings 苹果 from 48 to 58. This bill leaves paid at its default, and its head is expected
        // to read plain 果园 without a debt mark.
        purchase.lines = {{QStringLiteral("苹果"), 10, 2, QStringLiteral("A1")}};
        purId = shop.Purchase(purchase);
        ASSERT_GT(purId, 0) << shop.lastError().toStdString();
    }
    void TearDown() override
    {
        // The page works on a reference to *main, so it is destroyed before it.
        page.reset();
        main.reset();
    }

    // Changes the rights of the running session without a new login. An open page is not refilled
    // by this: its rows stay as they were read, while later actions are judged by the new rights.
    void Operator(const QStringList& rights)
    {
        main->m_bIsAdmin = false;
        main->m_arrRights = rights;
    }
    // Builds and shows the page, then lets the pending events run, so the caller finds the list
    // laid out and filled without a query.
    CStockFlowDlg& Open()
    {
        page = std::make_unique<CStockFlowDlg>(*main);
        page->resize(1000, 600);
        page->show();
        QApplication::processEvents();
        return *page;
    }
    [[nodiscard]] QString Cell(int col, int row) const
    {
        // Trimmed, so a cell holding only blanks counts as empty in the checks.
        return SSGetText(page->List()->Grid(), col, row).trimmed();
    }
    // The first grid row of the bill kind.
    [[nodiscard]] int RowOf(const QString& kind) const
    {
        // Looks in kColKindAgain, which holds the kind on every line of a bill; kColKind is blank
        // on a bill's further lines. Rows count from 1, as row 0 is the header.
        for (int r = 1; r <= SSGetMaxRows(page->List()->Grid()); ++r)
            if (Cell(L::kColKindAgain, r) == kind)
                return r;
        // 0 means that no line of this kind is listed. It cannot be mistaken for a bill's row.
        return 0;
    }
    // Writes every row of every table into one text, so that two dumps are equal only if an action
    // left the stored data as it was. A row reads as the table's name, a colon and its fields,
    // each followed by a bar.
    [[nodiscard]] QString Dump()
    {
        QString out;
        CppSQLite3Query tables = main->m_db.execQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        QStringList names;
        for (; !tables.eof(); tables.nextRow())
            names << tables.getStringField(0);
        // The names are all collected and this statement is closed before the tables themselves
        // are read.
        tables.finalize();
        for (const QString& name : names) {
            // The quotes make the name an identifier even if it is also an SQL keyword. There is
            // no ORDER BY: both dumps scan the tables in the same way, so unchanged rows come in
            // the same order.
            CppSQLite3Query q = main->m_db.execQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(name));
            for (; !q.eof(); q.nextRow()) {
                out += name + u':';
                for (int c = 0; c < q.numFields(); ++c)
                    out += q.getStringField(c) + u'|';
                out += u'\n';
            }
        }
        return out;
    }

    // Declared before page, so that page is also destroyed first when members go in reverse order.
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CStockFlowDlg> page;
    MsgBoxRecorder boxes;
    QString today;
    int apple = 0, pear = 0, grape = 0, customer = 0, supplier = 0, saleId = 0, purId = 0;
};

TEST_F(StockFlowTest, BillHeadsShowOnTheFirstLineWithTheDebtMark)
{
    Open();
    const int first = RowOf(QStringLiteral("销售"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(Cell(L::kColBillId, first), QString::number(saleId));
    EXPECT_EQ(Cell(L::kColKind, first), QStringLiteral("销售"));
    EXPECT_EQ(Cell(L::kColCompany, first), QStringLiteral("(有欠款)张三"));
    // cellType takes the row first and then the column, the other way round from Cell and
    // SSGetText.
    EXPECT_EQ(page->List()->Grid()->model().cellType(first, L::kColDelete).kind, CellKind::Button);
    // The second and third lines of the sale repeat only the bill id. Kind, date, company and bill
    // amount stay blank, and there is no delete button.
    for (int r = first + 1; r <= first + 2; ++r) {
        EXPECT_EQ(Cell(L::kColBillId, r), QString::number(saleId));
        EXPECT_TRUE(Cell(L::kColKind, r).isEmpty());
        EXPECT_TRUE(Cell(L::kColDate, r).isEmpty());
        EXPECT_TRUE(Cell(L::kColCompany, r).isEmpty());
        EXPECT_TRUE(Cell(L::kColBillAmount, r).isEmpty());
        EXPECT_NE(page->List()->Grid()->model().cellType(r, L::kColDelete).kind, CellKind::Button);
    }
    // The lines in the list's order: the sale's lines together, then the
    // purchase.
    EXPECT_EQ(first, 1);
    const int purchase = RowOf(QStringLiteral("进货"));
    EXPECT_EQ(purchase, 4);
    EXPECT_EQ(Cell(L::kColCompany, purchase), QStringLiteral("果园"));
    QStringList names;
    for (int r = 1; r <= 4; ++r)
        names << Cell(L::kColName, r);
    EXPECT_EQ(names, (QStringList{QStringLiteral("苹果"), QStringLiteral("梨"), QStringLiteral("葡萄"),
                                  QStringLiteral("苹果")}));
    // Row 5 lies just past the 3 + 1 lines, so text here would mean a line too many.
    EXPECT_TRUE(Cell(L::kColName, 5).isEmpty());
}

TEST_F(StockFlowTest, EqualNeighboursOfALineStayApart)
{
    // Two of 梨 at 2: quantity, price and amount side by side, two of them
    // equal; only the header's two "操作" cells are one.
    ShopFixture shop(main->m_db);
    // The partner stays empty: this sale has no customer.
    ShopFixture::Bill sale;
    sale.date = today;
    sale.lines = {{QStringLiteral("梨"), 2, 2, QStringLiteral("P1")}};
    ASSERT_GT(shop.Sale(sale), 0) << shop.lastError().toStdString();
    Open();
    CSpreadGrid* grid = page->List()->Grid();
    const std::vector<GridSpan> spans = grid->model().spans();
    // Without any span the loop below would check nothing and still pass.
    ASSERT_FALSE(spans.empty());
    for (const GridSpan& s : spans)
        EXPECT_EQ(s.row, 0) << s.row << "," << s.col;
    // The one merged cell starts at 删除 and covers two columns, so 修改 lies under the same heading.
    EXPECT_EQ(grid->model().spanAt(0, L::kColDelete).cols, 2);
}

TEST_F(StockFlowTest, WithoutTheSalesRightEveryLineKeepsItsHeadAndButtonsDoNothing)
{
    // 0300 is left out on purpose. Edits of a sale go through with 0301 and 0302 where 0300 is
    // held too, as DeleteAndEditFollowTheRightsOfTheBillsKind shows.
    Operator({QStringLiteral("0301"), QStringLiteral("0302")});
    Open();
    // Sales only, each line with its own head and no bill id.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(Cell(L::kColKind, r), QStringLiteral("销售")) << r;
        EXPECT_EQ(Cell(L::kColCompany, r), QStringLiteral("(有欠款)张三")) << r;
        EXPECT_TRUE(Cell(L::kColBillId, r).isEmpty()) << r;
    }
    // With the owner's rights the purchase stands in row 4; here it must not be listed.
    EXPECT_TRUE(Cell(L::kColName, 4).isEmpty());
    QSignalSpy asked(page->List(), &L::ContentRequested);
    // The rows carry no bill id, so both calls have to end without a question and without a
    // signal.
    page->List()->DeleteRow(1);
    page->List()->EditRow(1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(asked.count(), 0);
}

// The right 0400 decides first and the chosen text second. Without 0400 the result is sales even
// for 进货. With it the text counts, so 进货 gives purchases and 全部业务 gives both, whether or not 0300
// is held.
TEST_F(StockFlowTest, BusinessKindFollowsTheRights)
{
    struct Case {
        QStringList rights;
        QString text;
        int kind;
    };
    const Case cases[] = {
        {{}, QStringLiteral("全部业务"), L::kKindSales},
        {{QStringLiteral("0300")}, QStringLiteral("销售"), L::kKindSales},
        {{QStringLiteral("0300")}, QStringLiteral("进货"), L::kKindSales},
        {{QStringLiteral("0300")}, QStringLiteral("全部业务"), L::kKindSales},
        {{QStringLiteral("0400")}, QStringLiteral("销售"), L::kKindSales},
        {{QStringLiteral("0400")}, QStringLiteral("进货"), L::kKindPurchases},
        {{QStringLiteral("0400")}, QStringLiteral("全部业务"), L::kKindBoth},
        {{QStringLiteral("0300"), QStringLiteral("0400")}, QStringLiteral("全部业务"), L::kKindBoth},
        {{QStringLiteral("0300"), QStringLiteral("0400")}, QStringLiteral("进货"), L::kKindPurchases},
    };
    for (const Case& c : cases) {
        Operator(c.rights);
        // The kind is worked out from the services and the text alone, so this test opens no page.
        EXPECT_EQ(L::ResolveBusinessKind(*main, c.text), c.kind)
            << c.rights.join(u',').toStdString() << " " << c.text.toStdString();
    }
}

TEST_F(StockFlowTest, DateRulesKeepThePeriodInRangeAndInOrder)
{
    Open();
    QDateEdit* from = page->StartPicker();
    QDateEdit* to = page->EndPicker();
    const QDate now = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
    // A new page starts with the period from the first of this month to today, under the name 本月.
    EXPECT_EQ(from->date(), QDate(now.year(), now.month(), 1));
    EXPECT_EQ(to->date(), now);
    EXPECT_EQ(page->DateEdit()->text(), QStringLiteral("本月"));

    // start tells which picker is set to the date in set; from and to are what both pickers must
    // show afterwards.
    struct Case {
        bool start;
        QDate set;
        QDate from;
        QDate to;
    };
    // Each case starts from 2010-01-01 to 2030-05-05. A date out of range moves to the nearest
    // limit: 1999-06-01 becomes 2000-01-01 and the end stays. A date past the other end takes that
    // end along: an end of 2005-03-03 pulls the start back to the same day.
    const Case cases[] = {
        {true, QDate(1999, 6, 1), QDate(2000, 1, 1), QDate(2030, 5, 5)},
        {false, QDate(2101, 1, 1), QDate(2010, 1, 1), QDate(2099, 12, 31)},
        {false, QDate(2005, 3, 3), QDate(2005, 3, 3), QDate(2005, 3, 3)},  // end before start
        {true, QDate(2040, 2, 2), QDate(2040, 2, 2), QDate(2040, 2, 2)},   // start after end
    };
    for (const Case& c : cases) {
        // A known period first, without the rules.
        {
            // With the signals blocked, the page does not react to these dates. The blockers end
            // with this block, so the setDate under test is seen again.
            const QSignalBlocker b1(from), b2(to);
            from->setDate(c.start ? QDate(2010, 1, 1) : QDate(2010, 1, 1));
            to->setDate(c.start ? QDate(2030, 5, 5) : QDate(2030, 5, 5));
        }
        // Put back for each case, because the rules replace it with 自定义; otherwise the name left
        // by the previous case would satisfy the check.
        page->DateEdit()->SetText(QStringLiteral("本月"));
        (c.start ? from : to)->setDate(c.set);
        EXPECT_EQ(from->date(), c.from) << c.set.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(to->date(), c.to) << c.set.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(page->DateEdit()->text(), QStringLiteral("自定义"));
    }
    // The lower limit is 2000-01-01. The upper one belongs to the range: 2100-01-01 moves back by
    // a day, while 2099-12-31 stays.
    EXPECT_EQ(CStockFlowDlg::ClampDate(QDate(1969, 12, 31)), QDate(2000, 1, 1));
    EXPECT_EQ(CStockFlowDlg::ClampDate(QDate(2100, 1, 1)), QDate(2099, 12, 31));
    EXPECT_EQ(CStockFlowDlg::ClampDate(QDate(2099, 12, 31)), QDate(2099, 12, 31));
}

TEST_F(StockFlowTest, APeriodChosenFromTheListKeepsItsName)
{
    Open();
    // The list of periods opens when the date field gets the focus, and a widget gets focus events
    // only in an active window. Hence the wait before setFocus.
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->DateEdit()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(page->DateList());
    EXPECT_TRUE(page->DateList()->isVisible());
    const QDate now = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
    // Moves both pickers at once. Setting a picker by hand turns the name into 自定义, which must not
    // happen here.
    page->DateList()->Commit(QStringLiteral("本年"), QDate(now.year(), 1, 1), now);
    EXPECT_EQ(page->DateEdit()->text(), QStringLiteral("本年"));
    EXPECT_EQ(page->StartPicker()->date(), QDate(now.year(), 1, 1));
    EXPECT_EQ(page->EndPicker()->date(), now);
    // Choosing runs no query: the list changes with 查询.
    page->KindEdit()->SetText(QStringLiteral("进货"));
    EXPECT_EQ(RowOf(QStringLiteral("销售")), 1);
    // Only now is 进货 applied: the three sale lines go and the purchase moves from row 4 to row 1.
    page->OnQuery();
    EXPECT_EQ(RowOf(QStringLiteral("销售")), 0);
    EXPECT_EQ(RowOf(QStringLiteral("进货")), 1);
}

TEST_F(StockFlowTest, DeleteWithOkRestoresStockDebtAndBooks)
{
    ShopFixture shop(main->m_db);
    Open();
    const int row = RowOf(QStringLiteral("销售"));
    ASSERT_GT(row, 0);
    // The recorder answers the question in place of a user; no other answer is set here, so the
    // delete goes ahead.
    page->List()->DeleteRow(row);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选择的单据吗？"));
    EXPECT_DOUBLE_EQ(shop.CurStock(apple), 60);  // 50 + 10 bought
    // The sale had taken 3 of 梨 and 1 of 葡萄, so 47 and 49 go back to 50. The debt of 22 goes with
    // it.
    EXPECT_DOUBLE_EQ(shop.CurStock(pear), 50);
    EXPECT_DOUBLE_EQ(shop.CurStock(grape), 50);
    EXPECT_DOUBLE_EQ(shop.CurAmount(customer), 0);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(u'\n').toStdString();
    // No query is run here: the delete itself has to read the list again.
    EXPECT_TRUE(RowOf(QStringLiteral("销售")) == 0);
    EXPECT_EQ(RowOf(QStringLiteral("进货")), 1);
}

TEST_F(StockFlowTest, AFailedDeleteChangesNothingAndSaysSo)
{
    Open();
    // The trigger refuses to delete the bill's head row. RAISE(ABORT) undoes only the statement it
    // stops, so changes made earlier in the same delete, such as to stock or debt, come back only
    // if the whole transaction is rolled back. The comparison of the dumps shows that.
    main->m_db.execDML(QStringLiteral(
        "CREATE TRIGGER keep_sales BEFORE DELETE ON SaleBills BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    const QString before = Dump();
    const int row = RowOf(QStringLiteral("销售"));
    page->List()->DeleteRow(row);
    EXPECT_EQ(Dump(), before);
    // The first box is the question, the second the message that the delete failed.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("库存流水"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("单据删除失败，请确认"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("删除单据失败，BillID:%1;Err:").arg(saleId)));
    EXPECT_EQ(RowOf(QStringLiteral("销售")), row);
}

TEST_F(StockFlowTest, DeleteAndEditFollowTheRightsOfTheBillsKind)
{
    // Sale rights only, but both kinds listed.
    Operator({QStringLiteral("0300"), QStringLiteral("0400"), QStringLiteral("0301"), QStringLiteral("0302")});
    Open();
    L* list = page->List();
    QSignalSpy asked(list, &L::ContentRequested);
    const int purchase = RowOf(QStringLiteral("进货"));
    ASSERT_GT(purchase, 0);
    list->DeleteRow(purchase);
    // A refused right is told in the balloon, not in a message box, so boxes stays empty
    // throughout this test.
    EXPECT_EQ(list->Balloon()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
    list->EditRow(purchase);
    EXPECT_EQ(list->Balloon()->Text(), QStringLiteral("您没有修改单据权限!\r\n"));
    // Opening a purchase and starting a new one are refused too, and neither sends a signal.
    list->OpenRow(purchase);
    list->NewPurchase();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(asked.count(), 0);
    // A request carries the content to show and a bill id: the bill's own for an edit, 0 for a new
    // bill.
    list->EditRow(RowOf(QStringLiteral("销售")));
    list->NewSale();
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked[0], (QVariantList{L::kShowSale, saleId}));
    EXPECT_EQ(asked[1], (QVariantList{L::kShowSale, 0}));

    // Purchase rights only: the sale is out of reach.
    Operator({QStringLiteral("0300"), QStringLiteral("0400"), QStringLiteral("0401"), QStringLiteral("0402")});
    // The page stays open and its rows stay put, so purchase is still the right row number. The
    // spy goes on recording from empty.
    asked.clear();
    list->DeleteRow(RowOf(QStringLiteral("销售")));
    EXPECT_EQ(list->Balloon()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
    list->EditRow(RowOf(QStringLiteral("销售")));
    EXPECT_EQ(list->Balloon()->Text(), QStringLiteral("您没有修改单据权限!\r\n"));
    // Adds no signal, since the rights for sales are gone; the two counted below come from OpenRow
    // and NewPurchase.
    list->NewSale();
    list->OpenRow(purchase);
    list->NewPurchase();
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked[0], (QVariantList{L::kShowPurchase, purId}));
    EXPECT_EQ(asked[1], (QVariantList{L::kShowPurchase, 0}));
}

TEST_F(StockFlowTest, PrintHandsTheTemplateItsValues)
{
    Open();
    page->OnPrint();
    ASSERT_EQ(main->calls.size(), 1);
    EXPECT_EQ(main->lastPrint.type, QStringLiteral("库存流水"));
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("StockFlow.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("库存流水打印"));
    // 2 is the mode of a print and 4 that of a preview. Apart from the mode, both must hand over
    // the same number of entries.
    EXPECT_EQ(main->lastPrint.mode, 2);
    EXPECT_GE(main->lastPrint.entries, 2);
    const long entries = main->lastPrint.entries;
    page->OnPreview();
    EXPECT_EQ(main->lastPrint.mode, 4);
    EXPECT_EQ(main->lastPrint.entries, entries);

    // A period without bills opens nothing.
    main->calls.clear();
    page->StartPicker()->setDate(QDate(2001, 1, 1));
    page->EndPicker()->setDate(QDate(2001, 1, 31));
    page->OnQuery();
    page->OnPrint();
    page->OnPreview();
    EXPECT_TRUE(main->calls.isEmpty());
}

TEST_F(StockFlowTest, ExportWritesEveryLineAndOnlyTheColumnsThePageShows)
{
    Operator({QStringLiteral("0301"), QStringLiteral("0304")});  // no 0300: the grid shows no ids
    Open();
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("flow.xlsx");
    page->List()->SetExportUi(&ui);
    page->OnExport();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    // The header row and the three sale lines; neither the hidden ids nor
    // the button columns.
    EXPECT_EQ(sheet.rowCount(), 4);
    QStringList header;
    // The sheet gives its own first and last column, so the check does not depend on where the
    // table starts.
    for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
        header << sheet.cell(sheet.firstRow(), c).text;
    EXPECT_EQ(header, (QStringList{"行号", "业务", "日期", "品名规格", "单位", "数量", "单价", "金额",
                                   "金额合计", "往来单位"}));
    // indexOf counts from 0 within header, so the sheet's first column is added to get the column
    // to read.
    const int name = int(header.indexOf(QStringLiteral("品名规格"))) + sheet.firstColumn();
    QStringList names;
    for (int r = sheet.firstRow() + 1; r <= sheet.lastRow(); ++r)
        names << sheet.cell(r, name).text;
    EXPECT_EQ(names, (QStringList{"苹果", "梨", "葡萄"}));
    // The export's copy is emptied again.
    EXPECT_TRUE(SSGetText(page->List()->ExportGrid(), L::kColName, 1).isEmpty());

    // Nothing to export: nothing is asked.
    ui.dialogs.clear();
    // No query follows the new dates, unlike in the print test: OnExport has to take the period
    // from the pickers itself to find that there is nothing to write.
    page->StartPicker()->setDate(QDate(2001, 1, 1));
    page->EndPicker()->setDate(QDate(2001, 1, 31));
    page->OnExport();
    EXPECT_TRUE(ui.dialogs.isEmpty());
}

TEST_F(StockFlowTest, RecordPurchaseMovesLeftWithoutTheSaleRight)
{
    Operator({QStringLiteral("0401")});
    Open();
    EXPECT_TRUE(page->Button(CStockFlowDlg::kIdSale)->isHidden());
    // Purchase takes the place that the hidden sale button leaves free, at x 10.
    EXPECT_EQ(page->Button(CStockFlowDlg::kIdPurchase)->geometry().x(), 10);
    EXPECT_TRUE(page->Button(CStockFlowDlg::kIdPrint)->isHidden());
    EXPECT_EQ(page->Button(CStockFlowDlg::kIdExport)->width(), 0);

    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    // Logging in does not move the buttons; a resize does. The width changes by one pixel because
    // setting the same size again would send no resize event.
    page->resize(1001, 600);
    QApplication::processEvents();
    EXPECT_EQ(page->Button(CStockFlowDlg::kIdSale)->geometry(), QRect(10, 40, 75, 25));
    // The sale button starts at 10 and is 75 wide, so with a gap of 10 the next one starts at 95.
    EXPECT_EQ(page->Button(CStockFlowDlg::kIdPurchase)->geometry().x(), 95);
}

TEST_F(StockFlowTest, CompanyPickerTypeFollowsTheRights)
{
    struct Case {
        QStringList rights;
        int type;
    };
    // One of the two rights alone narrows the picker to its own side. Both together, and also
    // neither, give all companies.
    const Case cases[] = {
        {{QStringLiteral("0300")}, CCompanyPickerDlg::kCustomers},
        {{QStringLiteral("0400")}, CCompanyPickerDlg::kSuppliers},
        {{QStringLiteral("0300"), QStringLiteral("0400")}, CCompanyPickerDlg::kAllCompanies},
        {{}, CCompanyPickerDlg::kAllCompanies},
    };
    Open();
    for (const Case& c : cases) {
        // The page was opened once before the loop, so the type has to be worked out from the
        // rights at each call.
        Operator(c.rights);
        EXPECT_EQ(page->CompanyPickerType(), c.type) << c.rights.join(u',').toStdString();
    }
    // Its "all" entries clear the filter.
    for (const QString& all : {QStringLiteral("全部往来单位"), QStringLiteral("全部客户"), QStringLiteral("全部供应商")}) {
        // These texts stand for no choice. Taken as a company name they would match no bill and
        // empty the list.
        page->CompanyEdit()->SetText(all);
        page->CollectFilters();
        EXPECT_TRUE(page->List()->m_strCompany.isEmpty()) << all.toStdString();
    }
    page->CompanyEdit()->SetText(QStringLiteral("张三"));
    page->CollectFilters();
    EXPECT_EQ(page->List()->m_strCompany, QStringLiteral("张三"));
}

TEST_F(StockFlowTest, ADatabaseErrorOfTheListIsShownAndLeavesTheGridEmpty)
{
    Open();
    // Makes sure that a row is there first, so that the empty cell at the end comes from the
    // failed read.
    ASSERT_FALSE(Cell(L::kColName, 1).isEmpty());
    // Takes away the table with the sale lines, so the list's next read fails inside the database.
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBillItems RENAME TO SaleBillItemsGone"));
    // A failed fill returns 0, as an empty list does; the message box tells the two apart.
    EXPECT_EQ(page->ShowContent(CStockFlowDlg::kContentList, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("库存流水"));
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    // The rows of the earlier fill must not stay behind as if they were still current.
    EXPECT_TRUE(Cell(L::kColName, 1).isEmpty());
}

TEST_F(StockFlowTest, TheListsAltKeysWinWhileTheGridHasTheFocus)
{
    Operator({QStringLiteral("0300"), QStringLiteral("0400"), QStringLiteral("0301")});
    Open();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->List()->FocusFirstRow();
    // Keys go to the widget that really has the focus, which may be a child of the grid.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QSignalSpy asked(page->List(), &L::ContentRequested);
    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(focus, Qt::Key_J, Qt::AltModifier);  // no 0401: nothing
    QTest::keyClick(focus, Qt::Key_Q, Qt::AltModifier);
    // Three keys but two requests: Alt+X asks for a new sale and Alt+Q for the list.
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked[0], (QVariantList{L::kShowSale, 0}));
    EXPECT_EQ(asked[1], (QVariantList{L::kShowList, 1}));
}

TEST_F(StockFlowTest, AFillWaitsForAWorkersHoldAndLeavesItHeld)
{
    Open();
    {
        // Stands in for a worker that already holds the services busy. The fill inside this block
        // must still return its lines and must not end a hold it did not take.
        CBusyGuard worker(*main);
        ASSERT_TRUE(main->IsBusy());
        EXPECT_GT(page->ShowContent(CStockFlowDlg::kContentList, 0), 0);
        EXPECT_TRUE(main->IsBusy());
    }
    // The guard gave up its hold at the end of the block, and the fill left none of its own.
    EXPECT_FALSE(main->IsBusy());
}

TEST_F(StockFlowTest, EntriesTakeTheContentAreaInPlaceOfTheList)
{
    Open();
    // The second round goes straight from the sale entry to the purchase entry, so one entry is
    // also seen to replace another.
    for (int kind : {CStockFlowDlg::kContentSale, CStockFlowDlg::kContentPurchase}) {
        SCOPED_TRACE(kind);
        // An entry returns 0, while the list returns the number of its lines, hence the check for
        // more than 0 further down.
        EXPECT_EQ(page->ShowContent(kind, 0), 0);
        QWidget* entry = page->CurrentChild();
        ASSERT_NE(entry, page->List());
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(page->List()->isVisible());
        EXPECT_EQ(entry->geometry(), page->ContentRect());
        EXPECT_EQ(entry->geometry().top(), CStockFlowDlg::kContentTop);
    }
    EXPECT_GT(page->ShowContent(CStockFlowDlg::kContentList, 1), 0);
    // Coming back shows the same list object: it was only hidden behind the entries.
    EXPECT_EQ(page->CurrentChild(), page->List());
    EXPECT_TRUE(page->List()->isVisible());
}

}  // namespace

namespace {

// Enter on a bill's first line opens it as 修改 does, Delete asks as 删除
// does, Tab walks 删除 and 修改 and then leaves the grid; a bill's further
// lines carry no buttons, so their keys do nothing.
TEST_F(StockFlowTest, EnterEditsDeleteAsksAndTabReachesTheRowButtons)
{
    Open();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    L* list = page->List();
    const int head = RowOf(QStringLiteral("销售"));
    ASSERT_GT(head, 0);
    // The sale's first line carries both buttons, its second none; buttons names the columns in
    // the order Tab should reach them.
    const struct {
        int row;
        std::vector<int> buttons;
    } rows[] = {{head, {L::kColDelete, L::kColEdit}}, {head + 1, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const bool buttons = !r.buttons.empty();
        // A new spy for each row, so that the count starts from 0.
        QSignalSpy asked(list, &L::ContentRequested);
        GridRowKeys::PressAt(list->Grid(), 0, r.row, Qt::Key_Return);
        ASSERT_EQ(asked.count(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(asked[0], (QVariantList{L::kShowSale, saleId}));
        }

        boxes.shown.clear();
        // Cancel keeps the bill in place. The tab walk and the second row still need it, and the
        // check after the key press confirms that it is there.
        boxes.answer = MsgBox::ResultCancel;
        GridRowKeys::PressAt(list->Grid(), 0, r.row, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown.size(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选择的单据吗？"));
        }
        EXPECT_EQ(RowOf(QStringLiteral("销售")), head);

        // For the second line the list of buttons is empty, so the walk is given no stops in the
        // row.
        GridRowKeys::ExpectTabWalk(list->Grid(), 0, r.row, r.buttons);
    }
}

}  // namespace
