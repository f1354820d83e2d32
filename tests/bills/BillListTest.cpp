/*
 * Checks the bill list page against the fixture's shop: what it lists and sums, what rights hide,
 * what a delete does to stock and debt, how the period's dates behave and what export and print
 * hand over. A test opens a page with Open, mostly calls the page's handlers directly, and reads
 * the outcome from the grids, the recorded message boxes, the ContentRequested signal or the
 * database. Rights and settings on main are put in place before Open. The page's Fills count
 * serves to show that an action ran no new query.
 */
#include "BillListExportColumns.h"
#include "BillListFixture.h"
#include "CBillListDlg.h"
#include "RecordingExportUi.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExcelExport.h>
#include <GridHelpers.h>
#include <SpreadApi.h>
#include <WorkbookReader.h>

#include <QApplication>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using L = CBillListDlg;

class BillListTest : public BillListFixture {
protected:
    void TearDown() override
    {
        // The page refers to main, which the fixture's TearDown frees, so the page goes first.
        page.reset();
        BillListFixture::TearDown();
    }
    // Each call replaces the page of the call before. Signal spies and pointers taken from the old
    // page do not carry over, so a test makes them after Open.
    L& Open(const QString& kind = QStringLiteral("销售"))
    {
        page = std::make_unique<L>(*main, kind);
        page->resize(900, 600);
        page->show();
        QApplication::processEvents();
        return *page;
    }
    [[nodiscard]] QString Cell(int col, int row) const { return GetGridCellText(page->Grid(), col, row); }
    [[nodiscard]] QString Total(int col) const { return GetGridCellText(page->Totals(), col, 1); }
    [[nodiscard]] CSkinBtn* Button(int id) const
    {
        return page->findChild<CSkinBtn*>(QStringLiteral("ctl_%1").arg(id));
    }
    // The whole period on the pickers, then 查询.
    void WholePeriod()
    {
        // Only the start moves; the end stays at today, where a fresh page puts it. That is enough
        // to bring in the sale of 2020-03-05.
        page->FromPicker()->setDate(QDate(2000, 1, 1));
        page->OnButtonQuery();
    }
    // The bill ids in listed order. It stops at ListedRows, not at the grid's row count, because
    // the grid is padded with empty rows.
    [[nodiscard]] QStringList Codes() const
    {
        QStringList out;
        for (int r = 1; r <= page->ListedRows(); ++r)
            out << Cell(L::kColId, r);
        return out;
    }

    std::unique_ptr<L> page;
};

TEST_F(BillListTest, OpensOnThisMonthNewestFirstWithItsSums)
{
    Open();
    // The expected period runs from the first day of today's month to today itself, not to the
    // month's end.
    const QDate now = CSysBLL::CString2CTime(today).date();
    EXPECT_EQ(page->PeriodName(), QStringLiteral("本月"));
    EXPECT_EQ(page->FromPicker()->date(), QDate(now.year(), now.month(), 1));
    EXPECT_EQ(page->ToPicker()->date(), now);
    // Opening runs the one query by itself, without 查询 being pressed.
    EXPECT_EQ(page->Fills(), 1);
    // The later number of the same day first.
    EXPECT_EQ(Codes(), (QStringList{QString::number(liSale), QString::number(wangSale)}));
    EXPECT_EQ(Cell(L::kColPartner, 1), QStringLiteral("老李"));
    EXPECT_EQ(Cell(L::kColAmount, 1), QStringLiteral("4.00"));
    EXPECT_EQ(Cell(L::kColPaid, 1), QStringLiteral("0.00"));
    EXPECT_EQ(Cell(L::kColDate, 2), today);
    double sum = 0;
    ASSERT_TRUE(SSGetFloat(page->Totals(), L::kColAmount, 1, &sum));
    // 2 x 3 from 老王 and 1 x 4 from 老李 make 10; the sale of 2020 lies outside the period.
    EXPECT_DOUBLE_EQ(sum, 10);
    ASSERT_TRUE(SSGetFloat(page->Totals(), L::kColPaid, 1, &sum));
    // Only 老王's 6 is paid, 老李's bill being wholly on account.
    EXPECT_DOUBLE_EQ(sum, 6);
    EXPECT_EQ(Total(L::kColRowNo), QStringLiteral("合计"));
    // At least a page of rows, the surplus ones empty, the pictures shown.
    EXPECT_GE(SSGetMaxRows(page->Grid()), L::kMinRows);
    EXPECT_TRUE(Cell(L::kColId, 3).isEmpty());
    EXPECT_TRUE(page->ScrollPicturesShown());
    EXPECT_EQ(page->findChild<CSkinBtn*>(QStringLiteral("ctl_2183"))->text(), QStringLiteral("销售单列表"));
    EXPECT_EQ(page->SearchEdit()->GetPromptText(), QStringLiteral("请输入单据号或客户名或品名规格或备注或说明"));

    // The same page class for the other kind: it lists the purchase only, and row 0, the header,
    // names the supplier instead of the customer.
    Open(QStringLiteral("进货"));
    EXPECT_EQ(Codes(), QStringList{QString::number(purchase)});
    EXPECT_EQ(SSGetText(page->Grid(), L::kColPartner, 0), QStringLiteral("供应商名称"));
}

