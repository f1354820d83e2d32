/*
 * Checks the SS functions and the signals of CSpreadGrid, mostly on a ShownGrid that receives real
 * mouse and key events through the GridTestUtil helpers. The usual path is to set types and texts
 * by SS calls, make a cell active, click or type, and read back the text, the active cell or the
 * recorded signals. These calls name cells column first, with data from 1 and headers at 0, while
 * the model takes the row first, so modelRow() translates wherever a test looks into the model.
 * Sizes and spans are read after processEvents(), once the view has caught up.
 */
#include "GridTestUtil.h"
#include "SpreadApi.h"
#include "VirtualKey.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace GridTestUtil;

namespace {

// A shown grid of 20 rows and 6 columns of edit cells.
struct ShownGrid {
    CSpreadGrid g;
    ShownGrid()
    {
        SSSetMaxCols(&g, 6);
        SSSetMaxRows(&g, 20);
        // At 23 pixels a row, the 420 pixels that Show gives the grid hold about 18 rows, so not
        // all 20 fit. The scrolling test relies on this.
        SSSetRowHeightInPixels(&g, SpreadArg::kAll, 23);
        SpreadCellType t;
        SSSetTypeEdit(&g, &t, 0, 100);
        SSSetCellType(&g, SpreadArg::kAll, SpreadArg::kAll, &t);
        Show(g);
    }
    // The rectangle is in the grid's own coordinates, as ClickAt expects when the grid is the
    // host. A hidden column gives an invalid one.
    QRect rect(int col, int row)
    {
        QRect r;
        SSGetCellRect(&g, col, row, &r);
        return r;
    }
    // Returns the column as x and the row as y, so comparisons read QPoint(column, row).
    QPoint active() const
    {
        int col = 0;
        int row = 0;
        SSGetActiveCell(&g, &col, &row);
        return {col, row};
    }
};

}  // namespace

// Data rows keep their numbers and their count however many header rows there are. The grid is not
// shown, since texts, counts and heights can be read without it.
TEST(SpreadGrid, CountsHeaderRowsAndHiddenHeader)
{
    CSpreadGrid g;
    SSSetMaxCols(&g, 13);
    SSSetMaxRows(&g, 15);
    EXPECT_EQ(SSGetMaxCols(&g), 13);
    EXPECT_EQ(SSGetMaxRows(&g), 15);
    SSSetText(&g, 3, 0, "摘要");
    SSSetText(&g, 3, 15, "last");
    EXPECT_EQ(SSGetText(&g, 3, 0), "摘要");
    EXPECT_EQ(SSGetText(&g, 3, 16), "");  // past the last row
    // A second header row is addressed as kHeader + 1. The model gains a row, yet SSGetMaxRows
    // still answers 15 and row 15 still holds its text.
    SSSetColHeaderRows(&g, 2);
    EXPECT_EQ(SSGetMaxRows(&g), 15);
    SSSetText(&g, 4, SpreadArg::kHeader + 1, "数量");
    EXPECT_EQ(SSGetText(&g, 4, SpreadArg::kHeader + 1), "数量");
    EXPECT_EQ(SSGetText(&g, 3, 15), "last");  // data rows keep their numbers
    // With no header rows, row 0 reports a height of 0; asking for one again brings a visible
    // height back.
    SSSetColHeaderRows(&g, 0);
    EXPECT_EQ(SSGetRowHeightInPixels(&g, 0), 0);
    SSSetColHeaderRows(&g, 1);
    EXPECT_GT(SSGetRowHeightInPixels(&g, 0), 0);
    // Row headers show the row number until a text is set.
    EXPECT_EQ(g.model().displayText(g.modelRow(7), 0), "7");
    SSSetText(&g, 0, 1, "合计");
    EXPECT_EQ(g.model().displayText(g.modelRow(1), 0), "合计");
}

