// The clothing bill list and the clothing bill page: variant searches,
// deleting with the variant stock, the detail export and the container.
#include "CClthBillContainerDlg.h"
#include "CClthBillListDlg.h"
#include "ClothBillFixture.h"
#include "GridClick.h"
#include "RecordingExportUi.h"

#include <CSkinEdit.h>
#include <C_Grid.h>
#include <GridHelpers.h>
#include <SkinColor.h>
#include <WorkbookReader.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QSignalSpy>

namespace {

using C = CClthBillDlg;
using L = CClthBillListDlg;

// Checks the clothing bill list and the clothing container against a shop database holding one
// known sale. SetUp enters that sale through the real bill page and keeps its id. A test then
// opens a list, runs a search and reads the grid back through the row helpers. Clicks go either
// through the handler the grid calls or through simulated mouse events, and results are read from
// the grid, the tips, the recorded message boxes and the tables. The search, row and link helpers
// need OpenList first, since they use the list it creates.
class ClothBillList : public ClothBill {
protected:
    void SetUp() override
    {
        ClothBill::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before the page is used.
        if (HasFatalFailure())
            return;
        // 老王 buys 风衣A in red: S 3, L 2 at 25.
        Open(QStringLiteral("销售"));
        Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
        // The name goes in before the sizes: it brings the style whose sizes S, M and L then stand
        // in columns 5, 6 and 7.
        Name(2, QStringLiteral("风衣A"));
        Set(2, C::kColColour, QStringLiteral("红"));
        Set(2, C::kColPrice, QStringLiteral("25"));
        Set(2, 5, QStringLiteral("3"));
        Set(2, 7, QStringLiteral("2"));
        // The bill comes to 5 pieces at 25, so 125. If the save fails, the test body is skipped,
        // but TearDown still runs with no list open.
        ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
        // The id is read before the page is destroyed on the next line.
        billId = page->BillID();
        page.reset();
    }
    void TearDown() override
    {
        // The list was built on *main, so it goes before the base class takes its own things down.
        list.reset();
        ClothBill::TearDown();
    }
    L& OpenList(const QString& kind = QStringLiteral("销售"))
    {
        // A second call replaces the first list, and a reference returned earlier is then no
        // longer valid.
        list = std::make_unique<CClthBillListDlg>(*main, kind);
        list->resize(900, 600);
        list->show();
        // Lets the pending show and layout events run, so that simulated clicks meet a grid that
        // is laid out.
        QApplication::processEvents();
        return *list;
    }
    void Search(const QString& text)
    {
        list->SearchEdit()->SetText(text);
        // The start date is moved far back so that bills dated 2024-03-05 fall into the range as
        // well as those of today.
        list->FromPicker()->setDate(QDate(2000, 1, 1));
        list->OnButtonQuery();
    }
    // Reads the bill ids in grid order. Row 0 is the heading, so bills run from 1 to ListedRows,
    // and each id sits in the tag of its edit cell.
    [[nodiscard]] QStringList Ids() const
    {
        QStringList out;
        for (int r = 1; r <= list->ListedRows(); ++r)
            out << list->ClthGrid()->Cell(r, L::kCColEdit).Tag();
        return out;
    }
    // A click on a link cell, as the grid reports it.
    QString Link(int row, int col)
    {
        // The handler gets a copy of the cell's text. It must empty that copy and set cancel, so
        // the grid takes over no edit and the link keeps its caption.
        QString text = list->ClthGrid()->Cell(row, col).Text();
        bool cancel = false;
        list->OnGridCellEdit(row, col, &text, &cancel);
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(text.isEmpty());
        return text;
    }
    double Scalar(const QString& sql) { return main->m_db.execScalar(sql); }
    // More sale bills of 老王, one plain line of 10 each.
    void AddBills(int count)
    {
        // A failed assertion leaves this helper but not the calling test, which would then go on
        // with fewer bills.
        for (int i = 0; i < count; ++i) {
            const BillLines lines{{QString(), QStringLiteral("风衣A"), QStringLiteral("件"), QStringLiteral("10"),
                                   QStringLiteral("1"), QStringLiteral("10"), QString(), QString(), QString()}};
            QString err;
            ASSERT_GT(CClothingBLL().InsertBill(main->m_db, CClothingBLL::kSale, QString(),
                                                QStringLiteral("2024-03-05"), QStringLiteral("老王"),
                                                QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("100"),
                                                QStringLiteral("10"), QStringLiteral("批量"), lines, 1,
                                                QStringLiteral("admin"), err, QStringLiteral("1")),
                      0)
                << err.toStdString();
        }
    }
    [[nodiscard]] QString Text(int row, int col) const { return list->ClthGrid()->Cell(row, col).Text(); }

