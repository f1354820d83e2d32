// The products and stock page against a seeded shop with the main window's
// services headless: the fill and its zero-stock filter, the search, the
// layout by rights, the tool bar, the grid's keys and clicks.
#include "CProdStockDlg.h"
#include "ProductsFixture.h"

#include "CBalloonTip.h"
#include "CBusyGuard.h"
#include "CGrapChexBox.h"
#include "CProductMultiSelDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "ExcelCellText.h"
#include "RecordingExportUi.h"
#include "SpreadApi.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a real page window over a seeded product database, with the main window's services
// replaced by ones that record calls and return preset results. A test first seeds products,
// rights and settings, then calls Open, which builds and shows a page on the fixture's main
// object. It then acts through the page's handlers or through simulated mouse and key events, and
// reads results back from the grid, the database or the recorded calls. Adding a product later
// changes only the database, so the grid lists it after the next refill. Names and Search work on
// the current page and need Open first.
class ProdStockTest : public ProductsFixture {
protected:
    // The base part comes first because it provides the database and main object used here. A
    // fatal assertion there only returns from the base function, so the failure has to be checked
    // before going on.
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Adds a third level: 浓缩汁 lies under 果汁, which itself counts as part of 饮料. The category
        // test needs this depth.
        AddCategory(QStringLiteral("浓缩汁"), QStringLiteral("果汁"));
    }
    void TearDown() override
    {
        // The page was built on *main, so it is destroyed before the base fixture takes its own
        // part down.
        dlg.reset();
        ProductsFixture::TearDown();
    }

    // An operator with only these rights ("admin" for an administrator).
    void Operator(const QStringList& rights)
    {
        // Only a list holding exactly "admin" makes an administrator. The rights list is then left
        // empty, so whatever an administrator sees comes from the flag alone and not from a listed
        // right.
        main->m_bIsAdmin = rights == QStringList{QStringLiteral("admin")};
        main->m_arrRights = main->m_bIsAdmin ? QStringList() : rights;
    }

    // Call this after rights, settings and products are in place, since the page shows its first
    // list and layout on opening. The default size leaves room for the whole tool bar; a test may
    // pass a smaller one.
    CProdStockDlg& Open(int width = 900, int height = 560)
    {
        // On a repeated Open the new page is constructed first, and only then does the assignment
        // delete the old one, so both exist for a moment.
        dlg = std::make_unique<CProdStockDlg>(*main);
        dlg->resize(width, height);
        dlg->show();
        // Simulated keys depend on the focus widget, which Qt reports only within the active
        // window.
        QApplication::setActiveWindow(dlg.get());
        (void)QTest::qWaitForWindowExposed(dlg.get());
        // Lets queued events run, so that tests read a settled page.
        QApplication::processEvents();
        return *dlg;
    }

    // The names of the listed rows, in order.
    QStringList Names() const
    {
        QStringList names;
        // Grid rows count from 1, and LoadedRows leaves out the blank rows that fill the page
        // below the list.
        for (int r = 1; r <= dlg->LoadedRows(); ++r)
            names << SSGetText(dlg->Grid(), CProdStockDlg::kColName, r);
        return names;
    }

    // Sets the whole text and calls the find handler directly, so no key events take part. The
    // tests of typing and Enter send keys to the edit instead.
    void Search(const QString& text)
    {
        dlg->SearchEdit()->setText(text);
        dlg->OnButtonFind();
    }

    // Null until Open has run. Each further Open replaces the page, so widget pointers taken from
    // the former one must not be kept.
    std::unique_ptr<CProdStockDlg> dlg;
};

