// The colours page: listing, searching, adding, renaming, disabling,
// enabling and deleting colours on a schema-seeded shop, driven with real
// clicks and keys.
#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "CStyleColorDlg.h"
#include "GridHelpers.h"
#include "GridRowKeys.h"
#include "HeadlessMainServices.h"
#include "MsgBoxRecorder.h"
#include "SchemaFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Colours of their own besides the seeded ones:
//   墨绿  enabled, a variant with stock 2
//   浅灰  disabled, a variant with stock 3
//   米白  enabled, on a clothing bill line with count 2
//   藏青  enabled, a variant with stock 0
//   橙黄  enabled, used nowhere
class StyleColorPage : public SchemaFixture {
protected:
    // Builds the shop that each test starts from. Colours go in first, then the stock and bill
    // lines that refer to them by name, then the disabled flag, and the page opens last so that
    // its first listing already reflects all of it.
    void SetUp() override
    {
        SchemaFixture::SetUp();
        // A fatal ASSERT in the base SetUp only returns from that function, so the failure has to
        // be looked for here before any service is built on the schema.
        if (HasFatalFailure())
            return;
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CppSQLite3DB& d = main->m_db;
        for (const char* name : {"墨绿", "浅灰", "米白", "藏青", "橙黄"})
            ASSERT_EQ(clothing.AddStyleColor(d, QString::fromUtf8(name), 0, err), 0);
        Stock(QStringLiteral("墨绿"), 2);
        Stock(QStringLiteral("浅灰"), 3);
        // A variant with count 0 still counts as use in stock: the refusal test expects deleting
        // 藏青 to fail on it.
        Stock(QStringLiteral("藏青"), 0);
        BillLine(QStringLiteral("米白"), 2);
        // 墨绿 also gets a bill line, so a rename has a row to change in each of StyleColor,
        // StyleData and ClthSKUBillItems.
        BillLine(QStringLiteral("墨绿"), 1);
        // Set by SQL because the page refuses to disable a colour whose variants have stock, and
        // 浅灰 has 3.
        d.execDML(QStringLiteral("UPDATE StyleColor SET IsDisable=1 WHERE CName='浅灰'"));
        OpenPage();
    }
    void TearDown() override
    {
        // The page was built on a reference to main, so it has to go first.
        page.reset();
        main.reset();
    }
    // Also called in the middle of a test to get a fresh page. The new page is built before the
    // assignment destroys the old one, so both exist for a moment.
    void OpenPage()
    {
        page = std::make_unique<CStyleColorDlg>(*main);
        page->resize(900, 600);
        page->show();
        // Widgets hold keyboard focus only in the active window, and the key tests depend on
        // focus.
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // Gives the colour one variant, 风衣 in size M, and sets its stock. The rename tests rely on
    // this leaving exactly one StyleData row per colour.
    void Stock(const QString& colour, double count)
    {
        const QString sku = clothing.GetStyleDataSkuId(main->m_db, QStringLiteral("风衣"), colour, QStringLiteral("M"));
        ASSERT_FALSE(sku.isEmpty());
        ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, 7, sku, count), 0);
    }
    // Writes the line straight into the table without going through a bill. The style, size and
    // SKUID 'x' are the same for each line, so only ColorName ties a line to its colour.
    void BillLine(const QString& colour, double count)
    {
        main->m_db.execDML(QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,ProdID,SKUID,"
                                          "StyleName,ColorName,SizeName,ItemCount) "
                                          "VALUES(1,'XSD001',1,7,'x','风衣',?,'M',?)"),
                           {colour, count});
    }
    // Reads the database behind the page, so a test can check what was stored apart from what the
    // grid shows.
    int Field(const QString& sql, const SqlParams& p = {}) { return main->m_db.execScalar(sql, p); }
    int ColourID(const QString& name)
    {
        // MAX over no rows gives NULL, which IFNULL turns into 0, so 0 means that no colour has
        // this name, disabled ones included.
        return Field(QStringLiteral("SELECT IFNULL(MAX(ID),0) FROM StyleColor WHERE CName=?"), {name});
    }
    [[nodiscard]] QStringList Names() const
    {
        QStringList names;
        // Row 0 is the header. Empty names are skipped because the grid is padded with blank rows,
        // so the size of the result is the number of colours listed and not the number of grid
        // rows.
        for (int row = 1; row <= SSGetMaxRows(page->Grid()); ++row)
            if (const QString n = GetGridCellText(page->Grid(), CStyleColorDlg::kColName, row); !n.isEmpty())
                names << n;
        return names;
    }
    // Returns 0 when the name is not listed, which cannot be mistaken for a colour because row 0
    // is the header.
    [[nodiscard]] int RowOf(const QString& name) const
    {
        for (int row = 1; row <= SSGetMaxRows(page->Grid()); ++row)
            if (GetGridCellText(page->Grid(), CStyleColorDlg::kColName, row) == name)
                return row;
        return 0;
    }
    // Clicks the middle of a cell in the row that shows the name. The colour must be listed at
    // that moment, so a disabled one needs 显示全部 first.
    void ClickCell(int col, const QString& name)
    {
        const int row = RowOf(name);
        ASSERT_GT(row, 0) << name.toStdString();
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(page->Grid(), col, row, &cell));
        QWidget* grid = page->Grid();
        // The click must go to the child widget lying under that point, and mouseClick takes a
        // position in that widget's own coordinates, hence the mapFrom below.
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, cell.center()));
        // Lets anything the click has queued run before the test reads the grid or the database.
        QApplication::processEvents();
    }
    // 新增颜色, the name and Enter in the name field.
    void AddByKeys(const QString& name)
    {
        // This may be clicked while the panel is already open, as happens for 湖蓝 in the adding
        // test.
        QTest::mouseClick(page->NewButton(), Qt::LeftButton);
        page->NameEdit()->SetText(name);
        QTest::keyClick(page->NameEdit(), Qt::Key_Return);
    }
    void RenameByKeys(const QString& from, const QString& to)
    {
        ClickCell(CStyleColorDlg::kColEdit, from);
        ASSERT_TRUE(page->IsPanelShown());
        // The old name in the field proves that the click opened the intended row before anything
        // is overwritten.
        ASSERT_EQ(page->NameEdit()->text(), from);
        page->NameEdit()->SetText(to);
        QTest::keyClick(page->NameEdit(), Qt::Key_Return);
    }
    // Gives an empty string while no tip is showing, so text left over from a hidden tip cannot
    // satisfy a check.
    [[nodiscard]] QString TipText() const { return page->Tip().IsShown() ? page->Tip().Text() : QString(); }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CStyleColorDlg> page;
    // Collects the message boxes of the whole test. The checks on its size therefore count from
    // SetUp on, unless the test clears the list itself.
    MsgBoxRecorder boxes;
    CClothingBLL clothing;
    QString err;
};

