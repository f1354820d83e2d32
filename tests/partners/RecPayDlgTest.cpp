/*
 * Drives the receipt and payment dialog through its real widgets and checks both what the window
 * shows and what reaches the database. A test opens the dialog, finds the controls by object name
 * through the Child helpers, types or clicks, then reads the Account rows, the company's CurAmount
 * and the month's number in BillCode. These three move together on a save and stay put after a
 * refusal, a failure or a cancel. Tests that loop over cases share one database, so a case that
 * saves must either not collide with the next one or be undone by hand before it.
 */
#include "CRecPayDlg.h"
#include "PartnersFixture.h"

#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CNumEdit.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "FocusKeys.h"
#include "IniFile.h"
#include "ShopFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

// The helpers take the dialog by const reference because findChild is const and still returns
// widgets that can be changed. The window, the clock, the recorded message boxes and the book
// queries come from the fixture.
class RecPayDlgTest : public PartnersFixture {
protected:
    // Uses EXPECT rather than ASSERT because GoogleTest's ASSERT macros return without a value and
    // so fit only void functions. A missing control is therefore logged by name first, and the
    // null pointer is then handed to the caller.
    template <class T>
    static T* Child(const CRecPayDlg& dlg, const QString& name)
    {
        // Both the type and the object name must match, so a control that keeps its name but
        // changes its class is reported as missing too.
        T* w = dlg.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static CSkinEdit* Company(const CRecPayDlg& dlg) { return Child<CSkinEdit>(dlg, QStringLiteral("IDC_COMPANY_EDIT")); }
    static CNumEdit* Amount(const CRecPayDlg& dlg) { return Child<CNumEdit>(dlg, QStringLiteral("IDC_REC_PAY_AMOUNT")); }
    static CSkinEdit* Summary(const CRecPayDlg& dlg) { return Child<CSkinEdit>(dlg, QStringLiteral("ctl_1290")); }
    static CSkinEdit* Code(const CRecPayDlg& dlg) { return Child<CSkinEdit>(dlg, QStringLiteral("ctl_1286")); }
    static QDateEdit* Date(const CRecPayDlg& dlg) { return Child<QDateEdit>(dlg, QStringLiteral("ctl_1545")); }
    static CSkinBtn* Button(const CRecPayDlg& dlg, const QString& id) { return Child<CSkinBtn>(dlg, id); }
    // Enters the amount by keys, so that the edit's own key handling takes part. Calling it also
    // moves the focus out of the company edit, which matters to the order of steps in the tests
    // below.
    static void SetAmount(const CRecPayDlg& dlg, const QString& text)
    {
        Amount(dlg)->setFocus();
        // With everything selected the first key replaces the old text; without this "10" would be
        // added to the "0.00" already there.
        Amount(dlg)->selectAll();
        QTest::keyClicks(Amount(dlg), text);
        QApplication::processEvents();
    }
    // Collects the names in the order of the rows, taken from column 1 of the picker. Rows count
    // from 0 here.
    static QStringList Names(const CCompanyPickerDlg* picker)
    {
        QStringList names;
        for (int row = 0; row < picker->List()->model()->rowCount(); ++row)
            names << picker->CellText(row, 1);
        return names;
    }
    void WriteTipKey(const QString& key, const QString& value)
    {
        // The file name is joined on directly, so m_strAppFolder must end with its separator. The
        // ASSERT is possible because this helper returns void.
        ASSERT_TRUE(IniFile::writeString(main->m_strAppFolder + QStringLiteral("QVMain.ini"),
                                         QStringLiteral("SHOWTOOLTIP"), key, value));
    }
};

// What must hold after the dialog refused or did not save: nothing of the
// books moved.
#define EXPECT_BOOKS_UNCHANGED()                                              \
    do {                                                                      \
        EXPECT_EQ(AccountRows(), 0);                                          \
        EXPECT_DOUBLE_EQ(CurAmount(QStringLiteral("老王五金")), 300);          \
        EXPECT_DOUBLE_EQ(CurAmount(QStringLiteral("王氏批发")), 200);          \
        EXPECT_LE(Counter(QStringLiteral("SKD"), QStringLiteral("202612")), 0); \
        EXPECT_LE(Counter(QStringLiteral("FKD"), QStringLiteral("202612")), 0); \
    } while (false)

}  // namespace

