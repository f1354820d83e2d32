/*
 * Checks a short list of names that opens under a widget and writes the chosen name into it.
 * SetItems fills the list and sets the starting row, ShowBelow ties it to the widget, and keys,
 * clicks or MoveSelection then act on that widget. Choosing sends NameChosen but does not hide the
 * list.
 */
#include "CNameListDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class NameListTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = new CNameListDlg(page.get(), main.get());
    }

    // Gives ids from 0 with two-digit names: Hours(3) holds 00时, 01时 and 02时.
    static QList<CIdNameData> Hours(int count)
    {
        QList<CIdNameData> items;
        for (int i = 0; i < count; ++i)
            items.append(CIdNameData(i, QStringLiteral("%1时").arg(i, 2, 10, QLatin1Char('0'))));
        return items;
    }

    CNameListDlg* list = nullptr;
};

}  // namespace

TEST_F(NameListTest, HeightFollowsTheRowsUpTo160)
{
    struct Case {
        int rows;
        int height;
        int nameWidth;
    };
    // The height is 24 a row plus 10: 5 rows give 130 and 6 give 154. Seven would need 178 and
    // stop at 160, and from there on the name column is 17 narrower.
    const Case cases[] = {{5, 130, 160 + 10}, {6, 154, 160 + 10}, {7, 160, 160 - 7}, {24, 160, 160 - 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        list->SetItems(Hours(c.rows), 0);
        list->ShowBelow(edit);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->size(), QSize(160 + 18, c.height));
        EXPECT_EQ(list->ColumnWidth(1), c.nameWidth);
        EXPECT_EQ(InPage(list), QPoint(20, 42));
    }
}

TEST_F(NameListTest, ArrowButtonsStepAndWriteEachName)
{
    QSignalSpy chosen(list, &CNameListDlg::NameChosen);
    auto* hour = new QPushButton(page.get());
    list->SetItems(Hours(3), 1);
    list->ShowBelow(hour, false);  // filled for the arrow buttons, not shown
    EXPECT_FALSE(list->isVisible());
    QStringList written;
    // Starting from row 1, the three presses reach row 2, wrap to row 0 and come back to row 1.
    for (int press = 0; press < 3; ++press) {
        list->MoveSelection(true, true);
        written.append(hour->text());
    }
    EXPECT_EQ(written, (QStringList{QStringLiteral("02时"), QStringLiteral("00时"), QStringLiteral("01时")}));
    EXPECT_EQ(chosen.count(), 3);
    // The signal names the button, so the page can tell which widget was changed.
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), hour);
    // The list's own keys only move.
    list->MoveSelection(false, false);
    EXPECT_EQ(hour->text(), QStringLiteral("01时"));
    EXPECT_EQ(chosen.count(), 3);
}

TEST_F(NameListTest, EnterAndClicksChooseButLeaveTheListToThePage)
{
    QSignalSpy chosen(list, &CNameListDlg::NameChosen);
    list->SetItems(Hours(4), 2);
    list->ShowBelow(edit);
    // Row 2 was set as the starting row, so Enter takes it without an arrow key being pressed
    // first.
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("02时"));
    EXPECT_TRUE(list->isVisible());  // the page hides it on NameChosen
    ClickRow(list, 3);
    EXPECT_EQ(edit->text(), QStringLiteral("03时"));
    EXPECT_EQ(chosen.count(), 2);

    // No keyboard position: Enter does nothing.
    list->SetItems(Hours(4), -1);
    list->ShowBelow(edit);
    ASSERT_EQ(list->CurrentRow(), -1);
    Key(edit, Qt::Key_Return);
    // The count is still 2, from the Enter and the click before the list was refilled.
    EXPECT_EQ(chosen.count(), 2);
}
