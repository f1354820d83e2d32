// Saving, loading and printing a clothing bill, and the cashier button.
#include "CGrapRadioBox.h"
#include "CNumEdit.h"
#include "CSaleBLL.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "ClothBillFixture.h"
#include "PrintTemplateRequest.h"

#include <QApplication>
#include <QDateEdit>

#include <functional>

namespace {

using C = CClthBillDlg;

// Drives the clothing bill page from typed cells to stored rows and back. A test opens a page,
// fills its grid and fields, then saves or prints, and compares the page with the tables, the code
// counters, the tip and the recorded message boxes. Reopen loads a stored id into a fresh page,
// which shows what was really saved rather than what the old page still held. Refused and failed
// saves are checked for leaving no rows and no open transaction.
class ClothBillSave : public ClothBill {
protected:
    // 风衣A in red at 25: S 3, M empty, L 2.
    void CoatRow(int row)
    {
        // The name comes first because it brings the style and its sizes. The style cell is not
        // typed here, and columns 5 to 7 mean S, M and L once the name is in.
        Name(row, QStringLiteral("风衣A"));
        Set(row, C::kColColour, QStringLiteral("红"));
        Set(row, C::kColPrice, QStringLiteral("25"));
        Set(row, 5, QStringLiteral("3"));
        Set(row, 7, QStringLiteral("2"));
    }
    int Count(const QString& sql, const SqlParams& args = {}) { return main->m_db.execScalar(sql, args); }
    // Bills with lines: the opening balance of a customer is a bill too.
    int Bills() { return Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID IN (SELECT SaleID FROM SaleBillItems);")); }
    int Counter(const QString& prefix)
    {
        // Adds up all rows of the prefix, so a code drawn in another month counts too, and a
        // prefix without a row gives 0.
        return Count(QStringLiteral("SELECT ifnull(sum(LastNO),0) FROM BillCode WHERE PreCode=?;"), {prefix});
    }
    int Uses(const QString& code)
    {
        // The use counts are in the configuration database, not in the one holding the bills.
        return main->m_dbCfg.execScalar(
            QStringLiteral("SELECT ifnull(sum(UseTimes),0) FROM OperateInfo WHERE FunNo=?;"), {code});
    }
    // Lists the stored sizes in the order they were inserted, with %g dropping trailing zeros, as
    // in S=3,L=2. It reads the whole table, so the result describes one bill only while a single
    // bill with sizes is stored.
    QString Sizes()
    {
        CppSQLite3Query q = main->m_db.execQuery(QStringLiteral(
            "SELECT group_concat(x, ',') FROM (SELECT printf('%s=%g', SizeName, ItemCount) AS x "
            "FROM ClthSKUBillItems ORDER BY ID);"));
        return q.eof() ? QString() : q.getStringField(0);
    }
    // The saved bill opened again in a new page.
    void Reopen(const QString& mode, QString id)
    {
        // The id arrives as a copy, so it stays valid when Open puts a new page in place of the
        // one it was read from.
        Open(mode);
        // The id has to be set before PrepareBill, which loads the bill it names.
        page->SetBillID(id);
        page->PrepareBill();
    }
    CNumEdit* Edit(int id) const { return Ctl<CNumEdit>(id); }
};

TEST_F(ClothBillSave, ARowOfSizesRoundTrips)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // The quantity is the sum of the size cells, 3 + 2 = 5, and the amount follows as 5 times 25 =
    // 125.
    EXPECT_EQ(Cell(2, C::kColQty), QStringLiteral("5.00"));
    EXPECT_EQ(Cell(2, C::kColAmount), QStringLiteral("125.00"));
    // An empty size still appears here as M with 0, while the table further down gets no line for
    // it.
    EXPECT_EQ(page->VariantText(2), QStringLiteral("风衣|红|S|3.00|M|0|L|2.00"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    EXPECT_EQ(Sizes(), QStringLiteral("S=3,L=2"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE UserName=?;"), {main->m_strUserName}), 1);
    const QString id = page->BillID();

    Reopen(QStringLiteral("销售"), id);
    EXPECT_EQ(page->LockMark(), 0);
    EXPECT_EQ(Cell(2, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(2, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_EQ(Cell(2, C::kColColour), QStringLiteral("红"));
    // The list ends with a bar after the last size.
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|"));
    EXPECT_EQ(Cell(2, C::kColStyled), QStringLiteral("1"));
    EXPECT_TRUE(G()->Cell(2, C::kColStyle).Locked());
    // Row 1 carries the size names that belong to the quantity columns below.
    EXPECT_EQ((QStringList{Cell(1, 5), Cell(1, 6), Cell(1, 7)}),
              (QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}));
    EXPECT_DOUBLE_EQ(G()->Cell(2, 5).DoubleValue(), 3);
    // M had no stored line, so its cell comes back empty rather than as 0.
    EXPECT_TRUE(Cell(2, 6).isEmpty());
    EXPECT_DOUBLE_EQ(G()->Cell(2, 7).DoubleValue(), 2);
    EXPECT_DOUBLE_EQ(G()->Cell(2, C::kColQty).DoubleValue(), 5);
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("125.00"));
    EXPECT_EQ(Cell(Totals(), C::kColQty), QStringLiteral("5.00"));
    // The totals row adds up each size column as well as the quantity and the amount.
    EXPECT_EQ(Cell(Totals(), 5), QStringLiteral("3.00"));
    EXPECT_EQ(Ctl<CSkinLabel>(C::kIdCode)->text(), page->BillCode());
    EXPECT_TRUE(Ctl<CSkinBtn>(C::kIdSaveNew)->isEnabled());
    EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdOut)->GetCheck(), 1);

    // Saved again: the bill is rewritten with the same lines.
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    // A second save must neither add a bill nor double the size lines.
    EXPECT_EQ(Bills(), 1);
    EXPECT_EQ(Sizes(), QStringLiteral("S=3,L=2"));
}

TEST_F(ClothBillSave, SaveAndNewStartsTheNextBillAtItsPartner)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // The focus is put on the grid first, so that finding it on the partner field later proves it
    // was moved.
    G()->setFocus();
    page->OnButtonSaveNew();
    EXPECT_EQ(Bills(), 1);
    // An empty id makes the next save store a new bill instead of rewriting the one just saved.
    EXPECT_TRUE(page->BillID().isEmpty());
    EXPECT_TRUE(Cell(2, C::kColName).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QWidget>(C::kIdPartner));
}

TEST_F(ClothBillSave, AReturnBillReloadsAsAReturn)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    page->OnReturnRadio();
    // Choosing return turns the filled rows round at once: 5 pieces at 25 become -125.
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("-125.00"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    Reopen(QStringLiteral("销售"), page->BillID());
    EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdReturn)->GetCheck(), 1);
    EXPECT_EQ(Ctl<CGrapRadioBox>(C::kIdOut)->GetCheck(), 0);
    // The quantities are stored with their sign, so the reloaded cells are negative and the return
    // mark is set again.
    EXPECT_DOUBLE_EQ(G()->Cell(2, 5).DoubleValue(), -3);
    EXPECT_DOUBLE_EQ(G()->Cell(2, C::kColQty).DoubleValue(), -5);
}

// A bill of no amount is stored owing and paying nothing, whatever the
// amount after discount typed.
TEST_F(ClothBillSave, ABillOfNoAmountOwesAndPaysNothing)
{
    // Sales and purchases are stored in different tables, so each case names its table and id
    // column for the query below.
    const struct {
        const char* mode;
        const char* partner;
        const char* table;
        const char* id;
    } cases[] = {
        {"销售", "老王", "SaleBills", "SaleID"},
        {"进货", "供货商甲", "PurBills", "PurID"},
    };
    for (const auto& c : cases) {
        Open(QString::fromUtf8(c.mode));
        Name(2, QStringLiteral("风衣A"));
        Set(2, C::kColColour, QStringLiteral("红"));
        Set(2, C::kColPrice, QStringLiteral("0"));
        Set(2, 5, QStringLiteral("4"));
        Ctl<CSkinEdit>(C::kIdPartner)->SetText(QString::fromUtf8(c.partner));
        // The amount is 4 times 0, so the 5 typed here must not reach the table.
        Edit(C::kIdDue)->setText(QStringLiteral("5"));
        Edit(C::kIdPaid)->setText(QStringLiteral("0"));
        ASSERT_TRUE(page->SaveBill()) << c.mode << ": " << Tip().toStdString();
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the id is bound.
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("SELECT BillAmount, DiscountAmount, GetAmount FROM %1 WHERE %2=?;").arg(c.table, c.id),
            {page->BillID()});
        ASSERT_FALSE(q.eof()) << c.mode;
        EXPECT_DOUBLE_EQ(q.getFloatField(0), 0) << c.mode;
        EXPECT_DOUBLE_EQ(q.getFloatField(1), 0) << c.mode;
        EXPECT_DOUBLE_EQ(q.getFloatField(2), 0) << c.mode;
    }
    // None of these saves may raise a message box; any that came up is reported with its caption
    // and text.
    for (const auto& b : boxes.shown)
        ADD_FAILURE() << b.caption.toStdString() << ": " << b.text.toStdString();
}