// The six stocks sit around the limit at two decimals: 0.004 and -0.004 round to zero and go with
// the plain 0, while 0.005 and -3 stay. Three of the six rows are therefore left.
TEST_F(ProdStockTest, HideZeroStockHidesWhatRoundsToZeroAndKeepsNegativeStock)
{
    AddProduct(QStringLiteral("甲正"), QStringLiteral("饮料"), 5);
    AddProduct(QStringLiteral("乙零"), QStringLiteral("饮料"), 0);
    AddProduct(QStringLiteral("丙微"), QStringLiteral("饮料"), 0.004);
    AddProduct(QStringLiteral("丁负"), QStringLiteral("饮料"), -3);
    AddProduct(QStringLiteral("戊负微"), QStringLiteral("饮料"), -0.004);
    AddProduct(QStringLiteral("己半"), QStringLiteral("饮料"), 0.005);
    Open();
    EXPECT_TRUE(dlg->ShowsAllStock());
    EXPECT_EQ(dlg->LoadedRows(), 6);

    dlg->OnButtonHideZeroStock();
    // Both lists are sorted before comparing, so the test fixes which products stay and not their
    // order in the grid.
    QStringList shown = Names();
    shown.sort();
    QStringList expected{QStringLiteral("甲正"), QStringLiteral("丁负"), QStringLiteral("己半")};
    expected.sort();
    EXPECT_EQ(shown, expected);
    for (int r = 1; r <= dlg->LoadedRows(); ++r) {
        if (SSGetText(dlg->Grid(), CProdStockDlg::kColName, r) == QStringLiteral("丁负")) {
            EXPECT_EQ(SSGetText(dlg->Grid(), CProdStockDlg::kColStock, r), QStringLiteral("-3.00"));
        }
    }
    // Rows below the list carry no buttons or tick boxes any more.
    const int below = dlg->LoadedRows() + 1;
    // With three rows left this is row 4, which held a product while all six were listed. Its cell
    // type must return to static, or a button would remain on an empty row.
    EXPECT_EQ(dlg->Grid()->model().cellType(dlg->Grid()->modelRow(below), CProdStockDlg::kColDelete).kind,
              CellKind::Static);
    EXPECT_EQ(dlg->Grid()->model().cellType(dlg->Grid()->modelRow(1), CProdStockDlg::kColDelete).kind,
              CellKind::Button);
}

