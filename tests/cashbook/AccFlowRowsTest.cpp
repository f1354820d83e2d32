// The journal's row actions: what a row opens and deletes, the rights and
// their balloons, print and export.
#include "CashbookFixture.h"

#include "AccFlowRowNames.h"
#include "CAccFlowDlg.h"
#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CNumEdit.h"
#include "CRecPayDlg.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ExcelCellText.h"
#include "RecordingExportUi.h"
#include "ShopFixture.h"
#include "SpreadApi.h"
#include "TempProgramFolder.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// Stands in for a bill or stock-flow page: remembers what it was asked to
// show.
class ShownBillPage : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE puts ShowContent into the meta-object, so it can be called by name through a
    // plain QWidget pointer. Kind 2 with bill 7 leaves "2,7"; tests compare the whole list, so a
    // repeated call fails them just as a wrong id does.
    Q_INVOKABLE void ShowContent(int kind, int billId) { shown.append(QStringLiteral("%1,%2").arg(kind).arg(billId)); }
    QStringList shown;
};

namespace {

namespace RN = AccFlowRowNames;

// Answers the message boxes with a preset button and records them.
class AnsweringBoxes : public MsgBoxRecorder {
public:
    unsigned answer = MsgBox::ResultOk;
    // Answers at once instead of waiting for a user. While such an object lives, requests land in
    // its own list and not in the fixture's boxes; the receipt test counts one question in each,
    // one after the other.
    unsigned Answer(const MsgBoxRequest& request) override
    {
        shown.append(request);
        return answer;
    }
};

// Books five records for May and then works the page as a user would: Journal opens and fills it,
// Select makes a row active, OnCommand acts on that row. Results are read from the balloon, the
// recorded message boxes, the calls noted by main, and the database.
class AccFlowRowsTest : public CashbookFixture {
protected:
    // Rows 3 to 7 of May: the sale, the purchase, the receipt, the payment
    // and the own entry.
    static constexpr int kSaleRow = 3;
    static constexpr int kPurRow = 4;
    static constexpr int kReceiptRow = 5;
    static constexpr int kPaymentRow = 6;
    static constexpr int kEntryRow = 7;

    void SetUp() override
    {
        CashbookFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Works on main's own database, so its bookings are what the page queries, and a test can
        // change records behind an open page.
        shop = std::make_unique<ShopFixture>(main->m_db);
        // The third argument is the opening stock: 100 - 10 sold + 10 bought leaves the tests
        // starting at 100 again.
        product = shop->AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2);
        customer = shop->AddCustomer(QStringLiteral("老王五金"));
        supplier = shop->AddSupplier(QStringLiteral("王氏批发"));
        // 10 pieces at 10 make 100, and 40 is paid at once, so the customer owes 60. The receipt
        // of 30 below lowers that to 30, the debt the delete tests start from.
        saleId = shop->Sale({QStringLiteral("老王五金"), QStringLiteral("2024-05-02"),
                             {{QStringLiteral("绿茶"), 10, 10}}, 40});
        purId = shop->Purchase({QStringLiteral("王氏批发"), QStringLiteral("2024-05-03"),
                                {{QStringLiteral("绿茶"), 10, 3}}, 10});
        // The dates rise in the order of the row constants. A booking dated between them would
        // shift the rows that the tests address by number.
        receiptId = shop->Receipt(QStringLiteral("老王五金"), QStringLiteral("2024-05-05"), 30);
        paymentId = shop->Payment(QStringLiteral("王氏批发"), QStringLiteral("2024-05-06"), 5);
        entryId = shop->Entry(QStringLiteral("收入"), QStringLiteral("2024-05-07"), QStringLiteral("房租收入"), 50);
        // A booking that fails yields no positive id; stopping here points at the seeding and not
        // at the action under test.
        ASSERT_GT(saleId, 0);
        ASSERT_GT(purId, 0);
        ASSERT_GT(receiptId, 0);
        ASSERT_GT(paymentId, 0);
        ASSERT_GT(entryId, 0);
        // The page books its own entries under a code of their own.
        main->m_db.execDML(QStringLiteral("UPDATE Account SET AccountCode='SZD2024050001' WHERE AccountID=?;"),
                           {entryId});
        // The books must balance before a test begins, so that whatever Problems lists later was
        // caused by the action tested.
        ASSERT_TRUE(shop->Problems().isEmpty()) << shop->Problems().join('\n').toStdString();
    }

