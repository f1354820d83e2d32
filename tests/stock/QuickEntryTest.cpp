/*
 * Runs the quick entry against a shop database, alone or as a child of the stock-flow page, and
 * compares what it shows with the rows a save leaves behind. Bills to be edited are stored through
 * the shop fixture and then loaded into an open entry. Results are read back from the newest sale,
 * the code counter and a snapshot of everything a save could change. Message boxes are recorded
 * instead of shown, so a test can count them and look at the database while one is up. The failure
 * tests make a trigger or the file layer refuse writes, and expect the bill to be stored whole or
 * not at all.
 */
#include "CQuickBillDlg.h"
#include "CStockFlowDlg.h"
#include "CStockFlowListDlg.h"
#include "FaultVfs.h"
#include "MsgBoxRecorder.h"
#include "QuickBillFixture.h"
#include "ShopFixture.h"

#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CNumEdit.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using G = CQuickBillGrid;

// Stores, loads and reads back sales for the tests below. The loading helper works on the entry
// the fixture holds, so the entry has to be opened first.
class QuickEntryTest : public QuickEntryFixture {
protected:
    // A stored sale of 可乐: 100.00 in lines, the bill at discount% of it,
    // paid as given (below 0: fully paid).
    int StoredSale(const QString& partner, double discount, double paid, int lines = 1)
    {
        // The date and code are fixed and lie apart from today's, so a test can tell a bill that
        // kept its own from one that was given new ones.
        ShopFixture shop(main->m_db);
        ShopFixture::Bill bill;
        bill.partner = partner;
        bill.date = QStringLiteral("2024-03-05");
        bill.code = QStringLiteral("XSD2024030099");
        // The lines share the 100.00 evenly: 12 lines cost 100 / 12 = 8.33... each, unrounded.
        for (int i = 0; i < lines; ++i)
            bill.lines.push_back({QStringLiteral("可乐"), 1, 100.0 / lines, QStringLiteral("C1")});
        bill.discountPercent = discount;
        bill.paid = paid;
        const int id = shop.Sale(bill);
        EXPECT_GT(id, 0) << shop.lastError().toStdString();
        return id;
    }
    void Edit(int id)
    {
        // Loading takes no argument and works on the id set just before, so the order of the two
        // calls matters.
        entry->SetBillID(QString::number(id));
        entry->LoadBill();
    }
    // Field and condition go into the SQL as they are, so a test can pass an expression such as a
    // printf that fixes two decimals. The default condition 1 holds for every row, the highest
    // SaleID wins, and without a matching bill the result is empty.
    [[nodiscard]] QString Head(const QString& field, const QString& where = QStringLiteral("1"))
    {
        CppSQLite3Query q = main->m_db.execQuery(
            QStringLiteral("SELECT %1 FROM SaleBills WHERE %2 ORDER BY SaleID DESC LIMIT 1;").arg(field, where));
        return q.eof() ? QString() : q.getStringField(0);
    }
    // The boxes, with what the database was doing while each was up.
    struct ProbingRecorder : MsgBoxRecorder {
        unsigned Answer(const MsgBoxRequest& request) override
        {
            // Runs before the answer is given, so the probe sees the database as it is while the
            // operator would be looking at the box. Without a probe the boxes are only recorded.
            if (onShow)
                onShow();
            return MsgBoxRecorder::Answer(request);
        }
        std::function<void()> onShow;
    } boxes;
};

