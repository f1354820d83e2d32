/*
 * Checks the picker of business partners in its two uses: under an edit, where typing filters it
 * and the keys move and choose, and under a grid cell, where it reports a double click by signal.
 * SetUp plays the page, passing typed text to Fill with the fixture's type, allRow and withSystem,
 * so these must be set before typing. Tests that need another selection mode or a grid build a
 * picker of their own and fill it directly.
 */
#include "CCompanyPickerDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>

namespace {

class CompanyPickerTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Built without a main window: Fill is handed one with each call, but FillForOwner has
        // none to use here, which the last test relies on.
        picker = new CCompanyPickerDlg(page.get());
        // The page's side: every edit of the partner text fills the list.
        QObject::connect(edit, &QLineEdit::textEdited, picker, [this](const QString& text) {
            // The fields are read at the time of the keystroke, not when the connection is made.
            picker->Fill(text, type, edit, main.get(), allRow, withSystem);
        });
    }

    CCompanyPickerDlg* picker = nullptr;
    int type = CCompanyPickerDlg::kAllCompanies;
    bool allRow = false;
    bool withSystem = false;
};

}  // namespace

TEST_F(CompanyPickerTest, TypingFiltersByNameAndSearchCode)
{
    struct Case {
        int type;
        QString typed;
        bool withSystem;
        bool allRow;
        QStringList names;
    };
    // The type narrows the partners: 王 finds both 老王五金 and 王氏批发 for 0, the first alone for 1 and
    // the second alone for 2. The label of the all row follows it too. That row does not count as
    // a match: zzz finds nothing, and the picker stays hidden although the row was asked for.
    const Case cases[] = {
        {0, QStringLiteral("王"), false, false, {QStringLiteral("老王五金"), QStringLiteral("王氏批发")}},
        {1, QStringLiteral("王"), false, false, {QStringLiteral("老王五金")}},
        {2, QStringLiteral("王"), false, true, {QStringLiteral("全部供应商"), QStringLiteral("王氏批发")}},
        // The pinyin initials (LJCH), in either case.
        {0, QStringLiteral("lj"), false, false, {QStringLiteral("李记茶行")}},
        {0, QStringLiteral("WS"), false, true, {QStringLiteral("全部往来单位"), QStringLiteral("王氏批发")}},
        // The built-in partners only when asked for, and first.
        {1, QStringLiteral("客户"), false, false, {}},
        {1, QStringLiteral("k"), true, true,
         {QStringLiteral("全部客户"), QStringLiteral("零售客户"), QStringLiteral("批发客户")}},
        {0, QStringLiteral("zzz"), true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type = c.type;
        withSystem = c.withSystem;
        allRow = c.allRow;
        edit->clear();
        Type(edit, c.typed);
        EXPECT_EQ(picker->isVisible(), !c.names.isEmpty());
        if (!c.names.isEmpty()) {
            EXPECT_EQ(Column(picker, 1), c.names);
        }
        // Typing goes on in the edit.
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), c.typed);
    }
}

