// The journal's entry row: new and modified entries of the user's own kind,
// their checks, codes and rights, and a failed store.
#include "CashbookFixture.h"

#include "CAccFlowDlg.h"
#include "CAccItemListDlg.h"
#include "CBalloonTip.h"
#include "CMarluneSkinTab.h"
#include "CCompanyPickerDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ShopFixture.h"
#include "TypeText.h"

#include <QApplication>
#include <QDateEdit>
#include <QTest>

namespace {

class AccFlowEntryTest : public CashbookFixture {
protected:
    // Opens the row of the kind (1046 income, 2004 expense) on the page.
    void OpenRow(const char* button = "ctl_1046")
    {
        Click(Child<QWidget>(QString::fromLatin1(button)));
        // A failed ASSERT leaves only this helper. The test calling it goes on, with the failure
        // already recorded.
        ASSERT_TRUE(page->IsEntryRowPlaced());
    }
    // All four fields are written each time, so a partner or note from an earlier call cannot slip
    // into the next entry. The date is left as it is.
    void Fill(const QString& item, const QString& amount, const QString& partner = {}, const QString& note = {})
    {
        page->ItemEdit()->SetText(item);
        page->AmountEdit()->SetText(amount);
        page->PartnerEdit()->SetText(partner);
        page->NoteEdit()->SetText(note);
    }
    void Save() { Click(Child<QWidget>(QStringLiteral("ctl_2136"))); }
    // Type 3 is the user's own entry. Rows that bills write into the journal have other types and
    // are not counted.
    [[nodiscard]] int Entries() { return Field(QStringLiteral("SELECT COUNT(*) FROM Account WHERE ProjectType=3;")); }
    // The grid row of a code; 0 when it is not listed.
    [[nodiscard]] int RowOf(const QString& code) const
    {
        for (int row = CAccFlowDlg::kFirstRecordRow; row <= page->UsedRows(); ++row)
            if (page->CellText(CAccFlowDlg::kColCode, row) == code)
                return row;
        // Row 0 is the header, so 0 can never be the row of a record.
        return 0;
    }
};

TEST_F(AccFlowEntryTest, NewEntriesDrawTheMonthsCodes)
{
    CAccFlowDlg& dlg = OpenPage();
    // The period reaches to the end of June so that the entry dated in June is listed after it is
    // saved.
    Query(QDate(2024, 5, 1), QDate(2024, 6, 30));
    OpenRow();
    EXPECT_EQ(dlg.EntryKind(), QStringLiteral("收入"));
    EXPECT_EQ(Child<QWidget>(QStringLiteral("ctl_2128"))->property("text").toString(), QStringLiteral("收入项目："));
    EXPECT_EQ(dlg.ItemEdit()->GetPromptText(), QStringLiteral("请直接输入收入项目名称"));
    EXPECT_EQ(dlg.PartnerEdit()->GetPromptText(), QStringLiteral("请直接输入客户或者供应商名称"));
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("0.00"));
    // While the entry row is open the print buttons are off; the cancel test shows them coming
    // back.
    EXPECT_FALSE(dlg.PrintButton()->isEnabled());
    // The grid moves down to make room for the row: its top is 80 when the row is closed and 195
    // when it is open.
    EXPECT_EQ(dlg.Grid()->geometry().top(), 195);

