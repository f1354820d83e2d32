// The style types and sizes page: adding, renaming, stopping, starting and
// deleting sizes, the style-type tree and its menu, on a seeded shop.
#include "StyleSizeFixture.h"

#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CNameListDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinMenu.h"
#include "CSpreadGrid.h"
#include "CStyleSizeDlg.h"
#include "GridHelpers.h"
#include "GridRowKeys.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Works the page as an operator does and compares the database, the tree, the grid and the tip.
// The fixture has the page open with 风衣 selected when a test starts, and boxes records the message
// boxes that would have been shown.
class StyleSizePage : public StyleSizeFixture {
protected:
    // 新增码号, then the texts and Enter in 码号.
    bool AddSize(const QString& size, const QString& style)
    {
        // Pressing the button starts a new entry whatever the last call left behind, so AddSize
        // can be called again after a refusal.
        QTest::mouseClick(dlg->NewSizeButton(), Qt::LeftButton);
        dlg->SizeEdit()->SetText(size);
        dlg->StyleEdit()->SetText(style);
        // Counted just before Enter, so that a difference afterwards comes from this save. The
        // count covers the sizes of every style type, because the size may go to a new one.
        const int before = Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel"));
        Key(dlg->SizeEdit(), Qt::Key_Return);
        // A restarted size adds no row but empties 码号 as a new one does.
        return Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel")) != before ||
               (!size.isEmpty() && dlg->SizeEdit()->text().isEmpty());
    }
    // Empty while the tip is hidden, so an old text cannot be taken for a new refusal.
    [[nodiscard]] QString TipText() const { return dlg->Tip().IsShown() ? dlg->Tip().Text() : QString(); }
};

TEST_F(StyleSizePage, OpensWithAStyleSelectedAndItsSizesListed)
{
    // The first fill selected the first style type of the list.
    auto fresh = std::make_unique<CStyleSizeDlg>(*main);
    // This second page is never shown and nothing is selected on it by the test. Its current style
    // is therefore the one that its own first fill chose.
    ASSERT_FALSE(fresh->StyleList().isEmpty());
    EXPECT_EQ(fresh->CurrentStyleName(), fresh->StyleList().first().m_strName);
    EXPECT_FALSE(fresh->SaveButton()->isEnabled());
    EXPECT_FALSE(fresh->IsEditAreaOpen());

    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}));
    EXPECT_EQ(SSGetText(dlg->Grid(), CStyleSizeDlg::kColStop, 0), QStringLiteral("操作"));
    EXPECT_EQ(SSGetColWidthInPixels(dlg->Grid(), CStyleSizeDlg::kColID), 0);
    EXPECT_EQ(SSGetColWidthInPixels(dlg->Grid(), CStyleSizeDlg::kColIsDisable), 0);
    // The grid is filled with empty rows down to the bottom.
    EXPECT_EQ(SSGetMaxRows(dlg->Grid()), dlg->RowsThatFit());
    // For the page height of 600 this is 438 / 23, which integer division makes 19 rows, so three
    // sizes leave 16 empty ones.
    EXPECT_EQ(dlg->RowsThatFit(), (600 - 79 - 83) / 23);
}

TEST_F(StyleSizePage, ANewSizeUnderANewStyleMakesBothAndTheTreeListsIt)
{
    EXPECT_TRUE(AddSize(QStringLiteral("XL"), QStringLiteral("马甲")));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='马甲' AND IsDisable=0")), 1);
    EXPECT_EQ(SizeID(QStringLiteral("马甲"), QStringLiteral("XL")) > 0, true);
    EXPECT_TRUE(TreeNames().contains(QStringLiteral("马甲")));
    // The selection moves from 风衣 to the style type just made, so the grid lists the one new size
    // and not the three of 风衣.
    EXPECT_EQ(dlg->CurrentStyleName(), QStringLiteral("马甲"));
    EXPECT_EQ(GridSizes(), QStringList{QStringLiteral("XL")});
    // The entry stays open for the next size, 码号 emptied.
    EXPECT_TRUE(dlg->IsEditAreaOpen());
    EXPECT_TRUE(dlg->SizeEdit()->text().isEmpty());
}