TEST_F(StyleColorPage, ShowAllListsTheDisabledColourWithItsStartButton)
{
    EXPECT_FALSE(Names().contains(QStringLiteral("浅灰")));
    EXPECT_TRUE(Names().contains(QStringLiteral("墨绿")));
    EXPECT_EQ(SSGetText(page->Grid(), CStyleColorDlg::kColStop, 0), QStringLiteral("操作"));
    // The ID column stays in the grid with width 0, so it is present but not visible.
    EXPECT_EQ(SSGetColWidthInPixels(page->Grid(), CStyleColorDlg::kColID), 0);
    EXPECT_EQ(SSGetRowHeightInPixels(page->Grid(), 0), CStyleColorDlg::kHeaderHeight);
    EXPECT_EQ(SSGetRowHeightInPixels(page->Grid(), 1), CStyleColorDlg::kRowHeight);

    QTest::mouseClick(page->ShowAllButton(), Qt::LeftButton);
    EXPECT_EQ(page->ShowAllButton()->text(), QStringLiteral("隐藏停用(&S)"));
    const int row = RowOf(QStringLiteral("浅灰"));
    ASSERT_GT(row, 0);
    // The caption of a button belongs to its cell type and not to the cell text, and modelRow
    // converts the grid's row number to the model's.
    EXPECT_EQ(page->Grid()->model().cellType(page->Grid()->modelRow(row), CStyleColorDlg::kColStop).caption,
              QStringLiteral("启用"));
    QTest::mouseClick(page->ShowAllButton(), Qt::LeftButton);
    EXPECT_EQ(page->ShowAllButton()->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_FALSE(Names().contains(QStringLiteral("浅灰")));
}

TEST_F(StyleColorPage, AddingEnablesADisabledNameAndRefusesAnEnabledOne)
{
    const int before = Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor"));
    AddByKeys(QStringLiteral("浅灰"));
    // Adding a disabled name must switch the old row back on. The same count together with
    // IsDisable 0 shows that no second row was inserted.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor")), before);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleColor WHERE CName='浅灰'")), 0);
    EXPECT_TRUE(Names().contains(QStringLiteral("浅灰")));
    // The panel stays open, emptied, for the next colour.
    EXPECT_TRUE(page->IsPanelShown());
    EXPECT_TRUE(page->NameEdit()->text().isEmpty());

    // The panel is still open from the first add, so only the text is replaced.
    page->NameEdit()->SetText(QStringLiteral("墨绿"));
    QTest::keyClick(page->NameEdit(), Qt::Key_Return);
    EXPECT_EQ(TipText(), QStringLiteral("颜色名称已经存在，请重新输入！"));
    EXPECT_EQ(page->NameEdit()->text(), QStringLiteral("墨绿"));

    // A name of blanks counts as empty. Enter is sent to the save button here, so that way of
    // saving is tried as well.
    page->NameEdit()->SetText(QStringLiteral("  "));
    QTest::keyClick(page->SaveButton(), Qt::Key_Return);
    EXPECT_EQ(TipText(), QStringLiteral("颜色名称不能为空！"));

    AddByKeys(QStringLiteral("湖蓝"));
    // The search code is made of the pinyin initials: hu lan gives HL, as shen lü gives SL and mi
    // bai gives MB.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='湖蓝' AND SearchCode='HL'")), 1);
    EXPECT_TRUE(page->IsPanelShown());
    // Refused names are reported by the balloon tip alone, never by a message box in this test.
    EXPECT_TRUE(boxes.shown.isEmpty());
    QTest::mouseClick(page->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(page->IsPanelShown());
}

TEST_F(StyleColorPage, RenameCarriesTheNameIntoVariantsAndBillLines)
{
    RenameByKeys(QStringLiteral("墨绿"), QStringLiteral("深绿"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='深绿' AND SearchCode='SL'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='墨绿'")), 0);
    // Variants hold their own copy of the name and of the search code, so a rename has to change
    // both here too.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE ColorName='深绿' AND ColorSearchCode='SL'")),
              1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE ColorName='墨绿'")), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE ColorName='深绿'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE ColorName='墨绿'")), 0);
    // Unlike adding, which keeps the panel open for another name, a finished rename closes it.
    EXPECT_FALSE(page->IsPanelShown());
    EXPECT_TRUE(Names().contains(QStringLiteral("深绿")));
}

TEST_F(StyleColorPage, AFailedRenameOrARenameOntoATakenNameChangesNothing)
{
    // Checks the old name in all three tables, since a rename that stopped halfway would leave
    // them disagreeing.
    const auto unchanged = [this] {
        EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE CName='墨绿'")), 1);
        EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE ColorName='墨绿'")), 1);
        EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE ColorName='墨绿'")), 1);
    };
    RenameByKeys(QStringLiteral("墨绿"), QStringLiteral("米白"));
    EXPECT_EQ(TipText(), QStringLiteral("颜色名称已经存在，请重新输入！"));
    EXPECT_TRUE(page->IsPanelShown());
    unchanged();

    // Makes the variant step of the rename fail in the database. As the colour and the bill line
    // must also keep the old name afterwards, the three updates have to succeed or be undone
    // together.
    main->m_db.execDML(
        QStringLiteral("CREATE TRIGGER no_variants BEFORE UPDATE ON StyleData BEGIN SELECT RAISE(ABORT,'boom'); END"));
    // The refused rename left the panel open on 墨绿, so this is a second try at the same colour.
    page->NameEdit()->SetText(QStringLiteral("深绿"));
    QTest::keyClick(page->NameEdit(), Qt::Key_Return);
    unchanged();
    // The taken name gave only a tip, so the one box is from the database failure.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("颜色"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("修改颜色资料执行失败!")));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("boom")));
    // The name typed is kept for another try.
    EXPECT_TRUE(page->IsPanelShown());
    EXPECT_EQ(page->NameEdit()->text(), QStringLiteral("深绿"));
}

TEST_F(StyleColorPage, RefusalsOfDeleteAndDisable)
{
    struct Case {
        const char* colour;
        int col;
        const char* tip;
    };
    // A use in a bill, a variant with stock 0 and a variant with stock 2 each block with their own
    // message. Zero stock is enough to refuse a delete, while disabling is refused for stock other
    // than 0.
    const Case cases[] = {
        {"米白", CStyleColorDlg::kColDelete, "该颜色在单据中已经使用，不能被删除！"},
        {"藏青", CStyleColorDlg::kColDelete, "该颜色在货品库存中已经使用，不能被删除！"},
        {"墨绿", CStyleColorDlg::kColStop, "此颜色对应货品的数量不全为0，不能停用！"},
    };
    for (const Case& c : cases) {
        ClickCell(c.col, QString::fromUtf8(c.colour));
        EXPECT_EQ(TipText(), QString::fromUtf8(c.tip)) << c.colour;
        EXPECT_EQ(ColourID(QString::fromUtf8(c.colour)) > 0, true);
    }
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleColor WHERE CName='墨绿'")), 0);
    // The refusals come before the delete question, so no box may have appeared yet.
    EXPECT_TRUE(boxes.shown.isEmpty());
    // A button cell never stays the active one.
    int col = -1;
    int row = -1;
    SSGetActiveCell(page->Grid(), &col, &row);
    EXPECT_EQ(col, 0);

    // Enabling a disabled colour with stock goes through.
    QTest::mouseClick(page->ShowAllButton(), Qt::LeftButton);
    // The stock of 3 would block disabling this colour but does not block enabling it.
    ClickCell(CStyleColorDlg::kColStop, QStringLiteral("浅灰"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleColor WHERE CName='浅灰'")), 0);

    // An unused colour is deleted after the question.
    ClickCell(CStyleColorDlg::kColDelete, QStringLiteral("橙黄"));
    // The recorder's preset answer lets the deletion go ahead; the key test sets Cancel to see the
    // opposite.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的颜色吗？"));
    EXPECT_EQ(ColourID(QStringLiteral("橙黄")), 0);
    EXPECT_FALSE(Names().contains(QStringLiteral("橙黄")));
}

TEST_F(StyleColorPage, ASearchNarrowsAndAChangeListsEveryColourAgain)
{
    // Counts the enabled colours only, as the page opens with disabled ones hidden.
    const int all = Names().size();
    page->SearchEdit()->SetText(QStringLiteral("MB"));
    QTest::keyClick(page->SearchEdit(), Qt::Key_Return);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("米白")});

    // 米白 is on a bill line but has no stock, which rules out deleting it but not disabling it.
    ClickCell(CStyleColorDlg::kColStop, QStringLiteral("米白"));
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM StyleColor WHERE CName='米白'")), 1);
    // The change drops the filter although MB stays in the search field: the list goes from one
    // colour to all but the one just disabled.
    EXPECT_EQ(Names().size(), all - 1);
    EXPECT_EQ(page->SearchEdit()->text(), QStringLiteral("MB"));

    // Escape leaves the page as it is; Enter on 查找 searches.
    QTest::keyClick(page->SearchButton(), Qt::Key_Return);
    // Searching MB again finds nothing, because its only match is now disabled and hidden.
    EXPECT_TRUE(Names().isEmpty());
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(StyleColorPage, MoreColoursThanRowsGrowTheGridAndHideTheScrollPieces)
{
    // Few colours: empty rows follow them down to the bottom.
    page->SearchEdit()->SetText(QStringLiteral("MB"));
    QTest::mouseClick(page->SearchButton(), Qt::LeftButton);
    EXPECT_TRUE(page->ScrollPiecesShown());
    EXPECT_EQ(SSGetMaxRows(page->Grid()), page->VisibleRows());
    // Three more than fit, on top of the colours already there, so the list must overflow whatever
    // the window's height. They are added behind the page's back and appear only after the next
    // search.
    for (int i = 0; i < page->VisibleRows() + 3; ++i)
        ASSERT_EQ(clothing.AddStyleColor(main->m_db, QStringLiteral("色%1").arg(i), 0, err), 0);
    page->SearchEdit()->clear();
    QTest::mouseClick(page->SearchButton(), Qt::LeftButton);
    const int count = Field(QStringLiteral("SELECT COUNT(*) FROM StyleColor WHERE IsDisable=0 AND IsDelete=0"));
    EXPECT_EQ(Names().size(), count);
    // With more colours than visible rows there is no padding, so each grid row is a colour.
    EXPECT_EQ(SSGetMaxRows(page->Grid()), count);
    EXPECT_FALSE(page->ScrollPiecesShown());
}

TEST_F(StyleColorPage, FailedStopStartOrDeleteShowsItsTitle)
{
    struct Case {
        const char* trigger;
        const char* colour;
        int col;
        const char* title;
    };
    // Stopping 橙黄 and starting 浅灰 use the same button column and are expected to report under the
    // same title.
    const Case cases[] = {
        {"BEFORE UPDATE ON StyleColor", "橙黄", CStyleColorDlg::kColStop, "停用颜色资料执行失败!"},
        {"BEFORE UPDATE ON StyleColor", "浅灰", CStyleColorDlg::kColStop, "停用颜色资料执行失败!"},
        {"BEFORE DELETE ON StyleColor", "橙黄", CStyleColorDlg::kColDelete, "删除颜色资料执行失败!"},
    };
    // Without this 浅灰 would have no row to click.
    QTest::mouseClick(page->ShowAllButton(), Qt::LeftButton);
    for (const Case& c : cases) {
        // Each case has its own trigger, dropped at the end of the round because the next one
        // reuses the name.
        main->m_db.execDML(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT,'boom'); END")
                               .arg(QString::fromLatin1(c.trigger)));
        boxes.shown.clear();
        ClickCell(c.col, QString::fromUtf8(c.colour));
        ASSERT_FALSE(boxes.shown.isEmpty()) << c.colour;
        // The delete case first shows its question and then the failure, so the last box is the
        // one to check.
        EXPECT_EQ(boxes.shown.last().caption, QStringLiteral("颜色"));
        EXPECT_TRUE(boxes.shown.last().text.startsWith(QString::fromUtf8(c.title))) << c.colour;
        EXPECT_GT(ColourID(QString::fromUtf8(c.colour)), 0);
        main->m_db.execDML(QStringLiteral("DROP TRIGGER fail"));
    }
}

// A colour's row by key: Enter renames it as 修改 does, Delete asks as 删除
// does (Cancel keeps it), Tab walks 停用, 删除 and 修改 and then leaves the
// grid. The seeded colours fill every row; the sizes page tries the keys
// on an empty row of the same list.
TEST_F(StyleColorPage, EnterRenamesDeleteAsksAndTabReachesTheRowButtons)
{
    using D = CStyleColorDlg;
    // The row number is kept for the reopened page below, which lists the same colours in the same
    // order.
    const int row = RowOf(QStringLiteral("橙黄"));
    ASSERT_GT(row, 0);
    GridRowKeys::PressAt(page->Grid(), D::kColName, row, Qt::Key_Return);
    EXPECT_TRUE(page->IsPanelShown());
    EXPECT_EQ(page->NameEdit()->text(), QStringLiteral("橙黄"));

    // A fresh page has the rename panel closed again, so Delete is tried from the plain list.
    OpenPage();
    // Must be set before the key press, because the question is answered while the key is being
    // handled.
    boxes.answer = MsgBox::ResultCancel;
    GridRowKeys::PressAt(page->Grid(), D::kColName, row, Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的颜色吗？"));
    EXPECT_GT(ColourID(QStringLiteral("橙黄")), 0);
    EXPECT_EQ(RowOf(QStringLiteral("橙黄")), row);

    GridRowKeys::ExpectTabWalk(page->Grid(), D::kColName, row, {D::kColStop, D::kColDelete, D::kColEdit});
}

}  // namespace