TEST_F(ProdStockTest, OddNumbersShowAsPrintedWithTheDecimalsAndAShorterListLeavesNothingOfTheLongerOne)
{
    // A stock of -0.004 rounds to zero and must print as "0.00", without a minus sign.
    const int odd = AddProduct(QStringLiteral("甲奇"), QStringLiteral("饮料"), -0.004);
    // Halves stored just below their decimal text, and one stored exactly,
    // which rounds away from zero.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET InPrice=2.675, WholesalePrice=1.005, Price=12345678.125, "
                                      "InitStock=0.015 WHERE ProductID=?;"),
                       {odd});
    AddProduct(QStringLiteral("乙整"), QStringLiteral("饮料"), 7.5, QStringLiteral("B02"), QStringLiteral("4"),
               QStringLiteral("乙的备注"));
    AddProduct(QStringLiteral("丙整"), QStringLiteral("食品"), 2);
    // Set before Open so that the first fill already formats with two decimals for counts and
    // prices.
    main->m_nCountDecimals = 2;
    main->m_nPriceDecimals = 2;
    Open();
    ASSERT_EQ(dlg->LoadedRows(), 3);
    // indexOf counts from 0 and grid rows from 1. The order of the list is not assumed, so the row
    // is looked up by name.
    const int row = int(Names().indexOf(QStringLiteral("甲奇"))) + 1;
    const CSpreadGrid* grid = dlg->Grid();
    // Each cell is checked twice: the text the grid holds, and the text it draws, which adds
    // thousands separators. 2.675 is held in binary as slightly less, so it gives 2.67;
    // 12345678.125 is exact and goes up to 12345678.13.
    const struct {
        int col;
        const char* stored;
        const char* shown;
    } cells[] = {{CProdStockDlg::kColStock, "0.00", "0.00"},
                 {CProdStockDlg::kColInPrice, "2.67", "2.67"},
                 {CProdStockDlg::kColWholesale, "1.00", "1.00"},
                 {CProdStockDlg::kColPrice, "12345678.13", "12,345,678.13"},
                 {CProdStockDlg::kColInitStock, "0.01", "0.01"}};
    for (const auto& c : cells) {
        EXPECT_EQ(SSGetText(grid, c.col, row), QString::fromLatin1(c.stored)) << c.col;
        EXPECT_EQ(grid->model().displayText(grid->modelRow(row), c.col), QString::fromLatin1(c.shown)) << c.col;
    }

    // Ticks and texts of the longer list are gone from every row of the
    // shorter one and from the rows after it.
    for (int r = 1; r <= 3; ++r)
        SSSetText(dlg->Grid(), CProdStockDlg::kColTick, r, QStringLiteral("1"));
    // Only one product matches, so the list shrinks from three rows to one. Row 1 was ticked
    // before, and its tick must not pass to the product that now stands there.
    Search(QStringLiteral("乙"));
    ASSERT_EQ(Names(), QStringList{QStringLiteral("乙整")});
    EXPECT_EQ(SSGetText(grid, CProdStockDlg::kColTick, 1), QString());
    EXPECT_EQ(SSGetText(grid, CProdStockDlg::kColCode, 1), QStringLiteral("B02"));
    EXPECT_EQ(SSGetText(grid, CProdStockDlg::kColStock, 1), QStringLiteral("7.50"));
    EXPECT_EQ(SSGetText(grid, CProdStockDlg::kColInPrice, 1), QStringLiteral("4.00"));
    EXPECT_EQ(SSGetText(grid, CProdStockDlg::kColRemark, 1), QStringLiteral("乙的备注"));
    // One product is fewer than a page holds, so the grid keeps a full page of rows, and rows 2
    // onward must be blank in every column from the tick box to the last.
    EXPECT_EQ(SSGetMaxRows(grid), dlg->PageRows());
    for (int r = 2; r <= SSGetMaxRows(grid); ++r)
        for (int c = CProdStockDlg::kColTick; c <= CProdStockDlg::kColCount; ++c)
            EXPECT_EQ(SSGetText(grid, c, r), QString()) << "row " << r << " column " << c;
}

// The fill has to work even when it can't get the flag, and it may release only a hold it took
// itself. Clearing the flag regardless would end the worker's hold too early.
TEST_F(ProdStockTest, TheFillHoldsTheBusyFlagAndNeverReleasesAnotherHold)
{
    AddProduct(QStringLiteral("甲"), QStringLiteral("食品"), 1);
    Open();
    EXPECT_FALSE(main->IsBusy());
    {
        // A worker holds the flag past the page's bounded wait.
        CBusyGuard worker(*main, 0);
        dlg->OnButtonFind();
        EXPECT_EQ(dlg->LoadedRows(), 1);
        // Still busy after the fill has finished: the hold belongs to the guard in this block and
        // ends with the block.
        EXPECT_TRUE(main->IsBusy());
    }
    EXPECT_FALSE(main->IsBusy());
}