TEST_F(StyleSizePage, ALiveDuplicateIsRefusedAndAStoppedOneStartedAgain)
{
    // M is live under 风衣, so neither the row count changes nor the field is emptied, and AddSize
    // gives false. The refused text is left selected for retyping.
    EXPECT_FALSE(AddSize(QStringLiteral("M"), QStringLiteral("风衣")));
    EXPECT_EQ(TipText(), QStringLiteral("码号和款型组合已经存在，请重新输入！"));
    EXPECT_EQ(dlg->SizeEdit()->selectedText(), QStringLiteral("M"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣'")), 3);

    main->m_db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE StyleName='风衣' AND SizeName='M'"));
    // The size was stopped behind the page's back, so the grid has to be filled again to leave it
    // out.
    dlg->FillSizeList();
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("L")}));
    // Here AddSize gives true by way of the emptied field, as the row count stays at 3. M comes
    // back between S and L, in its old place.
    EXPECT_TRUE(AddSize(QStringLiteral("M"), QStringLiteral("风衣")));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='M'")), 0);
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}));
}

TEST_F(StyleSizePage, FieldChecksAreTipsAtTheField)
{
    struct Case {
        const char* size;
        const char* style;
        const char* tip;
    };
    // Blanks alone count as an empty size. 全部款型 is the caption of the tree's root and so cannot be
    // used as the name of a style type.
    const Case cases[] = {
        {"", "风衣", "码号不能为空！"},
        {"  ", "风衣", "码号不能为空！"},
        {"XL", "", "款型不能为空！"},
        {"XL", "全部款型", "款型不能为全部款型！"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AddSize(QString::fromUtf8(c.size), QString::fromUtf8(c.style))) << c.tip;
        EXPECT_EQ(TipText(), QString::fromUtf8(c.tip));
    }
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE SizeName='XL' AND StyleName='风衣'")), 0);
}

TEST_F(StyleSizePage, ARenameReachesTheSkusAndTheBillLines)
{
    // Also makes the SKU for M, which is why StyleData has one row to rename below.
    PutBillLine(QStringLiteral("风衣"), QStringLiteral("M"), 2);
    const int row = GridRowOf(QStringLiteral("M"));
    ASSERT_GT(row, 0);
    dlg->OnGridButton(CStyleSizeDlg::kColEdit, row);
    ASSERT_TRUE(dlg->IsEditAreaOpen());
    // While an existing size is edited its style type is fixed; just the size name can change.
    EXPECT_FALSE(dlg->StyleEdit()->isEnabled());
    EXPECT_EQ(dlg->SizeEdit()->text(), QStringLiteral("M"));

    // Onto another live size of the style: refused, nothing changed.
    dlg->SizeEdit()->SetText(QStringLiteral("L"));
    Key(dlg->SizeEdit(), Qt::Key_Return);
    EXPECT_EQ(TipText(), QStringLiteral("码号和款型组合已经存在，请重新输入！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName='风衣' AND SizeName='M'")), 1);

    dlg->SizeEdit()->SetText(QStringLiteral("中码"));
    // Unlike adding a size, which leaves the entry open for the next one, saving a rename closes
    // it and disables the save button. The renamed size keeps its place between S and L.
    QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='中码'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName='风衣' AND SizeName='中码'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE SizeName='中码'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE SizeName='M' AND StyleName='风衣'")), 0);
    EXPECT_FALSE(dlg->IsEditAreaOpen());
    EXPECT_FALSE(dlg->SaveButton()->isEnabled());
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("中码"), QStringLiteral("L")}));
}

