/*
 * Checks the product pop-up below an edit, over a Spread cell and over a C_Grid cell. For the
 * edits, SetUp connects typing to ShowBelow; for the grids, the tests call ShowFiltered or
 * ShowForGrid themselves. Keys go to the edit or cell editor while the pop-up is open, and a
 * choice is read from ProductsChosen, which carries the anchor widget and a text of records that
 * each end in "~".
 */
#include "CProductMultiSelDlg.h"
#include "PickListFixture.h"

#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

namespace {

// The expected hits for "茶" in list order, which is not the order of insertion: 茶杯 was added third
// but starts with the text, and 红茶 comes before 绿茶 although it was added after it.
const QStringList kTeas = {QStringLiteral("茶杯"), QStringLiteral("红茶"), QStringLiteral("绿茶")};

class ProductMultiSelTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        // After a failed base SetUp the page or the edits may not exist, so no picker is made.
        if (HasFatalFailure())
            return;
        picker = new CProductMultiSelDlg(page.get());
        // The page's side: every edit of a product text shows the list.
        for (CSkinEdit* box : {edit, other}) {
            // textEdited reports typing but not setText() or clear(), so a chosen name written
            // into the box does not open the list again. The picker is the context object, which
            // ends the connection with its life.
            QObject::connect(box, &QLineEdit::textEdited, picker, [this, box](const QString& text) {
                picker->ShowBelow(text, box, main.get(), QString(), allRow);
            });
        }
    }

    // The Spread grid's cell (1, 2) being edited.
    QLineEdit* EditSpreadCell()
    {
        // The arguments are column 1, row 2. The cell must be active before edit mode opens an
        // editor in it, and tests fetch the editor again after each choice instead of keeping the
        // old pointer.
        SSSetActiveCell(spread, 1, 2);
        SSSetEditMode(spread, true);
        return spread->view().lineEditor();
    }

    CProductMultiSelDlg* picker = nullptr;
    // Read by the connected lambda at each edit, so a test can set it before it types; true puts
    // "全部货品" in front of the hits.
    bool allRow = false;
};

}  // namespace