    Fill(QStringLiteral("房租收入"), QStringLiteral("100"));
    Save();
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The code is made of the prefix, the year and month of the entry date and a number of four
    // digits: SZD, 202405, 0001.
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountCode FROM Account WHERE ProjectType=3 ORDER BY AccountID;")),
              QStringLiteral("SZD2024050001"));
    // After a save the fields are cleared but the row stays open for the next entry.
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(dlg.ItemEdit()->text(), QString());
    EXPECT_TRUE(dlg.IsEntryRowPlaced());
    // The page has queried again by itself, since nothing was clicked after the save.
    EXPECT_GT(RowOf(QStringLiteral("SZD2024050001")), 0);

    Fill(QStringLiteral("房租收入"), QStringLiteral("50"));
    Save();
    EXPECT_GT(RowOf(QStringLiteral("SZD2024050002")), 0);

    // The month comes from the entry date, so the numbers start again at 0001 for June instead of
    // going on with 0003.
    dlg.EntryDatePicker()->setDate(QDate(2024, 6, 2));
    Fill(QStringLiteral("房租收入"), QStringLiteral("30"));
    Save();
    EXPECT_GT(RowOf(QStringLiteral("SZD2024060001")), 0);
    // The counter holds the last number given out in its month, so two entries in May leave it at
    // 2.
    EXPECT_EQ(Counter(QStringLiteral("SZD"), QStringLiteral("202405")), 2);
    EXPECT_EQ(Counter(QStringLiteral("SZD"), QStringLiteral("202406")), 1);
    EXPECT_EQ(Entries(), 3);

    // Moved to June, the first entry keeps its code.
    const int row = RowOf(QStringLiteral("SZD2024050001"));
    // The row is looked up by its code because each save fills the grid again and may move the
    // entry.
    ASSERT_TRUE(dlg.ModifyEntryFromRow(row));
    // A positive ID makes the next save change that entry; 0, as after the save below, means a new
    // one.
    EXPECT_GT(dlg.EditingId(), 0);
    EXPECT_EQ(dlg.ItemEdit()->text(), QStringLiteral("房租收入"));
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("100.00"));
    dlg.EntryDatePicker()->setDate(QDate(2024, 6, 5));
    Save();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(dlg.EditingId(), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountDate FROM Account WHERE AccountCode='SZD2024050001';")),
              QStringLiteral("2024-06-05"));
    // Changing an entry adds no row and draws no number: there are still three entries and June's
    // counter stays at 1.
    EXPECT_EQ(Entries(), 3);
    EXPECT_EQ(Counter(QStringLiteral("SZD"), QStringLiteral("202406")), 1);
}

TEST_F(AccFlowEntryTest, AZeroOrMissingAmountIsRefused)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow("ctl_2004");
    for (const QString& amount : {QStringLiteral("0"), QStringLiteral("0.00"), QString()}) {
        // The tip of the pass before is hidden first, or IsShown would be true even if this amount
        // had been accepted.
        dlg.Tip()->HideTooltip();
        Fill(QStringLiteral("水电费"), amount);
        Save();
        EXPECT_TRUE(dlg.Tip()->IsShown()) << amount.toStdString();
        EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请输入非零的金额！")) << amount.toStdString();
        // The focus goes to the field at fault, so the user can correct it straight away.
        EXPECT_EQ(QApplication::focusWidget(), dlg.AmountEdit());
    }
    EXPECT_EQ(Entries(), 0);
}

TEST_F(AccFlowEntryTest, TheItemPromptCountsAsNoItem)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow("ctl_2004");
    // The field holds its own prompt as text. Taken at its word, the save would create an item
    // with that name.
    Fill(QStringLiteral("请直接输入支出项目名称"), QStringLiteral("12"));
    Save();
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请输入收支项目名称！"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.ItemEdit());
    Fill(QString(), QStringLiteral("12"));
    Save();
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("请输入收支项目名称！"));
    EXPECT_EQ(Entries(), 0);
}

TEST_F(AccFlowEntryTest, AnEmptyPartnerPassesAndNewNamesAreCreatedForTheKind)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    // The item is not known yet and no partner is given; neither may stop the save.
    Fill(QStringLiteral("代收快递费"), QStringLiteral("8"));
    Save();
    EXPECT_EQ(Entries(), 1);

    Fill(QStringLiteral("旧货回收"), QStringLiteral("15"), QStringLiteral("张三回收站"), QStringLiteral("纸箱"));
    Save();
    EXPECT_EQ(Entries(), 2);
    // A partner created from an income entry gets type 1; the expense entry further down gives
    // type 2.
    EXPECT_EQ(Field(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyName=?;"),
                    {QStringLiteral("张三回收站")}),
              1);
    // The new item is stored under the kind of the row it was typed in.
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountType FROM Project WHERE ProjectName=?;"), {QStringLiteral("旧货回收")}),
              QStringLiteral("收入"));

    // The income row is still open here; the click turns it into an expense row without a cancel
    // in between.
    OpenRow("ctl_2004");
    Fill(QStringLiteral("包装材料"), QStringLiteral("3"), QStringLiteral("李四纸品"));
    Save();
    EXPECT_EQ(Field(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyName=?;"),
                    {QStringLiteral("李四纸品")}),
              2);
    EXPECT_EQ(Text(QStringLiteral("SELECT AccountType FROM Project WHERE ProjectName=?;"), {QStringLiteral("包装材料")}),
              QStringLiteral("支出"));
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(AccFlowEntryTest, AnEntryDeletedMeanwhileCannotBeModified)
{
    ShopFixture shop(main->m_db);
    const int id = shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 10);
    ASSERT_GT(id, 0);
    CAccFlowDlg& dlg = OpenPage();
    // The entry is loaded first and deleted behind the page's back afterwards, so the page still
    // holds its ID when it saves.
    ASSERT_TRUE(dlg.ModifyEntryFromRow(CAccFlowDlg::kFirstRecordRow));
    EXPECT_EQ(dlg.EntryKind(), QStringLiteral("支出"));
    // The row takes the entry's own date, not the current one.
    EXPECT_EQ(dlg.EntryDate().date(), QDate(2024, 5, 3));
    ASSERT_EQ(shop.DeleteEntry(id), 0);
    Save();
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("该单据可能已被删除，不能修改请取消！"));
    // A count of 0 shows that the save did not fall back to storing the deleted entry as a new
    // one.
    EXPECT_EQ(Entries(), 0);
}