TEST_F(StyleSizePage, ASizeWithStockCannotBeStoppedButAStoppedOneCanBeStarted)
{
    PutStock(QStringLiteral("风衣"), QStringLiteral("M"), 3);
    int row = GridRowOf(QStringLiteral("M"));
    // A real click, so this also covers the way from the button cell to the page's handler, which
    // tests calling OnGridButton leave out.
    ClickCell(CStyleSizeDlg::kColStop, row);
    EXPECT_EQ(TipText(), QStringLiteral("此码号对应货品的数量不全为0，不能停用！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleTypeSizeRel WHERE ID=?"),
                    {SizeID(QStringLiteral("风衣"), QStringLiteral("M"))}),
              0);

    // Stopped earlier (by another way in), with stock now: it comes back.
    main->m_db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE StyleName='风衣' AND SizeName='M'"));
    // Stopped sizes are not listed until the button has been pressed. Pressing it refills the
    // grid, so the row is looked up again and not reused.
    QTest::mouseClick(dlg->ShowAllButton(), Qt::LeftButton);
    row = GridRowOf(QStringLiteral("M"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(SSGetText(dlg->Grid(), CStyleSizeDlg::kColIsDisable, row), QStringLiteral("1"));
    dlg->OnGridButton(CStyleSizeDlg::kColStop, row);
    // Starting goes through without a question and in spite of the 3 in stock: the stock check
    // applies to stopping alone.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleTypeSizeRel WHERE ID=?"),
                    {SizeID(QStringLiteral("风衣"), QStringLiteral("M"))}),
              0);
    EXPECT_EQ(dlg->EditTarget(), 0);
}

TEST_F(StyleSizePage, DeletingASizeIsRefusedWhileUsedOrInStock)
{
    // S is used in a bill and M has stock, so each refusal has one cause and its own tip. L has
    // neither.
    PutBillLine(QStringLiteral("风衣"), QStringLiteral("S"), 1);
    PutStock(QStringLiteral("风衣"), QStringLiteral("M"), 2);
    dlg->OnGridButton(CStyleSizeDlg::kColDelete, GridRowOf(QStringLiteral("S")));
    EXPECT_EQ(TipText(), QStringLiteral("该款型码号已经使用，不能被删除！"));
    dlg->OnGridButton(CStyleSizeDlg::kColDelete, GridRowOf(QStringLiteral("M")));
    EXPECT_EQ(TipText(), QStringLiteral("该款型码号库存不为零，不能被删除！"));
    // Both refusals come before the question, so the operator is not asked about a deletion that
    // cannot happen.
    EXPECT_TRUE(boxes.shown.isEmpty());

    dlg->OnGridButton(CStyleSizeDlg::kColDelete, GridRowOf(QStringLiteral("L")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的码号吗？"));
    EXPECT_EQ(SizeID(QStringLiteral("风衣"), QStringLiteral("L")), 0);
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("M")}));
}

TEST_F(StyleSizePage, AButtonInAnEmptyRowDoesNothing)
{
    // The sizes fill the grid from the top, so the row after the last one, L, is a filler row.
    const int empty = GridRowOf(QStringLiteral("L")) + 1;
    dlg->OnGridButton(CStyleSizeDlg::kColDelete, empty);
    // The target is still -1, as nothing has been started. Once a new size is begun it is 0, which
    // the check after the double click relies on.
    EXPECT_EQ(dlg->EditTarget(), -1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // A double click there starts a new size.
    dlg->OnGridDblClick(CStyleSizeDlg::kColName, empty);
    EXPECT_TRUE(dlg->IsEditAreaOpen());
    EXPECT_EQ(dlg->EditTarget(), 0);
    EXPECT_EQ(dlg->StyleEdit()->text(), QStringLiteral("风衣"));
}

TEST_F(StyleSizePage, StyleTypeDeleteRefusalsAndDelete)
{
    // One obstacle is put in at a time and removed before the next, so each tip can be tied to its
    // cause: first the bill line, then the product.
    PutBillLine(QStringLiteral("风衣"), QStringLiteral("S"), 1);
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdDelete);
    EXPECT_EQ(TipText(), QStringLiteral("此款型已经在单据中使用，不允许被删除！"));
    main->m_db.execDML(QStringLiteral("DELETE FROM ClthSKUBillItems"));
    main->m_db.execDML(QStringLiteral("INSERT INTO Products(ProductID,ProductName,StyleType,IsLocal) "
                                      "VALUES(7,'长风衣','风衣',1)"));
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdDelete);
    EXPECT_EQ(TipText(), QStringLiteral("此款型已经在货品库存中使用，不能删除！"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    main->m_db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=7"));
    // With the bill line and the product gone the question is asked and the type is deleted along
    // with its three sizes. The SKU made for the bill line does not hold this up. No style is
    // selected afterwards.
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdDelete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的款型吗？"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='风衣'")), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣'")), 0);
    EXPECT_FALSE(TreeNames().contains(QStringLiteral("风衣")));
    EXPECT_TRUE(dlg->CurrentStyleName().isEmpty());
}