// The prompt text, the entry for all products and an empty edit each have to give an empty
// keyword. Searching for those words literally would list nothing.
TEST_F(ProdStockTest, PromptOrAllProductsMeanNoKeywordAndCategoriesIncludeEveryDepth)
{
    AddProduct(QStringLiteral("可乐"), QStringLiteral("饮料"), 1);
    AddProduct(QStringLiteral("橙汁"), QStringLiteral("果汁"), 1);
    AddProduct(QStringLiteral("浓橙"), QStringLiteral("浓缩汁"), 1);
    AddProduct(QStringLiteral("饼干"), QStringLiteral("食品"), 1);
    Open();
    dlg->ShowCategory(QStringLiteral("饮料"));
    // 可乐 lies directly in 饮料, 橙汁 one level down and 浓橙 two levels down, which makes three; 饼干 is
    // outside.
    EXPECT_EQ(dlg->LoadedRows(), 3);
    for (const QString& text : {QStringLiteral("货品代码或品名规格或拼音首字母"), QStringLiteral("全部货品"), QString()}) {
        Search(text);
        EXPECT_EQ(dlg->LoadedRows(), 3) << text.toStdString();
        EXPECT_TRUE(dlg->Keyword().isEmpty());
    }
    dlg->ShowCategory(QStringLiteral("果汁"));
    EXPECT_EQ(dlg->LoadedRows(), 2);
    // An empty category name lifts the category filter, so all four products return.
    dlg->ShowCategory(QString());
    EXPECT_EQ(dlg->LoadedRows(), 4);
    Search(QStringLiteral("橙"));
    EXPECT_EQ(dlg->LoadedRows(), 2);
}

// The underscore is a one-character wildcard in SQL LIKE, so unescaped "A_" would also find AB1.
// The apostrophe would end an SQL string literal if it were pasted in as it is.
TEST_F(ProdStockTest, KeywordsMatchLiterally)
{
    AddProduct(QStringLiteral("A_1"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("AB1"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("O'Neil"), QStringLiteral("食品"), 1);
    Open();
    Search(QStringLiteral("A_"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("A_1")});
    Search(QStringLiteral("O'Ne"));
    EXPECT_EQ(dlg->LoadedRows(), 1);
    // Printing happens while the keyword with the apostrophe is still in force, so the print path
    // has to cope with it too and hand over just the one listed product.
    main->printResult = 1;
    dlg->OnButtonPrint();
    EXPECT_EQ(main->lastPrint.entries, 1);
}

// One operator and the layout expected for them. A width of 0 stands for a control or column that
// is not offered, and importLeft is the import button's x position.
struct RightsCase {
    const char* name;
    QStringList rights;
    bool prodCode;
    int addWidth;
    int importLeft;
    bool importShown;
    bool exportShown;
    int printWidth;
    bool linkShown;
    bool codeCol;
    bool inPriceCol;
    bool deleteCol;
    bool editCol;
};

// Each case changes the rights and opens a fresh page, so nothing of the former layout carries
// over. Comparing a case that lacks one right with "everything" shows what that right controls.
TEST_F(ProdStockTest, ToolBarLinkAndColumnsFollowTheRights)
{
    const QString all[] = {QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                           QStringLiteral("1004"), QStringLiteral("1005"), QStringLiteral("1009"),
                           QStringLiteral("0100"), QStringLiteral("0500")};
    const QStringList everything(std::begin(all), std::end(all));
    QStringList no1009 = everything;
    no1009.removeAll(QStringLiteral("1009"));
    QStringList no0100 = everything;
    no0100.removeAll(QStringLiteral("0100"));
    // Without 1009 the print group has no width; without 0100 import, export and the purchase
    // price column go. The code column follows the prodCode setting and not the rights. In "import
    // only" the button moves left to 10, as no add button stands before it.
    const RightsCase cases[] = {
        {"admin", {QStringLiteral("admin")}, true, 80, 100, true, true, 60, true, true, true, true, true},
        {"everything", everything, false, 80, 100, true, true, 60, true, false, true, true, true},
        {"no 1009", no1009, false, 80, 100, true, true, 0, true, false, true, true, true},
        {"no 0100", no0100, false, 80, 100, false, false, 60, true, false, false, true, true},
        {"nothing", {}, false, 0, 0, false, false, 0, false, false, false, false, false},
        {"import only", {QStringLiteral("1004"), QStringLiteral("0100")}, false, 0, 10, true, false, 0, false, false,
         true, false, false},
        {"edit and delete", {QStringLiteral("1002"), QStringLiteral("1003")}, true, 0, 0, false, false, 0, false,
         true, false, true, true},
    };
    for (const RightsCase& c : cases) {
        // Adds the case name to each failure message, since all cases share the same expectations.
        SCOPED_TRACE(c.name);
        Operator(c.rights);
        main->m_bIsProdCode = c.prodCode ? 1 : 0;
        Open();
        auto* grid = dlg->Grid();
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdAdd)->width(), c.addWidth);
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdImport)->x(), c.importLeft);
        // isVisible is true only when the parents are shown as well, so this check relies on Open
        // having shown the page.
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdImport)->isVisible(), c.importShown);
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdExport)->isVisible(), c.exportShown);
        // These buttons have widths of their own, so only shown or not shown is compared; the
        // exact print width is checked next.
        for (int id : {CProdStockDlg::kIdPrint, CProdStockDlg::kIdHideZero, CProdStockDlg::kIdBatchDelete})
            EXPECT_EQ(dlg->Button(id)->width() > 0, c.printWidth > 0) << id;
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdPrint)->width(), c.printWidth);
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdPreview)->width(), c.printWidth ? 40 : 0);
        EXPECT_EQ(dlg->SelectAllBox()->width() > 0, c.printWidth > 0);
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdReportLink)->isVisible(), c.linkShown);
        EXPECT_EQ(dlg->Button(CProdStockDlg::kIdReportIcon)->isVisible(), c.linkShown);
        EXPECT_EQ(SSGetColWidthInPixels(grid, CProdStockDlg::kColCode) > 0, c.codeCol);
        EXPECT_EQ(SSGetColWidthInPixels(grid, CProdStockDlg::kColInPrice) > 0, c.inPriceCol);
        EXPECT_EQ(SSGetColWidthInPixels(grid, CProdStockDlg::kColDelete) > 0, c.deleteCol);
        EXPECT_EQ(SSGetColWidthInPixels(grid, CProdStockDlg::kColEdit) > 0, c.editCol);
        EXPECT_GT(SSGetColWidthInPixels(grid, CProdStockDlg::kColName), 0);
        EXPECT_EQ(dlg->GridRect().left(), CProdStockDlg::kGridLeft);
    }
    // With everything the tool bar runs on without gaps.
    Operator({QStringLiteral("admin")});
    Open();
    // Print runs from 240 to 300, where preview begins. Preview ends at 340 and the next button
    // starts at 350; that one ends at 435 and the next starts at 445.
    EXPECT_EQ(dlg->Button(CProdStockDlg::kIdPrint)->geometry(), QRect(240, 44, 60, 25));
    EXPECT_EQ(dlg->Button(CProdStockDlg::kIdPreview)->geometry(), QRect(300, 44, 40, 25));
    EXPECT_EQ(dlg->Button(CProdStockDlg::kIdHideZero)->geometry(), QRect(350, 44, 85, 25));
    EXPECT_EQ(dlg->Button(CProdStockDlg::kIdBatchDelete)->geometry(), QRect(445, 44, 85, 25));
    EXPECT_EQ(dlg->SelectAllBox()->geometry(), QRect(532, 54, 85, 15));
}