TEST_F(AccFlowEntryTest, CancelClosesTheRowAndEnablesTheToolbar)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    // 2137 is the cancel button; the fields are hidden and the grid goes back up to its place.
    Click(Child<QWidget>(QStringLiteral("ctl_2137")));
    EXPECT_FALSE(dlg.IsEntryRowPlaced());
    EXPECT_TRUE(dlg.PrintButton()->isEnabled());
    EXPECT_FALSE(dlg.ItemEdit()->isVisible());
    EXPECT_EQ(dlg.Grid()->geometry().top(), 80);
}

TEST_F(AccFlowEntryTest, ABusinessDateBefore2000BecomesTheLastDayOf1999)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    // The entry date has the same lower limit as the dates of the period, and the picker is
    // corrected along with the stored value.
    dlg.EntryDatePicker()->setDate(QDate(1988, 7, 1));
    EXPECT_EQ(dlg.EntryDate().date(), QDate(1999, 12, 31));
    EXPECT_EQ(dlg.EntryDatePicker()->date(), QDate(1999, 12, 31));
}

TEST_F(AccFlowEntryTest, RightsHideTheEntryAndPrintButtons)
{
    // "0801" gives the entry buttons and "0803" the print pair. The two do not depend on each
    // other, so all four combinations are tried.
    const struct {
        QStringList rights;
        bool entry;
        bool print;
    } cases[] = {{{}, false, false}, {{"0801"}, true, false}, {{"0803"}, false, true}, {{"0801", "0803"}, true, true}};
    for (const auto& c : cases) {
        main->m_bIsAdmin = false;
        // The rights are set before the page is opened, and each case opens it again.
        main->m_arrRights = c.rights;
        CAccFlowDlg& dlg = OpenPage();
        const QString label = c.rights.join(QLatin1Char(','));
        EXPECT_EQ(Child<QWidget>(QStringLiteral("ctl_1046"))->isVisible(), c.entry) << label.toStdString();
        EXPECT_EQ(Child<QWidget>(QStringLiteral("ctl_2004"))->isVisible(), c.entry) << label.toStdString();
        EXPECT_EQ(dlg.PrintButton()->isVisible(), c.print) << label.toStdString();
        EXPECT_EQ(dlg.PreviewButton()->isVisible(), c.print) << label.toStdString();
    }
}

TEST_F(AccFlowEntryTest, WithoutTheRightARowIsNotOpenedForModifying)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-05-03"), QStringLiteral("水电费"), 10), 0);
    main->m_bIsAdmin = false;
    // The user may print but not enter, so the refusal comes from the missing "0801" and not from
    // an empty list of rights.
    main->m_arrRights = QStringList{QStringLiteral("0803")};
    CAccFlowDlg& dlg = OpenPage();
    // The refusal shows as false, a tip and a row that stays closed, so a caller need not check
    // the right itself.
    EXPECT_FALSE(dlg.ModifyEntryFromRow(CAccFlowDlg::kFirstRecordRow));
    EXPECT_EQ(dlg.Tip()->Text(), QStringLiteral("您没有收支登记的权限！"));
    EXPECT_FALSE(dlg.IsEntryRowPlaced());
}

