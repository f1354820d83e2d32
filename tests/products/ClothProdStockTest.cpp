// The products and stock page of the clothing mode with its list panel and
// product form: the tool bar by rights, the switch between the two views,
// the refresh on a save and on tab activation, the hide-zero texts and the
// keys.
#include "CClothProdStockDlg.h"
#include "ProductsFixture.h"

#include "CGrapChexBox.h"
#include "CProdEditDlg.h"
#include "CProdTypePanelDlg.h"
#include "CNameListDlg.h"
#include "CProductMultiSelDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "C_Grid.h"
#include "CSysBLL.h"
#include "ExcelCellText.h"
#include "GridHelpers.h"
#include "RecordingExportUi.h"
#include "TypeText.h"
#include "WorkbookReader.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Page = CClothProdStockDlg;

// Each test works on a page of its own, made by Open() over the fixture's services in main, and
// reads results back through the list panel, the tool bar, the call log main->calls or the
// database. SetUp leaves two products: 衬衫 with 3 in stock and 空货 with none, so a full list has two
// names and a list without zero stock has one. Products and rights set before Open() are what the
// new page starts with; products added after it show whether the page has refreshed.
class ClothProdStockTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before main and page are used.
        if (HasFatalFailure())
            return;
        shirt = AddProduct(QStringLiteral("衬衫"), QStringLiteral("饮料"), 3);
        AddProduct(QStringLiteral("空货"), QStringLiteral("食品"), 0);
        // The fixture brings a page of its own; hidden, it leaves the screen and the focus to the
        // page under test.
        page->hide();
    }
    void TearDown() override
    {
        // The page was built on *main, so it has to go before the base class tears the services
        // down.
        dlg.reset();
        ProductsFixture::TearDown();
    }
    Page& Open()
    {
        // The assignment builds the new page before it destroys an old one; loops that open
        // several pages therefore reset dlg first.
        dlg = std::make_unique<Page>(*main);
        dlg->resize(1000, 640);
        dlg->show();
        // The key and focus tests need an active window, and processEvents() lets the queued show
        // and activation events run before the page is handed out.
        QApplication::setActiveWindow(dlg.get());
        (void)QTest::qWaitForWindowExposed(dlg.get());
        QApplication::processEvents();
        return *dlg;
    }
    [[nodiscard]] QStringList Names() const
    {
        QStringList names;
        // Product rows count from 1, so the name at index i of the result stands in grid row i +
        // 1.
        for (int r = 1; r <= dlg->Panel()->FilledRows(); ++r)
            names << GridCellText(dlg->Panel()->Grid(), r, CProdTypePanelDlg::kColName);
        return names;
    }
    // The tool bar test takes a button without width as one the operator does not get, so it
    // measures the geometry instead of asking isVisible().
    [[nodiscard]] int Width(QWidget* w) const { return w->geometry().width(); }
    // The + 1 turns the list index into a grid row. The shirt must still be listed under its first
    // name: otherwise indexOf() gives -1 and the request goes to row 0.
    void OpenShirt() { dlg->Panel()->OpenProductRow(Names().indexOf(QStringLiteral("衬衫")) + 1, CProdTypePanelDlg::kColEdit); }

    std::unique_ptr<Page> dlg;
    int shirt = 0;
};