TEST_F(ProdStockTest, HideZeroTextsAndTheStoredSetting)
{
    // Any existing row is removed first, so that the setting has exactly one value when the page
    // reads it on opening.
    main->m_db.execDML(QStringLiteral("DELETE FROM SysSetting WHERE SettingType='HideZeroStock';"));
    main->m_db.execDML(QStringLiteral("INSERT INTO SysSetting(SettingType,SettingVal) VALUES('HideZeroStock','1');"));
    Open();
    CSkinBtn* toggle = dlg->Button(CProdStockDlg::kIdHideZero);
    EXPECT_FALSE(dlg->ShowsAllStock());
    // The stored value 1 means hiding, the opposite of ShowsAllStock. The caption set on opening
    // ends with a space, while the one set by a click does not, and the comparison is exact.
    EXPECT_EQ(toggle->text(), QStringLiteral("显示全部(&S) "));
    const QString setting = QStringLiteral("SELECT SettingVal FROM SysSetting WHERE SettingType='HideZeroStock';");
    // A real click also covers the link from the button to its handler, and each click has to
    // store the new state at once.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(dlg->ShowsAllStock());
    EXPECT_EQ(toggle->text(), QStringLiteral("隐藏零库存(&S)"));
    EXPECT_EQ(Text(setting), QStringLiteral("0"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(dlg->ShowsAllStock());
    EXPECT_EQ(toggle->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_EQ(Text(setting), QStringLiteral("1"));
}

TEST_F(ProdStockTest, UpAndDownWrapAndStockOrPriceClicksLeaveColumnZeroActive)
{
    AddProduct(QStringLiteral("甲"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("乙"), QStringLiteral("食品"), 2);
    // Without the edit right a click on a product opens no form, so the
    // focus stays in the grid.
    Operator({QStringLiteral("1009")});
    Open();
    CSpreadGrid* grid = dlg->Grid();
    // This is the grid's last row, blank ones included, and not the last product. With two
    // products and at least five rows, Up from row 1 must land on a blank row.
    const int last = SSGetMaxRows(grid);
    ASSERT_GE(last, 5);
    QRect cell;
    ASSERT_TRUE(SSGetCellRect(grid, CProdStockDlg::kColName, 1, &cell));
    // Simulated clicks go straight to the widget they are given, so the child under the cell is
    // looked up and the point is converted to its coordinates.
    QWidget* target = grid->childAt(cell.center());
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, cell.center()));
    QApplication::processEvents();
    // Keys have to go to whichever widget took the focus on the click, the grid itself or one
    // inside it; the assertion makes sure it is one of these.
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && (keys == grid || grid->isAncestorOf(keys)));
    QTest::keyClick(keys, Qt::Key_Up);
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, last);
    EXPECT_EQ(dlg->ActiveRow(), last);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, 1);
    // A click on a product's cell leaves column 0 of its row active.
    EXPECT_EQ(col, 0);

    // Stock and price are tried on row 2 after row 1 was active, so the highlight has to move: row
    // 2 takes the light blue and row 1 is white again.
    for (int c : {CProdStockDlg::kColStock, CProdStockDlg::kColPrice}) {
        ASSERT_TRUE(SSGetCellRect(grid, c, 2, &cell));
        target = grid->childAt(cell.center());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
        SSGetActiveCell(grid, &col, &row);
        EXPECT_EQ(col, 0) << c;
        EXPECT_EQ(row, 2);
        COLORREF back = 0;
        COLORREF fore = 0;
        SSGetColor(grid, CProdStockDlg::kColName, 2, &back, &fore);
        EXPECT_EQ(back, SkinColor::Rgb(225, 235, 255));
        SSGetColor(grid, CProdStockDlg::kColName, 1, &back, &fore);
        EXPECT_EQ(back, SkinColor::Rgb(255, 255, 255));
    }
}