TEST_F(ClothBillSave, ABillOfBeforeTheClothingModeOpensLocked)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    ASSERT_TRUE(page->SaveBill());
    const QString id = page->BillID();
    // A SyncState of 0 is what makes the page treat the bill as one from before the clothing mode.
    main->m_db.execDML(QStringLiteral("UPDATE SaleBills SET SyncState=0;"));
    Reopen(QStringLiteral("销售"), id);
    EXPECT_EQ(page->LockMark(), 1);
    EXPECT_TRUE(G()->GetReadOnly());
    EXPECT_FALSE(Ctl<CSkinBtn>(C::kIdSaveNew)->isEnabled());
    EXPECT_EQ(Tip(), QStringLiteral("该单据为使用服装行业特性之前的单据，不允许修改！"));
    // Printing normally saves first. A locked bill has to skip that step and still reach the print
    // template.
    page->PreparePrint(PrintTemplateRequest::kModePrint);
    EXPECT_EQ(page->BillID(), id) << "printed as saved, not stored again";
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {id}), 1);
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("SaleBill.ndf"));
}

TEST_F(ClothBillSave, ReloadingShowsTheStylesSizesAsTheyAreNow)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // 100 due on a total of 125 gives a rate of 80 percent. The handler is called by hand after
    // the text is set, and it works out the rate.
    Edit(C::kIdDue)->setText(QStringLiteral("100"));
    page->OnAmountAfterDiscountChange();
    ASSERT_EQ(Edit(C::kIdRate)->text(), QStringLiteral("80.00"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    QString err;
    // XL joins the style after the bill was stored, so the bill has no line for it.
    ASSERT_EQ(CClothingBLL().AddStyleTypeSizeRel(main->m_db, 0, QStringLiteral("风衣"), QString(), QStringLiteral("XL"),
                                                 QString(), err),
              1);
    Reopen(QStringLiteral("销售"), page->BillID());
    // The size list is built from the style as it is now, not from the stored lines, so XL gets
    // column 8, empty and open for typing.
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|XL|"));
    EXPECT_EQ(Cell(1, 8), QStringLiteral("XL"));
    EXPECT_TRUE(Cell(2, 8).isEmpty());
    EXPECT_FALSE(G()->Cell(2, 8).Locked());
    // The loaded discount stays while the total does.
    EXPECT_EQ(Edit(C::kIdDue)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Edit(C::kIdRate)->text(), QStringLiteral("80.00"));
    EXPECT_EQ(Edit(C::kIdPaid)->text(), QStringLiteral("100.00"));
    // Summing again with the total still at 125 must not reset the due and paid amounts from 100
    // to the full total.
    page->SumBillAmount();
    EXPECT_EQ(Edit(C::kIdDue)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Edit(C::kIdPaid)->text(), QStringLiteral("100.00"));
}

TEST_F(ClothBillSave, MoreItemsThanRowsGrowTheGridWithOneEmptyRowLeft)
{
    Open(QStringLiteral("销售"));
    // The body holds Totals() minus the header rows, and three more items than that are entered.
    // With two header rows and the totals at row 12, say, that would be 10 rows and 13 items.
    const int items = Totals() - C::kHeaderRows + 3;
    for (int row = C::kHeaderRows; row < C::kHeaderRows + items; ++row) {
        // Entering the row is what lets the grid grow. Without it the later items would be written
        // onto the totals row and past it.
        page->OnGridRowEntered(row);
        Name(row, QStringLiteral("袜子"));
        // Socks have no style, so the quantity is typed directly instead of being summed from
        // sizes.
        Set(row, C::kColQty, QStringLiteral("1"));
    }
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    const QString id = page->BillID();
    Reopen(QStringLiteral("销售"), id);
    EXPECT_EQ(page->CountItemRows(), items);
    // Exactly one free row stands between the last item and the totals.
    EXPECT_EQ(Totals() - 1, C::kHeaderRows + items);
    EXPECT_TRUE(Cell(Totals() - 1, C::kColName).isEmpty());
    EXPECT_EQ(Cell(Totals(), C::kColQty), QString::number(items) + QStringLiteral(".00"));
}

TEST_F(ClothBillSave, RefusedBillsWriteNothing)
{
    // Each case is set up by a function that runs after Open and so works on the new page. The tip
    // must match exactly, which also fixes which check speaks first.
    const struct {
        const char* why;
        const char* mode;
        std::function<void()> arrange;
        const char* tip;
    } cases[] = {
        {"only blank names", "销售",
         [this] {
             // Written past the Name helper: a name of blanks counts as no item, even with a
             // quantity beside it.
             Set(2, C::kColName, QStringLiteral("  "));
             Set(2, C::kColQty, QStringLiteral("1"));
         },
         "请输入单据货品明细"},
        {"a customer on a purchase", "进货",
         [this] {
             CoatRow(2);
             // This partner is a customer, and a purchase needs a supplier.
             Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
         },
         "[老王]不是您的供应商，无法进行进货操作"},
        {"no bill amount", "销售",
         [this] {
             CoatRow(2);
             // The amount in the totals row is cleared after the row was summed, so the save meets
             // an empty total.
             Set(Totals(), C::kColAmount, QString());
         },
         "单据数据金额不能为空"},
        {"a negative amount after discount", "销售",
         [this] {
             CoatRow(2);
             Edit(C::kIdDue)->setText(QStringLiteral("-5"));
         },
         "请输入大于或等于0的数"},
        {"a debt without a partner", "销售",
         [this] {
             CoatRow(2);
             // With nothing paid, the 125 is owed, and a debt needs a named customer. The same
             // bill fully paid may go without one.
             Edit(C::kIdPaid)->setText(QStringLiteral("0"));
         },
         "单据有欠款，请输入客户名称"},
        {"an unstyled row without a quantity", "销售",
         [this] {
             Name(2, QStringLiteral("袜子"));
         },
         "货品数量不能为0！"},
        {"a size cell out of range being left", "销售",
         [this] {
             CoatRow(2);
             // The range is checked on the cell being left, so the cell needs the focus when the
             // save begins. 2000000 is above the limit of 1000000.
             G()->Cell(2, 6).SetFocus();
             Set(2, 6, QStringLiteral("2000000"));
         },
         "数量值应介于[-1000000~1000000]之间"},
        {"a colour the shop does not have, on a sale", "销售",
         [this] {
             CoatRow(2);
             Set(2, C::kColColour, QStringLiteral("红1"));
         },
         "第1行的颜色\"红1\"不存在"},
        {"a colour the shop does not have, on a purchase", "进货",
         [this] {
             CoatRow(2);
             CoatRow(3);
             Set(3, C::kColColour, QStringLiteral("红1"));
         },
         "第2行的颜色\"红1\"不存在"},
        // Last: the style keeps S and M only from here on.
        {"a size its style no longer has", "销售",
         [this] {
             CoatRow(2);
             // This changes the shop itself and is not undone, so a case placed after it would no
             // longer find L among the sizes.
             main->m_db.execDML(QStringLiteral("DELETE FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='L';"));
         },
         "第1行的尺码\"L\"不是款型\"风衣\"的尺码"},
    };
    for (const auto& c : cases) {
        Open(QString::fromUtf8(c.mode));
        c.arrange();
        // Filling the page may have raised a tip already. Hiding it first means that the text read
        // below comes from the save.
        page->Tip()->HideTooltip();
        EXPECT_FALSE(page->SaveBill()) << c.why;
        EXPECT_EQ(Tip(), QString::fromUtf8(c.tip)) << c.why;
        // Sales and purchases are counted together, so one line serves both kinds of case.
        EXPECT_EQ(Bills() + Count(QStringLiteral("SELECT count(*) FROM PurBillItems;")), 0) << c.why;
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0) << c.why;
        EXPECT_FALSE(main->m_db.inTransaction()) << c.why;
        EXPECT_TRUE(page->BillID().isEmpty()) << c.why;
    }
    for (const auto& b : boxes.shown)
        ADD_FAILURE() << b.caption.toStdString() << ": " << b.text.toStdString();
}