    // Seven used rows are the totals, the opening and the five records. The check is an EXPECT
    // because ASSERT returns without a value, which a function returning a reference does not
    // allow.
    CAccFlowDlg& Journal()
    {
        CAccFlowDlg& dlg = OpenPage();
        Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
        EXPECT_EQ(dlg.UsedRows(), 7);
        return dlg;
    }
    // Takes the row first, while the SS call takes the column first. It works on the fixture's
    // page, so the journal has to be opened before.
    void Select(int row, int col = CAccFlowDlg::kColDate) { SSSetActiveCell(page->Grid(), col, row); }
    void Rights(const QStringList& codes)
    {
        // The admin flag is cleared together with setting the list, so that the codes alone
        // decide.
        main->m_bIsAdmin = false;
        main->m_arrRights = codes;
    }
    int ActiveRow() const
    {
        int col = 0;
        int row = 0;
        SSGetActiveCell(page->Grid(), &col, &row);
        return row;
    }
    // Reads the month's income in whole cents, since Field is used for whole numbers: 120.00 is
    // fetched as 12000 and divided back to 120.0.
    double MonthIn() { return Field(QStringLiteral("SELECT CAST(InAmount*100 AS INTEGER) FROM AccountMonth WHERE "
                                                   "strftime('%Y-%m',Month)='2024-05';")) / 100.0; }

    // Runs the action while a timer answers the modal dialog it opens.
    static void WithModal(const std::function<void(CRecPayDlg&)>& answer, const std::function<void()>& action)
    {
        // The action blocks in the dialog's own event loop, which still serves timers, so the
        // answer has to come from a timer started beforehand. The answer must close the dialog, or
        // action never returns.
        bool answered = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Before the dialog is up the cast gives null, and the next tick 20 ms later tries
            // again.
            auto* dlg = qobject_cast<CRecPayDlg*>(QApplication::activeModalWidget());
            if (!dlg || answered)
                return;
            // Set before the call, because the answer may let events run and the timer could then
            // fire into a second answer.
            answered = true;
            answer(*dlg);
        });
        timer.start();
        action();
        // If no dialog opened, the checks inside answer never ran; this keeps such a test from
        // passing silently.
        EXPECT_TRUE(answered);
    }

    // Created in SetUp and not with the fixture, since it needs the database of main.
    std::unique_ptr<ShopFixture> shop;
    int product = 0, customer = 0, supplier = 0;
    int saleId = 0, purId = 0, receiptId = 0, paymentId = 0, entryId = 0;
};