TEST_F(BillListTest, TheAllTextsAndThePromptListTheWholePeriod)
{
    Open();
    const QStringList all = {QString::number(liSale), QString::number(wangSale), QString::number(oldSale)};
    // Each of these stands for no filter at all: the empty text, the wordings for everybody, and
    // the box's own prompt should it arrive as text.
    const QString texts[] = {QString(), QStringLiteral("全部"), QStringLiteral("全部客户"), QStringLiteral("全部往来单位"),
                             QStringLiteral("请输入单据号或客户名或品名规格或备注或说明")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        page->SearchEdit()->SetText(text);
        WholePeriod();
        EXPECT_TRUE(page->SearchText().isEmpty());
        EXPECT_EQ(Codes(), all);
    }
    // A product's name finds the bill that has it on a line. The start date is still 2000-01-01
    // from the loop, so a plain query reaches back to 2020.
    page->SearchEdit()->SetText(QStringLiteral("芬达"));
    page->OnButtonQuery();
    EXPECT_EQ(Codes(), QStringList{QString::number(oldSale)});
}

TEST_F(BillListTest, ABillWithoutLinesOrWithoutItsPartnerIsNotListed)
{
    // The three sales drop out for two reasons: 老李's bill loses its lines, while both of 老王's keep
    // theirs but lose the company row.
    main->m_db.execDML(QStringLiteral("DELETE FROM SaleBillItems WHERE SaleID=?;"), {liSale});
    main->m_db.execDML(QStringLiteral("DELETE FROM Companies WHERE CompanyName='老王';"));
    Open();
    WholePeriod();
    EXPECT_EQ(page->ListedRows(), 0);
    // Nothing listed: nothing to print, preview or export.
    for (int id : {L::kIdPrint, L::kIdPreview, L::kIdExport})
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
}