// Opens the dialog once for each direction, with a company handed over and without one, and checks
// the texts that depend on the direction as well as the state that a new entry starts from.
TEST_F(RecPayDlgTest, OpensAsThePagesSetItUp)
{
    struct Case {
        bool receipt;
        QString company, caption, companyLabel, amountLabel, summary, prompt, code;
    };
    // An expected code is the direction's three letters, year and month, then a four digit number:
    // SKD, 202612 and 0001 make SKD2026120001. The two directions count separately, so both start
    // at 0001.
    const Case cases[] = {
        {true, QStringLiteral("老王五金"), QStringLiteral("收款业务-新增"), QStringLiteral("客户名称："),
         QStringLiteral("收款金额："), QStringLiteral("收订金/欠款"), QStringLiteral("请直接输入客户名称"),
         QStringLiteral("SKD2026120001")},
        {false, QString(), QStringLiteral("付款业务-新增"), QStringLiteral("供应商名称："),
         QStringLiteral("付款金额："), QStringLiteral("付订金/欠款"), QStringLiteral("请直接输入供应商名称"),
         QStringLiteral("FKD2026120001")},
    };
    // Set before the dialogs open, because the amount is already formatted when the window comes
    // up. Three decimals make the zero read "0.000", which a fixed two decimal text could not
    // pass.
    main->m_nMoneyDecimals = 3;
    main->m_strMoneyFmt = QStringLiteral("%.03f");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto dlg = OpenNew(c.receipt, c.company);
        EXPECT_EQ(dlg->size(), QSize(CRecPayDlg::kWidth, CRecPayDlg::kHeight));
        EXPECT_EQ(dlg->windowTitle(), c.caption);
        EXPECT_EQ(Child<CSkinLabel>(*dlg, QStringLiteral("ctl_1361"))->text(), c.companyLabel);
        EXPECT_EQ(Child<CSkinLabel>(*dlg, QStringLiteral("ctl_1023"))->text(), c.amountLabel);
        EXPECT_EQ(Company(*dlg)->text(), c.company);
        EXPECT_EQ(Company(*dlg)->GetPromptText(), c.prompt);
        EXPECT_EQ(dlg->m_strPrompt, c.prompt);
        EXPECT_EQ(Summary(*dlg)->text(), c.summary);
        // "0.00" shown with the shop's money decimals.
        EXPECT_EQ(Amount(*dlg)->text(), QStringLiteral("0.000"));
        EXPECT_EQ(Amount(*dlg)->GetDecimals(), 3);
        EXPECT_EQ(Amount(*dlg)->maxLength(), CRecPayDlg::kMaxAmountChars);
        // The date comes from the fixture's clock, not from the computer's. It lies in December
        // 2026, which is why the codes and counters here use 202612.
        EXPECT_EQ(Date(*dlg)->date(), kNow.date());
        // The code is drawn and kept, never shown.
        EXPECT_EQ(Code(*dlg)->text(), c.code);
        EXPECT_FALSE(Code(*dlg)->isVisible());
        EXPECT_TRUE(Company(*dlg)->hasFocus());
        // Drawing the code takes no number.
        EXPECT_EQ(Counter(c.receipt ? QStringLiteral("SKD") : QStringLiteral("FKD"), QStringLiteral("202612")), 0);
    }
}

// Walks the focus ring in both directions and then saves an entry by keyboard alone, so a change
// in the tab order shows up as a wrong amount or date as well as a wrong list.
TEST_F(RecPayDlgTest, TabGoesThroughTheFieldsAsTheyStandAndTheTypedAmountIsSaved)
{
    using namespace FocusKeys;
    auto dlg = OpenNew(true, QStringLiteral("老王五金"));
    ASSERT_EQ(Focus(), Company(*dlg));
    // The company edit has the focus at the start, so the list begins with the field after it and
    // ends with the company edit itself: six steps make one full round. The drop arrow ctl_1905 is
    // not a stop.
    const QList<QWidget*> order = {Date(*dlg),    Amount(*dlg), Summary(*dlg), Button(*dlg, QStringLiteral("ctl_IDOK")),
                                   Button(*dlg, QStringLiteral("ctl_IDCANCEL")), Company(*dlg)};
    EXPECT_EQ(TabWalk(6), order);
    // The reversed list would start with the company edit, where the walk already stands. Skipping
    // that entry and adding it at the end gives Cancel, OK, summary, amount, date, company.
    QList<QWidget*> back(order.rbegin() + 1, order.rend());
    back << Company(*dlg);
    EXPECT_EQ(TabWalk(6, true), back);

    // Tab past the date, the amount typed, Enter: the date stays whole.
    ASSERT_EQ(Focus(), Company(*dlg));
    // Qt's date edit by itself lets Tab step through its year, month and day sections. Two presses
    // must lead from the company over the date to the amount, or the digits typed next would
    // change the date.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    FocusKeys::Type(QStringLiteral("100"));
    EXPECT_EQ(Date(*dlg)->date(), kNow.date());
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(CurAmount(QStringLiteral("老王五金")), 300 - 100);
    // The first ten characters are the yyyy-MM-dd part, so a time stored behind the date does not
    // disturb the comparison.
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountDate FROM Account;")).left(10), kNow.date().toString(Qt::ISODate));
}