// A store that fails leaves nothing behind, not even the counter or the new
// partner, and says so.
TEST_F(AccFlowEntryTest, AFailedInsertWritesNothingAndShowsItsText)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    Fill(QStringLiteral("房租收入"), QStringLiteral("100"));
    // The first save succeeds. It brings the counter to 1 and shows that the same item can be
    // stored when nothing stands in the way.
    Save();
    ASSERT_EQ(Entries(), 1);
    const int partners = Field(QStringLiteral("SELECT COUNT(*) FROM Companies;"));
    // In SQLite, ABORT takes back only the failing statement and leaves an open transaction as it
    // is. A counter or partner written before the insert goes away only if the store rolls back as
    // a whole.
    main->m_db.execDML(QStringLiteral(
        "CREATE TRIGGER fail_account BEFORE INSERT ON Account BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

    Fill(QStringLiteral("房租收入"), QStringLiteral("40"), QStringLiteral("王五商行"));
    Save();
    EXPECT_EQ(Entries(), 1);
    // The failed entry would have been number 2, so a 1 here means that its number was given back.
    EXPECT_EQ(Counter(QStringLiteral("SZD"), QStringLiteral("202405")), 1);
    // "王五商行" was new, and a partner left behind would raise the count by one.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Companies;")), partners);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("收支"));
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());
    // The row keeps what was typed.
    EXPECT_EQ(dlg.AmountEdit()->text(), QStringLiteral("40"));
    // The fields are cleared only after a save that worked, so the user can try again without
    // typing everything anew.
    EXPECT_EQ(dlg.PartnerEdit()->text(), QStringLiteral("王五商行"));
}

TEST_F(AccFlowEntryTest, EnterOnSaveDoesNothing)
{
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    Fill(QStringLiteral("房租收入"), QStringLiteral("100"));
    auto* save = Child<QWidget>(QStringLiteral("ctl_2136"));
    save->setFocus();
    // The row is filled in completely, so the entry could be stored; that nothing is stored is due
    // to the key alone.
    Key(save, Qt::Key_Return);
    EXPECT_EQ(Entries(), 0);
    EXPECT_TRUE(dlg.IsEntryRowPlaced());
}

TEST_F(AccFlowEntryTest, TypingInThePartnerFieldListsThePartners)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王五金")), 0);
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    dlg.PartnerEdit()->setFocus();
    TypeText(dlg.PartnerEdit(), QStringLiteral("老王"));
    QApplication::processEvents();
    // The pointer is checked before use, as the list may not have been created.
    ASSERT_NE(dlg.PartnerPicker(), nullptr);
    EXPECT_TRUE(dlg.PartnerPicker()->isVisible());
    // Enter goes to the edit field and not to the list: the field keeps the keyboard while the
    // list is open and passes the choice on.
    Key(dlg.PartnerEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.PartnerEdit()->text(), QStringLiteral("老王五金"));
    // The partner taken, the typing goes on in the next field.
    EXPECT_FALSE(dlg.PartnerPicker()->isVisible());
    // The focus must have left the partner field, so that the next keys do not change the name
    // just taken.
    EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>(QStringLiteral("ctl_1054")));
}

TEST_F(AccFlowEntryTest, TypingInTheItemFieldListsTheItemsOfTheKind)
{
    ShopFixture shop(main->m_db);
    // Both names begin with "房", so the single row expected below shows that only items of the
    // open kind are listed.
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), QStringLiteral("2024-04-15"), QStringLiteral("房租收入"), 5), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-04-15"), QStringLiteral("房屋维修"), 5), 0);
    CAccFlowDlg& dlg = OpenPage();
    OpenRow();
    dlg.ItemEdit()->setFocus();
    TypeText(dlg.ItemEdit(), QStringLiteral("房"));
    QApplication::processEvents();
    ASSERT_NE(dlg.ItemList(), nullptr);
    ASSERT_TRUE(dlg.ItemList()->isVisible());
    EXPECT_EQ(dlg.ItemList()->RowCount(), 1);
    Key(dlg.ItemEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.ItemEdit()->text(), QStringLiteral("房租收入"));
    // Leaving the page's tab hides the list.
    TypeText(dlg.ItemEdit(), QStringLiteral("房"));
    QApplication::processEvents();
    // The list was opened once more by the typing above; the event has to close it, or it would
    // stay over the next page.
    QEvent deactivated(CMarluneSkinTab::PageDeactivatedEvent());
    QApplication::sendEvent(&dlg, &deactivated);
    EXPECT_FALSE(dlg.ItemList()->isVisible());
}

}  // namespace