TEST_F(BillListTest, RightsHideTheButtonsAndTheButtonColumns)
{
    struct Case {
        const char* kind;
        const char* edit;
        const char* del;
        const char* print;
        const char* exp;
    };
    // Each kind of list has its own four codes, in the order of the fields: edit, delete, print,
    // export. Running both shows that neither page looks at the other's codes.
    const Case cases[] = {{"销售", "0301", "0302", "0303", "0304"}, {"进货", "0401", "0402", "0403", "0404"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString edit = QLatin1String(c.edit), del = QLatin1String(c.del), print = QLatin1String(c.print),
                      exp = QLatin1String(c.exp);
        // With all four rights everything shows, which gives the hidden cases below something to
        // differ from.
        Operator({edit, del, print, exp});
        Open(QString::fromUtf8(c.kind));
        EXPECT_GT(SSGetColWidthInPixels(page->Grid(), L::kColDelete), 0);
        EXPECT_GT(SSGetColWidthInPixels(page->Grid(), L::kColEdit), 0);
        for (int id : {L::kIdPrint, L::kIdPreview, L::kIdExport})
            EXPECT_TRUE(Button(id)->isVisible()) << id;

        // Without the delete right: no column, a forced delete is refused.
        Operator({edit, print, exp});
        Open(QString::fromUtf8(c.kind));
        EXPECT_EQ(SSGetColWidthInPixels(page->Grid(), L::kColDelete), 0);
        // Sales and purchases are counted together so that one check serves both kinds.
        const int before = main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills;")) +
                           main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM PurBills;"));
        // The handler is called directly because a column of width 0 cannot be clicked; the right
        // must be checked in the handler too.
        page->OnGridButton(L::kColDelete, 1);
        EXPECT_EQ(page->Tip()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
        // The refusal comes before the confirmation, so no question was asked.
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills;")) +
                      main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM PurBills;")),
                  before);

        // Without the edit right: the button says so, a double click is silent.
        Operator({del, print});
        Open(QString::fromUtf8(c.kind));
        QSignalSpy asked(page.get(), &L::ContentRequested);
        EXPECT_EQ(SSGetColWidthInPixels(page->Grid(), L::kColEdit), 0);
        // Clears a tip that may still stand, so that one shown afterwards could only come from the
        // double click.
        page->Tip()->HideTooltip();
        page->OnGridDblClk(L::kColCode, 1);
        EXPECT_FALSE(page->Tip()->IsShown());
        page->OnGridButton(L::kColEdit, 1);
        EXPECT_EQ(page->Tip()->Text(), QStringLiteral("您没有修改单据的权限!\r\n"));
        EXPECT_EQ(asked.count(), 0);
        // The print right is held and the export right is not, so the two buttons part ways.
        EXPECT_TRUE(Button(L::kIdPrint)->isVisible());
        EXPECT_FALSE(Button(L::kIdExport)->isVisible());

        // The reverse: print and preview hang on one right and vanish together, export stays.
        Operator({exp});
        Open(QString::fromUtf8(c.kind));
        EXPECT_FALSE(Button(L::kIdPrint)->isVisible());
        EXPECT_FALSE(Button(L::kIdPreview)->isVisible());
        EXPECT_TRUE(Button(L::kIdExport)->isVisible());
    }
}

TEST_F(BillListTest, OpeningARowAsksForItsBillAndReturnForANewOne)
{
    Open();
    QSignalSpy asked(page.get(), &L::ContentRequested);
    // Newest first, row 2 is 老王's bill and row 1 is 老李's.
    page->OnGridDblClk(L::kColPartner, 2);
    page->OnGridButton(L::kColEdit, 1);
    page->OnGridDblClk(L::kColPartner, 5);  // an empty row
    page->OnButtonReturn();
    // Four actions, three requests: the double click on the empty row asks for nothing.
    ASSERT_EQ(asked.count(), 3);
    EXPECT_EQ(asked[0], (QVariantList{2, wangSale}));
    EXPECT_EQ(asked[1], (QVariantList{2, liSale}));
    // Return sends -1 in place of a bill id, which asks for a new bill.
    EXPECT_EQ(asked[2], (QVariantList{2, -1}));
}

TEST_F(BillListTest, DeletingASaleRestoresTheBooksAndMovesOffTheEmptiedRow)
{
    ShopFixture shop(main->m_db);
    // Taken after the fixture's sale of one 雪碧, so deleting that sale must bring back exactly 1.
    const double stockBefore = shop.CurStock(sprite);
    Open();
    ASSERT_EQ(page->ListedRows(), 2);
    // The last filled row: 王's bill.
    page->OnGridButton(L::kColDelete, 2);
    // Just the confirmation; a delete that succeeds shows no second box.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("删除单据"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认要删除该单据吗?"));
    EXPECT_EQ(Codes(), QStringList{QString::number(liSale)});
    // Row 2 is empty now, so the mark steps up to the last filled row.
    EXPECT_EQ(page->MarkedRow(), 1);
    // The stock was 5 - 2 + 10 = 13 before the delete; the two sold come back and make 15.
    EXPECT_DOUBLE_EQ(shop.CurStock(cola), 5 + 10);  // the purchase stays
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(u'\n').toStdString();

    // Another row keeps its number; 老李's debt goes with his bill.
    page->SearchEdit()->SetText(QString());
    WholePeriod();
    ASSERT_EQ(page->ListedRows(), 2);
    // Over the whole period row 1 is 老李's bill and row 2 the one of 2020, which moves up into row
    // 1. The mark can stay, since that row is still filled.
    page->OnGridButton(L::kColDelete, 1);
    EXPECT_EQ(Codes(), QStringList{QString::number(oldSale)});
    EXPECT_EQ(page->MarkedRow(), 1);
    EXPECT_DOUBLE_EQ(shop.CurStock(sprite), stockBefore + 1);
    const int li = main->m_db.execScalar(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName='老李';"));
    // His unpaid bill of 4 was all he owed.
    EXPECT_DOUBLE_EQ(shop.CurAmount(li), 0);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(u'\n').toStdString();
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {liSale}), 0);
}