// Types into a cell of each type and checks what the editor let through, what is stored and what
// is shown.
TEST(SpreadGrid, EachCellTypeLimitsWhatCanBeTyped)
{
    struct Case {
        const char* name;
        std::function<void(CSpreadGrid*, SpreadCellType*)> make;
        QString typed;
        QString stored;
        QString shown;
    };
    // Keys that would break the type's limits are dropped one at a time. With a maximum of 100,
    // "123" loses its 3 because 12 still fits and 123 does not. With a minimum of 0, the minus of
    // "-5" is refused and 5 remains. Percent is typed as shown and stored as a fraction, and its
    // limits of -10 and 10 apply to the fraction, so 25.5 is accepted as 0.2550. Static text takes
    // no typing, so its cell stays empty.
    const Case cases[] = {
        {"edit length", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeEdit(g, t, 0, 5); }, "abcdefg", "abcde",
         "abcde"},
        {"number range", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeNumberEx(g, t, 0, 2, 0, 100); }, "123",
         "12.00", "12.00"},
        {"number decimals", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeNumberEx(g, t, 0, 2, 0, 100); },
         "1.234", "1.23", "1.23"},
        {"no minus above 0", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeNumberEx(g, t, 0, 2, 0, 100); },
         "-5", "5.00", "5.00"},
        {"negative quantity",
         [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeNumberEx(g, t, 0, 3, -999999.999999, 999999.999999); },
         "-3.5", "-3.500", "-3.500"},
        {"currency separators",
         [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeCurrencyEx(g, t, 0x10C20000, 2, -1e15, 1e15); }, "1234.5",
         "1234.50", "1,234.50"},
        {"currency plain",
         [](CSpreadGrid* g, SpreadCellType* t) {
             // The last argument turns the separators off. The stored text is the same as in the
             // case before; the shown one loses its comma.
             SSSetTypeCurrencyEx(g, t, 0x10C20000, 2, -1e15, 1e15, u'.', u',', false);
         },
         "1234.5", "1234.50", "1234.50"},
        {"percent", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypePercentEx(g, t, 0x420000, 2, -10, 10); },
         "25.5", "0.2550", "25.50%"},
        {"static text", [](CSpreadGrid* g, SpreadCellType* t) { SSSetTypeStaticText(g, t, 0x49); }, "abc", "", ""},
    };
    for (const Case& c : cases) {
        ShownGrid s;
        SpreadCellType t;
        c.make(&s.g, &t);
        // Replaces the edit type that ShownGrid gave to all cells, for this cell alone. The cell
        // must then be made active, since Type opens the editor of the current cell.
        SSSetCellType(&s.g, 2, 3, &t);
        SSSetActiveCell(&s.g, 2, 3);
        Type(s.g.view(), c.typed);
        // Ends the edit, so the typed text is committed and takes its stored form before it is
        // compared.
        SSSetEditMode(&s.g, false);
        EXPECT_EQ(SSGetText(&s.g, 2, 3), c.stored) << c.name;
        EXPECT_EQ(s.g.model().displayText(s.g.modelRow(3), 2), c.shown) << c.name;
    }
}

TEST(SpreadGrid, TheTextBeingTypedCanBeReadAndRewrittenWhileEditing)
{
    ShownGrid s;
    SpreadCellType t;
    SSSetTypeNumberEx(&s.g, &t, 0, 2, -1e6, 1e6);
    SSSetCellType(&s.g, 4, 2, &t);
    SSSetActiveCell(&s.g, 4, 2);
    QStringList seen;
    // Key-up comes after the character has reached the editor, so the handler reads "3" and then
    // "37". SSGetText therefore returns the text being typed, not the one from before the edit.
    QObject::connect(&s.g, &CSpreadGrid::KeyUp, [&](int vk) {
        if (vk >= '0' && vk <= '9')
            seen.append(SSGetText(&s.g, 4, 2));
    });
    Type(s.g.view(), "37");
    EXPECT_EQ(seen, (QStringList{"3", "37"}));
    // The new text goes into the open editor, in the type's format, and the edit goes on. It does
    // not become the text Escape returns to, so the cell ends up empty again. The type's range
    // reaches below zero, which admits the minus.
    SSSetText(&s.g, 4, 2, "-37");  // the page turns the sign while editing
    EXPECT_TRUE(SSGetEditMode(&s.g));
    QApplication::processEvents();
    EXPECT_EQ(s.g.view().lineEditor()->text(), "-37.00");
    Key(s.g.view(), Qt::Key_Escape);  // Escape restores the text before the edit
    EXPECT_EQ(SSGetText(&s.g, 4, 2), "");
}