TEST_F(ProductMultiSelTest, TypingSearchesTheQuickSearchCacheByNameAndCode)
{
    struct Case {
        QString typed;
        QStringList names;
    };
    // The Latin texts are pinyin initials: "lc" finds 绿茶, and "WL" finds 王老吉 by the start of
    // W-L-J, so part of the initials is enough and both cases work.
    const Case cases[] = {
        // A name starting with the text first, then by name length.
        {QStringLiteral("茶"), kTeas},
        {QStringLiteral("lc"), {QStringLiteral("绿茶")}},
        {QStringLiteral("WL"), {QStringLiteral("王老吉")}},
        {QStringLiteral("茶壶"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // clear() raises no textEdited, so the pop-up keeps its state from the previous case until
        // the next key.
        edit->clear();
        Type(edit, c.typed);
        EXPECT_EQ(picker->isVisible(), !c.names.isEmpty());
        // Rows are compared only while the list shows; nothing is asked of a hidden list's rows.
        if (!c.names.isEmpty()) {
            EXPECT_EQ(Column(picker, 0), c.names);
        }
        EXPECT_TRUE(edit->hasFocus());
    }
    EXPECT_GT(main->searches, 0);

    // A new product reaches the list when the main window updates its
    // cache, not before.
    ShopFixture(main->m_db).AddProduct(QStringLiteral("茶壶"), QStringLiteral("P9"));
    edit->clear();
    Type(edit, QStringLiteral("茶壶"));
    EXPECT_FALSE(picker->isVisible());
    main->UpdateProdListCache();
    edit->clear();
    Type(edit, QStringLiteral("茶壶"));
    EXPECT_EQ(Column(picker, 0), QStringList{QStringLiteral("茶壶")});
}

TEST_F(ProductMultiSelTest, WithoutACacheTheProductListOfTheLibraryServes)
{
    // A main window whose quick-search cache holds nothing.
    HeadlessMainServices bare;
    bare.OpenDatabases();
    picker->ShowBelow(QStringLiteral("茶"), edit, &bare, QString(), false);
    // The cache is asked first, with at most 1000 hits, no type name and list B left out. Its
    // empty answer sends the picker on to the product list, which gives the same three names in
    // the same order.
    EXPECT_EQ(bare.calls, QStringList{QStringLiteral("SearchProdCache(茶,1000,,0)")});
    EXPECT_EQ(Column(picker, 0), kTeas);
    // The cache's answer wins when it has one.
    bare.searchResult = {QStringLiteral("CB|茶杯|茶具|1"), QStringLiteral("XX|行业茶|茶叶|0")};
    // Column 0 takes the second field of each "|" record. 行业茶 is not a product of the shop, so its
    // row can only come from the cache's answer.
    picker->ShowBelow(QStringLiteral("茶"), edit, &bare, QString(), false);
    EXPECT_EQ(Column(picker, 0), (QStringList{QStringLiteral("茶杯"), QStringLiteral("行业茶")}));
}

TEST_F(ProductMultiSelTest, UnderABoxOneProductIsChosen)
{
    QSignalSpy chosen(picker, &CProductMultiSelDlg::ProductsChosen);
    allRow = true;
    Type(other, QStringLiteral("茶"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(Column(picker, 0), QStringList{QStringLiteral("全部货品")} + kTeas);
    // A box at least 300 wide gives its width + 18.
    EXPECT_EQ(picker->size(), QSize(320 + 18, 200));
    // The edit is 22 high, so its lower edge is at y = 102 and the pop-up starts right there.
    EXPECT_EQ(InPage(picker), QPoint(20, 80 + 22));
    EXPECT_FALSE(picker->findChild<CSkinBtn*>()->isVisible());
    // Row 0 is "全部货品", so one Down leads to row 1, 茶杯. The key goes to the edit, which keeps the
    // focus.
    Key(other, Qt::Key_Down);
    Key(other, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(other->text(), QStringLiteral("茶杯"));
    // The written name stays selected, so the next typed text replaces it instead of being
    // appended.
    EXPECT_EQ(other->selectedText(), QStringLiteral("茶杯"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), other);
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("茶杯,茶杯,,0~"));

    // Narrower boxes get 300; a plain click chooses at once; "全部货品" too.
    Type(edit, QStringLiteral("茶"));
    EXPECT_EQ(picker->size(), QSize(300, 200));
    ClickRow(picker, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("全部货品"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(ProductMultiSelTest, OverASpreadCellSeveralProductsAreChosen)
{
    QSignalSpy chosen(picker, &CProductMultiSelDlg::ProductsChosen);
    QLineEdit* cell = EditSpreadCell();
    ASSERT_NE(cell, nullptr);
    Type(cell, QStringLiteral("茶"));
    // The return value is the number of rows listed. The Spread editor is not connected to the
    // picker, so the search has to be started by hand here.
    EXPECT_EQ(picker->ShowFiltered(cell->text(), spread, 1, main.get(), false), 3);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->size(), QSize(300, 200));
    QRect rect;
    ASSERT_TRUE(SSGetCellRect(spread, 1, 2, &rect));
    // QRect::bottomLeft() is the last pixel row inside the cell; one more pixel puts the pop-up
    // directly below it.
    EXPECT_EQ(picker->pos(), spread->mapToGlobal(rect.bottomLeft() + QPoint(0, 1)));
    // The OK button and the hint under the list.
    EXPECT_TRUE(picker->findChild<CSkinBtn*>()->isVisible());
    // The list has a margin of 2 on each side, 2 + 296 + 2 = 300, and ends at y = 160, which
    // leaves the lowest 40 pixels for the button and the hint.
    EXPECT_EQ(picker->List()->geometry(), QRect(2, 2, 296, 200 - 42));
    // Typing goes on in the cell.
    EXPECT_EQ(spread->view().lineEditor(), cell);
    EXPECT_EQ(cell->cursorPosition(), 1);

    // Plain clicks select only; Ctrl extends; Enter in the cell takes all.
    ClickRow(picker, 0);
    EXPECT_EQ(chosen.count(), 0);
    // Down moves the selection from row 0 to row 1 and drops row 0; the Ctrl click then adds row
    // 2, which gives {1, 2}.
    Key(cell, Qt::Key_Down);
    ClickRow(picker, 2, Qt::ControlModifier);
    EXPECT_EQ(picker->SelectedRows(), (QList<int>{1, 2}));
    Key(cell, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), spread);
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("红茶,红茶,,0~绿茶,绿茶,,0~"));
    EXPECT_FALSE(picker->isVisible());

    // A double click takes only the row clicked; the OK button the selection.
    cell = EditSpreadCell();
    picker->ShowFiltered(QStringLiteral("茶"), spread, 1, main.get(), false);
    ASSERT_TRUE(picker->isVisible());
    // Shift selects from the current row 0 to the clicked row 1. The double click below must
    // discard both and take row 2 alone.
    ClickRow(picker, 1, Qt::ShiftModifier);
    EXPECT_EQ(picker->SelectedRows(), (QList<int>{0, 1}));
    ClickRow(picker, 2, Qt::NoModifier, true);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(1).toString(), QStringLiteral("绿茶,绿茶,,0~"));
    cell = EditSpreadCell();
    picker->ShowFiltered(QStringLiteral("茶"), spread, 1, main.get(), false);
    // From row 0 to row 2 the range covers all three hits, and the button sends them as one text
    // in row order.
    ClickRow(picker, 2, Qt::ShiftModifier);
    picker->findChild<CSkinBtn*>()->click();
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.at(2).at(1).toString(), QStringLiteral("茶杯,茶杯,,0~红茶,红茶,,0~绿茶,绿茶,,0~"));
}

TEST_F(ProductMultiSelTest, OverACGridCellWithTheApplicationsMainWindow)
{
    QSignalSpy chosen(picker, &CProductMultiSelDlg::ProductsChosen);
    cgrid->Cell(2, 1).SetText(QStringLiteral("茶"));
    // No services are passed here, unlike in the other two calls, and the fixture's shop still
    // gives its three hits.
    EXPECT_EQ(picker->ShowForGrid(QStringLiteral("茶"), cgrid, 2, 1), 3);
    ASSERT_TRUE(picker->isVisible());
    const C_GridCell cell = cgrid->Cell(2, 1);
    EXPECT_EQ(picker->pos(), cgrid->mapToGlobal(QPoint(cell.Left(), cell.Top() + cell.Height())));
    EXPECT_FALSE(picker->findChild<CSkinBtn*>()->isVisible());
    // The caret stands behind the one character of the cell, so typing would continue its text.
    EXPECT_EQ(cgrid->SelStart(), 1);
    QLineEdit* editor = cgrid->view().lineEditor();
    ASSERT_NE(editor, nullptr);
    Key(editor, Qt::Key_Up);  // wraps to the last row
    Key(editor, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), cgrid);
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("绿茶,绿茶,,0~"));
}