TEST_F(BillListTest, AFailingDeleteIsRolledBackAndSaysWhy)
{
    Open();
    // The trigger makes SQLite refuse to remove any sale, so the delete fails inside the database
    // after the user has already confirmed it.
    main->m_db.execDML(QStringLiteral(
        "CREATE TRIGGER keep_sales BEFORE DELETE ON SaleBills BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    ShopFixture shop(main->m_db);
    const double stock = shop.CurStock(cola);
    page->OnGridButton(L::kColDelete, 2);
    // The confirmation, then the report of the failure.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("钧衡簿"));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("单据删除失败,原因:\r\n")))
        << boxes.shown[1].text.toStdString();
    // Longer than the fixed opening, so a reason really follows it.
    EXPECT_GT(boxes.shown[1].text.size(), QStringLiteral("单据删除失败,原因:\r\n").size());
    // Stock the delete may have given back before it failed must be taken away again: the bill and
    // the stock change together or not at all.
    EXPECT_DOUBLE_EQ(shop.CurStock(cola), stock);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {wangSale}), 1);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(u'\n').toStdString();
    EXPECT_EQ(Codes(), (QStringList{QString::number(liSale), QString::number(wangSale)}));
    // No transaction is left open behind the failure.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("BEGIN;")));
    // Ends the trial transaction. SQLite does not nest BEGIN, so leaving it open would spoil the
    // next delete.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("COMMIT;")));

    // A database error escaping the library is rolled back, logged and
    // shown with its message, never passed over as a plain refresh.
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBills RENAME TO SaleBillsAway;"));
    // The grid still shows the rows from before the renaming, so row 2 is still 老王's bill although
    // its table cannot be found.
    page->OnGridButton(L::kColDelete, 2);
    // Two boxes for each of the two attempts; the last is the new failure report.
    ASSERT_EQ(boxes.shown.size(), 4);
    EXPECT_TRUE(boxes.shown[3].text.startsWith(QStringLiteral("单据删除失败,原因:\r\n")));
    // The database's own message names the table it missed, which shows that it is passed on to
    // the user.
    EXPECT_TRUE(boxes.shown[3].text.contains(QStringLiteral("SaleBills"))) << boxes.shown[3].text.toStdString();
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("删除销售单失败,单据ID:%1").arg(wangSale)));
    // The table gets its name back before the books are checked.
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBillsAway RENAME TO SaleBills;"));
    EXPECT_DOUBLE_EQ(shop.CurStock(cola), stock);
    EXPECT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(u'\n').toStdString();
    // SQLite refuses a BEGIN while a transaction is open, so one that succeeds proves that the
    // failed delete left none.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("BEGIN;")));
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("COMMIT;")));
}

TEST_F(BillListTest, DateRulesClampAndOrderThePeriodWithoutAQuery)
{
    Open();
    const QDate now = CSysBLL::CString2CTime(today).date();
    // Compared again after the picker changes and after the list's choice: moving the dates must
    // never query by itself.
    const int fills = page->Fills();
    page->FromPicker()->setDate(QDate(1999, 6, 1));
    // The earliest date kept is 2000-01-01, and a date changed by hand turns the period's name
    // into 自定义.
    EXPECT_EQ(page->FromPicker()->date(), QDate(2000, 1, 1));
    EXPECT_EQ(page->PeriodName(), QStringLiteral("自定义"));
    page->ToPicker()->setDate(QDate(2150, 1, 1));
    // The latest date kept is 2099-12-31.
    EXPECT_EQ(page->ToPicker()->date(), QDate(2099, 12, 31));
    page->ToPicker()->setDate(now);
    // A start three days past the end pulls the end along to the same day.
    page->FromPicker()->setDate(now.addDays(3));
    EXPECT_EQ(page->ToPicker()->date(), now.addDays(3));
    // The other way round, an end before the start pulls the start back. The picker touched last
    // wins, and the period never runs backwards.
    page->ToPicker()->setDate(QDate(2010, 1, 1));
    EXPECT_EQ(page->FromPicker()->date(), QDate(2010, 1, 1));
    EXPECT_EQ(page->Fills(), fills);

    // A period chosen from the list keeps its name and its dates.
    page->OnPeriodDrop();
    ASSERT_NE(page->PeriodList(), nullptr);
    EXPECT_TRUE(page->PeriodList()->isVisible());
    // A choice from the list sets both pickers too, but must not fall back to 自定义 as a change by
    // hand does.
    page->PeriodList()->Commit(QStringLiteral("本月"), QDate(now.year(), now.month(), 1), now);
    EXPECT_EQ(page->PeriodName(), QStringLiteral("本月"));
    EXPECT_EQ(page->FromPicker()->date(), QDate(now.year(), now.month(), 1));
    EXPECT_EQ(page->ToPicker()->date(), now);
    EXPECT_EQ(page->Fills(), fills);
    page->OnPeriodDrop();
    page->HidePopups();
    EXPECT_FALSE(page->PeriodList()->isVisible());
}