// The page is too low for five rows, yet the grid keeps that minimum. The drawn scroll bar shows
// while the list fits and gives way once eight products exceed the five rows.
TEST_F(ProdStockTest, ATinyPageStillShowsFiveRowsAndTheDrawnScrollBarWhileAllFit)
{
    Open(400, 120);
    EXPECT_EQ(dlg->PageRows(), 5);
    EXPECT_GE(SSGetMaxRows(dlg->Grid()), 5);
    EXPECT_TRUE(dlg->OverlayShown());
    for (int i = 0; i < 8; ++i)
        AddProduct(QStringLiteral("货%1").arg(i), QStringLiteral("食品"), 1);
    // The new products are only in the database until this refill, which raises the grid from five
    // rows to eight.
    dlg->OnButtonFind();
    EXPECT_EQ(SSGetMaxRows(dlg->Grid()), 8);
    EXPECT_FALSE(dlg->OverlayShown());
}

TEST_F(ProdStockTest, ExportWritesTheListWithHeadingsDecimalsAndCodesAsText)
{
    AddProduct(QStringLiteral("茶叶"), QStringLiteral("食品"), 2.5, QStringLiteral("007"), QStringLiteral("12.345"));
    Open();
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("out.xlsx");
    // The page is given a pointer to a local object, which must outlive the export call.
    dlg->SetExportUi(&ui);
    dlg->OnButtonExport();
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_TRUE(ui.dialogs[0].contains(QStringLiteral("货品资料_全部类别"))) << ui.dialogs[0].toStdString();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    // Headings are in sheet row 1 and the only product in row 2. Sheet columns count from 1, hence
    // c + 1 in the loop.
    const QStringList headings = QStringLiteral("货品代码,品名规格,货品类别,计量单位,库存数量,进货价,批发价,零售价,备注")
                                     .split(QLatin1Char(','));
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(GetExcelCellText(sheet, 1, c + 1, 0, true), headings[c]);
    // As a number 007 would lose its zeros, so the code has to be a text cell, while stock and
    // price must be numbers that can be calculated with.
    EXPECT_EQ(sheet.cell(2, 1).type, WorkbookCell::Type::Text);
    EXPECT_EQ(sheet.cell(2, 1).text, QStringLiteral("007"));
    EXPECT_EQ(sheet.cell(2, 2).text, QStringLiteral("茶叶"));
    EXPECT_EQ(sheet.cell(2, 5).type, WorkbookCell::Type::Number);
    EXPECT_DOUBLE_EQ(sheet.cell(2, 5).number, 2.5);
    EXPECT_EQ(sheet.cell(2, 6).type, WorkbookCell::Type::Number);
    // The tolerance accepts the price rounded to two decimals either way, 12.34 or 12.35.
    EXPECT_NEAR(sheet.cell(2, 6).number, 12.345, 0.006);
}