// The sizes a style without sizes is offered and the ones the size editor
// added store with their quantities.
TEST_F(ClothBillSave, SizesARowWasGivenBesidesItsStylesStore)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // The edited sizes go to the row that has the focus, here row 2.
    G()->Cell(2, C::kColName).SetFocus();
    page->OnSizesEdited(QStringLiteral("S|M|L|XL|2|5"));
    // XL is the fourth size of the row and so takes column 8, after S, M and L in 5 to 7.
    Set(2, 8, QStringLiteral("1"));
    Name(3, QStringLiteral("无码衫"));
    Set(3, C::kColColour, QStringLiteral("蓝"));
    Set(3, 5, QStringLiteral("4"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    // Lines are stored row by row and by size within a row. M is left out because it has no
    // quantity.
    EXPECT_EQ(Sizes(), QStringLiteral("S=3,L=2,XL=1,尺码1=4"));
}

TEST_F(ClothBillSave, CountersAdvanceForANewBillAndForAMovedOneOnce)
{
    Open(QStringLiteral("销售"));
    // The counter is read as a starting value, so codes drawn while the shop was set up do not
    // matter.
    const int sale = Counter(QStringLiteral("XSD"));
    CoatRow(2);
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 1);
    ASSERT_TRUE(page->SaveBill());
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 1) << "saved again in its month";
    // addMonths cuts the day back where the next month is shorter, as from 31 January to the end
    // of February, so the date is sure to lie in the next month.
    page->DatePicker()->setDate(QDate::currentDate().addMonths(1));
    ASSERT_TRUE(page->SaveBill());
    // In a new month the bill needs a new code, which advances the counter a second time.
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 2);
    page->DatePicker()->setDate(QDate::currentDate());
    ASSERT_TRUE(page->SaveBill());
    // Going back draws no third code: the count stays at two for this one bill.
    EXPECT_EQ(Counter(QStringLiteral("XSD")), sale + 2) << "back in its first month";
    // Sales must leave the counter of another prefix alone.
    EXPECT_EQ(Counter(QStringLiteral("JHD")), 0);
    EXPECT_EQ(Bills(), 1);
}