// Records both button signals together with the tick box's text at that moment, to show where the
// toggle falls between them.
TEST(SpreadGrid, CheckBoxesToggleAndButtonsReportPressThenRelease)
{
    ShownGrid s;
    SpreadCellType check;
    SSSetTypeCheckBox(&s.g, &check, 2097152);
    SSSetCellType(&s.g, 1, 2, &check);
    SpreadCellType button;
    SSSetTypeButton(&s.g, &button, 0x8000, "删除", {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x6F5033});
    SSSetCellType(&s.g, 5, 2, &button);
    EXPECT_EQ(s.g.model().displayText(s.g.modelRow(2), 5), "删除");
    QStringList events;
    QObject::connect(&s.g, &CSpreadGrid::ButtonDown, [&](int c, int r) {
        // Reads cell (1, 2) whichever button was pressed, so the events of the push button also
        // show that the tick box was left alone.
        events.append(QStringLiteral("down %1,%2 %3").arg(c).arg(r).arg(SSGetText(&s.g, 1, 2)));
    });
    QObject::connect(&s.g, &CSpreadGrid::ButtonUp, [&](int c, int r) {
        events.append(QStringLiteral("up %1,%2 %3").arg(c).arg(r).arg(SSGetText(&s.g, 1, 2)));
    });
    ClickAt(s.g, s.rect(1, 2));
    EXPECT_EQ(SSGetText(&s.g, 1, 2), "1");
    ClickAt(s.g, s.rect(1, 2));
    EXPECT_EQ(SSGetText(&s.g, 1, 2), "0");
    ClickAt(s.g, s.rect(5, 2));
    // The text changes between down and up: a first click reports an empty text on press and "1"
    // on release. A handler for ButtonUp can therefore read the new state.
    EXPECT_EQ(events, (QStringList{"down 1,2 ", "up 1,2 1", "down 1,2 1", "up 1,2 0", "down 5,2 0", "up 5,2 0"}));
}

// A LeaveCell handler can veto a move through its last argument. The lambda holds the flag by
// reference, so changing it later changes the answer without a new connection.
TEST(SpreadGrid, LeavingACellCanBeCancelledAndTheOldCellStays)
{
    ShownGrid s;
    SSSetActiveCell(&s.g, 1, 1);
    bool refuse = true;
    QList<QList<int>> leaves;
    QList<QPoint> clicks;
    QObject::connect(&s.g, &CSpreadGrid::LeaveCell, [&](int c, int r, int nc, int nr, bool* cancel) {
        leaves.append({c, r, nc, nr});
        *cancel = refuse;
    });
    QObject::connect(&s.g, &CSpreadGrid::Click, [&](int c, int r) { clicks.append({c, r}); });
    // The refused click reports the cell it wanted to reach, but it moves nothing and sends no
    // Click.
    ClickAt(s.g, s.rect(3, 4));
    EXPECT_EQ(s.active(), QPoint(1, 1));
    Key(s.g.view(), Qt::Key_Down);
    EXPECT_EQ(s.active(), QPoint(1, 1));
    refuse = false;
    Key(s.g.view(), Qt::Key_Down);
    EXPECT_EQ(s.active(), QPoint(1, 2));
    ClickAt(s.g, s.rect(3, 4));
    EXPECT_EQ(s.active(), QPoint(3, 4));
    // Two of the four entries are the same Down move, refused at first and then allowed.
    EXPECT_EQ(leaves, (QList<QList<int>>{{1, 1, 3, 4}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 2, 3, 4}}));
    // An accepted move by key sends Click as well, so (1, 2) is listed although the mouse did not
    // touch it.
    EXPECT_EQ(clicks, (QList<QPoint>{{1, 2}, {3, 4}}));
    // Moving the cell from code tells nobody.
    SSSetActiveCell(&s.g, 5, 9);
    EXPECT_EQ(leaves.size(), 4);
    EXPECT_EQ(s.active(), QPoint(5, 9));
}