// Types more than the edits may hold and expects the surplus to be dropped, with the text ending
// exactly at the dialog's own constants.
TEST_F(RecPayDlgTest, CompanyAndSummaryTakeFiftyCharacters)
{
    auto dlg = OpenNew(true);
    const QString typed(60, QLatin1Char('a'));
    QTest::keyClicks(Company(*dlg), typed);
    EXPECT_EQ(Company(*dlg)->text().size(), CRecPayDlg::kMaxCompanyChars);
    Summary(*dlg)->setFocus();
    // The summary opens with a default text. It is removed so that the length reached is made up
    // of typed characters alone.
    Summary(*dlg)->clear();
    QTest::keyClicks(Summary(*dlg), typed);
    EXPECT_EQ(Summary(*dlg)->text().size(), CRecPayDlg::kMaxSummaryChars);
}

// Each case breaks one rule while the other input is good, so the tip shows which check refused.
// The company cases carry an amount of 10, and the zero amounts come with a company that fits the
// direction.
TEST_F(RecPayDlgTest, RefusalsKeepTheDialogOpenAndWriteNothing)
{
    struct Case {
        bool receipt;
        QString company;
        QString amount;
        QString tip;
        // Tells at which of the two fields the tip has to point and where the focus has to end.
        bool atAmount;
    };
    const Case cases[] = {
        {true, QString(), QStringLiteral("10"), QStringLiteral("请输入客户名称！"), false},
        {false, QString(), QStringLiteral("10"), QStringLiteral("请输入供应商名称！"), false},
        // The grey prompt typed as a name counts as no name.
        {true, QStringLiteral("请直接输入客户名称"), QStringLiteral("10"), QStringLiteral("请输入客户名称！"), false},
        {true, QStringLiteral("  "), QStringLiteral("10"), QStringLiteral("请输入客户名称！"), false},
        {true, QStringLiteral("王氏批发"), QStringLiteral("10"),
         QStringLiteral("往来单位[王氏批发]为非客户对象，无法进行收款登记"), false},
        {false, QStringLiteral("老王五金"), QStringLiteral("10"),
         QStringLiteral("往来单位[老王五金]为非供应商对象，无法进行付款登记"), false},
        {true, QStringLiteral("零售客户"), QStringLiteral("10"),
         QStringLiteral("往来单位[零售客户]为系统数据，无法进行收款登记"), false},
        {false, QStringLiteral("零散供应商"), QStringLiteral("10"),
         QStringLiteral("往来单位[零散供应商]为系统数据，无法进行付款登记"), false},
        {true, QStringLiteral("老王五金"), QStringLiteral("0.00"), QStringLiteral("请输入不为零的金额！"), true},
        {false, QStringLiteral("王氏批发"), QStringLiteral("0"), QStringLiteral("请输入不为零的金额！"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip.toStdString() + " / " + c.company.toStdString());
        auto dlg = OpenNew(c.receipt);
        // The amount goes in first and the company last, so the focus was last set to the company
        // edit before OK is clicked. The two amount cases thereby prove that the refusal itself
        // moves the focus to the amount.
        SetAmount(*dlg, c.amount);
        Company(*dlg)->setFocus();
        Type(Company(*dlg), c.company);
        Click(Button(*dlg, QStringLiteral("ctl_IDOK")));

        EXPECT_TRUE(StillOpen(*dlg));
        EXPECT_BOOKS_UNCHANGED();
        // The cast gives both branches one pointer type, so that the checks below serve either
        // field.
        QWidget* field = c.atAmount ? static_cast<QWidget*>(Amount(*dlg)) : Company(*dlg);
        EXPECT_TRUE(field->hasFocus());
        ASSERT_TRUE(dlg->Tip().IsShown());
        EXPECT_EQ(dlg->Tip().Text(), c.tip);
        // The tip points 10 pixels in from the left edge and 10 above the lower edge of the field,
        // in screen coordinates. In a field 24 pixels high that is the point (10, 14).
        EXPECT_EQ(dlg->Tip().TipPoint(), field->mapToGlobal(QPoint(10, field->height() - 10)));
        EXPECT_EQ(dlg->Tip().AutoPopDelay(), 3000);
        // A refused amount is selected whole, so the next digits replace it instead of being added
        // to the zero.
        if (c.atAmount) {
            EXPECT_EQ(Amount(*dlg)->selectedText(), Amount(*dlg)->text());
        }
        // The input stays for the operator to correct.
        EXPECT_EQ(Company(*dlg)->text(), c.company);
        // A refusal speaks through the tip alone; message boxes are kept for failed writes.
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// The SHOWTOOLTIP section has a key named after the control, and "0" silences its tip. The refusal
// itself must not depend on that: the dialog stays, the focus goes to the field and nothing is
// written.
TEST_F(RecPayDlgTest, SwitchedOffHintsRefuseWithoutATip)
{
    struct Case {
        QString key;
        QString company;
        QString amount;
        bool atAmount;
    };
    const Case cases[] = {
        {QStringLiteral("IDC_COMPANY_EDIT"), QString(), QStringLiteral("10"), false},
        {QStringLiteral("IDC_REC_PAY_AMOUNT"), QStringLiteral("老王五金"), QStringLiteral("0.00"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Written before the dialog opens, so the setting holds whether it is read on opening or
        // at the refusal.
        WriteTipKey(c.key, QStringLiteral("0"));
        auto dlg = OpenNew(true, c.company);
        SetAmount(*dlg, c.amount);
        Click(Button(*dlg, QStringLiteral("ctl_IDOK")));
        EXPECT_TRUE(StillOpen(*dlg));
        EXPECT_FALSE(dlg->Tip().IsShown());
        EXPECT_TRUE((c.atAmount ? static_cast<QWidget*>(Amount(*dlg)) : Company(*dlg))->hasFocus());
        EXPECT_BOOKS_UNCHANGED();
        // Switches the hint on again, so that the next case runs with its own key as the one
        // switched off.
        WriteTipKey(c.key, QStringLiteral("1"));
    }
}

// Saves one receipt and one payment into the same database. No clean-up is needed between them,
// since they use different companies and different number series.
TEST_F(RecPayDlgTest, SavedEntryBooksTheRowLowersTheDebtAndTakesTheNumber)
{
    struct Case {
        bool receipt;
        QString company;
        QString accountType;
        QString amountColumn;
        QString item;
        QString code;
        double debtAfter;
    };
    // A receipt lowers what the customer owes, 300 - 120.5 = 179.5, and a payment lowers what is
    // owed to the supplier, 200 - 120.5 = 79.5. CurAmount falls in both directions, while the
    // amount goes to InAmount or OutAmount.
    const Case cases[] = {
        {true, QStringLiteral("老王五金"), QStringLiteral("收入"), QStringLiteral("InAmount"),
         QStringLiteral("收订金/欠款"), QStringLiteral("SKD2026120001"), 300 - 120.5},
        {false, QStringLiteral("王氏批发"), QStringLiteral("支出"), QStringLiteral("OutAmount"),
         QStringLiteral("付订金/欠款"), QStringLiteral("FKD2026120001"), 200 - 120.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accountType.toStdString());
        auto dlg = OpenNew(c.receipt, c.company);
        SetAmount(*dlg, QStringLiteral("120.5"));
        // Enter in the amount edit saves.
        Key(Amount(*dlg), Qt::Key_Return);

        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(boxes.shown.isEmpty());
        // The column name is put into the text with arg because a bound parameter can stand for a
        // value but not for a column. The code is a value and is bound.
        CppSQLite3Query row = main->m_db.execQuery(
            QStringLiteral("SELECT AccountType, AccountCode, AccountDate, %1, ProjectName, ProjectType, CompanyName, "
                           "AccountDesp FROM Account WHERE AccountCode=?;")
                .arg(c.amountColumn),
            {c.code});
        // Stops here when the row is missing, as the field reads below need a current row.
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row.getStringField(0), c.accountType);
        EXPECT_EQ(row.getStringField(1), c.code);
        EXPECT_TRUE(row.getStringField(2).startsWith(QStringLiteral("2026-12-15"))) << row.getStringField(2).toStdString();
        EXPECT_DOUBLE_EQ(row.getFloatField(3), 120.5);
        EXPECT_EQ(row.getStringField(4), c.item);
        EXPECT_EQ(row.getIntField(5), 2);
        EXPECT_EQ(row.getStringField(6), c.company);
        // The summary was left at its default, so the description holds the same text as the
        // project name.
        EXPECT_EQ(row.getStringField(7), c.item);
        EXPECT_DOUBLE_EQ(CurAmount(c.company), c.debtAfter);
        // The first three letters of the code are the BillType under which its numbers are
        // counted.
        EXPECT_EQ(Counter(c.code.left(3), QStringLiteral("202612")), 1);
    }
    EXPECT_EQ(AccountRows(), 2);
    // Lets the fixture's own consistency check go over the books after both entries; an empty list
    // means it found nothing.
    EXPECT_EQ(ShopFixture(main->m_db).Problems(), QStringList());
}

// An unknown name is not refused, unlike a known company of the wrong kind. The save creates the
// company, as a customer here because the dialog was opened for a receipt.
TEST_F(RecPayDlgTest, NameInNoListBecomesACustomerWhoOwesLess)
{
    auto dlg = OpenNew(true);
    Company(*dlg)->SetText(QStringLiteral("新客户甲"));
    SetAmount(*dlg, QStringLiteral("50"));
    Click(Button(*dlg, QStringLiteral("ctl_IDOK")));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Field(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyName=?;"),
                    {QStringLiteral("新客户甲")}),
              1);
    // The new company starts from zero, so a receipt of 50 leaves it at 0 - 50: the shop now owes
    // the customer.
    EXPECT_DOUBLE_EQ(CurAmount(QStringLiteral("新客户甲")), -50);
    EXPECT_EQ(AccountRows(), 1);
}

// Triggers make the database fail at two different points of the save. Both must end alike: one
// warning with the cause, the books as before and the input still there for a second try.
TEST_F(RecPayDlgTest, FailedWriteRollsBackShowsWhyAndStaysOpen)
{
    struct Case {
        const char* what;
        QString trigger;
    };
    // In SQLite RAISE(ABORT) undoes the failing statement but leaves earlier statements of an open
    // transaction in place. In the second case the journal row therefore disappears only if the
    // save rolls back as a whole.
    const Case cases[] = {
        // The journal refuses the row (its own failure result).
        {"row refused", QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Account "
                                       "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;")},
        // The journal row is in, then taking the number fails with a
        // database error: the row must go again.
        {"counter fails", QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON BillCode "
                                         "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->m_db.execDML(c.trigger);
        // The list is shared by both turns, so a box left from the first would break the count of
        // one below.
        boxes.shown.clear();
        auto dlg = OpenNew(true, QStringLiteral("老王五金"));
        SetAmount(*dlg, QStringLiteral("80"));
        Click(Button(*dlg, QStringLiteral("ctl_IDOK")));

        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("收款登记"));
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("磁盘已满"))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        EXPECT_TRUE(StillOpen(*dlg));
        EXPECT_BOOKS_UNCHANGED();
        EXPECT_EQ(Company(*dlg)->text(), QStringLiteral("老王五金"));
        // Compared as a number, since the text may carry the shop's decimals, such as "80.00" for
        // the typed "80".
        EXPECT_DOUBLE_EQ(Amount(*dlg)->text().toDouble(), 80);
        main->m_db.execDML(QStringLiteral("DROP TRIGGER fail;"));
        // Once the fault is gone the same input saves.
        Click(Button(*dlg, QStringLiteral("ctl_IDOK")));
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(AccountRows(), 1);
        // The retry really saved, so its traces are taken back by hand: the row, the month's sum,
        // the number and the balance, which stands at 300 - 80 = 220. The next turn needs 300 and
        // an unused number again.
        main->m_db.execDML(QStringLiteral("DELETE FROM Account;"));
        main->m_db.execDML(QStringLiteral("DELETE FROM AccountMonth;"));
        main->m_db.execDML(QStringLiteral("UPDATE BillCode SET LastNO=0 WHERE BillType='SKD';"));
        main->m_db.execDML(QStringLiteral("UPDATE Companies SET CurAmount=300 WHERE CompanyName='老王五金';"));
    }
}

// The code shown follows the month of the chosen date, but it is only a preview. A number is
// counted as used when the entry is saved, in the month that the entry then has.
TEST_F(RecPayDlgTest, DateMovesRedrawTheCodeWithoutTakingANumber)
{
    ShopFixture shop(main->m_db);
    // This receipt of another customer uses December's first number, so the dialog must offer 0002
    // for December while untouched months still offer 0001.
    ASSERT_GT(shop.Receipt(QStringLiteral("李记茶行"), QStringLiteral("2026-12-01"), 5), 0);
    ASSERT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202612")), 1);
    auto dlg = OpenNew(true, QStringLiteral("老王五金"));
    EXPECT_EQ(Code(*dlg)->text(), QStringLiteral("SKD2026120002"));

    // The date asked for and the date the dialog settles on are kept apart, because a date that is
    // too early is corrected.
    struct Move {
        QDate to;
        QDate shown;
        QString code;
    };
    // Moves within a month keep the code and moves across months change it. 1998-05-01 is raised
    // to 1999-12-31 and takes that month's code. November is visited again at the end: it must
    // still offer 0001, and the save below then falls in it.
    const Move moves[] = {
        {QDate(2026, 12, 3), QDate(2026, 12, 3), QStringLiteral("SKD2026120002")},
        {QDate(2026, 11, 20), QDate(2026, 11, 20), QStringLiteral("SKD2026110001")},
        {QDate(2026, 11, 2), QDate(2026, 11, 2), QStringLiteral("SKD2026110001")},
        {QDate(1998, 5, 1), QDate(1999, 12, 31), QStringLiteral("SKD1999120001")},
        {QDate(2027, 1, 9), QDate(2027, 1, 9), QStringLiteral("SKD2027010001")},
        {QDate(2026, 11, 20), QDate(2026, 11, 20), QStringLiteral("SKD2026110001")},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.to.toString(Qt::ISODate).toStdString());
        Date(*dlg)->setDate(m.to);
        QApplication::processEvents();
        EXPECT_EQ(Date(*dlg)->date(), m.shown);
        // The member has to follow the corrected date, not the one asked for, or the shown date
        // and the kept one would differ.
        EXPECT_EQ(dlg->m_tmBizDate.date(), m.shown);
        EXPECT_EQ(Code(*dlg)->text(), m.code);
        EXPECT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202612")), 1);
        // December 2026 is left out because its first number is already in use. For the other
        // months 0 (a row without a number used) and -1 (no row) are both accepted.
        if (m.shown.month() != 12 || m.shown.year() != 2026) {
            EXPECT_LE(Counter(QStringLiteral("SKD"), m.shown.toString(QStringLiteral("yyyyMM"))), 0);
        }
    }
    // Saved in November: the November number is taken, December's stays.
    SetAmount(*dlg, QStringLiteral("30"));
    Click(Button(*dlg, QStringLiteral("ctl_IDOK")));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountDate FROM Account WHERE AccountCode='SKD2026110001';")).left(10),
              QStringLiteral("2026-11-20"));
    EXPECT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202611")), 1);
    EXPECT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202612")), 1);
}