TEST_F(AccFlowRowsTest, TheTotalsTheOpeningAndAnEmptyRowAreNoRecord)
{
    CAccFlowDlg& dlg = Journal();
    // Row 9 lies beyond the seven used rows, so it stands for an empty line of the grid.
    for (int row : {CAccFlowDlg::kTotalsRow, CAccFlowDlg::kOpeningRow, 9}) {
        SCOPED_TRACE(row);
        Select(row);
        dlg.OnCommand(RN::kCmdOpen);
        EXPECT_TRUE(dlg.Tip()->IsShown());
        EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请选择一条单据！\r\n"));
        // Hidden between the two commands, so the balloon of the first cannot be taken for that of
        // the second.
        dlg.Tip()->HideTooltip();
        Select(row);
        dlg.OnCommand(RN::kCmdDelete);
        EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请选择一条单据！"));
        dlg.Tip()->HideTooltip();
    }
    // No page was asked for and no question put: the row is refused before either step.
    EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(' ').toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The day rows of the summary view stand for a day's bookings, not a bill:
// even with a code they open and delete nothing.
TEST_F(AccFlowRowsTest, TheSummaryViewsDayRowsAreNoBill)
{
    // Gives the sale's booking a known code, so that its day row has one to show.
    main->m_db.execDML(QStringLiteral("UPDATE Account SET AccountCode='XSD2024050001' WHERE ProjectType=1;"));
    const int accountRows = Field(QStringLiteral("SELECT count(*) FROM Account;"));
    CAccFlowDlg& dlg = Journal();
    dlg.OnCommand(CAccFlowDlg::kCmdToggleDetail);
    // The summary arranges its rows differently, so the row is looked up by its project type. 0
    // means not found, as the search starts at the first record row.
    int dayRow = 0;
    for (int row = CAccFlowDlg::kFirstRecordRow; row <= dlg.UsedRows() && !dayRow; ++row)
        if (dlg.CellText(CAccFlowDlg::kColProjectType, row) == QStringLiteral("1"))
            dayRow = row;
    ASSERT_GT(dayRow, 0);
    // Makes sure the premise holds: with an empty code the refusals below would prove nothing
    // about day rows.
    ASSERT_FALSE(dlg.CellText(CAccFlowDlg::kColCode, dayRow).isEmpty());
    Select(dayRow);
    dlg.OnCommand(RN::kCmdOpen);
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请选择一条单据！\r\n"));
    Select(dayRow);
    dlg.OnCommand(RN::kCmdDelete);
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请选择一条单据！"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(main->calls.isEmpty());
    // The balloon alone would not show that nothing was deleted, so the bookings and the bill are
    // counted too.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Account;")), accountRows);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {saleId}), 1);
}

TEST_F(AccFlowRowsTest, EachActionNeedsItsRight)
{
    struct Case {
        int row;
        int command;
        QString balloon;
    };
    // Five kinds of record times two commands. The texts are compared character by character, so a
    // change of wording on the page has to be repeated here.
    const Case cases[] = {
        {kSaleRow, RN::kCmdOpen, QStringLiteral("您没有查看销售单的权限！")},
        {kPurRow, RN::kCmdOpen, QStringLiteral("您没有查看进货单的权限！")},
        {kReceiptRow, RN::kCmdOpen, QStringLiteral("您没有应收账本中收款登记的权限！")},
        {kPaymentRow, RN::kCmdOpen, QStringLiteral("您没有应付账本中付款登记的权限！")},
        {kEntryRow, RN::kCmdOpen, QStringLiteral("您没有收支登记的权限！")},
        {kSaleRow, RN::kCmdDelete, QStringLiteral("您没有删除销售单的权限！")},
        {kPurRow, RN::kCmdDelete, QStringLiteral("您没有删除进货单的权限！")},
        {kReceiptRow, RN::kCmdDelete, QStringLiteral("您没有删除收款单的权限！")},
        {kPaymentRow, RN::kCmdDelete, QStringLiteral("您没删除付款单的权限！")},
        {kEntryRow, RN::kCmdDelete, QStringLiteral("您没有删除收支单的权限！")},
    };
    // An empty list without the admin flag, so each of the ten cases must end in its balloon.
    Rights({});
    CAccFlowDlg& dlg = Journal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balloon.toStdString());
        dlg.Tip()->HideTooltip();
        // Activates the description column, so a balloon found at the code cell was placed by
        // column and not by the active cell.
        Select(c.row, CAccFlowDlg::kColDesc);
        dlg.OnCommand(c.command);
        EXPECT_TRUE(dlg.Tip()->IsShown());
        EXPECT_EQ(dlg.Tip()->Text(), c.balloon);
        EXPECT_EQ(ActiveRow(), c.row);
        // Next to the code cell: 20 right of its left edge, 10 above its bottom.
        QRect cell;
        // QRect::bottom() is top + height - 1. A cell at left 100, top 40 and 20 high has its
        // bottom at 59, so the balloon points to (120, 49) in the grid, then mapped to the screen.
        ASSERT_TRUE(SSGetCellRect(dlg.Grid(), CAccFlowDlg::kColCode, c.row, &cell));
        EXPECT_EQ(dlg.Tip()->TipPoint(), dlg.Grid()->mapToGlobal(QPoint(cell.left() + 20, cell.bottom() - 10)));
    }
    // The right is checked before the question: not even the delete commands asked for
    // confirmation.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(main->calls.isEmpty());
    EXPECT_EQ(dlg.UsedRows(), 7);
}