TEST_F(ClothProdStockTest, ToolBarFollowsTheRights)
{
    // In this table files goes with right 0100, tools with 1009 and report with 0500. The second
    // and third rows lack 0500 as well as the right they are named for, which is why report is
    // false there too. The last row also lacks 1001, so its add button must have no width.
    const struct {
        const char* name;
        QStringList rights;
        bool files;
        bool tools;
        bool report;
    } cases[] = {
        {"everything", {"1001", "1004", "1005", "1009", "0100", "0500"}, true, true, true},
        {"no 1009", {"1001", "1004", "1005", "0100"}, true, false, false},
        {"no 0100", {"1001", "1004", "1005", "1009"}, false, true, false},
        {"no 0500", {"1004", "1005", "0100", "1009"}, true, true, false},
    };
    for (const auto& c : cases) {
        Operator(c.rights);
        Open();
        const ProductsPageBar& bar = dlg->Bar();
        for (QWidget* w : {static_cast<QWidget*>(bar.import), static_cast<QWidget*>(bar.exportButton)})
            EXPECT_EQ(Width(w) > 0, c.files) << c.name;
        for (QWidget* w : {static_cast<QWidget*>(bar.print), static_cast<QWidget*>(bar.preview),
                           static_cast<QWidget*>(bar.hideZero), static_cast<QWidget*>(bar.batchDelete),
                           static_cast<QWidget*>(bar.selectAll)})
            EXPECT_EQ(Width(w) > 0, c.tools) << c.name;
        EXPECT_EQ(bar.reportLink->isVisible(), c.report) << c.name;
        EXPECT_EQ(bar.reportIcon->isVisible(), c.report) << c.name;
        // The style and colour links are expected whatever the rights are.
        EXPECT_TRUE(dlg->StyleLink()->isVisible()) << c.name;
        EXPECT_TRUE(dlg->ColorLink()->isVisible()) << c.name;
        EXPECT_EQ(Width(bar.add) > 0, c.rights.contains(QStringLiteral("1001"))) << c.name;
        // The page goes before the next Operator() call, so the rights never change under an open
        // page.
        dlg.reset();
    }
}

TEST_F(ClothProdStockTest, ExactlyOneViewFillsTheWorkArea)
{
    Open();
    EXPECT_TRUE(dlg->Panel()->isVisible());
    EXPECT_FALSE(dlg->EditPanel()->isVisible());
    // QRect takes two inclusive corners. At 1000 x 640 they are (0, 79) and (999, 583), an area
    // 1000 wide and 505 high with 56 pixels left below it.
    EXPECT_EQ(dlg->Panel()->geometry(), QRect(QPoint(0, 79), QPoint(dlg->width() - 1, dlg->height() - 57)));
    // Without a stored HideZeroStock choice from this test, the product with no stock is listed
    // too.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("衬衫"), QStringLiteral("空货")}));
}