// A change is saved as a new row in place of the old one. Within the month the entry keeps its
// code; in another month it gets a new code and the summary notes the old one.
TEST_F(RecPayDlgTest, ChangingAnEntryReplacesItAndTakesNoNumberItself)
{
    struct Case {
        const char* what;
        QDate moveTo;  // invalid: the date stays
        QString newCode;
        bool notesOldCode;
        int decemberAfter;
        int novemberAfter;  // -1: no row
    };
    // In the first case December's count stands at 1, so a fresh code would be 0002; keeping 0001
    // shows that the entry's own code is reused.
    const Case cases[] = {
        {"same month", QDate(), QStringLiteral("SKD2026120001"), false, 1, -1},
        // The journal takes November's number itself when the month moves.
        {"other month", QDate(2026, 11, 10), QStringLiteral("SKD2026110001"), true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopFixture shop(main->m_db);
        // Books the entry to be changed: 300 - 100 leaves the customer at 200 before the dialog
        // opens.
        const int id = shop.Receipt(QStringLiteral("老王五金"), QStringLiteral("2026-12-05"), 100);
        ASSERT_GT(id, 0) << shop.lastError().toStdString();
        const QString oldCode = Text(QStringLiteral("SELECT AccountCode FROM Account WHERE AccountID=?;"), {id});
        // Also guards the clean-up of the turn before, since a December counter left behind would
        // give this receipt 0002.
        ASSERT_EQ(oldCode, QStringLiteral("SKD2026120001"));

        // As the cash book opens it for a receipt row.
        CRecPayDlg dlg(page.get(), main.get());
        // The members are filled before Show, so that the window comes up with the existing entry.
        dlg.m_strCaption = QStringLiteral("收款业务-修改");
        dlg.m_strCompanyLabel = QStringLiteral("客户名称：");
        dlg.m_strAmountLabel = QStringLiteral("收款金额：");
        dlg.m_bReceipt = true;
        dlg.m_strAmount = QStringLiteral("100.00");
        dlg.m_tmBizDate = CSysBLL::CString2CTime(QStringLiteral("2026-12-05"));
        dlg.m_strBillCode = oldCode;
        dlg.m_strSummary = QStringLiteral("还款");
        dlg.m_strCompanyName = QStringLiteral("老王五金");
        // Names the row that the save has to replace; after the save no row with this id may be
        // left.
        dlg.m_nAccountID = id;
        Show(dlg);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("收款业务-修改"));
        if (c.moveTo.isValid()) {
            Date(dlg)->setDate(c.moveTo);
            QApplication::processEvents();
        }
        EXPECT_EQ(Code(dlg)->text(), c.newCode);
        SetAmount(dlg, QStringLiteral("80"));
        Click(Button(dlg, QStringLiteral("ctl_IDOK")));

        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID=?;"), {id}), 0);
        ASSERT_EQ(AccountRows(), 1);
        CppSQLite3Query row = main->m_db.execQuery(
            QStringLiteral("SELECT AccountCode, AccountDesp, InAmount, AccountDate FROM Account;"));
        EXPECT_EQ(row.getStringField(0), c.newCode);
        const QString summary = row.getStringField(1);
        // Compares two truth values, so the same line demands the note after a change of month and
        // forbids it otherwise.
        EXPECT_EQ(summary.contains(QStringLiteral("原单号：") + oldCode), c.notesOldCode) << summary.toStdString();
        EXPECT_TRUE(summary.startsWith(QStringLiteral("还款")));
        EXPECT_DOUBLE_EQ(row.getFloatField(2), 80);
        // The old 100 is taken back before the new 80 counts: 200 + 100 - 80 = 220. Without that
        // step it would be 120.
        EXPECT_DOUBLE_EQ(CurAmount(QStringLiteral("老王五金")), 220);
        // December stays at 1 in both cases: an entry that moves to November does not hand its old
        // number back.
        EXPECT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202612")), c.decemberAfter);
        EXPECT_EQ(Counter(QStringLiteral("SKD"), QStringLiteral("202611")), c.novemberAfter);
        EXPECT_EQ(shop.Problems(), QStringList());
        // Ends the read on Account before the table is emptied.
        row.finalize();
        main->m_db.execDML(QStringLiteral("DELETE FROM Account;"));
        main->m_db.execDML(QStringLiteral("DELETE FROM AccountMonth;"));
        // The rows are deleted, not set to 0, so that the next receipt draws 0001 again and a
        // month without a row still reads -1.
        main->m_db.execDML(QStringLiteral("DELETE FROM BillCode WHERE BillType='SKD' AND YearMonth<>'201004';"));
        main->m_db.execDML(QStringLiteral("UPDATE Companies SET CurAmount=300 WHERE CompanyName='老王五金';"));
    }
}