TEST_F(ProductMultiSelTest, NoMatchHidesAndGivesTheFocusBack)
{
    Type(edit, QStringLiteral("茶"));
    ASSERT_TRUE(picker->isVisible());
    // The new keys follow the old text, so the search runs for "茶zz".
    Type(edit, QStringLiteral("zz"));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(edit->hasFocus());

    QLineEdit* cell = EditSpreadCell();
    Type(cell, QStringLiteral("zz"));
    // The focus is moved away first, so that the editor having it at the end shows that the failed
    // search gave it back.
    other->setFocus();
    EXPECT_EQ(picker->ShowFiltered(QStringLiteral("zz"), spread, 1, main.get(), false), 0);
    EXPECT_FALSE(picker->isVisible());
    // The caret is back in the cell, behind its text.
    ASSERT_NE(spread->view().lineEditor(), nullptr);
    EXPECT_EQ(spread->view().lineEditor()->cursorPosition(), 2);
    EXPECT_EQ(QApplication::focusWidget(), spread->view().lineEditor());

    // Without a box, grid or main window nothing shows.
    EXPECT_EQ(picker->ShowBelow(QStringLiteral("茶"), nullptr, main.get(), QString(), false), 0);
    EXPECT_EQ(picker->ShowFiltered(QStringLiteral("茶"), spread, 1, nullptr, false), 0);
    EXPECT_EQ(picker->ShowForGrid(QStringLiteral("茶"), nullptr, 1, 1), 0);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(ProductMultiSelTest, HidesWhenTheBoxLosesTheFocus)
{
    Type(edit, QStringLiteral("茶"));
    ASSERT_TRUE(picker->isVisible());
    other->setFocus();
    // Pending events run before the check, so a hide that is only queued counts as well.
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible());
}