    std::unique_ptr<CClthBillListDlg> list;
    // Kept as text because the tags of the grid cells are compared with it directly.
    QString billId;
};

TEST_F(ClothBillList, AColourStyleOrSizeNameFindsTheBill)
{
    OpenList();
    // The first four words belong to the bill as colour, style, size and customer. The last two
    // are on none of its lines and must give an empty list, not the full one.
    const struct {
        const char* search;
        bool found;
    } cases[] = {{"红", true}, {"风衣", true}, {"S", true}, {"老王", true}, {"蓝", false}, {"袜子", false}};
    // The misses come after the hits on the same list, so they also show that the rows of an
    // earlier search are gone.
    for (const auto& c : cases) {
        Search(QString::fromUtf8(c.search));
        EXPECT_EQ(Ids(), c.found ? QStringList{billId} : QStringList{}) << c.search;
    }
}

TEST_F(ClothBillList, ALongListGrowsBeforeTheTotalsRowAndAShortOneLeavesItEmpty)
{
    // With the bill of SetUp this makes 20.
    AddBills(19);
    OpenList();
    C_Grid* g = list->ClthGrid();
    EXPECT_TRUE(g->GetReadOnly());
    EXPECT_EQ(Text(0, L::kCColDelete), QStringLiteral("操作"));
    Search(QString());
    ASSERT_EQ(list->ListedRows(), 20);
    const int totals = list->TotalsRow();
    EXPECT_EQ(totals, g->GetRows() - 1);
    // Row 0 is the heading and the bills take rows 1 to 20, so the totals can stand at row 21 at
    // the earliest.
    EXPECT_GE(totals, 21);
    EXPECT_EQ(Text(totals, L::kCColRowNo), QStringLiteral("合计"));
    // 125 from the bill of SetUp plus 19 times 10 gives 315.
    EXPECT_EQ(Text(totals, L::kCColAmount), QStringLiteral("315.00"));
    EXPECT_EQ(Text(20, L::kCColRowNo), QStringLiteral("20"));
    // The rows grown for the list look like the first ones.
    EXPECT_EQ(g->model().alignment(20, L::kCColRowNo), g->model().alignment(1, L::kCColRowNo));
    EXPECT_EQ(Text(20, L::kCColEdit), QStringLiteral("修改"));
    // A cell without a colour reads as 0 here and fails the comparison.
    EXPECT_EQ(g->model().backColor(totals, L::kCColAmount).value_or(0), SkinColor::Rgb(240, 240, 240));

    // Only the first bill has a line in red.
    Search(QStringLiteral("红"));
    EXPECT_EQ(Ids(), QStringList{billId});
    // The grid does not shrink after a shorter result: the totals stay in their row and the rows
    // between are blanked.
    EXPECT_EQ(list->TotalsRow(), totals);
    EXPECT_EQ(Text(totals, L::kCColAmount), QStringLiteral("125.00"));
    // The tags must be emptied along with the texts, because a tag left behind would still tie an
    // empty row to a bill.
    for (int r = 2; r < totals; ++r) {
        EXPECT_TRUE(Text(r, L::kCColCode).isEmpty()) << r;
        EXPECT_TRUE(g->Cell(r, L::kCColEdit).Tag().isEmpty()) << r;
    }
}

TEST_F(ClothBillList, OnlyADoubleClickOnABodyCellOpensItsBill)
{
    OpenList();
    Search(QString());
    QSignalSpy opened(list.get(), &L::ContentRequested);
    C_Grid* g = list->ClthGrid();
    // A row of -1 stands for the totals row, whose index is known once the list is filled. Row 2
    // is an empty body row, as one bill is listed. The opening case stands last because the checks
    // after the loop read the signal it leaves in the spy.
    const struct {
        int row, col;
        bool opens;
    } cases[] = {{1, L::kCColRowNo, false}, {0, L::kCColDate, false}, {-1, L::kCColAmount, false},
                 {2, L::kCColDate, false},  {1, L::kCColCode, true}};
    for (const auto& c : cases) {
        opened.clear();
        const int row = c.row < 0 ? list->TotalsRow() : c.row;
        ASSERT_TRUE(ClickCGridCell(g, row, c.col, true)) << row << "," << c.col;
        EXPECT_EQ(opened.count(), c.opens ? 1 : 0) << row << "," << c.col;
    }
    ASSERT_EQ(opened.count(), 1);
    // The second argument of the signal carries the bill id.
    EXPECT_EQ(opened.first().at(1).toInt(), billId.toInt());
    // A real click on 修改 opens as well, and leaves the link's text.
    opened.clear();
    // A single click is enough on the link, unlike on the other cells. It passes through the
    // grid's own editing, so it also shows that the cancelled edit leaves the caption alone.
    ASSERT_TRUE(ClickCGridCell(g, 1, L::kCColEdit));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(Text(1, L::kCColEdit), QStringLiteral("修改"));
}

TEST_F(ClothBillList, APurchaseOperatorWithoutTheRightsOpensNothingAndIsToldOnDelete)
{
    // 老王 also sells to the shop: one purchase bill.
    const BillLines lines{{QString(), QStringLiteral("风衣A"), QStringLiteral("件"), QStringLiteral("20"),
                           QStringLiteral("2"), QStringLiteral("40"), QString(), QString(), QString()}};
    QString err;
    ASSERT_GT(CClothingBLL().InsertBill(main->m_db, CClothingBLL::kPurchase, QString(), QStringLiteral("2024-03-05"),
                                        QStringLiteral("老王"), QStringLiteral("40"), QStringLiteral("40"),
                                        QStringLiteral("100"), QStringLiteral("40"), QString(), lines, 1,
                                        QStringLiteral("admin"), err, QStringLiteral("1")),
              0)
        << err.toStdString();
    main->m_bIsAdmin = false;
    // These two rights without the admin flag still let the purchase list show its bill, but
    // neither open nor delete it.
    main->m_arrRights = QStringList{QStringLiteral("0301"), QStringLiteral("0302")};
    OpenList(QStringLiteral("进货"));
    Search(QString());
    // One row also means that the sale from SetUp stays out of a purchase list.
    ASSERT_EQ(list->ListedRows(), 1);
    QSignalSpy opened(list.get(), &L::ContentRequested);
    ASSERT_TRUE(ClickCGridCell(list->ClthGrid(), 1, L::kCColDate, true));
    (void)Link(1, L::kCColEdit);
    EXPECT_EQ(opened.count(), 0);
    // Checked before the delete link is used, since that one does raise a tip.
    EXPECT_FALSE(list->Tip()->IsShown());
    EXPECT_TRUE(boxes.shown.isEmpty());
    (void)Link(1, L::kCColDelete);
    // The right is tested before any message box comes up, so the refusal is a tip alone.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(list->Tip()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
    EXPECT_EQ(list->ListedRows(), 1);
}

TEST_F(ClothBillList, DeletingGivesTheVariantStockAndTheDebtBack)
{
    const QString stockSql = QStringLiteral("SELECT ifnull(sum(CurStocks),0) FROM ProdStyleStock;");
    // Taken after the sale, so giving back S 3 and L 2 must raise the sum by exactly 5, whatever
    // stock the shop began with.
    const double variantsAfterSale = Scalar(stockSql);
    // Makes sure there are variant lines to lose; otherwise the count of 0 after the delete would
    // prove nothing.
    ASSERT_GT(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);
    OpenList();
    Search(QString());
    ASSERT_EQ(Ids(), QStringList{billId});
    (void)Link(1, L::kCColDelete);
    EXPECT_TRUE(Ids().isEmpty());
    EXPECT_DOUBLE_EQ(Scalar(stockSql), variantsAfterSale + 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CurStock FROM Products WHERE ProductName='风衣A';")), -3);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyName='老王';")), 0);
}

