// The size list editor of a clothing bill row: the style's own sizes
// locked, sizes of the row removed by their link, typed sizes checked, the
// grid growing as rows are entered, and the list handed back.
#include "CSizeListDlg.h"
#include "CSkinBtn.h"
#include "ClothingPopupFixture.h"

#include <QSignalSpy>

namespace {

// Simulated clicks and key presses drive the size editor, and the results are read from its grid
// cells and from the last string it signalled. Tests fill the dialog with Open, change rows
// through Type or ClickCell, and press Ok where an answer is expected. A list goes in with a
// separator after each size, as in S|M|L|, and comes back with the bill row and column appended,
// as in S|M|L|3|5. One dialog serves a whole test, so a second Open also shows whether the earlier
// content is gone.
constexpr int kBillRow = 3;
constexpr int kBillCol = 5;

class SizeList : public ClothingPopupFixture {
protected:
    // A failed ASSERT in the base SetUp only leaves that function, so the failure is checked
    // before main and host are used. The spy is attached before any test opens the dialog, so no
    // signal is missed.
    void SetUp() override
    {
        ClothingPopupFixture::SetUp();
        if (HasFatalFailure())
            return;
        dlg = new CSizeListDlg(*main, host.get());
        edited = std::make_unique<QSignalSpy>(dlg, &CSizeListDlg::SizesEdited);
    }
    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails, not
    // the test that called it.
    void Open(const QString& style, const QString& sizes)
    {
        dlg->ShowSizes(style, sizes, grid, kBillRow, kBillCol);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
        QApplication::processEvents();
    }
    [[nodiscard]] C_Grid* Sizes() const { return dlg->Grid(); }
    [[nodiscard]] QString Name(int row) const { return Sizes()->Cell(row, CSizeListDlg::kNameCol).Text(); }
    [[nodiscard]] QString Link(int row) const { return Sizes()->Cell(row, CSizeListDlg::kDeleteCol).Text(); }
    // Goes through the cell's editor rather than setting the text, so the dialog's checks run as
    // they do for an operator. The old text is selected first and the new one replaces it.
    void Type(int row, const QString& text)
    {
        Sizes()->Cell(row, CSizeListDlg::kNameCol).SetFocus();
        Sizes()->view().focusGrid();
        ASSERT_TRUE(Sizes()->view().startEdit());
        QLineEdit* editor = Sizes()->view().lineEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // keyClicks sends no key for an empty string, so the selected text has to be deleted with
        // Backspace.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        Sizes()->view().endEdit(true);
        QApplication::processEvents();
    }
    // QTest delivers the click straight to the widget it is given. The child lying under the cell
    // is therefore looked up, and the point is converted from the view's coordinates to that
    // child's.
    void ClickCell(int row, int col)
    {
        GridView& view = Sizes()->view();
        const QPoint at = view.cellRect(row, col).center();
        QWidget* target = view.childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&view, at));
        QApplication::processEvents();
    }
    void Ok()
    {
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Gives an empty string when nothing was signalled. Tests that expect silence check the spy
    // itself instead.
    [[nodiscard]] QString Answer() const { return edited->isEmpty() ? QString() : edited->last().at(0).toString(); }

    CSizeListDlg* dlg = nullptr;
    std::unique_ptr<QSignalSpy> edited;
};

TEST_F(SizeList, TheStylesOwnSizesAreLockedAndComeBackWithRowAndColumn)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    // Row 0 is the header, so six rows are the header, three sizes and two free rows.
    EXPECT_EQ(Sizes()->GetRows(), 6);
    EXPECT_EQ(Sizes()->GetCols(), 10);
    EXPECT_EQ(dlg->size(), QSize(300, 200));
    // The dialog opens at the lower edge of the row before the bill row, in the bill column: the
    // cell used is row 2, column 5.
    const C_GridCell above = grid->Cell(kBillRow - 1, kBillCol);
    EXPECT_EQ(dlg->pos(), grid->mapToGlobal(QPoint(above.Left(), above.Top() + above.Height())));
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(Sizes()->Column(col).Width() > 0, col == 1 || col == 9) << col;
    const QStringList names{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Name(row), names.at(row - 1));
        EXPECT_TRUE(Sizes()->Cell(row, CSizeListDlg::kNameCol).Locked());
        EXPECT_TRUE(Sizes()->Cell(row, CSizeListDlg::kDeleteCol).Locked());
        EXPECT_TRUE(Link(row).isEmpty());
    }
    for (int row = 4; row <= 5; ++row) {
        EXPECT_TRUE(Name(row).isEmpty());
        EXPECT_FALSE(Sizes()->Cell(row, CSizeListDlg::kNameCol).Locked());
    }
    Ok();
    // The free rows 4 and 5 add nothing to the list; 3 and 5 are kBillRow and kBillCol.
    EXPECT_EQ(Answer(), QStringLiteral("S|M|L|3|5"));
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(SizeList, AnAddedSizeIsFreeAndItsLinkRemovesIt)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|XXL|"));
    EXPECT_EQ(Name(4), QStringLiteral("XXL"));
    EXPECT_FALSE(Sizes()->Cell(4, CSizeListDlg::kNameCol).Locked());
    EXPECT_EQ(Link(4), QStringLiteral("删除"));
    // XXL is not locked like S, M and L, so its link takes it out and the grid is back at six
    // rows.
    ClickCell(4, CSizeListDlg::kDeleteCol);
    EXPECT_EQ(Sizes()->GetRows(), 6);
    for (int row = 1; row < Sizes()->GetRows(); ++row)
        EXPECT_NE(Name(row), QStringLiteral("XXL"));
    // A link on a locked row does nothing.
    ClickCell(1, CSizeListDlg::kDeleteCol);
    EXPECT_EQ(Name(1), QStringLiteral("S"));
    Ok();
    EXPECT_EQ(Answer(), QStringLiteral("S|M|L|3|5"));
}

