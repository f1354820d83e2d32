// The clothing bill page's keyboard, its pickers and their answers, the
// row menu and hiding the pickers when the tab is left.
#include "CCompanyPickerDlg.h"
#include "CMarluneSkinTab.h"
#include "CProductMultiSelDlg.h"
#include "CSizeListDlg.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "CStyleColorSelDlg.h"
#include "ClothBillFixture.h"

#include <QCursor>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

using C = CClthBillDlg;
using Pos = std::pair<int, int>;

// Windows virtual-key codes, the form OnGridKeyPreview is given here; Qt::Key values differ.
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
constexpr int kVkUp = 0x26;
constexpr int kVkDown = 0x28;

// Adds the operator's hands to the shop: keys offered to the page's preview, keys sent to the
// focused widget, and right clicks. Except for RightClick's pointer move, the helpers need the
// page opened first just as much as the fixture's do.
class ClothBillKeys : public ClothBill {
protected:
    // A key as the grid hands it over before acting on it; true when taken.
    bool GridKey(int vk)
    {
        // Only the page's preview runs; the grid itself never sees this key, so a false answer
        // changes nothing in it.
        bool consumed = false;
        page->OnGridKeyPreview(vk, 0, &consumed);
        return consumed;
    }
    [[nodiscard]] Pos At() const { return {G()->ActiveRow(), G()->ActiveCol()}; }
    // Keys as the operator types them into what has the focus: Latin letters
    // and digits as keys, '\r' Enter, Chinese text committed as an input
    // method does into the cell's editor (open from the first key of the
    // composition on); a pending resume of the edited cell runs before the
    // next key, as it does for anyone but a very fast typist.
    void Keys(const QString& keys)
    {
        // The index is advanced in the branches: by one for a key, by the whole run for Chinese
        // text, so two Chinese characters in a row arrive as one commit.
        for (qsizetype i = 0; i < keys.size();) {
            const QChar c = keys.at(i);
            // Has to come before the focus is read, so that the commit goes to the open editor and
            // not to the grid.
            if (c.unicode() >= 0x80 && !G()->view().isEditing())
                ASSERT_TRUE(G()->view().startEdit()) << i;
            // Asked again for every step, as the key before may have opened an editor or moved on
            // to another cell.
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << i;
            if (c.unicode() >= 0x80) {
                qsizetype end = i;
                while (end < keys.size() && keys.at(end).unicode() >= 0x80)
                    ++end;
                QInputMethodEvent typed;
                typed.setCommitString(keys.mid(i, end - i));
                QApplication::sendEvent(target, &typed);
                i = end;
            } else {
                if (c == QLatin1Char('\r'))
                    QTest::keyClick(target, Qt::Key_Return);
                else
                    QTest::keyClick(target, c.toLatin1());
                ++i;
            }
            QApplication::processEvents();
            // The resume is called directly instead of waiting for it, which keeps the typing
            // independent of timing.
            if (page->ResumeEditPending())
                page->ResumeEdit();
        }
    }
    void Go(int row, int col) { G()->Cell(row, col).SetFocus(); }
    // A coat row with S 2, L 1 and a colour.
    void CoatRow(int row)
    {
        // The name goes first so that the lookup gives the row its style and sizes. Columns 5, 6
        // and 7 are S, M and L; M stays empty. On a sales bill the row comes to 2 + 1 = 3 pieces
        // at 100, an amount of 300.
        Name(row, QStringLiteral("风衣A"));
        Set(row, C::kColColour, QStringLiteral("红"));
        Set(row, 5, QStringLiteral("2"));
        Set(row, 7, QStringLiteral("1"));
    }
    // A right click over the grid row's name cell: whether the row menu
    // showed, choosing `command` in it (0 closes it).
    bool RightClick(int row, int command = 0)
    {
        // The mouse call further down carries no row, so the pointer itself is put over the wanted
        // one.
        const QRect cell = G()->view().cellRect(row, C::kColName);
        QCursor::setPos(G()->view().mapToGlobal(cell.center()));
        bool shown = false;
        // As the timer's context object it cancels the callback if this function returns first;
        // the callback refers to locals here.
        QObject guard;
        // Queued before the click, because an open menu runs its own event loop and the call would
        // not return until the menu closes. The callback then acts from inside that loop.
        QTimer::singleShot(0, &guard, [&] {
            auto* menu = qobject_cast<CSkinMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            // Without a command, or with one the menu lacks, the menu is closed; it still counts
            // as shown.
            if (QAction* action = command ? menu->ActionOfCommand(command) : nullptr) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        page->OnGridMouseUp(2, 0, 0, 0);
        // When no menu opened, the callback runs here at the latest, finds no popup and leaves the
        // answer false.
        QApplication::processEvents();
        return shown;
    }
    // The header rows, the totals row and the sums of a row's columns.
    [[nodiscard]] QStringList TotalsOf(std::initializer_list<int> cols) const
    {
        // Texts and not numbers are collected, so the comparisons cover the two decimals as well.
        QStringList texts;
        for (const int col : cols)
            texts << Cell(Totals(), col);
        return texts;
    }
};

TEST_F(ClothBillKeys, EnterWalksOnToTheNextOpenCell)
{
    // The setting decides where a row begins, at the code or at the name, and is made before the
    // page is opened.
    for (const bool codes : {false, true}) {
        main->m_bIsProdCode = codes;
        Open(QStringLiteral("销售"));
        CoatRow(2);
        Name(3, QStringLiteral("袜子"));
        Name(4, QStringLiteral("袜子"));
        // Written straight into the cell, so the style is not yet applied; Enter on this cell has
        // to do that, which the size list checked after the moves proves.
        Set(4, C::kColStyle, QStringLiteral("风衣"));
        const struct {
            Pos from;
            Pos to;
            const char* why;
        } moves[] = {
            {{2, C::kColStyle}, {2, C::kColColour}, "the product's own locked style"},
            {{4, C::kColStyle}, {4, C::kColColour}, "a style typed into the row"},
            {{2, C::kColColour}, {2, 5}, "the first size"},
            {{2, 7}, {2, C::kColPrice}, "sizes past the list, hidden columns, unit and quantity skipped"},
            {{3, C::kColName}, {3, C::kColStyle}, "an unstyled product may take a style"},
            {{2, C::kColRemark}, {3, codes ? C::kColCode : C::kColName}, "the next row's first cell"},
        };
        // Every move sets its own starting cell, so a wrong step does not spoil the next one. The
        // changes made to the rows do remain.
        for (const auto& m : moves) {
            Go(m.from.first, m.from.second);
            page->GridEnter();
            EXPECT_EQ(At(), m.to) << m.why << (codes ? " with codes" : "");
        }
        EXPECT_EQ(Cell(4, C::kColSizeList), QStringLiteral("S|M|L|")) << "the typed style was applied";
        // Enter must be reported as taken, or the grid would act on it as well.
        EXPECT_TRUE(GridKey(kVkReturn));
    }
}

TEST_F(ClothBillKeys, EnterTakesTheVisiblePickersEntryFirst)
{
    // The tests that call ShowProductPicker refresh this cache before they open the page.
    main->UpdateProdListCache();
    Open(QStringLiteral("销售"));
    Go(4, C::kColName);
    // Only the beginning of a product name; the cell must end up with the full 风衣A from the picked
    // entry.
    Set(4, C::kColName, QStringLiteral("风衣"));
    page->ShowProductPicker(QStringLiteral("风衣"), 4, C::kColName);
    CProductMultiSelDlg* products = page->ProductPicker();
    ASSERT_NE(products, nullptr);
    ASSERT_TRUE(products->isVisible());
    products->List()->selectRow(0);
    page->GridEnter();
    EXPECT_FALSE(products->isVisible());
    EXPECT_EQ(Cell(4, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(4, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_TRUE(page->ResumeEditPending());

    // Row 2 takes an unstyled product, whose style cell is open. The first argument of
    // ShowStyleColorPicker is 0 for styles and 1 for colours, and of the shop's styles only 风衣
    // contains 风.
    Name(2, QStringLiteral("袜子"));
    page->ShowStyleColorPicker(0, QStringLiteral("风"), 2);
    CStyleColorSelDlg* chooser = page->StyleColourPicker();
    ASSERT_TRUE(chooser->isVisible());
    page->GridEnter();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(Cell(2, C::kColStyle), QStringLiteral("风衣"));
    EXPECT_EQ(At(), Pos(2, C::kColColour));
    // The resume left pending must be used up without pulling the cursor back to the style cell.
    page->ResumeEdit();
    EXPECT_FALSE(page->ResumeEditPending());
    EXPECT_EQ(At(), Pos(2, C::kColColour)) << "the cell resumed is the current one";
}

TEST_F(ClothBillKeys, AColourTakenByEnterMovesOnWithoutAnEditorAndTheQuantityReachesItsSize)
{
    // The only colour holding 白 (a new shop's colours have it already).
    QString err;
    // Only -1 stops the test, so it does not matter which other answer comes back for a colour the
    // shop already has.
    ASSERT_NE(CClothingBLL().AddStyleColor(main->m_db, QStringLiteral("白色"), 0, err), -1);
    main->m_bIsProdCode = true;
    for (const char* mode : {"销售", "进货"}) {
        SCOPED_TRACE(mode);
        Open(QString::fromUtf8(mode));
        auto* partner = Ctl<CSkinEdit>(C::kIdPartner);
        partner->setFocus();
        // Tab leaves the partner edit for the first empty row, at its code cell because codes are
        // on.
        QTest::keyClick(partner, Qt::Key_Tab);
        ASSERT_EQ(At(), Pos(2, C::kColCode));
        // FY1 and the first Enter look the coat up, the second Enter brings the cursor to the
        // colour, and the last one takes 白色 from the chooser although only 白 was typed.
        Keys(QStringLiteral("FY1\r\r白\r"));
        EXPECT_EQ(Cell(2, C::kColColour), QStringLiteral("白色"));
        EXPECT_EQ(At(), Pos(2, C::kColFirstSize));
        // With no editor left open, the next key starts one in the size cell; the colour is
        // checked again below to show that the 1 did not land there.
        EXPECT_FALSE(G()->view().isEditing());
        Keys(QStringLiteral("1\r"));
        EXPECT_EQ(Cell(2, C::kColColour), QStringLiteral("白色"));
        EXPECT_DOUBLE_EQ(G()->Cell(2, C::kColFirstSize).DoubleValue(), 1);
        EXPECT_DOUBLE_EQ(G()->Cell(2, C::kColQty).DoubleValue(), 1);
        EXPECT_EQ(At(), Pos(2, C::kColFirstSize + 1));
    }
}

TEST_F(ClothBillKeys, UpAndDownReachAPickerOnlyInItsColumnsWhileVisible)
{
    main->UpdateProdListCache();
    Open(QStringLiteral("销售"));
    Name(2, QStringLiteral("袜子"));
    Go(3, C::kColName);
    EXPECT_FALSE(GridKey(kVkDown)) << "no picker yet";

    page->ShowProductPicker(QString(), 3, C::kColName);
    CProductMultiSelDlg* products = page->ProductPicker();
    ASSERT_TRUE(products->isVisible());
    // Down from row 0 needs a second row to reach; the empty filter must therefore list at least
    // two products.
    ASSERT_GE(products->RowCount(), 2);
    products->SetCurrentRow(0);
    EXPECT_TRUE(GridKey(kVkDown));
    EXPECT_EQ(products->CurrentRow(), 1);
    EXPECT_TRUE(GridKey(kVkUp));
    EXPECT_EQ(products->CurrentRow(), 0);
    // The same list under the style cell is no product picker of that cell.
    page->ShowProductPicker(QString(), 3, C::kColStyle);
    // The list is visible here and the key is still refused, so visibility alone is not enough.
    ASSERT_TRUE(products->isVisible());
    EXPECT_FALSE(GridKey(kVkDown));
    products->HidePopup();
    // The opposite case: the right column with the list hidden.
    Go(3, C::kColName);
    EXPECT_FALSE(GridKey(kVkDown));

    for (const int col : {int(C::kColStyle), int(C::kColColour)}) {
        if (col == C::kColStyle)
            page->ShowStyleColorPicker(0, QString(), 2);
        else
            page->ShowStyleColorPicker(1, QString(), 2);
        CStyleColorSelDlg* chooser = page->StyleColourPicker();
        ASSERT_TRUE(chooser->isVisible()) << col;
        // Compared by change only, since the row the chooser starts on is not fixed by the test.
        const int before = chooser->CurrentRow();
        EXPECT_TRUE(GridKey(kVkDown)) << col;
        EXPECT_NE(chooser->CurrentRow(), before) << col;
        // Hidden within the pass, so the refusal is checked for this column and the next pass
        // starts with the chooser closed.
        chooser->HidePopup();
        EXPECT_FALSE(GridKey(kVkDown)) << col;
    }
    CStyleColorSelDlg* chooser = page->StyleColourPicker();
    // Shown through the chooser itself, as the page's own call offers only styles or colours and
    // takes no column.
    chooser->ShowStyleList(QString(), G(), 2, C::kColName);
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_FALSE(GridKey(kVkDown)) << "the chooser under the name cell";
}

TEST_F(ClothBillKeys, TabEscapeAndEnterInThePagesControls)
{
    // Tab from the date goes to the first empty row, so the column reached follows the setting.
    for (const bool codes : {false, true}) {
        main->m_bIsProdCode = codes;
        Open(QStringLiteral("进货"));
        QTest::keyClick(page->DatePicker(), Qt::Key_Tab);
        EXPECT_EQ(At(), Pos(2, codes ? C::kColCode : C::kColName));
    }
    // The page from the last pass is still open with the cursor in its grid; Tab there leads out
    // to the remark edit.
    EXPECT_TRUE(GridKey(kVkTab));
    EXPECT_EQ(QApplication::focusWidget(), Ctl<CSkinEdit>(C::kIdRemark));
    // Escape is tried in the grid and in an edit, and in neither place may it close the page.
    EXPECT_TRUE(GridKey(kVkEscape));
    QTest::keyClick(Ctl<CSkinEdit>(C::kIdRemark), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());

    // Enter in the partner edit goes on to the grid's first empty row, as Tab
    // does; with the list open it takes the highlighted partner first.
    Open(QStringLiteral("销售"));
    // Fetched after Open, which replaced the page. Codes are still on from the loop's last pass,
    // hence the code column expected below.
    auto* partner = Ctl<CSkinEdit>(C::kIdPartner);
    for (const int key : {Qt::Key_Return, Qt::Key_Tab}) {
        // The key of the pass before moved the focus into the grid, so it is brought back each
        // time.
        partner->setFocus();
        QTest::keyClick(partner, Qt::Key(key));
        EXPECT_TRUE(G()->isAncestorOf(QApplication::focusWidget())) << key;
        EXPECT_EQ(At(), Pos(2, C::kColCode)) << key;
    }
    partner->setFocus();
    // Committed as an input method does, since the key functions take Latin characters only; the
    // text change opens the partner list.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("老"));
    QApplication::sendEvent(partner, &typed);
    CCompanyPickerDlg* partners = page->PartnerPicker();
    ASSERT_NE(partners, nullptr);
    ASSERT_TRUE(partners->isVisible());
    partners->SetCurrentRow(0);
    // One Enter does both: it takes the highlighted 老王 and goes on to the grid.
    QTest::keyClick(partner, Qt::Key_Return);
    EXPECT_EQ(partner->text(), QStringLiteral("老王"));
    EXPECT_FALSE(partners->isVisible());
    EXPECT_TRUE(G()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(At(), Pos(2, C::kColCode));
    EXPECT_TRUE(page->isVisible());
}

TEST_F(ClothBillKeys, TheRowMenuShowsOnlyOverBodyRows)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    CoatRow(3);
    EXPECT_FALSE(RightClick(1)) << "header";
    // The point near the grid's top does resolve to row 1, so the header is refused for being a
    // header and not for want of a row.
    EXPECT_EQ(page->RowAtScreenY(G()->mapToGlobal(QPoint(0, 5)).y()), 1);
    EXPECT_FALSE(RightClick(Totals())) << "totals";
    EXPECT_TRUE(RightClick(3));
    // The click also makes its row the active one, which is the row the commands work on.
    EXPECT_EQ(G()->ActiveRow(), 3);

    // Filled without being shown, so that its entries can be read at leisure.
    CSkinMenu menu;
    page->BuildRowMenu(menu);
    QStringList texts;
    for (const QAction* a : menu.actions())
        texts << QString::number(CSkinMenu::CommandOf(a)) + a->text();
    // Number and label are joined, so one comparison covers command, wording and order. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1031复制该行"), QStringLiteral("1032删除该行"),
                                  QStringLiteral("1033插入空行"), QStringLiteral("1034尺码编辑")}));

    // 删除该行 from the menu asks nothing.
    const int rows = G()->GetRows();
    // Both rows hold the same coat, so the remaining one must give 2, 1, 3 and 300.00, half of
    // what the two had together.
    EXPECT_TRUE(RightClick(2, C::kCmdDeleteRow));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(G()->GetRows(), rows - 1);
    EXPECT_EQ(TotalsOf({5, 7, C::kColQty, C::kColAmount}),
              (QStringList{QStringLiteral("2.00"), QStringLiteral("1.00"), QStringLiteral("3.00"),
                           QStringLiteral("300.00")}));
}

TEST_F(ClothBillKeys, CopyingARowTakesEveryColumnAndTheTotalsFollow)
{
    Open(QStringLiteral("销售"));
    CoatRow(3);
    Go(3, 5);
    page->OnRowCommand(C::kCmdCopyRow);
    // Starts at 1 because column 0 holds the running number, which must differ: it is the grid row
    // less one, so row 4 shows 3.
    for (int col = 1; col < C::kColCount; ++col)
        EXPECT_EQ(Cell(4, col), Cell(3, col)) << col;
    EXPECT_EQ(Cell(4, C::kColId), QString::number(coat));
    EXPECT_EQ(Cell(4, C::kColStyled), QStringLiteral("1"));
    EXPECT_EQ(Cell(4, C::kColSizeList), QStringLiteral("S|M|L|"));
    EXPECT_EQ(Cell(4, 0), QStringLiteral("3"));
    EXPECT_EQ(Cell(5, 0), QStringLiteral("4"));
    // The cursor moves to the copy and stays in its column.
    EXPECT_EQ(At(), Pos(4, 5));
    // The locks are copied too: column 6 is M and open, column 8 lies past the three sizes and is
    // closed.
    EXPECT_FALSE(G()->Cell(4, 6).Locked());
    EXPECT_TRUE(G()->Cell(4, 8).Locked());
    EXPECT_TRUE(page->ResumeEditPending());
    // Twice the coat row: S 2 + 2, L 1 + 1, 6 pieces, 600.00.
    EXPECT_EQ(TotalsOf({5, 6, 7, C::kColQty, C::kColAmount}),
              (QStringList{QStringLiteral("4.00"), QStringLiteral("0.00"), QStringLiteral("2.00"),
                           QStringLiteral("6.00"), QStringLiteral("600.00")}));

    // Deleting goes back to one row's sums; inserting adds an empty row.
    Go(4, 5);
    page->OnRowCommand(C::kCmdDeleteRow);
    EXPECT_EQ(TotalsOf({5, 7, C::kColQty, C::kColAmount}),
              (QStringList{QStringLiteral("2.00"), QStringLiteral("1.00"), QStringLiteral("3.00"),
                           QStringLiteral("300.00")}));
    // The new row goes in below the active one: from row 2 it becomes row 3, the coat moves from 3
    // to 4 and is renumbered from 2 to 3. The cursor lands on the name although the code cell was
    // active.
    Go(2, C::kColCode);
    page->OnRowCommand(C::kCmdInsertRow);
    EXPECT_EQ(At(), Pos(3, C::kColName));
    EXPECT_TRUE(Cell(3, C::kColName).isEmpty());
    EXPECT_EQ(Cell(4, C::kColName), QStringLiteral("风衣A"));
    EXPECT_EQ(Cell(4, 0), QStringLiteral("3"));
    // An empty row adds nothing to the sums.
    EXPECT_EQ(Cell(Totals(), C::kColAmount), QStringLiteral("300.00"));
}

TEST_F(ClothBillKeys, DeletingEveryRowLeavesOneToTypeInto)
{
    Open(QStringLiteral("销售"));
    // What is left without the header rows and the totals row.
    const int bodyRows = G()->GetRows() - C::kHeaderRows - 1;
    // Runs once more than there are body rows, so deletion is also tried when just the last one is
    // left.
    for (int i = 0; i <= bodyRows; ++i) {
        Go(2, C::kColName);
        page->OnRowCommand(C::kCmdDeleteRow);
    }
    // The headers, one body row and the totals.
    EXPECT_EQ(G()->GetRows(), C::kHeaderRows + 2);
    EXPECT_EQ(Cell(Totals(), 0), QStringLiteral("合计"));
}

TEST_F(ClothBillKeys, TheSizeEditorsAnswerAppliesToItsRow)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    CoatRow(3);
    // Row 3 now has S 2, M 4, L 1, so keeping and clearing quantities can be told apart below.
    Set(3, 6, QStringLiteral("4"));
    // The editor is opened from row 3, and its answer must go there although row 2 has the same
    // style.
    Go(3, C::kColName);
    page->OnRowCommand(C::kCmdEditSizes);
    ASSERT_NE(page->SizeEditor(), nullptr);
    EXPECT_TRUE(page->SizeEditor()->isVisible());

    // The answer is handed over directly, without working the editor. Its last two fields are not
    // sizes and stay out of the row's list.
    page->OnSizesEdited(QStringLiteral("S|M|L|XL|3|5"));
    EXPECT_EQ(Cell(3, C::kColSizeList), QStringLiteral("S|M|L|XL|"));
    EXPECT_EQ(Cell(2, C::kColSizeList), QStringLiteral("S|M|L|"));
    // Size names are shown in header row 1 from column 5 on, so the fourth size comes to 5 + 3 =
    // 8.
    EXPECT_EQ(Cell(1, 8), QStringLiteral("XL"));
    EXPECT_FALSE(G()->Cell(3, 8).Locked());
    EXPECT_TRUE(G()->Cell(2, 8).Locked()) << "the other row keeps its list";
    EXPECT_EQ(Cell(3, 6).toDouble(), 4);
    EXPECT_TRUE(page->ResumeEditPending());

    // A shorter list keeps the S quantity, but the columns that no longer have a size lose theirs
    // and are locked.
    page->OnSizesEdited(QStringLiteral("S|3|5"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("S"));
    EXPECT_EQ(Cell(3, 5).toDouble(), 2);
    for (const int col : {6, 7, 8}) {
        EXPECT_TRUE(Cell(3, col).isEmpty()) << col;
        EXPECT_TRUE(G()->Cell(3, col).Locked()) << col;
    }
    // S has 2 from each row. M falls to 0 with row 3's 4 gone, and L keeps only the 1 of row 2.
    EXPECT_EQ(TotalsOf({5, 6, 7}),
              (QStringList{QStringLiteral("4.00"), QStringLiteral("0.00"), QStringLiteral("1.00")}));
}

TEST_F(ClothBillKeys, AChosenColourChangesOnlyTheColourCell)
{
    Open(QStringLiteral("销售"));
    CoatRow(2);
    // Taken before the choice, as style and colour answers arrive through the same handler and a
    // colour must not reset the sizes as a new style might.
    const QStringList sizes{Cell(2, 5), Cell(2, 6), Cell(2, 7)};
    const QStringList totals = TotalsOf({5, 7, C::kColQty, C::kColAmount});
    Go(2, C::kColColour);
    page->OnStyleColorChosen(CStyleColorSelDlg::kColours, QStringLiteral("蓝"));
    EXPECT_EQ(Cell(2, C::kColColour), QStringLiteral("蓝"));
    EXPECT_EQ((QStringList{Cell(2, 5), Cell(2, 6), Cell(2, 7)}), sizes);
    EXPECT_EQ(TotalsOf({5, 7, C::kColQty, C::kColAmount}), totals);
    EXPECT_EQ(Cell(2, C::kColStyle), QStringLiteral("风衣"));
    page->OnStyleColorChosen(CStyleColorSelDlg::kColours, QString());
    EXPECT_EQ(Cell(2, C::kColColour), QStringLiteral("蓝")) << "an empty choice is none";
}

TEST_F(ClothBillKeys, LeavingTheTabHidesEveryPicker)
{
    main->UpdateProdListCache();
    Open(QStringLiteral("销售"));
    CoatRow(3);
    // The three pickers are opened together and for different rows, so hiding only the current
    // cell's picker would not pass.
    page->OpenSizeListEditor(3);
    page->ShowStyleColorPicker(1, QString(), 3);
    page->ShowProductPicker(QString(), 2, C::kColName);
    ASSERT_TRUE(page->ProductPicker()->isVisible());
    ASSERT_TRUE(page->SizeEditor()->isVisible());
    // Stands in for the tab control's notice. sendEvent delivers it before returning and does not
    // take ownership, so a local event will do and the checks can follow at once.
    QEvent left(CMarluneSkinTab::PageDeactivatedEvent());
    QApplication::sendEvent(page.get(), &left);
    EXPECT_FALSE(page->ProductPicker()->isVisible());
    EXPECT_FALSE(page->StyleColourPicker()->isVisible());
    EXPECT_FALSE(page->SizeEditor()->isVisible());
}

}  // namespace