TEST_F(ProdStockTest, PrintAndPreviewHandTheTemplateDialogTheListAndAnEmptyListOpensNothing)
{
    AddProduct(QStringLiteral("甲"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("乙"), QStringLiteral("食品"), 2);
    Open();
    // Drops whatever was recorded before, because the whole list of calls is compared below.
    main->calls.clear();
    dlg->OnButtonPrint();
    dlg->OnButtonPreview();
    // Print and preview pass the same template and title; the recorded calls differ in one number
    // alone, 2 for printing and 4 for previewing.
    EXPECT_EQ(main->calls, (QStringList{QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,2,2,1)"),
                                        QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,2,4,1)")}));
    EXPECT_GT(Field(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType='货品库存' AND KeyWordName='ProdName';")), 0);

    main->calls.clear();
    // Both products are in 食品, so this category leaves the list empty, and neither command may
    // open the dialog.
    dlg->ShowCategory(QStringLiteral("饮料"));
    dlg->OnButtonPrint();
    dlg->OnButtonPreview();
    EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(u'\n').toStdString();
}

TEST_F(ProdStockTest, AnImportThatReportsDataRefillsTheGridAndTheReportLinkOpensTheReport)
{
    Open();
    EXPECT_EQ(dlg->LoadedRows(), 0);
    AddProduct(QStringLiteral("新货"), QStringLiteral("食品"), 1);
    // The product is already in the database, so the unchanged grid shows that an import reporting
    // no data causes no refill.
    main->importResult = false;
    dlg->OnButtonImport();
    EXPECT_EQ(dlg->LoadedRows(), 0);
    main->importResult = true;
    dlg->OnButtonImport();
    EXPECT_EQ(dlg->LoadedRows(), 1);
    // Both imports must have reached the service, including the one that changed nothing.
    EXPECT_EQ(main->calls.filter(QStringLiteral("RunExcelImport(4)")).size(), 2);
    main->calls.clear();
    QTest::mouseClick(dlg->Button(CProdStockDlg::kIdReportLink), Qt::LeftButton);
    EXPECT_EQ(main->calls, QStringList{QStringLiteral("OpenFunction(4,库存统计报告,1)")});
}

TEST_F(ProdStockTest, TypingOffersProductsOnlyAndEnterSearches)
{
    AddProduct(QStringLiteral("Apple juice"), QStringLiteral("果汁"), 1);
    AddProduct(QStringLiteral("Cookie"), QStringLiteral("食品"), 1);
    Open();
    EXPECT_EQ(dlg->LoadedRows(), 2);
    dlg->SearchEdit()->setFocus();
    Type(dlg->SearchEdit(), QStringLiteral("Coo"));
    // Typing only offers suggestions; the grid still lists both products until Enter.
    EXPECT_EQ(dlg->LoadedRows(), 2);
    ASSERT_NE(dlg->ProductDrop(), nullptr);
    // Esc puts the suggestions away first, so that Enter searches for the typed text and does not
    // take a suggestion.
    Key(dlg->SearchEdit(), Qt::Key_Escape);
    Key(dlg->SearchEdit(), Qt::Key_Return);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Cookie")});
    // Esc on the page closes nothing.
    Key(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}

// With the drop-down open, one Enter takes the framed product into the edit
// and lists it; the typed text alone would list both.
TEST_F(ProdStockTest, OneEnterWithTheSuggestionsOpenTakesTheFramedProductAndSearches)
{
    AddProduct(QStringLiteral("Cookie"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("Coconut"), QStringLiteral("食品"), 1);
    AddProduct(QStringLiteral("Apple juice"), QStringLiteral("果汁"), 1);
    Open();
    dlg->SearchEdit()->setFocus();
    Type(dlg->SearchEdit(), QStringLiteral("Co"));
    ASSERT_NE(dlg->ProductDrop(), nullptr);
    ASSERT_TRUE(dlg->ProductDrop()->isVisible());
    ASSERT_GE(dlg->ProductDrop()->RowCount(), 2);
    // Down frames a suggestion. Which of the two products comes first is not assumed, so the
    // framed one is read back.
    Key(dlg->SearchEdit(), Qt::Key_Down);
    const int framed = dlg->ProductDrop()->CurrentRow();
    ASSERT_GE(framed, 0);
    // A record holds its fields separated by commas, the product name first.
    const QString product = dlg->ProductDrop()->RecordOf(framed).section(u',', 0, 0);
    ASSERT_TRUE(product == QStringLiteral("Cookie") || product == QStringLiteral("Coconut")) << product.toStdString();

    Key(dlg->SearchEdit(), Qt::Key_Return);
    EXPECT_FALSE(dlg->ProductDrop()->isVisible());
    EXPECT_EQ(dlg->SearchEdit()->text(), product);
    // "Co" matches both Cookie and Coconut, so a single row proves that the search used the
    // product taken and not the typed text.
    EXPECT_EQ(Names(), QStringList{product});
    EXPECT_TRUE(dlg->SearchEdit()->hasFocus());
}

TEST_F(ProdStockTest, TheTabStripShowingThePageRefreshesItAndHidingClosesThePopups)
{
    Open();
    EXPECT_EQ(dlg->LoadedRows(), 0);
    AddProduct(QStringLiteral("后来"), QStringLiteral("食品"), 1);
    // Puts a hint on screen so that hiding the page has a popup to close.
    dlg->ShowGridHint(QStringLiteral("提示"), 3, 1);
    dlg->hide();
    QApplication::processEvents();
    EXPECT_FALSE(dlg->Balloon()->IsShown());
    // Hiding must not refill the list; the product added meanwhile appears only when the page is
    // shown again.
    EXPECT_EQ(dlg->LoadedRows(), 0);
    dlg->show();
    QApplication::processEvents();
    EXPECT_EQ(dlg->LoadedRows(), 1);
}

}  // namespace