TEST_F(QuickEntryTest, FreshSaleAndPurchaseShowTheirLabelsPromptsAndNextCodes)
{
    struct Case {
        const char* type;
        const char* label;
        const char* prompt;
        const char* prefix;
    };
    const Case cases[] = {{"销售", "客  户：", "请输入客户名称", "XSD"}, {"进货", "供应商：", "请输入供应商名称", "JHD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Asked for before the entry opens, and the entry must then show the same code: drawing a
        // code does not use it up.
        const QString expected = CSysBLL().GetBillCode(main->m_db, QString::fromLatin1(c.prefix), Today());
        CQuickBillDlg& e = OpenEntry(QString::fromUtf8(c.type));
        EXPECT_EQ(e.PartnerLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(e.PartnerEdit()->GetPromptText(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(e.PartnerEdit()->text(), QString());
        EXPECT_GE(e.Lines()->Lines(), 10);
        EXPECT_EQ(e.BillCode(), expected);
        EXPECT_TRUE(e.BillCode().startsWith(QString::fromLatin1(c.prefix)));
        EXPECT_EQ(e.BillDate(), Today());
        EXPECT_FALSE(e.DebtChecked());
        // Partner and debt belong to a bill with a debt, so both stay hidden until the box is
        // checked.
        EXPECT_FALSE(e.PartnerEdit()->isVisible());
        EXPECT_FALSE(e.DebtEdit()->isVisible());
        EXPECT_FALSE(e.InDiscountState());
    }
}

TEST_F(QuickEntryTest, DebtBoxCopiesTheTotalKeepsATypedDebtAndFollowsTheTotal)
{
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("50"));
    ASSERT_EQ(Total(G::kColAmount), QStringLiteral("150.00"));
    struct Step {
        const char* typed;  // the debt typed before the box is checked
        const char* want;
    };
    // 50 x 3.00 = 150.00 is copied into an empty debt, while a typed 20 is kept as it was typed,
    // without decimals added.
    for (const Step s : {Step{"", "150.00"}, Step{"20", "20"}}) {
        SCOPED_TRACE(s.typed);
        e.DebtEdit()->setText(QString::fromLatin1(s.typed));
        e.OnDebtCheck();
        EXPECT_TRUE(e.DebtChecked());
        EXPECT_TRUE(e.PartnerEdit()->isVisible());
        EXPECT_TRUE(e.DebtEdit()->isVisible());
        EXPECT_EQ(e.DebtEdit()->text(), QString::fromLatin1(s.want));
        // The same call toggles the box back. It also resets the debt to 0.0, so the next pass has
        // to type its own.
        e.OnDebtCheck();
        EXPECT_FALSE(e.DebtChecked());
        EXPECT_FALSE(e.PartnerEdit()->isVisible());
        EXPECT_FALSE(e.DebtEdit()->isVisible());
        EXPECT_EQ(e.DebtEdit()->text(), QStringLiteral("0.0"));
    }
    CheckDebt(QStringLiteral("20"));
    Type(G::kColQty, 1, QStringLiteral("10"));
    // 10 x 3.00 = 30.00. The typed 20 was kept when the box was checked, but it does not outlast a
    // change of the total.
    EXPECT_EQ(e.DebtEdit()->text(), QStringLiteral("30.00"));
}

TEST_F(QuickEntryTest, DiscountedBillSavesNothingUnchangedAndWithoutDiscountOnceChanged)
{
    // 100.00 at 90 percent is 90.00, paid in full, so the bill carries a discount but no debt and
    // the box stays unchecked.
    const int id = StoredSale(QStringLiteral("老王"), 90, 90);
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    QSignalSpy back(&e, &CQuickBillDlg::ContentRequested);
    Edit(id);
    EXPECT_TRUE(e.InDiscountState());
    EXPECT_EQ(e.DiscountLabel()->text(), QStringLiteral("折后金额:90.00"));
    EXPECT_EQ(e.DiscountLabel()->width(), 120);
    // The partner field is 180 wide beside the discount label and returns to 200 once the discount
    // state ends.
    EXPECT_EQ(e.PartnerEdit()->width(), 180);
    EXPECT_FALSE(e.DebtChecked());
    const QString before = State();
    e.OnSave();
    // A discounted bill left as loaded is not written again; the entry still goes back as after a
    // save and its bill id becomes 0.
    EXPECT_EQ(State(), before);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0], (QList<QVariant>{0, 1}));
    EXPECT_TRUE(e.BillID() == QStringLiteral("0"));

    // Loaded a second time because the save above let go of the bill.
    Edit(id);
    ASSERT_TRUE(e.InDiscountState());
    QTest::keyClick(e.PartnerEdit(), Qt::Key_End);
    e.PartnerEdit()->setFocus();
    // A single key in the partner field counts as a change and ends the discount state.
    QTest::keyClicks(e.PartnerEdit(), QStringLiteral("x"));
    EXPECT_FALSE(e.InDiscountState());
    EXPECT_EQ(e.PartnerEdit()->width(), 200);
    // The name is put back, so the bill ends with the customer it had. The discount does not
    // return with it.
    SetPartner(QStringLiteral("老王"));
    e.OnSave();
    EXPECT_EQ(Sales(), 1);
    // The full 100.00 is stored instead of 90.00. The count of one sale and the old code show that
    // the bill was replaced, not added.
    EXPECT_EQ(Head(QStringLiteral("printf('%.2f', DiscountAmount)")), QStringLiteral("100.00"));
    EXPECT_EQ(Head(QStringLiteral("BillCode")), QStringLiteral("XSD2024030099"));
}

TEST_F(QuickEntryTest, LoadedBillsCheckTheBoxForAnyDebtAndKeepOneEmptyLine)
{
    const int owing = StoredSale(QStringLiteral("老王"), 100, 120);  // a debt of -20
    const int twelve = StoredSale(QStringLiteral("老李"), 100, -1, 12);
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    // The line count expected further down rests on this: only a bill longer than ten lines makes
    // the grid grow.
    ASSERT_EQ(e.FitLines(), 10);
    Edit(owing);
    EXPECT_TRUE(e.DebtChecked());
    EXPECT_TRUE(e.PartnerEdit()->isVisible());
    EXPECT_EQ(e.DebtEdit()->text(), QStringLiteral("-20.00"));
    EXPECT_EQ(e.PartnerEdit()->text(), QStringLiteral("老王"));
    Edit(twelve);
    EXPECT_FALSE(e.DebtChecked());
    // 12 stored lines and an empty one to go on typing make 13, more than the 10 that fit.
    EXPECT_EQ(e.Lines()->Lines(), 13);
    EXPECT_EQ(e.Lines()->CountNamedLines(), 12);
    // Twelve lines at a rounded 8.33 would come to 99.96, yet the total still reads 100.00.
    EXPECT_EQ(Total(G::kColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(Total(G::kColQty), QStringLiteral("12.00"));
    EXPECT_EQ(e.BillDate(), QStringLiteral("2024-03-05"));
}

// Each case opens its own entry, brings it into one refused state and tries to save. The snapshot
// before and after must match, and the tip must appear with its text and duration at the field
// that needs correcting.
TEST_F(QuickEntryTest, EachRefusalTipsAtItsFieldAndWritesNothing)
{
    struct Case {
        const char* name;
        const char* type;
        const char* partner;
        const char* debt;  // null: box unchecked
        int lines;         // 0 none, 1 可乐 x3, 2 a return of -50, 3 a code for two names, 4 quantity 0
        const char* text;
        int field;  // 0 grid, else the control id
        int ms;
    };
    // The amounts behind the debt cases: 可乐 x3 is 9.00 in a sale and 6.00 in a purchase, so 120 is
    // too much and 2 is a possible debt. The return is -10 x 5.00 = -50.00, where a debt has to be
    // negative as well.
    const Case cases[] = {
        {"no lines", "销售", "", nullptr, 0, "请输入销售货品明细", 0, 3000},
        {"no lines purchase", "进货", "", nullptr, 0, "请输入进货货品明细", 0, 3000},
        {"code for two names", "销售", "", nullptr, 3,
         "该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n", 0, 3000},
        {"supplier in a sale", "销售", "供货商甲", "0", 1, "[供货商甲]不是您的客户，无法进行销售操作",
         CQuickBillDlg::kIdPartner, 3000},
        {"customer in a purchase", "进货", "老王", "0", 1, "[老王]不是您的供应商，无法进行进货操作",
         CQuickBillDlg::kIdPartner, 3000},
        {"debt above amount", "销售", "老王", "120", 1, "欠款金额不能大于单据金额", CQuickBillDlg::kIdDebt, 3000},
        {"positive debt on a return", "销售", "老王", "20", 2, "请输入小于零的数值", CQuickBillDlg::kIdDebt, 5000},
        {"negative debt on a sale", "销售", "老王", "-2", 1, "请输入大于零的数值", CQuickBillDlg::kIdDebt, 5000},
        {"debt without customer", "销售", "", "2", 1, "请输入客户名称", CQuickBillDlg::kIdPartner, 5000},
        {"debt on the walk-in customer", "销售", "零售客户", "2", 1,
         "单据有欠款，不能选择“零售客户”或“批发客户”，请选择其他客户名称", CQuickBillDlg::kIdPartner, 5000},
        {"debt without supplier", "进货", "", "2", 1, "请输入供应商名称", CQuickBillDlg::kIdPartner, 5000},
        {"debt on the walk-in supplier", "进货", "零散供应商", "2", 1,
         "单据有欠款，不能选择“零散供应商”，请选择其他供应商名称", CQuickBillDlg::kIdPartner, 5000},
        {"zero quantity", "销售", "", nullptr, 4, "请输入非零数值", 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuickBillDlg& e = OpenEntry(QString::fromUtf8(c.type));
        switch (c.lines) {
        case 1: PutLine(1, QStringLiteral("C1"), QStringLiteral("3")); break;
        case 2: PutLine(1, QStringLiteral("F1"), QStringLiteral("-10")); break;
        case 3:
            // Both lines are typed with codes of their own first, then the second code is set
            // straight into the cell. That leaves N1 standing for 甲货 and 乙货 at once.
            PutNewLine(1, QStringLiteral("N1"), QStringLiteral("甲货"), QStringLiteral("1"), QStringLiteral("2"));
            PutNewLine(2, QStringLiteral("N2"), QStringLiteral("乙货"), QStringLiteral("1"), QStringLiteral("2"));
            e.Lines()->SetCell(G::kColCode, 2, QStringLiteral("N1"));
            break;
        case 4:
            PutLine(1, QStringLiteral("C1"), QStringLiteral("0"));
            // The cursor is moved away from the quantity, so finding it there afterwards shows
            // that the refusal brought it back.
            At(G::kColRemark, 1);
            break;
        default: break;
        }
        SetPartner(QString::fromUtf8(c.partner));
        if (c.debt)
            CheckDebt(QString::fromUtf8(c.debt));
        const QString before = State();
        EXPECT_FALSE(e.SaveBill());
        EXPECT_EQ(State(), before);
        // A refusal must not leave a transaction open behind it.
        EXPECT_FALSE(main->m_db.inTransaction());
        EXPECT_TRUE(e.Tip()->IsShown());
        EXPECT_EQ(e.Tip()->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(e.Tip()->AutoPopDelay(), c.ms);
        // Controls are found by their object name, built from the id; the grid has no id in this
        // table and is taken directly.
        QWidget* field = c.field ? e.findChild<QWidget*>(QStringLiteral("ctl_%1").arg(c.field))
                                 : static_cast<QWidget*>(e.Lines()->Grid());
        ASSERT_NE(field, nullptr);
        // The focus may sit in a child of the field, such as the grid's view or cell editor, so a
        // focused descendant counts too.
        EXPECT_TRUE(field == QApplication::focusWidget() || field->isAncestorOf(QApplication::focusWidget()));
        const QRect area(field->mapToGlobal(QPoint(0, 0)), field->size());
        // The tip may point up to 60 pixels above the field, and 1 pixel past its other edges.
        EXPECT_TRUE(area.adjusted(-1, -60, 1, 1).contains(e.Tip()->TipPoint()));
        if (c.lines == 4) {
            EXPECT_EQ(Active(), QPoint(G::kColQty, 1));
        }
        e.Tip()->HideTooltip();
    }
}

TEST_F(QuickEntryTest, SavesAsTheLibraryBooksThem)
{
    struct Case {
        const char* name;
        const char* partner;
        const char* debt;
        bool returnLine;
        const char* bookedTo;
        const char* paid;
    };
    // What is paid is the amount less the debt. 可乐 x3 is 9.00, which leaves 9.00, then 9.00 - 4 =
    // 5.00, and 9.00 - 1 = 8.00 for the new customer. The return gives -50.00 - (-20) = -30.00.
    const Case cases[] = {
        {"walk-in", "", nullptr, false, "零售客户", "9.00"},
        {"debt of a named customer", "老王", "4", false, "老王", "5.00"},
        {"a return with a debt", "老李", "-20", true, "老李", "-30.00"},
        {"an unknown partner is created", "新客户", "1", false, "新客户", "8.00"},
    };
    // One entry serves all the cases, so each one also relies on the save before it having left
    // the entry empty and ready for the next bill.
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    QSignalSpy back(&e, &CQuickBillDlg::ContentRequested);
    int counter = Counter(QStringLiteral("XSD"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remembered before the save, because the entry draws the next code as soon as the bill is
        // stored.
        const QString code = e.BillCode();
        if (c.returnLine)
            PutLine(1, QStringLiteral("F1"), QStringLiteral("-10"));
        else
            PutLine(1, QStringLiteral("C1"), QStringLiteral("3"));
        SetPartner(QString::fromUtf8(c.partner));
        if (c.debt)
            CheckDebt(QString::fromUtf8(c.debt));
        // The spy collects over the whole loop; clearing it makes the count of one belong to this
        // save.
        back.clear();
        e.OnSave();
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(Head(QStringLiteral("CompanyName")), QString::fromUtf8(c.bookedTo));
        EXPECT_EQ(Head(QStringLiteral("printf('%.2f', GetAmount)")), QString::fromUtf8(c.paid));
        EXPECT_EQ(Head(QStringLiteral("BillCode")), code);
        EXPECT_EQ(Head(QStringLiteral("BillDate")).left(10), Today());
        // The expected counter moves along with the loop: each saved bill must advance it by
        // exactly one.
        EXPECT_EQ(Counter(QStringLiteral("XSD")), ++counter);
        EXPECT_NE(e.BillCode(), code);
        EXPECT_EQ(e.BillCode(), CSysBLL().GetBillCode(main->m_db, QStringLiteral("XSD"), Today()));
        EXPECT_EQ(e.Lines()->CountNamedLines(), 0);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyName='新客户';")), 1);
    EXPECT_EQ(Head(QStringLiteral("UserName")), main->m_strUserName);
    // Two empty names would also pass the comparison above, so the user name must be shown to hold
    // something.
    EXPECT_FALSE(main->m_strUserName.isEmpty());
}

TEST_F(QuickEntryTest, EditedBillsKeepTheirCodeDateAndCustomer)
{
    const int paidUp = StoredSale(QStringLiteral("老王"), 100, -1);
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    const int counter = Counter(QStringLiteral("XSD"));
    Edit(paidUp);
    EXPECT_FALSE(e.DebtChecked());
    EXPECT_EQ(e.PartnerEdit()->text(), QStringLiteral("老王"));
    Type(G::kColQty, 1, QStringLiteral("2"));
    // Closes the cell editor first, so that the typed 2 is in the line when the bill is saved.
    SSSetEditMode(e.Lines()->Grid(), false);
    ASSERT_TRUE(e.SaveBill());
    EXPECT_EQ(Sales(), 1);
    EXPECT_EQ(Head(QStringLiteral("CompanyName")), QStringLiteral("老王"));
    EXPECT_EQ(Head(QStringLiteral("BillCode")), QStringLiteral("XSD2024030099"));
    EXPECT_EQ(Head(QStringLiteral("BillDate")).left(10), QStringLiteral("2024-03-05"));
    // The stored line was 1 x 100.00, so quantity 2 makes 200.00.
    EXPECT_EQ(Head(QStringLiteral("printf('%.2f', BillAmount)")), QStringLiteral("200.00"));
    // Compared with the id the entry holds now, not with the one it loaded, so the test does not
    // depend on the edit keeping its id.
    EXPECT_EQ(Head(QStringLiteral("SaleID")), e.BillID());
    // The bill keeps its old code, so no new one may be taken from the counter.
    EXPECT_EQ(Counter(QStringLiteral("XSD")), counter);
}

// However the focus comes into the partner of a bill being edited, its name
// is selected: the name typed next replaces it.
TEST_F(QuickEntryTest, TheFocusComingInSelectsThePartner)
{
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    // 60 paid of 100.00 leaves a debt, and the debt checks the box that makes the partner field
    // visible. A hidden field could not take the focus.
    Edit(StoredSale(QStringLiteral("老李"), 100, 60));
    CSkinEdit* partner = e.PartnerEdit();
    ASSERT_TRUE(partner->isVisible());
    for (const bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "program");
        // The focus is taken away first, so that each pass really has it coming in.
        e.Lines()->Grid()->view().setFocus();
        // The click lands near the right edge of the field. An ordinary click would only place the
        // cursor there, so the selection has to hold against it.
        if (click)
            QTest::mouseClick(partner, Qt::LeftButton, {}, QPoint(partner->width() - 4, 8));
        else
            partner->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), partner);
        EXPECT_EQ(partner->selectedText(), QStringLiteral("老李"));
        // Chinese names arrive from an input method as one committed text, not as single keys, and
        // the commit has to replace the selection.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("老王"));
        QApplication::sendEvent(partner, &typed);
        EXPECT_EQ(partner->text(), QStringLiteral("老王"));
        // Puts the first name back, since the second pass expects to find it selected.
        partner->SetText(QStringLiteral("老李"));
    }
}

TEST_F(QuickEntryTest, ARefusedSaveKeepsItsCodeForTheNextAttempt)
{
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    const QString code = e.BillCode();
    PutLine(1, QStringLiteral("C1"), QStringLiteral("3"));
    // A debt with no partner named is what makes the first attempt fail.
    CheckDebt(QStringLiteral("2"));
    EXPECT_FALSE(e.SaveBill());
    EXPECT_EQ(e.BillCode(), code);
    SetPartner(QStringLiteral("老王"));
    ASSERT_TRUE(e.SaveBill());
    // The second attempt stores the bill under the code shown from the start, so the refused one
    // cost no number.
    EXPECT_EQ(Head(QStringLiteral("BillCode")), code);
}

// A code taken since the entry drew it (a bill page, the shop's sync): the
// library moves on, and the entry holds the code the bill got.
TEST_F(QuickEntryTest, ACodeTakenMeanwhileLeavesTheStoredCode)
{
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    const QString drawn = e.BillCode();
    // Another sale is stored under the very code the entry is showing, which is then no longer
    // free when the entry saves.
    ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("老李"), Today(), {{QStringLiteral("可乐"), 1, 3}}, -1, 100,
                                            drawn}),
              0);
    PutLine(1, QStringLiteral("C1"), QStringLiteral("3"));
    ASSERT_TRUE(e.SaveBill());
    EXPECT_NE(Head(QStringLiteral("BillCode")), drawn);
    // The entry must take over the code that was stored, otherwise it would name a bill belonging
    // to someone else.
    EXPECT_EQ(e.BillCode(), Head(QStringLiteral("BillCode")));
}

TEST_F(QuickEntryTest, AFailedInsertRollsBackThenShowsItsTextAndKeepsTheLines)
{
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // rollback expected below has to come from the save itself.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    const int counter = Counter(QStringLiteral("XSD"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("3"));
    bool openWhileShown = false;
    // Notes whether a transaction is open at the moment the box comes up. A box waits for the
    // operator, and an open transaction would keep the database locked for that long.
    boxes.onShow = [&] { openWhileShown = main->m_db.inTransaction(); };
    e.OnSave();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满"))) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(openWhileShown);
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_EQ(Sales(), 0);
    // The counter is back at its old value too, so the failed bill leaves no gap in the codes.
    EXPECT_EQ(Counter(QStringLiteral("XSD")), counter);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("可乐"));
    // Still without an id, so the next save is again that of a new bill.
    EXPECT_TRUE(e.BillID().isEmpty());
}