TEST_F(ClothBillSave, AFailedStoreIsToldAndThePageKept)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open in SQLite, so the
    // page has to roll back itself. That is what the inTransaction check below is for.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    EXPECT_FALSE(page->SaveBill());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("保存单据"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满"))) << boxes.shown[0].text.toStdString();
    // The bill must not look stored after a failure, or the next save would try to rewrite a bill
    // that does not exist.
    EXPECT_TRUE(page->BillID().isEmpty());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(Cell(2, C::kColName), QStringLiteral("风衣A"));
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);

    main->m_db.execDML(QStringLiteral("DROP TRIGGER refuse;"));
    // The same page saves once the cause is gone, so nothing has to be typed again.
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    const QString id = page->BillID();
    // Saving a stored bill again also inserts into SaleBills, so the same trigger stops the
    // rewrite.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    // Cleared so that the count of 1 stands for the second failure alone.
    boxes.shown.clear();
    EXPECT_FALSE(page->SaveBill());
    ASSERT_EQ(boxes.shown.size(), 1);
    // The caption differs from that of a failed first save.
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("操作失败!\r\n"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(page->BillID(), id);
    // The old bill and its lines must survive a failed rewrite, whatever had been removed before
    // the insert failed.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {id}), 1);
    EXPECT_EQ(Sizes(), QStringLiteral("S=3,L=2"));
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(ClothBillSave, PrintLinesFollowTheSettingAndPrintAloneIsCounted)
{
    // With the setting on, the coat prints one line for each stored size, S and L, hence 2. With
    // it off, the item prints as 1 line.
    const struct {
        int setting;
        int mode;
        long lines;
    } cases[] = {
        {1, PrintTemplateRequest::kModePrint, 2},
        {0, PrintTemplateRequest::kModePrint, 1},
        {0, PrintTemplateRequest::kModePreview, 1},
    };
    int printed = 0;
    for (const auto& c : cases) {
        main->m_bSaleBillIndustryNote = c.setting;
        // Emptied so that a run which never reaches the printer cannot pass with the values of the
        // case before.
        main->lastPrint = PrintTemplateRequest();
        Open(QStringLiteral("销售"));
        CoatRow(2);
        page->PreparePrint(c.mode);
        // Printing saves the new bill first, so it has an id afterwards.
        EXPECT_FALSE(page->BillID().isEmpty());
        EXPECT_EQ(main->lastPrint.entries, c.lines) << c.setting;
        EXPECT_EQ(main->lastPrint.mode, c.mode);
        EXPECT_EQ(main->lastPrint.type, QStringLiteral("销售单"));
        EXPECT_EQ(main->lastPrint.caption, QStringLiteral("销售单打印"));
        printed += c.mode == PrintTemplateRequest::kModePrint ? 1 : 0;
        // A preview leaves the use count as it was: the three cases end at 2.
        EXPECT_EQ(Uses(QStringLiteral("117")), printed);
    }
    const int runs = int(main->calls.filter(QStringLiteral("RunPrintTemplate")).size());
    Open(QStringLiteral("销售"));
    // The page is empty, so its save is refused, and the template must not run a further time.
    page->PreparePrint(PrintTemplateRequest::kModePrint);
    EXPECT_EQ(main->calls.filter(QStringLiteral("RunPrintTemplate")).size(), runs) << "a refused save";
}

// The code the page drew is taken by another bill before the save: the page
// shows and prints the bill it stored.
TEST_F(ClothBillSave, ACodeTakenMeanwhileIsShownAndPrintedAsTheBillsOwn)
{
    for (const int mode : {PrintTemplateRequest::kModePrint, PrintTemplateRequest::kModePreview}) {
        SCOPED_TRACE(mode);
        Open(QStringLiteral("销售"));
        // The page already has a code when it opens, before anything is stored.
        const QString drawn = page->BillCode();
        // Another sale is stored under exactly that code, so the page's own save has to find a
        // different one.
        const int other = ShopFixture(main->m_db).Sale({QStringLiteral("老王"), CSysBLL::GetTimeNowShort(),
                                                         {{QStringLiteral("袜子"), 1, 10, QStringLiteral("WZ1")}}, 0,
                                                         100, drawn});
        ASSERT_GT(other, 0);
        CoatRow(2);
        // The print rows of the earlier pass are removed, so the query below sees this print
        // alone.
        main->m_db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
        page->PreparePrint(mode);
        // The code is read from the table by the id of the bill, not taken from the page that is
        // being checked.
        const QString stored = CSaleBLL().QueryBillCodeByID(main->m_db, page->BillID().toInt());
        ASSERT_NE(stored, drawn);
        EXPECT_EQ(Ctl<CSkinLabel>(C::kIdCode)->text(), stored);
        EXPECT_EQ(page->BillCode(), stored);
        EXPECT_EQ(Tip(), QStringLiteral("单据编号已被占用，本单已保存为 ") + stored);
        // The inner query sorts by entry and then by key word, which fixes the order of the joined
        // text for the comparison.
        CppSQLite3Query q = main->m_db.execQuery(QStringLiteral(
            "SELECT group_concat(KeyWordName || '=' || KeyWordValue, ',') FROM (SELECT KeyWordName, KeyWordValue "
            "FROM SysPrintData WHERE KeyWordName IN ('CompanyName','BillCode','ProductName','BillAmount') "
            "ORDER BY EntryNo, KeyWordName);"));
        EXPECT_EQ(q.getStringField(0),
                  QStringLiteral("BillAmount=125.00000000,BillCode=%1,CompanyName=零售客户,ProductName=风衣A").arg(stored));
        // Closes the statement before the database is used again, rather than at the end of the
        // block.
        q.finalize();
        // The bill that came first keeps the code.
        EXPECT_EQ(CSaleBLL().QueryBillCodeByID(main->m_db, other), drawn);
    }
}

// A price corrected on a stored bill keeps the payment booked with it.
TEST_F(ClothBillSave, APriceCorrectedOnAStoredBillKeepsItsPayment)
{
    Open(QStringLiteral("销售"));
    // A named customer is needed because 100 paid on 125 leaves a debt, which is refused without
    // one.
    Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
    CoatRow(2);
    Edit(C::kIdPaid)->setText(QStringLiteral("100"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    Reopen(QStringLiteral("销售"), page->BillID());
    // The key handler works on the cell in focus, so the price cell gets it before the new value
    // is set and the key is reported.
    G()->Cell(2, C::kColPrice).SetFocus();
    Set(2, C::kColPrice, QStringLiteral("30"));
    page->OnGridKey(0, 0);
    // 5 pieces at 30 make 150. The due amount follows the new total, while the payment of 100
    // stays as it was booked.
    EXPECT_EQ(Edit(C::kIdDue)->text(), QStringLiteral("150.00"));
    EXPECT_EQ(Edit(C::kIdPaid)->text(), QStringLiteral("100.00"));
    ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("SELECT BillAmount, GetAmount, OweAmount FROM SaleBills WHERE SaleID=?;"), {page->BillID()});
    ASSERT_FALSE(q.eof());
    EXPECT_DOUBLE_EQ(q.getFloatField(0), 150);
    EXPECT_DOUBLE_EQ(q.getFloatField(1), 100);
    // 150 less the 100 paid leaves 50 owed.
    EXPECT_DOUBLE_EQ(q.getFloatField(2), 50);
}

TEST_F(ClothBillSave, TheCashierGetsThePaidAmount)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    main->cashierResult = 1;
    Ctl<CSkinBtn>(C::kIdCashier)->click();
    // value(0) gives an empty string when no such call was recorded, so a missing call fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(main->calls.filter(QStringLiteral("OpenAlipayCashier")).value(0),
              QStringLiteral("OpenAlipayCashier(125.00)"));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("通过支付宝收款完成，请点保存按钮即可!"));

    // Taking the payment stores nothing. The bill is written when the user saves, as the message
    // asks.
    EXPECT_EQ(Bills(), 0);
}

}  // namespace