TEST_F(ClothProdStockTest, NewProductShowsTheFormAndDisablesTheListCommands)
{
    Open();
    dlg->Bar().add->click();
    EXPECT_TRUE(dlg->FormShown());
    EXPECT_TRUE(dlg->EditPanel()->isVisible());
    EXPECT_FALSE(dlg->Panel()->isVisible());
    EXPECT_EQ(dlg->EditPanel()->geometry(), dlg->WorkArea());
    // Id 0 stands for a product not saved yet.
    EXPECT_EQ(dlg->EditPanel()->ProductId(), 0);
    const ProductsPageBar& bar = dlg->Bar();
    for (QWidget* w : {static_cast<QWidget*>(bar.find), static_cast<QWidget*>(bar.exportButton),
                       static_cast<QWidget*>(bar.import), static_cast<QWidget*>(bar.print),
                       static_cast<QWidget*>(bar.preview), static_cast<QWidget*>(bar.hideZero),
                       static_cast<QWidget*>(bar.batchDelete), static_cast<QWidget*>(bar.selectAll)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Select-all is the one button checked to vanish as well as to be disabled; the others are
    // only checked for being disabled.
    EXPECT_FALSE(bar.selectAll->isVisible());
    EXPECT_TRUE(bar.add->isEnabled());
    EXPECT_TRUE(dlg->StyleLink()->isEnabled());
}

TEST_F(ClothProdStockTest, ClosingTheFormRefreshesTheListOnlyAfterASave)
{
    Open();
    OpenShirt();
    ASSERT_TRUE(dlg->FormShown());
    EXPECT_EQ(dlg->EditPanel()->ProductId(), shirt);
    EXPECT_EQ(dlg->EditPanel()->NameEdit()->text(), QStringLiteral("衬衫"));
    // Behind the page's back: not listed until a refresh.
    AddProduct(QStringLiteral("外来"), QStringLiteral("食品"), 1);
    // Cancel brings the list back with its commands enabled but does not read it again, so 外来
    // stays out although it is already in the database.
    dlg->EditPanel()->OnButtonCancel();
    EXPECT_FALSE(dlg->FormShown());
    EXPECT_TRUE(dlg->Panel()->isVisible());
    EXPECT_TRUE(dlg->Bar().find->isEnabled());
    EXPECT_FALSE(Names().contains(QStringLiteral("外来")));

    OpenShirt();
    dlg->EditPanel()->NameEdit()->SetText(QStringLiteral("长衬衫"));
    dlg->EditPanel()->OnButtonSave();
    EXPECT_FALSE(dlg->FormShown());
    // 外来 was never touched by the form, so its appearance proves that the whole list was read
    // again and not just the saved row.
    EXPECT_TRUE(Names().contains(QStringLiteral("外来")));
    EXPECT_TRUE(Names().contains(QStringLiteral("长衬衫")));
}

TEST_F(ClothProdStockTest, AnOpenRequestWhileTheFormIsShownChangesNothing)
{
    Open();
    OpenShirt();
    dlg->EditPanel()->NameEdit()->SetText(QStringLiteral("改了一半"));
    // The request carries another id and a complete record for 空货. Had the form loaded it, both
    // the id and the half-typed name would be lost.
    dlg->OnEditProduct(shirt + 1, QStringLiteral("K~空货~食品~~个~~0.00~0.00~1.00~2.00~3.00"));
    EXPECT_EQ(dlg->EditPanel()->ProductId(), shirt);
    EXPECT_EQ(dlg->EditPanel()->NameEdit()->text(), QStringLiteral("改了一半"));
}

TEST_F(ClothProdStockTest, AnEmptyRowAsksForTheFormOnlyWithTheRightToAdd)
{
    const struct {
        QStringList rights;
        bool form;
    } cases[] = {{{QStringLiteral("1001")}, true}, {{QStringLiteral("1002")}, false}};
    for (const auto& c : cases) {
        Operator(c.rights);
        Open();
        // Id 0 with an empty record is what an empty row sends. With right 1001 it opens the form
        // for a new product; with 1002 alone it must do nothing.
        dlg->OnEditProduct(0, QString());
        EXPECT_EQ(dlg->FormShown(), c.form) << c.rights.join(',').toStdString();
        dlg.reset();
    }
}

TEST_F(ClothProdStockTest, TabActivationRefreshesAndLeavingHidesTheFormsPopups)
{
    // The style type gives the form's style list something to show when its button is clicked
    // further down.
    AddStyleType(QStringLiteral("风衣"), {QStringLiteral("S")});
    Open();
    AddProduct(QStringLiteral("外来"), QStringLiteral("食品"), 1);
    EXPECT_FALSE(Names().contains(QStringLiteral("外来")));
    // Hiding and showing the page stands in for leaving its tab and coming back; the show is what
    // triggers the refresh.
    dlg->hide();
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(Names().contains(QStringLiteral("外来")));

    dlg->Bar().add->click();
    CProdEditDlg* form = dlg->EditPanel();
    form->StyleDropButton()->click();
    QApplication::processEvents();
    ASSERT_NE(form->StyleList(), nullptr);
    ASSERT_TRUE(form->StyleList()->isVisible());
    dlg->hide();
    QApplication::processEvents();
    // The list may be destyroyed or just hidden when the page goes, so the pointer is fetched
    // again and null counts as closed.
    EXPECT_TRUE(form->StyleList() == nullptr || !form->StyleList()->isVisible());
}

TEST_F(ClothProdStockTest, HideZeroTextsFollowTheSettingFromTheStart)
{
    (void)CSysBLL().UpdateSysSetting(main->m_db, QStringLiteral("HideZeroStock"), QStringLiteral("2"));
    Open();
    // The value 2 was stored before Open(), so the page has to pick it up while it is being built,
    // with no click.
    EXPECT_TRUE(dlg->HidesZeroStock());
    // The caption names what the next click will do, not the present state: while zero stock is
    // hidden it offers to show everything.
    EXPECT_EQ(dlg->Bar().hideZero->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("衬衫")});
    dlg->Bar().hideZero->click();
    EXPECT_EQ(dlg->Bar().hideZero->text(), QStringLiteral("隐藏零库存(&S)"));
    // The fallback of -1 keeps a missing setting apart from a stored 0, so the check passes only
    // if the click really wrote the value.
    EXPECT_EQ(CSysBLL().GetSysSettingForint(main->m_db, QStringLiteral("HideZeroStock"), -1), 0);
    EXPECT_EQ(Names().size(), 2);
    dlg->Bar().hideZero->click();
    EXPECT_EQ(dlg->Bar().hideZero->text(), QStringLiteral("显示全部(&S)"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("衬衫")});
}

TEST_F(ClothProdStockTest, CommandsGoToThePanelAndTheLinksOpenTheirPages)
{
    Open();
    // Clearing the log after Open() drops whatever opening the page recorded; the comparison below
    // is on the whole list, so an extra call or another order fails it.
    main->calls.clear();
    main->m_strIndustry = QStringLiteral("服装鞋帽");
    main->m_bIndustryFeature = 1;
    dlg->OnButtonPrint();
    dlg->OnButtonPreview();
    dlg->OnButtonImport();
    dlg->OnButtonStockReport();
    dlg->OnButtonStyleSizeData();
    dlg->OnButtonColorData();
    // Print and preview differ in one argument only, 2 against 4; both use the same template and
    // title.
    EXPECT_EQ(main->calls,
              (QStringList{QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,2,2,1)"),
                           QStringLiteral("RunPrintTemplate(货品库存,ProdStockBill.ndf,货品库存打印,2,4,1)"),
                           QStringLiteral("RunExcelImport(4)"), QStringLiteral("OpenFunction(4,库存统计报告,1)"),
                           QStringLiteral("OpenFunction(4,款码资料,1)"), QStringLiteral("OpenFunction(4,颜色资料,1)")}));
    // The search prompt and "全部货品" are no keyword.
    for (const char* text : {"全部货品", "货品代码或品名规格或拼音首字母"}) {
        dlg->Bar().search->setText(QString::fromUtf8(text));
        dlg->OnButtonFind();
        // Both products remain listed, so the text was taken as no filter; as a real keyword it
        // would match neither name.
        EXPECT_EQ(Names().size(), 2) << text;
    }
    dlg->Bar().search->setText(QStringLiteral("衬"));
    dlg->OnButtonFind();
    EXPECT_EQ(Names(), QStringList{QStringLiteral("衬衫")});

    dlg->Bar().selectAll->click();
    // The list is still narrowed to 衬衫, so grid row 1 is the only product row that can carry the
    // tick.
    EXPECT_EQ(dlg->Bar().selectAll->GetCheck(), 1);
    EXPECT_EQ(GridCellText(dlg->Panel()->Grid(), 1, CProdTypePanelDlg::kColTick), QStringLiteral("1"));
    boxes.answer = MsgBox::ResultCancel;
    dlg->OnButtonBatchDelete();
    // Cancelling the question must leave the select-all mark as it was, so the user can try again
    // without ticking anew.
    EXPECT_EQ(dlg->Bar().selectAll->GetCheck(), 1);
}