TEST_F(QuickEntryTest, AFailedEditShowsItsText)
{
    // Stored before the trigger exists, as the trigger would refuse this sale as well.
    const int id = StoredSale(QStringLiteral("老王"), 100, -1);
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills "
                                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;"));
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    Edit(id);
    const QString before = State();
    // An edit also inserts into SaleBills, so the same trigger stops it.
    EXPECT_FALSE(e.SaveBill());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("销售单"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满"))) << boxes.shown[0].text.toStdString();
    // The bill as it was before the edit must still be there in full, and the entry goes on
    // holding its id so that the edit can be tried again.
    EXPECT_EQ(State(), before);
    EXPECT_EQ(e.BillID(), QString::number(id));
}

TEST_F(QuickEntryTest, ASaleTypedOnTheStockFlowPageLandsOnTopOfTheList)
{
    CStockFlowDlg page(*main);
    page.resize(1000, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.OnRecordSale();
    auto* sale = qobject_cast<CQuickBillDlg*>(page.CurrentChild());
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->BillType(), QStringLiteral("销售"));
    EXPECT_GE(sale->Lines()->Lines(), 10);
    entry.reset();
    // The typing helpers work through this pointer, so it has to be set to the grid of the page's
    // own entry before any line is put in.
    grid = sale->Lines();
    const QString code = sale->BillCode();
    PutLine(1, QStringLiteral("C1"), QStringLiteral("2"));
    PutLine(2, QStringLiteral("F1"), QStringLiteral("1"));
    QTest::mouseClick(sale->SaveButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(page.CurrentChild(), page.List());
    EXPECT_EQ(Sales(), 1);
    // Row 1 is the first line under the header, so the bill just saved is expected at the top.
    EXPECT_EQ(SSGetText(page.List()->Grid(), CStockFlowListDlg::kColBillCode, 1).trimmed(), code);
    // The page opens a listed bill in the entry by name, as other pages do.
    const int id = Head(QStringLiteral("SaleID")).toInt();
    // Called by name, so a renamed method or changed parameters would still compile and only fail
    // here at run time.
    QMetaObject::invokeMethod(&page, "ShowContent", Q_ARG(int, 2), Q_ARG(int, id));
    // The page reuses the entry it already has instead of making another one, which is why the
    // earlier pointer can be compared.
    EXPECT_EQ(page.CurrentChild(), sale);
    EXPECT_EQ(sale->BillID(), QString::number(id));
    EXPECT_EQ(sale->Lines()->CountNamedLines(), 2);
}

TEST_F(QuickEntryTest, PartnerPickerListsOnlyPartnersOfTheKindAndTakesOne)
{
    struct Case {
        const char* type;
        const char* listed;
        const char* absent;
    };
    for (const Case c : {Case{"销售", "老王", "供货商甲"}, Case{"进货", "供货商甲", "老王"}}) {
        SCOPED_TRACE(c.type);
        CQuickBillDlg& e = OpenEntry(QString::fromUtf8(c.type));
        // Checking the box shows the partner field and its button; a debt of 0 is enough for that.
        CheckDebt(QStringLiteral("0"));
        e.PartnerEdit()->setFocus();
        QTest::mouseClick(e.PickerButton(), Qt::LeftButton);
        CCompanyPickerDlg* picker = e.Picker();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        QStringList names;
        for (int r = 0; r < picker->List()->model()->rowCount(); ++r)
            names << picker->CellText(r, 1);
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.listed))) << names.join(u',').toStdString();
        EXPECT_FALSE(names.contains(QString::fromUtf8(c.absent)));
        // The partners the shop brings along itself must not be offered, whichever kind of bill is
        // open.
        for (const char* system : {"零售客户", "批发客户", "零散供应商", "全部客户", "全部供应商"})
            EXPECT_FALSE(names.contains(QString::fromUtf8(system))) << system;
        // The keys go to the partner field while the picker is open: the field passes the arrows
        // and Enter on to the list, so the operator never has to leave it.
        e.PartnerEdit()->setFocus();
        QTest::keyClick(e.PartnerEdit(), Qt::Key_Down);
        QTest::keyClick(e.PartnerEdit(), Qt::Key_Up);
        QTest::keyClick(e.PartnerEdit(), Qt::Key_Return);
        EXPECT_FALSE(picker->isVisible());
        // Whichever row the arrows reach, the name taken has to be one of those listed; the test
        // does not depend on their order.
        EXPECT_TRUE(names.contains(e.PartnerEdit()->text())) << e.PartnerEdit()->text().toStdString();
        EXPECT_FALSE(e.PartnerEdit()->text().contains(u'~'));
        // The partner taken, the amount owed comes next (past the arrow).
        EXPECT_EQ(QApplication::focusWidget(), e.DebtEdit());
    }
}