TEST_F(StyleSizePage, StoppingAStyleWithStockIsRefusedStartingIsNot)
{
    PutStock(QStringLiteral("风衣"), QStringLiteral("S"), 1);
    // The stop and start command is one entry whose text follows the state of the style type: 停用款型
    // while it is live, 启用款型 once it is stopped.
    CSkinMenu menu;
    ASSERT_TRUE(dlg->BuildStyleMenu(menu));
    EXPECT_EQ(menu.ActionOfCommand(CStyleSizeDlg::kCmdStopStart)->text(), QStringLiteral("停用款型"));
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdStopStart);
    EXPECT_EQ(TipText(), QStringLiteral("此款型对应货品的数量不全为0，不能停用！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleType WHERE STName='风衣'")), 0);

    // Stops the type and its sizes directly, as the page refuses to while there is stock. The
    // stock is still there when the type is started again below.
    main->m_db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=1 WHERE STName='风衣'"));
    main->m_db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE StyleName='风衣'"));
    CSkinMenu again;
    ASSERT_TRUE(dlg->BuildStyleMenu(again));
    EXPECT_EQ(again.ActionOfCommand(CStyleSizeDlg::kCmdStopStart)->text(), QStringLiteral("启用款型"));
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdStopStart);
    // Starting the style type starts its sizes too, all three here, and leaves it selected.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣' AND IsDisable=0")), 3);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleType WHERE STName='风衣'")), 0);
    EXPECT_EQ(dlg->CurrentStyleName(), QStringLiteral("风衣"));
    EXPECT_EQ(GridSizes().size(), 3);
}

TEST_F(StyleSizePage, ShowAllListsTheStoppedOnesAndSaysSo)
{
    main->m_db.execDML(QStringLiteral("UPDATE StyleTypeSizeRel SET IsDisable=1 WHERE StyleName='风衣' AND SizeName='L'"));
    QString error;
    // Added live and then stopped by SQL, so that the tree has a stopped style type to leave out.
    CClothingBLL().AddStyleType(main->m_db, QStringLiteral("旧款"), 0, error);
    main->m_db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=1 WHERE STName='旧款'"));
    // Filling the tree also brings the size list up to date: L, stopped above, is missing from the
    // grid without a call to FillSizeList.
    dlg->FillTree();
    EXPECT_FALSE(TreeNames().contains(QStringLiteral("旧款")));
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("M")}));
    EXPECT_EQ(dlg->ShowAllButton()->text(), QStringLiteral("显示全部(&S)"));

    QTest::mouseClick(dlg->ShowAllButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->ShowAllButton()->text(), QStringLiteral("隐藏停用(&S)"));
    EXPECT_TRUE(TreeNames().contains(QStringLiteral("旧款")));
    EXPECT_EQ(GridSizes(), (QStringList{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}));
    const int row = GridRowOf(QStringLiteral("L"));
    // The button of a stopped row offers to start it. The caption belongs to the cell type in the
    // model, so the grid row has to be turned into a model row first.
    EXPECT_EQ(dlg->Grid()->model().cellType(dlg->Grid()->modelRow(row), CStyleSizeDlg::kColStop).caption,
              QStringLiteral("启用"));

    QTest::mouseClick(dlg->ShowAllButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->ShowAllButton()->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_FALSE(TreeNames().contains(QStringLiteral("旧款")));
}

TEST_F(StyleSizePage, TheRootListsNothingOffersNoMenuAndCannotTakeASize)
{
    // The root stands for all style types and is not one itself, so there is nothing to list or to
    // offer a menu for.
    dlg->Tree()->setCurrentItem(dlg->Tree()->topLevelItem(0));
    QApplication::processEvents();
    EXPECT_EQ(dlg->CurrentStyleName(), QStringLiteral("全部款型"));
    EXPECT_TRUE(GridSizes().isEmpty());
    CSkinMenu menu;
    EXPECT_FALSE(dlg->BuildStyleMenu(menu));
    EXPECT_TRUE(menu.actions().isEmpty());

    QTest::mouseClick(dlg->NewSizeButton(), Qt::LeftButton);
    // With the root selected its caption is not carried into the entry, whereas with a style type
    // selected the name is filled in.
    EXPECT_TRUE(dlg->StyleEdit()->text().isEmpty());
    dlg->SizeEdit()->SetText(QStringLiteral("XL"));
    dlg->StyleEdit()->SetText(QStringLiteral("全部款型"));
    EXPECT_FALSE(dlg->OnSave());
    EXPECT_EQ(TipText(), QStringLiteral("款型不能为全部款型！"));
}