TEST_F(BillListTest, ExportNamesFormatsAndWorkbook)
{
    // With no search text its place stays empty, which leaves two underscores side by side.
    EXPECT_EQ(L::ExportFileName(QStringLiteral("销售"), QString(), QStringLiteral("2024-05-01"),
                                QStringLiteral("2024-05-31")),
              QStringLiteral("销售单明细__从2024-05-01至2024-05-31"));
    // The colon, slash, asterisk and quote cannot stand in a Windows file name; each becomes one
    // underscore.
    EXPECT_EQ(L::ExportFileName(QStringLiteral("进货"), QStringLiteral("a:b/c*d\"e"), QStringLiteral("2024-05-01"),
                                QStringLiteral("2024-05-31")),
              QStringLiteral("进货单明细_a_b_c_d_e_从2024-05-01至2024-05-31"));
    // One entry for each column, -1 for text and otherwise the decimals. Count 3, price 1 and
    // money 4 give 3,1,4 for count, price and amount, then a fixed 2 for the discount rate and 4
    // again for the discounted amount.
    EXPECT_EQ(L::ExportFormats(true, 3, 1, 4), QStringLiteral("-1,-1,-1,-1,-1,-1,3,1,4,2,4,-1,-1"));
    // Without the code column one leading -1 falls away, leaving 12 entries.
    EXPECT_EQ(L::ExportFormats(false, 0, 2, 2), QStringLiteral("-1,-1,-1,-1,-1,0,2,2,2,2,-1,-1"));

    Open();
    RecordingExportUi ui;
    // The path the recording dialog gives back, so the export runs without a user and the file can
    // be read below.
    ui.path = folder.path() + QStringLiteral("lines.xlsx");
    page->SetExportUi(&ui);
    page->OnButtonExport();
    ASSERT_EQ(ui.dialogs.size(), 1);
    const QString name = L::ExportFileName(QStringLiteral("销售"), QString(), page->FromText(), page->ToText());
    EXPECT_TRUE(ui.dialogs[0].contains(ExcelExport::SuggestedName(name))) << ui.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    QStringList captions;
    for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
        captions << sheet.cell(sheet.firstRow(), c).text;
    EXPECT_EQ(captions.join(u','),
              QStringLiteral("单据日期,单据编号,客户名称,货品代码,品名规格,单位,数量,单价,金额,折扣率(%),折后金额,备注,说明"));
    // The two lines of this month's two sales.
    EXPECT_EQ(sheet.lastRow() - sheet.firstRow(), 2);
}