TEST_F(ClothProdStockTest, EnterRunsTheFocusedButtonEscDoesNothingAndDownWithoutAListStays)
{
    Open();
    main->calls.clear();
    dlg->Bar().print->setFocus();
    Key(dlg->Bar().print, Qt::Key_Return);
    // Exactly one call shows that Enter ran the button once, not once for the button and again for
    // the page.
    EXPECT_EQ(main->calls.size(), 1);
    dlg->Bar().add->setFocus();
    Key(dlg->Bar().add, Qt::Key_Return);
    EXPECT_TRUE(dlg->FormShown());
    dlg->EditPanel()->OnButtonCancel();

    Key(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());

    dlg->Bar().search->setFocus();
    Key(dlg->Bar().search, Qt::Key_Down);
    // No text has been typed yet, so there is no suggestion list to move into: the focus stays and
    // the key must not create one.
    EXPECT_EQ(QApplication::focusWidget(), dlg->Bar().search);
    EXPECT_EQ(dlg->ProductDrop(), nullptr);
    // Enter in the search edit searches.
    dlg->Bar().search->setText(QStringLiteral("空"));
    Key(dlg->Bar().search, Qt::Key_Return);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("空货")});
}

}  // namespace

namespace {

// With the drop-down open, one Enter takes the framed product and lists it.
TEST_F(ClothProdStockTest, OneEnterWithTheSuggestionsOpenTakesTheFramedProductAndSearches)
{
    // A second name beginning with 衬 makes the framed row a real choice between two suggestions.
    AddProduct(QStringLiteral("衬裤"), QStringLiteral("饮料"), 2);
    Open();
    CSkinEdit* search = dlg->Bar().search;
    search->setFocus();
    // The text goes in as typing, not through setText(), because the suggestions are expected to
    // open in response to it.
    TypeText(search, QStringLiteral("衬"));
    ASSERT_NE(dlg->ProductDrop(), nullptr);
    ASSERT_TRUE(dlg->ProductDrop()->isVisible());
    Key(search, Qt::Key_Down);
    const int framed = dlg->ProductDrop()->CurrentRow();
    ASSERT_GE(framed, 0);
    // The record is a comma-separated line whose first field is the product name. Which of the two
    // names is framed is left open, so either is accepted.
    const QString product = dlg->ProductDrop()->RecordOf(framed).section(u',', 0, 0);
    ASSERT_TRUE(product == QStringLiteral("衬衫") || product == QStringLiteral("衬裤")) << product.toStdString();

    Key(search, Qt::Key_Return);
    EXPECT_FALSE(dlg->ProductDrop()->isVisible());
    EXPECT_EQ(search->text(), product);
    // The search must run on the full name taken from the list. With the typed 衬 alone both
    // products would be found.
    EXPECT_EQ(Names(), QStringList{product});
}

TEST_F(ClothProdStockTest, ExportHasTheStyleLinesInTheClothingModeOnly)
{
    Open();
    // The clothing export has three more columns than the plain one, 12 against 9, and the fifth
    // caption tells the layouts apart.
    const struct {
        bool clothing;
        int captions;
        const char* fifth;
    } cases[] = {{true, 12, "款型"}, {false, 9, "库存数量"}};
    for (const auto& c : cases) {
        // The mode is switched on the same open page, so each export has to look at the industry
        // settings when it runs.
        main->m_strIndustry = c.clothing ? QStringLiteral("服装鞋帽") : QString();
        main->m_bIndustryFeature = c.clothing ? 1 : 0;
        RecordingExportUi ui;
        // Each mode writes its own file, so the second read cannot pick up the first workbook.
        ui.path = folder.path() + (c.clothing ? QStringLiteral("styles.xlsx") : QStringLiteral("plain.xlsx"));
        dlg->Panel()->SetExportUi(&ui);
        dlg->OnButtonExport();
        WorkbookSheet sheet;
        QString error;
        ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(GetExcelCellText(sheet, 1, 5, 0, true), QString::fromUtf8(c.fifth)) << c.clothing;
        EXPECT_EQ(GetExcelCellText(sheet, 1, c.captions, 0, true), QStringLiteral("备注")) << c.clothing;
        // 备注 in the last column and nothing in the one after it together fix the number of
        // captions.
        EXPECT_TRUE(GetExcelCellText(sheet, 1, c.captions + 1, 0, true).isEmpty()) << c.clothing;
    }
}

}  // namespace