TEST_F(StyleSizePage, TheMenuFollowsTheRights)
{
    struct Case {
        QStringList rights;
        QList<int> commands;
    };
    // The right 1006 gives the rename, 1007 the stop and start, and 1008 the delete. The lists are
    // compared in order, so the order of the menu entries is checked as well.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("1006")}, {CStyleSizeDlg::kCmdRename}},
        {{QStringLiteral("1007")}, {CStyleSizeDlg::kCmdStopStart}},
        {{QStringLiteral("1008")}, {CStyleSizeDlg::kCmdDelete}},
        {{QStringLiteral("1006"), QStringLiteral("1007"), QStringLiteral("1008")},
         {CStyleSizeDlg::kCmdRename, CStyleSizeDlg::kCmdStopStart, CStyleSizeDlg::kCmdDelete}},
    };
    // Switched off so that the menu is decided by the rights set in each case.
    main->m_bIsAdmin = false;
    for (const Case& c : cases) {
        main->m_arrRights = c.rights;
        CSkinMenu menu;
        // Without any of the rights the menu is empty but the call still gives true; for the root
        // it gives false.
        EXPECT_TRUE(dlg->BuildStyleMenu(menu));
        QList<int> commands;
        for (const QAction* action : menu.actions())
            commands << CSkinMenu::CommandOf(action);
        EXPECT_EQ(commands, c.commands) << c.rights.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(StyleSizePage, ARenameThroughTheMenuLeavesNoStyleSelected)
{
    // Set before the command, which does not return until the modal name dialog has closed. The
    // timer then fills in the dialog from within its event loop.
    QTimer::singleShot(0, [] {
        auto* name = QApplication::activeModalWidget();
        ASSERT_NE(name, nullptr);
        auto* edit = name->findChild<CSkinEdit*>(QStringLiteral("ctl_2416"));
        edit->SetText(QStringLiteral("长风衣"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    dlg->OnStyleCommand(CStyleSizeDlg::kCmdRename);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='长风衣'")), 3);
    EXPECT_TRUE(TreeNames().contains(QStringLiteral("长风衣")));
    // The three sizes have moved to the new name and the tree lists it, but nothing is selected.
    // Whoever goes on after a rename has to select a style first.
    EXPECT_TRUE(dlg->CurrentStyleName().isEmpty());
    EXPECT_TRUE(dlg->StyleEdit()->text().isEmpty());
}

TEST_F(StyleSizePage, ThePickListWritesTheChosenStyle)
{
    QTest::mouseClick(dlg->NewSizeButton(), Qt::LeftButton);
    QTest::mouseClick(dlg->PickButton(), Qt::LeftButton);
    ASSERT_NE(dlg->PickList(), nullptr);
    EXPECT_EQ(dlg->PickList()->Items().size(), dlg->StyleList().size());
    // One move from the start of the list chooses its second entry, index 1, writes it to the
    // field and closes the list.
    dlg->PickList()->MoveSelection(true, true);
    EXPECT_EQ(dlg->StyleEdit()->text(), dlg->StyleList().at(1).m_strName);
    EXPECT_FALSE(dlg->PickList()->isVisible());
}

TEST_F(StyleSizePage, EscIsSwallowedAndEnterOnTheTreeSavesNothing)
{
    QTest::mouseClick(dlg->NewSizeButton(), Qt::LeftButton);
    // The style field already holds 风衣, taken over from the selected style type, so the entry is
    // complete and a stray Enter would have something to save.
    dlg->SizeEdit()->SetText(QStringLiteral("XXL"));
    Key(dlg->SizeEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->IsEditAreaOpen());
    Key(dlg->Tree(), Qt::Key_Return);
    EXPECT_EQ(SizeID(QStringLiteral("风衣"), QStringLiteral("XXL")), 0);
    // Enter in the style field does save, here with the key of the number pad. This shows that the
    // Enter on the tree was ignored because of where it was pressed, not because the entry was
    // incomplete.
    Key(dlg->StyleEdit(), Qt::Key_Enter);
    EXPECT_GT(SizeID(QStringLiteral("风衣"), QStringLiteral("XXL")), 0);
}

}  // namespace

// The scroll strip follows the list the tree chooses: a style type with more
// sizes than fit scrolls on the grid's own bar with no strip over it; a short
// one, chosen after it, shows the strip again.
TEST_F(StyleSizePage, TheScrollStripFollowsTheListOfTheChosenStyle)
{
    QStringList many;
    // At 900 x 600 this makes 19 + 5 = 24 sizes, more than the grid can show at once.
    for (int i = 1; i <= dlg->RowsThatFit() + 5; ++i)
        many << QStringLiteral("%1码").arg(i);
    AddStyleType(QStringLiteral("大码款"), many);
    dlg->FillTree();
    // Both ends of the strip have to be visible; a widget that is missing counts as not shown.
    const auto stripShown = [this] {
        const QWidget* up = dlg->findChild<QWidget*>(QStringLiteral("ctl_2189"));
        const QWidget* down = dlg->findChild<QWidget*>(QStringLiteral("ctl_2191"));
        return up && down && up->isVisible() && down->isVisible();
    };
    ASSERT_TRUE(stripShown());

    SelectStyle(QStringLiteral("大码款"));
    ASSERT_EQ(GridSizes().size(), many.size());
    EXPECT_FALSE(stripShown());
    // Ten pixels more make 448 / 23, still 19 rows. The resize lays the page out anew without
    // making the long list fit, so the strip must stay hidden.
    dlg->resize(900, 610);
    QApplication::processEvents();
    EXPECT_FALSE(stripShown());

    SelectStyle(QStringLiteral("风衣"));
    EXPECT_EQ(SSGetMaxRows(dlg->Grid()), dlg->RowsThatFit());
    EXPECT_TRUE(stripShown());
}

// A size's row by key: Enter edits it as 修改 does, Delete asks as 删除 does
// (Cancel keeps it), Tab walks 停用, 删除 and 修改 and then leaves the grid;
// an empty row has no buttons, so its keys do nothing.
TEST_F(StyleSizePage, EnterEditsDeleteAsksAndTabReachesTheRowButtons)
{
    using D = CStyleSizeDlg;
    const int named = GridRowOf(QStringLiteral("L"));
    ASSERT_GT(named, 0);
    // The row of L comes with its three buttons in Tab order. The row after it is filler and has
    // none, which the loop takes as the sign that keys must do nothing there.
    const struct {
        int row;
        std::vector<int> buttons;
    } rows[] = {{named, {D::kColStop, D::kColDelete, D::kColEdit}}, {named + 1, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const bool buttons = !r.buttons.empty();
        // Each step starts on a new page, so an entry opened by the Enter of one step cannot
        // influence the next.
        MakePage();
        GridRowKeys::PressAt(dlg->Grid(), D::kColName, r.row, Qt::Key_Return);
        EXPECT_EQ(dlg->IsEditAreaOpen(), buttons);
        if (buttons) {
            EXPECT_EQ(dlg->SizeEdit()->text(), QStringLiteral("L"));
        }

        MakePage();
        // Boxes recorded for the row before would spoil the count below. The answer is set to
        // Cancel because L must survive for the checks that follow.
        boxes.shown.clear();
        boxes.answer = MsgBox::ResultCancel;
        GridRowKeys::PressAt(dlg->Grid(), D::kColName, r.row, Qt::Key_Delete);
        // An ASSERT, as the text of the first box is read next and an empty list has none.
        ASSERT_EQ(boxes.shown.size(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的码号吗？"));
        }
        EXPECT_GT(SizeID(QStringLiteral("风衣"), QStringLiteral("L")), 0);
        // L is not just kept in the database but still stands in the same row, so the Tab walk
        // below starts where it is meant to.
        EXPECT_EQ(GridRowOf(QStringLiteral("L")), named);

        GridRowKeys::ExpectTabWalk(dlg->Grid(), D::kColName, r.row, r.buttons);
    }
}