// The same character is typed in both directions. It occurs in 老王五金 and in 王氏批发, so the direction
// decides which one is listed, and the first match shows that the text may stand inside the name.
TEST_F(RecPayDlgTest, CompanyListFollowsTypingAndTheDirection)
{
    struct Case {
        bool receipt;
        QString typed;
        QStringList listed;
    };
    const Case cases[] = {
        {true, QStringLiteral("王"), {QStringLiteral("老王五金")}},
        {false, QStringLiteral("王"), {QStringLiteral("王氏批发")}},
        {true, QStringLiteral("zzz"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto dlg = OpenNew(c.receipt);
        Type(Company(*dlg), c.typed);
        CCompanyPickerDlg* picker = dlg->CompanyPicker();
        ASSERT_NE(picker, nullptr);
        // The picker object exists even without a match; what tells the operator is whether it is
        // visible. The rows are compared only when it is.
        EXPECT_EQ(picker->isVisible(), !c.listed.isEmpty());
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(Names(picker), c.listed);
        }
        EXPECT_TRUE(Company(*dlg)->hasFocus());
    }
}

// The arrow lists the partners of the direction whatever the edit holds: 李记茶行 appears although the
// text is 老王五金. The system customer 零售客户 is not offered, in line with its refusal on saving.
TEST_F(RecPayDlgTest, DropArrowListsTheDirectionsPartnersAndSelectsTheText)
{
    auto dlg = OpenNew(true, QStringLiteral("老王五金"));
    Click(Button(*dlg, QStringLiteral("ctl_1905")));
    CCompanyPickerDlg* picker = dlg->CompanyPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    // Both lists are sorted before the comparison, so the test does not depend on the order of the
    // rows.
    QStringList names = Names(picker);
    names.sort();
    QStringList customers = {QStringLiteral("老王五金"), QStringLiteral("李记茶行")};
    customers.sort();
    EXPECT_EQ(names, customers);
    EXPECT_TRUE(Company(*dlg)->hasFocus());
    // The whole name is selected, so typing replaces it at once.
    EXPECT_EQ(Company(*dlg)->selectedText(), QStringLiteral("老王五金"));
    // Leaving the edit closes the list.
    Amount(*dlg)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible());
    // Enter on the arrow is a click on it.
    Button(*dlg, QStringLiteral("ctl_1905"))->setFocus();
    Key(Button(*dlg, QStringLiteral("ctl_1905")), Qt::Key_Return);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(Company(*dlg)->hasFocus());
    EXPECT_TRUE(StillOpen(*dlg));
}