TEST_F(ClothBillList, ADatabaseErrorInADeleteIsRolledBackAndShown)
{
    OpenList();
    Search(QString());
    const double skuLines = Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;"));
    // With the table renamed, a statement of the delete fails in SQLite itself. The name is put
    // back at once, so the later checks find the table.
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBills RENAME TO SaleBillsAway;"));
    (void)Link(1, L::kCColDelete);
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBillsAway RENAME TO SaleBills;"));
    // The failure message is the second box, hence index 1.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("单据删除失败,原因:\r\n")))
        << boxes.shown[1].text.toStdString();
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("删除服装鞋帽行业单据失败!")));
    // The same number of variant lines as before means that nothing of the broken delete was kept.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), skuLines);
    // SQLite refuses a BEGIN inside an open transaction, so this passing shows that the delete
    // left none behind. The COMMIT closes the one begun here.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("BEGIN;")));
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("COMMIT;")));
}

TEST_F(ClothBillList, RightsStopOpeningSilentlyAndDeletingWithATip)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("0303")};
    OpenList();
    Search(QString());
    ASSERT_EQ(Ids(), QStringList{billId});
    QSignalSpy opened(list.get(), &L::ContentRequested);
    // The double click handler is called without a mouse event, so the cell it is to act on must
    // have the focus first.
    list->ClthGrid()->Cell(1, L::kCColDate).SetFocus();
    list->OnGridDblClick();
    (void)Link(1, L::kCColEdit);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Calling the delete directly, past the link, must meet the same check of rights.
    list->DeleteRow(1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(list->Tip()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
    EXPECT_EQ(Ids(), QStringList{billId});
}

TEST_F(ClothBillList, TheDetailExportCarriesColourStyleAndSize)
{
    // The 16 entries line up with the 16 captions below: quantity 3, price 1, rate 2, and 4 for
    // both amounts. With false as the first argument one leading -1 drops out, and the amounts
    // stay 4 although the fourth argument changes from 2 to 6.
    EXPECT_EQ(L::ExportFormats(true, 3, 1, 2, true),
              QStringLiteral("-1,-1,-1,-1,-1,-1,-1,-1,-1,3,1,4,2,4,-1,-1"));
    EXPECT_EQ(L::ExportFormats(false, 0, 2, 6, true), QStringLiteral("-1,-1,-1,-1,-1,-1,-1,-1,0,2,4,2,4,-1,-1"));
    // Set before the list is opened; the captions expected below include the product code column.
    main->m_bIsProdCode = 1;
    OpenList();
    Search(QString());
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("clothing.xlsx");
    // The export takes its target path from this object, and the workbook is read back from the
    // same path.
    list->SetExportUi(&ui);
    list->OnButtonExport();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    QStringList captions;
    for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
        captions << sheet.cell(sheet.firstRow(), c).text;
    EXPECT_EQ(captions.join(u','), QStringLiteral("单据日期,单据编号,客户名称,货品代码,品名规格,颜色,款式,尺码,单位,数量,"
                                                  "单价,金额,折扣率(%),折后金额,备注,说明"));
    // At least one row must follow the caption row.
    EXPECT_GE(sheet.lastRow() - sheet.firstRow(), 1);
}

TEST_F(ClothBillList, TheContainerHoldsTheClothingPagesAndSwallowsEnter)
{
    CClthBillContainerDlg box(*main, QStringLiteral("销售"));
    box.resize(1000, 650);
    box.show();
    QApplication::processEvents();
    ASSERT_NE(box.ClothEntry(), nullptr);
    // A clothing container has the clothing entry page in place of the plain one, so callers must
    // expect a null Entry here.
    EXPECT_EQ(box.Entry(), nullptr);
    EXPECT_TRUE(box.List()->Clothing());
    auto* clothList = qobject_cast<CClthBillListDlg*>(box.List());
    ASSERT_NE(clothList, nullptr);
    EXPECT_EQ(box.CurrentPage(), box.ClothEntry());

    // The count is taken first because showing the list has to fill it again, not just bring the
    // old rows to the front.
    const int fills = box.List()->Fills();
    box.ShowContent(CBillContainerDlg::kList, -1);
    EXPECT_EQ(box.CurrentPage(), box.List());
    EXPECT_GT(box.List()->Fills(), fills);
    EXPECT_EQ(clothList->ClthGrid()->Cell(1, L::kCColEdit).Tag(), billId);
    // Given a bill id, the container switches to the entry page and loads that bill into it.
    box.ShowContent(CBillContainerDlg::kEntry, billId.toInt());
    EXPECT_EQ(box.CurrentPage(), box.ClothEntry());
    EXPECT_EQ(box.ClothEntry()->BillID(), billId);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(&box, &enter));
    EXPECT_TRUE(enter.isAccepted());
    // Enter must be consumed without closing the container, or a key meant for a field would end
    // the work on a bill.
    EXPECT_TRUE(box.isVisible());
    // A click on the strip leaves no tip of the entry page open.
    box.ClothEntry()->Tip()->ShowAtWidget(box.ClothEntry(), QStringLiteral("x"));
    // Without this the last check would also pass if the tip had never come up.
    ASSERT_TRUE(box.ClothEntry()->Tip()->IsShown());
    // The point lies 3 pixels above the lower edge of the container, and the event is sent to the
    // container itself, not to a page.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() - 3));
    EXPECT_FALSE(box.ClothEntry()->Tip()->IsShown());
}

}  // namespace
