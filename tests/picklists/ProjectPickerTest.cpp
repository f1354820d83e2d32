/*
 * Checks a picker that lists items handed to it instead of searching for them, in its two modes.
 * With the first flag of ShowAt true it hangs under an edit, writes the chosen names there and
 * sends ItemChosen; with false it lies at the current cell of a grid and sends NamesChosen with
 * the names as text. The fixture's page owns the picker.
 */
#include "CProjectPickerDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"
#include "C_Grid.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

class ProjectPickerTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        picker = new CProjectPickerDlg(page.get());
        edit->resize(120, 22);
    }

    // Identifiers start at 1, so after sorting row r holds 组 followed by r + 1: row 2 is 组3.
    static QList<CPickerItem> Items(int count)
    {
        QList<CPickerItem> items;
        for (int i = 0; i < count; ++i)
            items.append({i + 1, QStringLiteral("组%1").arg(i + 1), QStringLiteral("Z%1").arg(i + 1)});
        return items;
    }

    CProjectPickerDlg* picker = nullptr;
};

}  // namespace

TEST_F(ProjectPickerTest, ItemsAreListedByIdentifier)
{
    picker->ShowAt(edit, {{7, QStringLiteral("红"), {}}, {3, QStringLiteral("白"), {}}, {12, QStringLiteral("黑"), {}}},
                   true, true);
    // The order is numeric; compared as text, "12" would come first.
    EXPECT_EQ(Column(picker, 0), (QStringList{"3", "7", "12"}));
    EXPECT_EQ(Column(picker, 1), (QStringList{QStringLiteral("白"), QStringLiteral("红"), QStringLiteral("黑")}));
    EXPECT_EQ(picker->CurrentRow(), 0);
}

TEST_F(ProjectPickerTest, UnderAnEditItIsAsTallAsTheEditIsWide)
{
    struct Case {
        int rows;
        int nameWidth;
    };
    // Five rows (120 pixels) fit; six (144) leave room for a scroll bar.
    const Case cases[] = {{5, 138 - 8}, {6, 138 - 25}};
    // The edit is 120 wide: the pop-up takes 120 + 18 = 138 as its width and 120 as its height. At
    // 24 pixels a row, the sixth row costs the name column 25 - 8 = 17 pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // A visible picker keeps its place when shown again, so it is closed to have each case
        // placed anew.
        picker->HidePopup();
        picker->ShowAt(edit, Items(c.rows), true, true);
        ASSERT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->size(), QSize(138, 120));
        EXPECT_EQ(InPage(picker), QPoint(20, 42));
        EXPECT_EQ(picker->ColumnWidth(1), c.nameWidth);
    }
}

TEST_F(ProjectPickerTest, ShowingAgainRefreshesTheRowsInPlace)
{
    picker->ShowAt(edit, Items(3), true, true);
    const QPoint at = picker->pos();
    // The second edit is moved so that a list placed under it would lie somewhere else.
    other->move(20, 200);
    picker->ShowAt(other, Items(2), true, true);
    EXPECT_EQ(picker->pos(), at);
    EXPECT_EQ(Column(picker, 1).size(), 2);
    // An empty collection leaves the rows.
    picker->Fill({});
    EXPECT_EQ(Column(picker, 1).size(), 2);
}

TEST_F(ProjectPickerTest, EditModeWritesTheNameAndTellsTheDialog)
{
    QSignalSpy chosen(picker, &CProjectPickerDlg::ItemChosen);
    QList<CPickerItem> items = Items(3);
    // Identifier 0 sorts to the front, which makes 组1 row 1, one Down from the start.
    items.prepend({0, QStringLiteral("全部项目"), {}});
    picker->ShowAt(edit, items, true, true);
    Key(edit, Qt::Key_Down);
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("组1"));
    EXPECT_FALSE(picker->isVisible());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), edit);

    // "全部项目" empties the edit and still tells.
    picker->ShowAt(edit, items, true, true);
    // In this mode a single plain click chooses at once.
    ClickRow(picker, 0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(chosen.count(), 2);

    // Two selected rows, Enter: both names.
    picker->ShowAt(edit, items, true, true);
    // Down selects row 1, and the Ctrl click adds row 3 without choosing. Enter then joins both
    // names with "~" between them and none at the end.
    Key(edit, Qt::Key_Down);
    ClickRow(picker, 3, Qt::ControlModifier);
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("组1~组3"));
}

TEST_F(ProjectPickerTest, GridModeChoosesByDoubleClickForTheCell)
{
    QSignalSpy names(picker, &CProjectPickerDlg::NamesChosen);
    cgrid->Cell(2, 1).SetText(QStringLiteral("红"));
    // ShowAt gets only the grid, not a cell, so the cell must have the focus before the call.
    cgrid->Cell(2, 1).SetFocus();
    picker->ShowAt(cgrid, Items(9), false, true);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->size(), QSize(300, 200));
    const C_GridCell cell = cgrid->Cell(2, 1);
    EXPECT_EQ(picker->pos(), cgrid->mapToGlobal(QPoint(cell.Left(), cell.Top() + cell.Height())));
    // 9 rows of 24 pixels need 216, more than the 200 there are, so the column is 300 - 25 wide.
    EXPECT_EQ(picker->ColumnWidth(1), 275);  // nine rows do not fit into 200 pixels
    // Editing goes on behind the cell's text.
    EXPECT_EQ(cgrid->SelStart(), 1);

    ClickRow(picker, 2);
    EXPECT_EQ(names.count(), 0);
    EXPECT_TRUE(picker->isVisible());
    // The first click of the pair only selects, as above, so one signal is expected and not two.
    ClickRow(picker, 2, Qt::NoModifier, true);
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.at(0).at(0).value<QWidget*>(), cgrid);
    EXPECT_EQ(names.at(0).at(1).toString(), QStringLiteral("组3"));
    EXPECT_FALSE(picker->isVisible());
}