TEST_F(AccFlowRowsTest, APurchaseOpensWithoutTheInPriceRightAndThenSaysSo)
{
    // This one code is enough to open the purchase but not to see its price, so the page and the
    // balloon must both appear.
    Rights({QStringLiteral("0400")});
    ShownBillPage bills;
    main->pages.insert(QStringLiteral("进货单"), &bills);
    CAccFlowDlg& dlg = Journal();
    Select(kPurRow);
    dlg.OnCommand(RN::kCmdOpen);
    EXPECT_TRUE(main->calls.contains(QStringLiteral("OpenFunction(4,进货单,0)")));
    EXPECT_EQ(bills.shown, QStringList{QStringLiteral("0,%1").arg(purId)});
    EXPECT_TRUE(dlg.Tip()->IsShown());
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("您没有查看进货价的权限！\r\n"));
}

// The standard mode opens the bill's own page, the flow mode the stock
// flow's quick entry (2 a sale, 1 a purchase).
TEST_F(AccFlowRowsTest, ABillOpensOnThePageOfTheAccountMode)
{
    struct Case {
        int mode;
        int row;
        QString page;
        QString shown;
    };
    // Mode 1 passes kind 0 because the page itself tells sale from purchase. Mode 0 uses one page
    // for both, so the kind has to tell them apart.
    const Case cases[] = {
        {1, kSaleRow, QStringLiteral("销售单"), QStringLiteral("0,%1").arg(saleId)},
        {1, kPurRow, QStringLiteral("进货单"), QStringLiteral("0,%1").arg(purId)},
        {0, kSaleRow, QStringLiteral("库存流水"), QStringLiteral("2,%1").arg(saleId)},
        {0, kPurRow, QStringLiteral("库存流水"), QStringLiteral("1,%1").arg(purId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        main->m_nAccountMode = c.mode;
        // Emptied on each pass, so that value(0) below is this pass's first call and not one left
        // from the case before.
        main->calls.clear();
        ShownBillPage target;
        main->pages.clear();
        main->pages.insert(c.page, &target);
        CAccFlowDlg& dlg = Journal();
        Select(c.row);
        dlg.OnCommand(RN::kCmdOpen);
        // value(0) gives an empty string for an empty list, so a missing call fails the comparison
        // instead of reading past the end.
        EXPECT_EQ(main->calls.value(0), QStringLiteral("OpenFunction(4,%1,0)").arg(c.page));
        EXPECT_EQ(target.shown, QStringList{c.shown});
        EXPECT_FALSE(dlg.Tip()->IsShown());
        // pages holds the address of target, which dies at the end of this pass, so the entry has
        // to go first.
        main->pages.clear();
    }
}

// A double click on an amount and the row's buttons reach the same actions.
TEST_F(AccFlowRowsTest, DoubleClickAndTheRowButtons)
{
    CAccFlowDlg& dlg = Journal();
    // The handlers are given column and row, so no Select comes before them.
    dlg.OnGridDblClk(CAccFlowDlg::kColIncome, kSaleRow);
    EXPECT_EQ(main->calls.value(0), QStringLiteral("OpenFunction(4,销售单,0)"));
    // Made just before the delete button: cancelling keeps the payment in place, and the question
    // alone proves that the button reached the delete action.
    AnsweringBoxes cancel;
    cancel.answer = MsgBox::ResultCancel;
    dlg.OnGridButtonUp(CAccFlowDlg::kColDelete, kPaymentRow);
    ASSERT_EQ(cancel.shown.size(), 1);
    EXPECT_EQ(cancel.shown[0].text, QStringLiteral("您确认删除当前选中的付款记录吗?"));
    main->calls.clear();
    dlg.OnGridButtonUp(CAccFlowDlg::kColModify, kPurRow);
    EXPECT_EQ(main->calls.value(0), QStringLiteral("OpenFunction(4,进货单,0)"));
}

TEST_F(AccFlowRowsTest, EnterAndDeleteOnARowActAsItsButtons)
{
    CAccFlowDlg& dlg = Journal();
    auto press = [&](Qt::Key key, int row) {
        Select(row, CAccFlowDlg::kColDesc);
        // The key goes to whichever widget really holds the focus, so the focus is moved to the
        // grid and events are processed before the click.
        page->Grid()->view().focusGrid();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    main->calls.clear();
    press(Qt::Key_Return, kPurRow);
    EXPECT_EQ(main->calls.value(0), QStringLiteral("OpenFunction(4,进货单,0)"));
    AnsweringBoxes cancel;
    cancel.answer = MsgBox::ResultCancel;
    press(Qt::Key_Delete, kPaymentRow);
    ASSERT_EQ(cancel.shown.size(), 1);
    EXPECT_EQ(cancel.shown[0].text, QStringLiteral("您确认删除当前选中的付款记录吗?"));
    EXPECT_EQ(dlg.UsedRows(), 7);
}

TEST_F(AccFlowRowsTest, ABillDeletedElsewhereIsReported)
{
    CAccFlowDlg& dlg = Journal();
    // The journal is already filled and not queried again, so row 3 still shows a bill that is
    // gone. DeleteSale reports success as 1, DeleteEntry, used further down, as 0.
    ASSERT_EQ(shop->DeleteSale(saleId), 1);
    Select(kSaleRow);
    dlg.OnCommand(RN::kCmdOpen);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("BillCode is not exist!"));
    EXPECT_TRUE(main->calls.isEmpty());
}

TEST_F(AccFlowRowsTest, TheReceiptOpensInItsDialogAndOkRefillsTheJournal)
{
    CAccFlowDlg& dlg = Journal();
    Select(kReceiptRow);
    // The first function runs inside the open dialog, the second opens it. The fields are checked
    // before the amount is changed, so they show what the page filled in.
    WithModal(
        [](CRecPayDlg& rec) {
            EXPECT_EQ(rec.m_strCaption, QStringLiteral("收款业务-修改"));
            EXPECT_EQ(rec.m_strCompanyLabel, QStringLiteral("客户名称："));
            EXPECT_EQ(rec.m_strAmountLabel, QStringLiteral("收款金额："));
            EXPECT_TRUE(rec.m_bReceipt);
            EXPECT_EQ(rec.m_strCompanyName, QStringLiteral("老王五金"));
            EXPECT_EQ(rec.m_strAmount, QStringLiteral("30.00"));
            EXPECT_EQ(rec.m_tmBizDate.date(), QDate(2024, 5, 5));
            EXPECT_TRUE(rec.m_strBillCode.startsWith(QStringLiteral("SKD")));
            auto* amount = rec.findChild<CNumEdit*>(QStringLiteral("IDC_REC_PAY_AMOUNT"));
            ASSERT_NE(amount, nullptr);
            amount->SetValueText(QStringLiteral("45"));
            // OK ends the dialog's event loop, and with it the blocked OnCommand.
            QTest::mouseClick(rec.findChild<QWidget*>(QStringLiteral("ctl_IDOK")), Qt::LeftButton);
        },
        [&] { dlg.OnCommand(RN::kCmdOpen); });
    // Searches for the new amount, which no other seeded record has (40 and 50 are the other
    // incomes), so a hit means that the grid was filled again.
    int found = 0;
    for (int row = CAccFlowDlg::kFirstRecordRow; row <= dlg.UsedRows(); ++row)
        if (dlg.CellText(CAccFlowDlg::kColIncome, row) == QStringLiteral("45.00"))
            found = row;
    EXPECT_GT(found, 0);
    EXPECT_EQ(dlg.UsedRows(), 7);
    // The sale left 60 owed; the changed receipt counts 45 instead of 30, so 15 remain. Had the 45
    // been added to the old 30, the result would be -15.
    EXPECT_DOUBLE_EQ(shop->CurAmount(customer), 60 - 45);
}

TEST_F(AccFlowRowsTest, AnOwnEntryOpensInTheEntryRow)
{
    CAccFlowDlg& dlg = Journal();
    Select(kEntryRow);
    dlg.OnCommand(RN::kCmdOpen);
    // An own entry is edited in the grid itself, without a dialog, so no WithModal is needed here.
    EXPECT_TRUE(dlg.IsEntryRowPlaced());
    EXPECT_EQ(dlg.EditingId(), entryId);
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("50.00"));
}

TEST_F(AccFlowRowsTest, DeletingTheReceiptGivesTheDebtBackAndRefills)
{
    CAccFlowDlg& dlg = Journal();
    const double debt = shop->CurAmount(customer);
    const double monthIn = MonthIn();
    {
        // The inner scope ends the life of cancel, so that the second attempt is answered by the
        // fixture's boxes again.
        AnsweringBoxes cancel;
        cancel.answer = MsgBox::ResultCancel;
        Select(kReceiptRow);
        dlg.OnCommand(RN::kCmdDelete);
        ASSERT_EQ(cancel.shown.size(), 1);
        EXPECT_EQ(cancel.shown[0].caption, QStringLiteral("收支"));
        EXPECT_EQ(cancel.shown[0].text, QStringLiteral("您确认删除当前选中的收款记录吗?"));
        EXPECT_EQ(dlg.UsedRows(), 7);
        EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID=?;"), {receiptId}), 1);
        EXPECT_DOUBLE_EQ(shop->CurAmount(customer), debt);
    }
    Select(kReceiptRow);
    dlg.OnCommand(RN::kCmdDelete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(dlg.UsedRows(), 6);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID=?;"), {receiptId}), 0);
    // Without the receipt the debt goes from 30 back to the 60 left by the sale.
    EXPECT_DOUBLE_EQ(shop->CurAmount(customer), debt + 30);
    EXPECT_DOUBLE_EQ(MonthIn(), monthIn - 30);
    EXPECT_TRUE(shop->Problems().isEmpty()) << shop->Problems().join('\n').toStdString();
    // May had 40 + 30 + 50 = 120 of income; without the receipt 90 is left.
    EXPECT_EQ(dlg.CellText(CAccFlowDlg::kColIncome, CAccFlowDlg::kTotalsRow), QStringLiteral("90.00"));
    // Row 5 went: row 4 is active.
    EXPECT_EQ(ActiveRow(), 4);
}

TEST_F(AccFlowRowsTest, DeletingTheSaleRestoresStockAndDebtAndKeepsRowThree)
{
    CAccFlowDlg& dlg = Journal();
    const double stock = shop->CurStock(product);
    const double debt = shop->CurAmount(customer);
    Select(kSaleRow);
    dlg.OnCommand(RN::kCmdDelete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的销售记录吗?"));
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {saleId}), 0);
    EXPECT_DOUBLE_EQ(shop->CurStock(product), stock + 10);
    // The receipt of 30 stays booked, so the debt goes from 30 to -30: the customer now has a
    // credit.
    EXPECT_DOUBLE_EQ(shop->CurAmount(customer), debt - 60);
    EXPECT_TRUE(shop->Problems().isEmpty()) << shop->Problems().join('\n').toStdString();
    EXPECT_EQ(dlg.UsedRows(), 6);
    // One row up would be 2, the opening row, which is no record. The active row stays at 3, where
    // the purchase has moved up.
    EXPECT_EQ(ActiveRow(), 3);
}

// In the clothing trade a sale gives its variant stock back too.
TEST_F(AccFlowRowsTest, InTheClothingModeTheSaleGivesTheVariantStockBack)
{
    const int jacket = shop->AddProduct(QStringLiteral("夹克"), QStringLiteral("JK1"), 10, 30);
    // The packed field carries style, colour, size and a quantity of 2. The key used below joins
    // the first three with hyphens.
    const BillLines lines = {{QStringLiteral("JK1"), QStringLiteral("夹克"), QStringLiteral("件"), QStringLiteral("50"),
                              QStringLiteral("2"), QStringLiteral("100"), QString(), QString(),
                              QStringLiteral("男外套|黑色|46/165/S|2|"), QString()}};
    QString err;
    const int id = CClothingBLL().InsertBill(main->m_db, CClothingBLL::kSale, QString(), QStringLiteral("2024-05-04"),
                                             QString(), QStringLiteral("100"), QStringLiteral("100"),
                                             QStringLiteral("100"), QStringLiteral("100"), QString(), lines, 1,
                                             QStringLiteral("admin"), err, QStringLiteral("1"));
    ASSERT_GT(id, 0) << err.toStdString();
    const QString sku = QStringLiteral("男外套-黑色-46/165/S");
    const auto skuStock = [&] {
        return main->m_db.execScalarStr(QStringLiteral("SELECT CurStocks FROM ProdStyleStock WHERE ProdID=? AND SKUID=?"),
                                        {jacket, sku}).toDouble();
    };
    // Read after the sale is booked, so the delete has to raise it by the 2 pieces sold.
    const double before = skuStock();
    main->m_strIndustry = QStringLiteral("服装鞋帽");
    main->m_bIndustryFeature = 1;
    ASSERT_TRUE(main->IsClothingMode());

    // Journal is not used here: the jacket sale adds a record, and its check for seven rows would
    // fail.
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const QString code = Text(QStringLiteral("SELECT BillCode FROM SaleBills WHERE SaleID=?;"), {id});
    // The sale of 4 May falls between the seeded records, so its row is found by bill code and not
    // by a constant.
    int row = 0;
    for (int r = CAccFlowDlg::kFirstRecordRow; r <= dlg.UsedRows() && !row; ++r)
        if (dlg.CellText(CAccFlowDlg::kColCode, r) == code)
            row = r;
    ASSERT_GT(row, 0);
    Select(row);
    dlg.OnCommand(RN::kCmdDelete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {id}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);
    EXPECT_DOUBLE_EQ(skuStock(), before + 2);
    // The product's own stock goes 10 - 2 + 2, back to its opening value, alongside the variant's.
    EXPECT_DOUBLE_EQ(shop->CurStock(jacket), 10);
    EXPECT_TRUE(shop->Problems().isEmpty()) << shop->Problems().join('\n').toStdString();
}

TEST_F(AccFlowRowsTest, AFailedDeleteRollsBackAndLeavesTheJournal)
{
    CAccFlowDlg& dlg = Journal();
    // The entry went behind the page's back: the delete fails.
    ASSERT_EQ(shop->DeleteEntry(entryId), 0);
    // Taken after the entry was removed, so that the failed delete alone could change it.
    const double monthIn = MonthIn();
    Select(kEntryRow);
    dlg.OnCommand(RN::kCmdDelete);
    // The first box is the question, the second reports the failure and names the entry's id.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的收支记录吗?"));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("收支"));
    EXPECT_TRUE(boxes.shown[1].text.contains(QString::number(entryId))) << boxes.shown[1].text.toStdString();
    EXPECT_EQ(dlg.UsedRows(), 7);  // not refilled
    EXPECT_DOUBLE_EQ(MonthIn(), monthIn);
    EXPECT_TRUE(shop->Problems().isEmpty()) << shop->Problems().join('\n').toStdString();
    // Nothing is left open.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("BEGIN;")));
    // SQLite refuses BEGIN inside an open transaction, so the line above would throw if the failed
    // delete had left one. This COMMIT closes the one just begun.
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("COMMIT;")));
}