TEST_F(CompanyPickerTest, OpensUnderTheEditWithItsWidth)
{
    Type(edit, QStringLiteral("王"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(InPage(picker), QPoint(20, 42));
    EXPECT_EQ(picker->size(), QSize(160 + 18, 200));
    EXPECT_EQ(picker->ColumnWidth(1), 160 - 8);
    // Column 0 exists but has no width, so the names a user sees are in column 1.
    EXPECT_EQ(picker->ColumnWidth(0), 0);
}

TEST_F(CompanyPickerTest, ArrowKeysWrapAndEnterWritesTheName)
{
    Type(edit, QStringLiteral("王"));
    ASSERT_EQ(picker->CurrentRow(), 0);
    Key(edit, Qt::Key_Down);
    EXPECT_EQ(picker->CurrentRow(), 1);
    Key(edit, Qt::Key_Down);
    EXPECT_EQ(picker->CurrentRow(), 0);  // past the last row: the first
    Key(edit, Qt::Key_Up);
    EXPECT_EQ(picker->CurrentRow(), 1);  // before the first: the last
    // The selection follows the keyboard position, leaving one row selected after the moves.
    EXPECT_EQ(picker->SelectedRows(), QList<int>{1});
    Key(edit, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("王氏批发"));
    EXPECT_TRUE(edit->hasFocus());
    // The whole name is selected, ready to be typed over.
    EXPECT_EQ(edit->selectedText(), edit->text());
}

TEST_F(CompanyPickerTest, PreselectsTheFirstRowHoldingTheText)
{
    ShopFixture(main->m_db).AddCustomer(QStringLiteral("Z字号H"));
    // H matches the code HLGH before the name "Z字号H" (ZZHH).
    Type(edit, QStringLiteral("H"));
    ASSERT_EQ(Column(picker, 1), (QStringList{QStringLiteral("华联供货"), QStringLiteral("Z字号H")}));
    // Row 0 matches H through its code alone, so the highlight goes on to the first row whose name
    // holds the letter.
    EXPECT_EQ(picker->CurrentRow(), 1);
    // When the first row holds it, later ones do not matter.
    edit->clear();
    Type(edit, QStringLiteral("王"));
    EXPECT_EQ(picker->CurrentRow(), 0);
}

TEST_F(CompanyPickerTest, TheAllRowIsChosenLikeAPartner)
{
    type = CCompanyPickerDlg::kCustomers;
    allRow = true;
    Type(edit, QStringLiteral("李"));
    // The all row stays on top although its label does not hold the typed 李; the filter applies to
    // the partners only.
    ASSERT_EQ(Column(picker, 1).value(0), QStringLiteral("全部客户"));
    ClickRow(picker, 0);
    EXPECT_FALSE(picker->isVisible());
    // The label itself is written into the edit, unlike in the account item list, where the all
    // row empties it.
    EXPECT_EQ(edit->text(), QStringLiteral("全部客户"));
}

// An empty text lists all five partners. Down moves from row 0 to row 1, and the Ctrl click adds
// row 3, so Enter joins the names of rows 1 and 3.
TEST_F(CompanyPickerTest, CtrlClicksChooseSeveralJoinedByTildeInListOrder)
{
    picker->Fill(QString(), CCompanyPickerDlg::kAllCompanies, edit, main.get(), false, false);
    ASSERT_EQ(Column(picker, 1), (QStringList{QStringLiteral("华联供货"), QStringLiteral("李记茶行"),
                                              QStringLiteral("老王五金"), QStringLiteral("王氏批发"),
                                              QStringLiteral("张三商店")}));
    Key(edit, Qt::Key_Down);
    ClickRow(picker, 3, Qt::ControlModifier);
    EXPECT_TRUE(picker->isVisible());  // an extending click chooses nothing
    EXPECT_EQ(picker->SelectedRows(), (QList<int>{1, 3}));
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("李记茶行~王氏批发"));
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(CompanyPickerTest, SingleSelectionTakesOnePartnerWhateverTheModifiers)
{
    // False as the fourth argument gives a picker that takes one partner at a time.
    auto* single = new CCompanyPickerDlg(page.get(), 0, main.get(), false);
    single->Fill(QString(), CCompanyPickerDlg::kAllCompanies, edit, main.get(), false, false);
    ASSERT_TRUE(single->isVisible());
    // Row 1 is selected first, so that a Ctrl click would have something to extend; the result
    // must still be row 3 alone.
    Key(edit, Qt::Key_Down);
    // Ctrl and Shift do not extend the choice: the clicked partner alone is
    // taken, as by a plain click.
    ClickRow(single, 3, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("王氏批发"));
    EXPECT_FALSE(single->isVisible());
    // The choice above hid the picker, so it is filled and shown again before the Shift click on
    // row 4.
    single->Fill(QString(), CCompanyPickerDlg::kAllCompanies, edit, main.get(), false, false);
    ClickRow(single, 4, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("张三商店"));
}

TEST_F(CompanyPickerTest, HidesWhenTheEditLosesTheFocus)
{
    Type(edit, QStringLiteral("王"));
    ASSERT_TRUE(picker->isVisible());
    other->setFocus();
    // Lets pending events run, so that the picker has seen the loss of focus before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible());
    // Losing the focus chooses nothing: the typed text stays, though row 0 was highlighted.
    EXPECT_EQ(edit->text(), QStringLiteral("王"));
}

TEST_F(CompanyPickerTest, GridModeChoosesByDoubleClickOnly)
{
    auto* gridPicker = new CCompanyPickerDlg(page.get(), 0, main.get());
    QSignalSpy chosen(gridPicker, &CCompanyPickerDlg::NamesChosen);
    // FillForOwner is told column 2 but no row, so the picker takes row 3 from the active cell.
    // The position check below depends on this.
    SSSetActiveCell(spread, 2, 3);
    gridPicker->FillForOwner(QStringLiteral("王"), spread, 2, CCompanyPickerDlg::kAllCompanies, false, false);
    ASSERT_TRUE(gridPicker->isVisible());
    EXPECT_EQ(gridPicker->size(), QSize(300, 200));
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(spread, 2, 3, &cell));
    // The position is in screen coordinates. QRect's bottom is the last pixel line inside the
    // cell, so adding 1 puts the picker directly below it.
    EXPECT_EQ(gridPicker->pos(), spread->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
    EXPECT_EQ(gridPicker->CurrentRow(), 0);
    // The caret is back in the cell.
    EXPECT_TRUE(SSGetEditMode(spread));

    ClickRow(gridPicker, 1);
    EXPECT_TRUE(gridPicker->isVisible());
    EXPECT_EQ(chosen.count(), 0);
    // The last argument makes this a double click; the single click on the same row above left the
    // picker open and sent nothing.
    ClickRow(gridPicker, 1, Qt::NoModifier, true);
    ASSERT_EQ(chosen.count(), 1);
    // The signal carries the grid first and the chosen name second, so a receiver can tell which
    // owner the name is for.
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), spread);
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("王氏批发"));
    EXPECT_FALSE(gridPicker->isVisible());
}

TEST_F(CompanyPickerTest, NothingWithoutAnEditOrMainWindow)
{
    EXPECT_EQ(picker->Fill(QStringLiteral("王"), 0, nullptr, main.get(), false, false), 0);
    EXPECT_EQ(picker->Fill(QStringLiteral("王"), 0, edit, nullptr, false, false), 0);
    // The picker from SetUp knows no main window and this call has no parameter for one, so it
    // returns 0 as the two calls above do.
    EXPECT_EQ(picker->FillForOwner(QStringLiteral("王"), spread, 1, 0, false, false), 0);  // no main window
    EXPECT_FALSE(picker->isVisible());
}