// The export's fields, captions and formats come from the same rows: for
// each kind of list and the product codes setting, the workbook's header is
// the captions and a column holds numbers exactly where its format says so.
TEST_F(BillListTest, TheExportsCaptionsAndFormatsComeFromTheSameRows)
{
    namespace X = BillListExportColumns;
    struct Case {
        const char* kind;
        int codes;
        const char* partner;
    };
    // The second case drops the code column; the third changes the partner's caption and lists the
    // purchase.
    const Case cases[] = {{"销售", 1, "客户名称"}, {"销售", 0, "客户名称"}, {"进货", 1, "供应商"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " codes " << c.codes);
        // Set before Open, and the options below are read from the same settings the page uses.
        main->m_bIsProdCode = c.codes;
        X::Options o;
        o.withCode = c.codes != 0;
        o.partnerCaption = QString::fromUtf8(c.partner);
        o.countDecimals = main->m_nCountDecimals;
        o.priceDecimals = main->m_nPriceDecimals;
        o.moneyDecimals = main->m_nMoneyDecimals;
        const X::Lists lists = X::ListsOf(o);
        // The page's own format string has to agree with the one made from the column rows.
        EXPECT_EQ(lists.formats, L::ExportFormats(o.withCode, o.countDecimals, o.priceDecimals, o.moneyDecimals));
        const QStringList captions = lists.captions.split(u',');
        const QStringList formats = lists.formats.split(u',');
        // Equal lengths are required before the loop below uses one index for captions and
        // formats.
        ASSERT_EQ(lists.fields.split(u',').size(), captions.size());
        ASSERT_EQ(formats.size(), captions.size());

        Open(QString::fromUtf8(c.kind));
        RecordingExportUi ui;
        ui.path = folder.path() + QStringLiteral("lines%1.xlsx").arg(c.codes);
        page->SetExportUi(&ui);
        page->OnButtonExport();
        WorkbookSheet sheet;
        QString error;
        ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
        ASSERT_EQ(sheet.lastColumn() - sheet.firstColumn() + 1, captions.size());
        // The cell types are read from the first data row, so there must be one.
        ASSERT_GT(sheet.lastRow(), sheet.firstRow());
        for (int k = 0; k < captions.size(); ++k) {
            const int col = sheet.firstColumn() + k;
            EXPECT_EQ(sheet.cell(sheet.firstRow(), col).text, captions[k]);
            const bool number = sheet.cell(sheet.firstRow() + 1, col).type == WorkbookCell::Type::Number;
            // A format of -1 means the cell is text; any other must have been written as a true
            // number, not as digits in a string.
            EXPECT_EQ(number, formats[k] != QStringLiteral("-1")) << captions[k].toStdString();
        }
    }
}

TEST_F(BillListTest, PrintHandsTheListToItsTemplate)
{
    Open();
    // The argument is handed on unchanged as the print's mode, as the later call with 4 confirms.
    page->PreparePrint(2);
    ASSERT_EQ(main->calls.size(), 1);
    EXPECT_EQ(main->lastPrint.type, QStringLiteral("销售单列表"));
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("SaleBillList.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("销售单列表打印"));
    EXPECT_EQ(main->lastPrint.mode, 2);
    // One entry for each listed bill, this month's two sales.
    EXPECT_EQ(main->lastPrint.entries, 2);
    page->PreparePrint(4);
    EXPECT_EQ(main->lastPrint.mode, 4);

    Open(QStringLiteral("进货"));
    page->PreparePrint(2);
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("PurBillList.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("进货单列表打印"));

    // A period without bills opens nothing.
    main->calls.clear();
    // The dates move without a query, so the grid still shows the old rows. That nothing opens
    // shows printing goes by the dates now set, not by those rows.
    page->FromPicker()->setDate(QDate(2001, 1, 1));
    page->ToPicker()->setDate(QDate(2001, 1, 31));
    page->PreparePrint(2);
    page->PreparePrint(4);
    EXPECT_TRUE(main->calls.isEmpty());
}

// Enter means two things in the search box: with the partner list closed it does nothing, with the
// list open it takes the current row. Neither runs a query.
TEST_F(BillListTest, EnterAndEscapeNeverLeaveThePageAndArrowsMoveThePartnerList)
{
    Open();
    QSignalSpy asked(page.get(), &L::ContentRequested);
    page->SearchEdit()->setFocus();
    const int fills = page->Fills();
    QTest::keyClick(page->SearchEdit(), Qt::Key_Return);
    QTest::keyClick(page->SearchEdit(), Qt::Key_Escape);
    // No query, no request for another page, and the page still stands after both keys.
    EXPECT_EQ(page->Fills(), fills);
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(page->isVisible());

    page->OnPartnerDrop();
    ASSERT_NE(page->PartnerList(), nullptr);
    ASSERT_TRUE(page->PartnerList()->isVisible());
    const int first = page->PartnerList()->CurrentRow();
    // The key goes to the search box, which keeps the focus and passes the move on to the open
    // list.
    QTest::keyClick(page->SearchEdit(), Qt::Key_Down);
    EXPECT_EQ(page->PartnerList()->CurrentRow(), first + 1);
    QTest::keyClick(page->SearchEdit(), Qt::Key_Return);
    // The box was empty until now, so its text can only be the partner taken from the list.
    EXPECT_FALSE(page->SearchEdit()->text().isEmpty());
    EXPECT_EQ(page->Fills(), fills);
}

}  // namespace