TEST_F(AccFlowRowsTest, PrintHandsTheDesignerTheViewsTemplate)
{
    CAccFlowDlg& dlg = Journal();
    main->printCopies = 3;
    dlg.OnCommand(RN::kCmdPrint);
    ASSERT_EQ(main->calls.size(), 1);
    EXPECT_EQ(main->lastPrint.type, QStringLiteral("资金流水"));
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("AccItemBill.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("资金流水单打印"));
    EXPECT_EQ(main->lastPrint.mode, 2);
    // The page setting goes in as 1 and comes back as the designer left it.
    EXPECT_TRUE(main->calls[0].endsWith(QStringLiteral(",2,1)"))) << main->calls[0].toStdString();
    EXPECT_EQ(dlg.PrintPages(), 3);
    EXPECT_GT(Field(QStringLiteral("SELECT count(*) FROM SysPrintData;")), 0);

    // With 0 the designer hands back no new count, so the 3 from the first print must survive the
    // change of view.
    main->printCopies = 0;
    dlg.OnCommand(CAccFlowDlg::kCmdToggleDetail);
    dlg.OnCommand(RN::kCmdPreview);
    EXPECT_EQ(main->lastPrint.type, QStringLiteral("资金流水"));
    EXPECT_EQ(main->lastPrint.templateFile, QStringLiteral("AccBill.ndf"));
    EXPECT_EQ(main->lastPrint.caption, QStringLiteral("收支单打印"));
    EXPECT_EQ(main->lastPrint.mode, 4);
    EXPECT_TRUE(main->calls[1].endsWith(QStringLiteral(",4,3)"))) << main->calls[1].toStdString();

    // Indexed by the distance from 1066: command 1066 must ask for mode 3, 1067 for 1, 1068 for 2
    // and 1069 for 4.
    const int modes[] = {3, 1, 2, 4};
    for (int id = 1066; id <= 1069; ++id) {
        dlg.OnCommand(id);
        EXPECT_EQ(main->lastPrint.mode, modes[id - 1066]) << id;
    }
}

TEST_F(AccFlowRowsTest, AnEmptyPeriodPrintsNothing)
{
    CAccFlowDlg& dlg = OpenPage();
    Query(QDate(2024, 1, 1), QDate(2024, 1, 31));
    main->calls.clear();
    dlg.OnCommand(RN::kCmdPrint);
    dlg.OnCommand(RN::kCmdPreview);
    EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(' ').toStdString();
}

TEST_F(AccFlowRowsTest, TheExportHoldsTheGridsTexts)
{
    TempProgramFolder out;
    RecordingExportUi ui;
    // The path the recorder gives in place of a save dialog, so the workbook lands in the
    // temporary folder.
    ui.path = out.file(QStringLiteral("journal.xlsx"));
    CAccFlowDlg& dlg = Journal();
    dlg.SetExportUi(&ui);
    dlg.OnCommand(RN::kCmdExport);
    ASSERT_EQ(ui.opened.size(), 1);
    EXPECT_TRUE(ui.dialogs.value(0).contains(QStringLiteral("资金流水单"))) << ui.dialogs.value(0).toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.opened[0], &sheet, &error)) << error.toStdString();
    // Amounts are written as numbers.
    for (int row = 0; row <= dlg.UsedRows(); ++row)
        for (int col = 0; col <= CAccFlowDlg::kColBalance; ++col) {
            const QString shown = dlg.CellText(col, row);
            // The grid counts from 0 and the sheet from 1, so the header in grid row 0 is found in
            // sheet row 1.
            const QString cell = GetExcelCellText(sheet, row + 1, col + 1, 0, true);
            bool number = false;
            const double value = shown.toDouble(&number);
            // Number-like texts left of the income column are compared as text; from that column
            // on the value counts, since a number cell need not keep the two decimals shown.
            if (number && col >= CAccFlowDlg::kColIncome)
                EXPECT_DOUBLE_EQ(cell.toDouble(), value) << row << "," << col;
            else
                EXPECT_EQ(cell, shown) << row << "," << col;
        }

    dlg.OnCommand(CAccFlowDlg::kCmdToggleDetail);
    dlg.OnCommand(RN::kCmdExport);
    EXPECT_TRUE(ui.dialogs.value(1).contains(QStringLiteral("收支汇总账单"))) << ui.dialogs.value(1).toStdString();
}

}  // namespace

#include "AccFlowRowsTest.moc"