TEST_F(SizeList, ReadsTheListAsTheSplitGivesIt)
{
    const struct {
        const char* style;
        const char* list;
        const char* names;  // rows 1.. as "a,b"
        int rows;
    } cases[] = {
        {"风衣", "S|M", "S", 6},
        {"", "", "", 6},
        {"", "A|B|C|D|E|F|", "A,B,C,D,E,F", 8},
    };
    // A size counts only when a separator follows it, so S|M shows S alone. Six sizes need the
    // header, six rows and one free row, which makes 8; the shorter lists stay at 6. The empty
    // list runs after S|M and must not show its S.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        Open(QString::fromUtf8(c.style), QString::fromUtf8(c.list));
        EXPECT_EQ(Sizes()->GetRows(), c.rows);
        // Without SkipEmptyParts an empty string would split into one empty name and never equal
        // the empty list.
        const QStringList expected = QString::fromUtf8(c.names).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QStringList shown;
        for (int row = 1; row < Sizes()->GetRows(); ++row)
            if (!Name(row).isEmpty())
                shown << Name(row);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(SizeList, NoSizeLeftShowsTheMessageAndStaysOpen)
{
    Open(QString(), QString());
    Ok();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().caption, QStringLiteral("钧衡簿"));
    EXPECT_EQ(boxes.shown.first().text, QStringLiteral("至少要保留一个尺码！"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(edited->isEmpty());
}

TEST_F(SizeList, TypedSizesAreCheckedAndSanitised)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    Type(4, QStringLiteral("M"));
    EXPECT_TRUE(Name(4).isEmpty()) << "a repeated size is emptied";
    Type(4, QStringLiteral("XL"));
    EXPECT_EQ(Link(4), QStringLiteral("删除"));
    // This size holds both a quote and the list's own separator.
    Type(5, QStringLiteral("X'L|2"));
    EXPECT_EQ(Link(5), QStringLiteral("删除"));
    // Clearing a typed size empties its row.
    Type(4, QString());
    EXPECT_TRUE(Link(4).isEmpty());
    Type(4, QStringLiteral("XL"));
    Ok();
    QString odd = QStringLiteral("X'L|2");
    CSysBLL::GetSafeString(odd);
    // The expected text comes from the same conversion, so its exact form is not fixed here. It
    // must hold no separator, or one size would read as two in the answer.
    EXPECT_FALSE(odd.contains(QLatin1Char('|')));
    EXPECT_EQ(Answer(), QStringLiteral("S|M|L|XL|") + odd + QStringLiteral("|3|5"));
}

TEST_F(SizeList, EnteringTheLastRowAddsOneUpToFifty)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    Sizes()->Cell(1, CSizeListDlg::kNameCol).SetFocus();
    Sizes()->view().focusGrid();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Sizes()->GetRows(), 6) << "row 2 is not the last";
    // Rows 3, 4 and 5 are entered; row 5 is the last of six, so a seventh is added.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Sizes()->GetRows(), 7);
    EXPECT_FALSE(Sizes()->Cell(Sizes()->GetRows() - 1, CSizeListDlg::kNameCol).Locked());
    // Without a limit, 60 more steps from row 5 would reach row 65 and leave 67 rows. The focus
    // widget is looked up for each press because moving may change it.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Sizes()->GetRows(), CSizeListDlg::kMaxRows);
}

TEST_F(SizeList, CancelAndEscapeOnlyHide)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    Sizes()->view().focusGrid();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    // Neither way of leaving signals anything, so the bill row would get no new list.
    EXPECT_TRUE(edited->isEmpty());
    // An opening after a style with locked rows leaves no stale lock.
    Open(QString(), QStringLiteral("S|"));
    EXPECT_FALSE(Sizes()->Cell(1, CSizeListDlg::kNameCol).Locked());
    EXPECT_FALSE(Sizes()->Cell(2, CSizeListDlg::kNameCol).Locked());
    EXPECT_EQ(Link(1), QStringLiteral("删除"));
}

// The operator may go back to the bill without losing the list, unlike the style and colour
// chooser, which hides when the focus leaves its cell.
TEST_F(SizeList, StaysOpenWhenTheFocusGoes)
{
    Open(QStringLiteral("风衣"), QStringLiteral("S|M|L|"));
    QApplication::setActiveWindow(host.get());
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
}

}  // namespace