// Letters are reported by their capital, so typing "a" gives 'A' both down and up.
TEST(SpreadGrid, KeysAreReportedWithTheirKeyCodes)
{
    ShownGrid s;
    SSSetActiveCell(&s.g, 2, 2);
    QList<int> down;
    QList<int> up;
    QObject::connect(&s.g, &CSpreadGrid::KeyDown, [&](int vk) { down.append(vk); });
    QObject::connect(&s.g, &CSpreadGrid::KeyUp, [&](int vk) { up.append(vk); });
    Key(s.g.view(), Qt::Key_Return);
    Type(s.g.view(), "a");
    Key(s.g.view(), Qt::Key_Return);
    // Both Returns appear here and neither appears in the key-up list below.
    EXPECT_EQ(down, (QList<int>{VirtualKey::kReturn, 'A', VirtualKey::kReturn}));
    EXPECT_EQ(up, (QList<int>{'A'}));  // key-up only while a cell is edited
    EXPECT_EQ(s.active(), QPoint(2, 2));  // Enter leaves moving to the page
    // A page may keep a key from the grid.
    QObject::connect(&s.g, &CSpreadGrid::KeyPreview, [](int vk, Qt::KeyboardModifiers, bool* consumed) {
        *consumed = vk == VirtualKey::kDown;
    });
    // The preview handler marks Down as consumed, so the active cell stays where it is.
    Key(s.g.view(), Qt::Key_Down);
    EXPECT_EQ(s.active(), QPoint(2, 2));
    // Pages name the reported codes by Qt's keys.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                              Qt::Key_Down, Qt::Key_Delete, Qt::Key_F5, Qt::Key_A, Qt::Key_7})
        EXPECT_EQ(VirtualKey::ToQt(VirtualKey::FromQt(key)), key) << key;
    // Enter and Return share one reported code, so the way back gives Return. That is why Enter is
    // not in the list above, where each key must come back as itself.
    EXPECT_EQ(VirtualKey::ToQt(VirtualKey::FromQt(Qt::Key_Enter)), Qt::Key_Return);
    EXPECT_EQ(VirtualKey::ToQt(0), Qt::Key_unknown);
}