// Enter means two things in this dialog. In the company edit it accepts the marked company or does
// nothing, while in the summary it saves.
TEST_F(RecPayDlgTest, EnterInTheCompanyEditTakesTheChoiceAndNeverSaves)
{
    auto dlg = OpenNew(true);
    // Gives the entry a valid amount beforehand. If Enter in the company edit did save, the save
    // would now succeed and be noticed.
    SetAmount(*dlg, QStringLiteral("10"));
    Company(*dlg)->setFocus();
    Type(Company(*dlg), QStringLiteral("记"));
    CCompanyPickerDlg* picker = dlg->CompanyPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    Key(Company(*dlg), Qt::Key_Return);
    EXPECT_EQ(Company(*dlg)->text(), QStringLiteral("李记茶行"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(StillOpen(*dlg));
    // The company named, the typing goes on in the next field.
    EXPECT_EQ(QApplication::focusWidget(), Date(*dlg));
    Company(*dlg)->setFocus();
    // Without a list Enter there does nothing either.
    Key(Company(*dlg), Qt::Key_Return);
    EXPECT_TRUE(StillOpen(*dlg));
    EXPECT_EQ(AccountRows(), 0);
    // No tip means that Enter did not even try to save.
    EXPECT_FALSE(dlg->Tip().IsShown());
    // Enter in the summary saves.
    Summary(*dlg)->setFocus();
    Key(Summary(*dlg), Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(AccountRows(), 1);
}

// The keys go to the company edit, which keeps the focus and steers the list. With two rows, Up
// from row 0 wraps to row 1 and Down from there wraps back to row 0.
TEST_F(RecPayDlgTest, UpAndDownMoveTheListWrappingAndItTakesOneCompany)
{
    auto dlg = OpenNew(true);
    Click(Button(*dlg, QStringLiteral("ctl_1905")));
    CCompanyPickerDlg* picker = dlg->CompanyPicker();
    ASSERT_TRUE(picker && picker->isVisible());
    const QStringList names = Names(picker);
    ASSERT_EQ(names.size(), 2);
    ASSERT_EQ(picker->CurrentRow(), 0);
    Key(Company(*dlg), Qt::Key_Up);
    EXPECT_EQ(picker->CurrentRow(), 1);
    Key(Company(*dlg), Qt::Key_Down);
    EXPECT_EQ(picker->CurrentRow(), 0);
    // A Ctrl click picks that one company alone, never a "~" list.
    QTableView* list = picker->List();
    // visualRect answers in the coordinates of the viewport, so the click below has to go to the
    // viewport and not to the view.
    const QRect second = list->visualRect(list->model()->index(1, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QApplication::processEvents();
    EXPECT_EQ(Company(*dlg)->text(), names[1]);
    EXPECT_FALSE(Company(*dlg)->text().contains(QLatin1Char('~')));
    EXPECT_TRUE(StillOpen(*dlg));
}

// An amount is typed first, so there is something that each way out could wrongly save.
TEST_F(RecPayDlgTest, LeavingWithoutSavingChangesNothing)
{
    struct Case {
        const char* how;
        std::function<void(CRecPayDlg&)> leave;
    };
    const Case cases[] = {
        {"cancel", [](CRecPayDlg& d) { Click(Button(d, QStringLiteral("ctl_IDCANCEL"))); }},
        {"close button", [](CRecPayDlg& d) { Click(Button(d, QStringLiteral("ctl_1194"))); }},
        {"escape", [](CRecPayDlg& d) { Key(Amount(d), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto dlg = OpenNew(true, QStringLiteral("老王五金"));
        SetAmount(*dlg, QStringLiteral("25"));
        c.leave(*dlg);
        // QDialog reports Rejected even before it is closed, so the check of the hidden window
        // below is what proves that it really closed.
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_BOOKS_UNCHANGED();
    }
}

// The tip belongs to the refused value. It must go as soon as that value is edited or the operator
// moves on.
TEST_F(RecPayDlgTest, TheAmountTipGoesWhenTheAmountChangesOrIsLeft)
{
    struct Case {
        const char* what;
        std::function<void(CRecPayDlg&)> act;
    };
    const Case cases[] = {
        {"typing", [](CRecPayDlg& d) { Key(Amount(d), Qt::Key_5); }},
        {"leaving", [](CRecPayDlg& d) {
             Summary(d)->setFocus();
             QApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dlg = OpenNew(true, QStringLiteral("老王五金"));
        // The amount is still the zero it opened with, so OK is refused and the tip comes up.
        Click(Button(*dlg, QStringLiteral("ctl_IDOK")));
        ASSERT_TRUE(dlg->Tip().IsShown());
        ASSERT_TRUE(Amount(*dlg)->hasFocus());
        c.act(*dlg);
        EXPECT_FALSE(dlg->Tip().IsShown());
    }
}

TEST_F(RecPayDlgTest, APressOnTheDialogClosesTheList)
{
    auto dlg = OpenNew(true);
    Click(Button(*dlg, QStringLiteral("ctl_1905")));
    ASSERT_TRUE(dlg->CompanyPicker() && dlg->CompanyPicker()->isVisible());
    // A free point: the focus stays in the company edit.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 160));
    QApplication::processEvents();
    // The focus has not moved, so it was the press that closed the list and not the edit losing
    // the focus.
    EXPECT_TRUE(Company(*dlg)->hasFocus());
    EXPECT_FALSE(dlg->CompanyPicker()->isVisible());
    EXPECT_TRUE(StillOpen(*dlg));
}