TEST_F(QuickEntryTest, KeysOutsideTheGridNeverCloseTheEntry)
{
    CStockFlowDlg page(*main);
    page.resize(1000, 600);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.OnRecordPurchase();
    auto* purchase = qobject_cast<CQuickBillDlg*>(page.CurrentChild());
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->BillType(), QStringLiteral("进货"));
    grid = purchase->Lines();
    // The shop may already hold purchases, so the count at the end is compared with this one and
    // not with zero.
    const int purchases = Count(QStringLiteral("SELECT count(*) FROM PurBills;"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("2"));
    // Escape is tried from a button and from the grid, as the two handle keys differently.
    for (QWidget* w : {static_cast<QWidget*>(purchase->SaveButton()), static_cast<QWidget*>(&grid->Grid()->view())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(page.CurrentChild(), purchase);
        EXPECT_TRUE(purchase->isVisible());
    }
    // Alt+Q refills the list behind the entry and keeps its lines.
    grid->Grid()->view().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(page.CurrentChild(), purchase);
    EXPECT_EQ(Cell(G::kColName, 1), QStringLiteral("可乐"));
    // Alt+C drops the lines and goes back to the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(page.CurrentChild(), page.List());
    EXPECT_EQ(purchase->Lines()->CountNamedLines(), 0);
    // Leaving the entry with Alt+C must not have stored the typed line.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PurBills;")), purchases);
}

// A write failing at any point (an I/O error costs the whole transaction) is
// told and never taken for a save: no bill, no counter step, the lines stay,
// and the next try writes the bill once.
TEST_F(QuickEntryTest, AWriteFailureAtAnyPointIsToldAndNeverSaved)
{
    // SQLite ties a connection to its file layer when it is opened, so the database is closed and
    // opened again through the one that can fail on request.
    const QString path = main->m_strAppFolder + QStringLiteral("data.db");
    main->m_db.close();
    main->m_db.open(path, FaultVfs::name());
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    const int counter = Counter(QStringLiteral("XSD"));
    PutLine(1, QStringLiteral("C1"), QStringLiteral("2"));
    // A product still to be created and a debt make the save write more than the bill alone, which
    // gives more points at which it can fail.
    PutNewLine(2, QStringLiteral("N1"), QStringLiteral("新饮料"), QStringLiteral("1"), QStringLiteral("4"));
    SetPartner(QStringLiteral("老王"));
    CheckDebt(QStringLiteral("6"));
    int faulted = 0;
    // Each round lets the file layer fail from the n-th operation onwards and saves the same lines
    // again. As n grows the failure moves later into the save, until n lies beyond its last
    // operation and the save goes through.
    for (int n = 1;; ++n) {
        // Keeps a save that can never succeed from looping forever.
        ASSERT_LE(n, 400) << "the save never completed";
        SCOPED_TRACE(n);
        const qsizetype shown = boxes.shown.size();
        FaultVfs::arm(n, SQLITE_IOERR, FaultVfs::Mode::FromThenOn);
        const bool saved = e.SaveBill();
        // The file layer has to work again before the checks, since they query the same database.
        FaultVfs::disarm();
        EXPECT_FALSE(main->m_db.inTransaction());
        EXPECT_FALSE(main->IsBusy());
        // No failure was handed out, so this round was an undisturbed save and has to succeed.
        if (FaultVfs::failures() == 0) {
            EXPECT_TRUE(saved);
            break;
        }
        ++faulted;
        ASSERT_FALSE(saved);
        // Exactly one more box than before the round: the failure is told, and told only once.
        ASSERT_EQ(boxes.shown.size(), shown + 1);
        EXPECT_EQ(boxes.shown.last().caption, QStringLiteral("销售单"));
        EXPECT_FALSE(boxes.shown.last().text.isEmpty());
        EXPECT_EQ(Sales(), 0);
        EXPECT_EQ(Counter(QStringLiteral("XSD")), counter);
        EXPECT_TRUE(e.BillID().isEmpty());
        EXPECT_EQ(Cell(G::kColName, 2), QStringLiteral("新饮料"));
    }
    // If the faults never reached the save, the first round would succeed and the loop would prove
    // nothing.
    EXPECT_GT(faulted, 5);
    EXPECT_EQ(Sales(), 1);
    // After all the failed rounds the counter has moved by one in total, for the single bill that
    // was stored.
    EXPECT_EQ(Counter(QStringLiteral("XSD")), counter + 1);
    EXPECT_EQ(Head(QStringLiteral("printf('%.2f', OweAmount)")), QStringLiteral("6.00"));
}

}  // namespace