TEST(SpreadGrid, ColoursReadBackAsSet)
{
    ShownGrid s;
    // Colours the whole grid first; the range below then changes the background of row 3, columns
    // 1 to 6. kSpreadColorIgnore leaves the text colour alone, so 0x643728 still reads back there.
    SSSetColor(&s.g, SpreadArg::kAll, SpreadArg::kAll, 0xFFFFFF, 0x643728);
    SSSetColorRange(&s.g, 1, 3, 6, 3, 0xFFEBE1, kSpreadColorIgnore);
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(&s.g, 2, 3, &back, &fore);
    EXPECT_EQ(back, 0xFFEBE1u);
    EXPECT_EQ(fore, 0x643728u);
    SSGetColor(&s.g, 2, 4, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    SSSetColor(&s.g, SpreadArg::kAll, 3, 0xFFFFFF, kSpreadColorIgnore);  // unmark the row
    SSGetColor(&s.g, 2, 3, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    // The shadow colours belong to the headers: the background read at row 0 is the first value
    // passed.
    SSSetShadowColor(&s.g, 0xF0F0F0, 0x643728, 0xB2B2B2, 0xF0F0F0);
    SSGetColor(&s.g, 2, 0, &back, &fore);
    EXPECT_EQ(back, 0xF0F0F0u);
}

TEST(SpreadGrid, CellRectanglesSpansAndHiddenColumns)
{
    ShownGrid s;
    SSSetColWidthInPixels(&s.g, 1, 80);
    SSSetColWidthInPixels(&s.g, 2, 0);
    SSSetRowHeightInPixels(&s.g, 0, 26);
    SSSetRowHeightInPixels(&s.g, 1, 26);
    // Lets the new widths and heights take effect before rectangles are read.
    QApplication::processEvents();
    const QRect r11 = s.rect(1, 1);
    EXPECT_EQ(r11.width(), 80);
    EXPECT_EQ(r11.height(), 26);
    // QRect's bottom() is the last pixel inside, so the next row starts one below it.
    EXPECT_EQ(s.rect(1, 2).top(), r11.bottom() + 1);
    EXPECT_FALSE(s.rect(2, 1).isValid());  // hidden
    int col = 0;
    int row = 0;
    ASSERT_TRUE(SSGetCellFromPixel(&s.g, s.rect(3, 5).center(), &col, &row));
    EXPECT_EQ(QPoint(col, row), QPoint(3, 5));
    SSSetActiveCell(&s.g, 1, 1);
    Key(s.g.view(), Qt::Key_Right);
    EXPECT_EQ(s.active(), QPoint(3, 1));  // the hidden column is skipped
    SSAddCellSpan(&s.g, 3, 2, 3, 1);
    QApplication::processEvents();
    // The span covers columns 3 to 5, each still 64 pixels wide, which makes 192.
    EXPECT_EQ(s.rect(3, 2).width(), 3 * 64);
    SSSetActiveCell(&s.g, 1, 2);
    Key(s.g.view(), Qt::Key_Right);
    Key(s.g.view(), Qt::Key_Right);
    // The first Right goes from column 1 past the hidden column 2 onto the span at 3; the second
    // leaves the whole span and lands on 6.
    EXPECT_EQ(s.active(), QPoint(6, 2));  // over the span in one step
}

TEST(SpreadGrid, VisibleRowsFollowScrolling)
{
    ShownGrid s;
    // With 200 rows the grid has far more than it can show, so the last visible row follows from
    // the window height and lies between 11 and 19.
    SSSetMaxRows(&s.g, 200);
    int col = 0;
    int first = 0;
    int last = 0;
    SSGetTopLeftCell(&s.g, &col, &first);
    SSGetBottomRightCell(&s.g, &col, &last);
    EXPECT_EQ(first, 1);
    EXPECT_GT(last, 10);
    EXPECT_LT(last, 20);
    QSignalSpy scrolled(&s.g, &CSpreadGrid::Scrolled);
    // Making a cell active from code scrolls it into view, and that scroll is reported as well.
    SSSetActiveCell(&s.g, 1, 150);
    SSGetBottomRightCell(&s.g, &col, &last);
    EXPECT_GE(last, 150);
    EXPECT_GT(scrolled.count(), 0);
}

TEST(SpreadGrid, EditSelectionSelectsTheCellText)
{
    ShownGrid s;
    SSSetText(&s.g, 2, 2, "12345");
    SSSetActiveCell(&s.g, 2, 2);
    // Setting a selection opens the editor if none is open. From 0 to -1 takes the whole text,
    // while 1 and 2 skip the first character and select "23".
    SSSetEditSel(&s.g, 0, -1);
    ASSERT_NE(s.g.view().lineEditor(), nullptr);
    EXPECT_EQ(s.g.view().lineEditor()->selectedText(), "12345");
    SSSetEditSel(&s.g, 1, 2);
    EXPECT_EQ(s.g.view().lineEditor()->selectedText(), "23");
}

// The same click on the header of column 2 is made before and after sorting is switched on, so the
// first one shows that the order does not change unasked.
TEST(SpreadGrid, HeaderClickSortsWhenTheColumnActionIsSort)
{
    ShownGrid s;
    const QStringList names = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i)
        SSSetText(&s.g, 2, i + 1, names[i]);
    ClickAt(s.g, s.rect(2, 0));
    EXPECT_EQ(SSGetText(&s.g, 2, 1), "c");  // no sorting by default
    SSSetUserColAction(&s.g, SpreadArg::kColActionSort);
    ClickAt(s.g, s.rect(2, 0));
    // The first sorting click goes upward, a to c, and the next one turns the order round. The
    // empty rows stay below the three names.
    EXPECT_EQ(SSGetText(&s.g, 2, 1), "a");
    EXPECT_EQ(SSGetText(&s.g, 2, 3), "c");
    EXPECT_EQ(SSGetText(&s.g, 2, 4), "");
    ClickAt(s.g, s.rect(2, 0));
    EXPECT_EQ(SSGetText(&s.g, 2, 1), "c");
}

// Copies, moves and clears rows and checks that the texts go while the cell types stay.
TEST(SpreadGrid, ClearingAndMovingBlocksKeepTypes)
{
    CSpreadGrid g;
    SSSetMaxCols(&g, 4);
    SSSetMaxRows(&g, 6);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0, 2, -1e15, 1e15);
    // The type is set for the whole column, so the target rows 5 and 6 are currency cells before
    // anything arrives there.
    SSSetCellType(&g, 3, SpreadArg::kAll, &money);
    for (int r = 1; r <= 3; ++r) {
        SSSetText(&g, 1, r, QStringLiteral("r%1").arg(r));
        SSSetFloat(&g, 3, r, r * 1.5);
    }
    // Row 2 is copied to row 5. Its amount was 2 * 1.5, so 3.0 is read back.
    SSCopyRange(&g, 1, 2, 4, 2, 1, 5);
    EXPECT_EQ(SSGetText(&g, 1, 5), "r2");
    double v = 0;
    EXPECT_TRUE(SSGetFloat(&g, 3, 5, &v));
    EXPECT_DOUBLE_EQ(v, 3.0);
    // Unlike the copy, the move leaves the source row empty.
    SSMoveRange(&g, 1, 1, 4, 1, 1, 6);
    EXPECT_EQ(SSGetText(&g, 1, 1), "");
    EXPECT_EQ(SSGetText(&g, 1, 6), "r1");
    SSClearDataRange(&g, 1, 1, SpreadArg::kAll, SpreadArg::kAll);
    // An empty cell has no number, so the call reports failure instead of a zero.
    EXPECT_FALSE(SSGetFloat(&g, 3, 2, &v));
    SSSetText(&g, 3, 2, "7.5");
    EXPECT_EQ(SSGetText(&g, 3, 2), "7.50");  // still a currency cell
}

// Spans changed while redraw is off must be in place once it is on again, both when they are added
// and when they are dropped.
TEST(SpreadGrid, SpansAddedWithRedrawOffTakeEffectWhenRedrawReturns)
{
    ShownGrid s;
    for (int c = 1; c <= 6; ++c)
        SSSetColWidthInPixels(&s.g, c, 64);
    // Six spans go in here, on the even rows from 2 to 12, each over columns 1 to 4. Their cells
    // must then measure 256 pixels, while row 3, which has no span, keeps 64.
    SSSetRedraw(&s.g, false);
    for (int r = 2; r <= 12; r += 2)
        SSAddCellSpan(&s.g, 1, r, 4, 1);
    SSSetRedraw(&s.g, true);
    QApplication::processEvents();
    for (int r = 2; r <= 12; r += 2)
        EXPECT_EQ(s.rect(1, r).width(), 4 * 64) << r;
    EXPECT_EQ(s.rect(1, 3).width(), 64);
    // Dropping them while redraw is off is seen too.
    SSSetRedraw(&s.g, false);
    SSResetCellSpans(&s.g);
    SSSetRedraw(&s.g, true);
    QApplication::processEvents();
    EXPECT_EQ(s.rect(1, 2).width(), 64);
}
