// The product form of the products and stock page against a shop with an
// enabled and a stopped product of its own and a catalogue product: the
// duplicate checks of a new product and of an edit, the tips at their
// fields, the rows stored, the unit of work and the quick-search cache
// rebuilt after it, the opening stock, and the first-use keys.
#include "CProdStockDlg.h"
#include "CProdStockForm.h"
#include "ProductsFixture.h"
#include "CacheWatchingServices.h"

#include "CBalloonTip.h"
#include "CGrapChexBox.h"
#include "CProdTypeDropDlg.h"
#include "CProductsBLL.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSpreadGrid.h"
#include "IniFile.h"
#include "SpreadApi.h"
#include "CUnitDropDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using F = CProdStockForm;

// The three kinds of product a new one can clash with. An enabled one refuses it, a stopped one is
// enabled again when name and code both match, and a catalogue one gives way to a local product.
const QString kEnabled = QStringLiteral("甲品");
const QString kStopped = QStringLiteral("乙品");
const QString kCatalogue = QStringLiteral("丙品");

// The tests drive the page much as a user does: Fill() and Save() work the form by keyboard,
// ClickCell() works the grid by mouse. Open() is left to each test, so that settings, rights and
// further products can be in place before the page is built.
class ProdStockFormTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The same shop, seen by services that watch the cache rebuilds.
        watcher = WatchCacheRebuilds(main);
        // Product codes are on by default here, since most duplicate checks turn on them. The test
        // with codes off sets this back to 0 before Open().
        main->m_bIsProdCode = 1;
        enabledId = AddProduct(kEnabled, QStringLiteral("饮料"), 10, QStringLiteral("A01"));
        stoppedId = AddProduct(kStopped, QStringLiteral("饮料"), 0, QStringLiteral("B01"));
        (void)CProductsBLL().DisableProduct(main->m_db, stoppedId);
        catalogueId = AddProduct(kCatalogue, QStringLiteral("食品"), 0, QStringLiteral("C01"));
        // IsLocal=0 is what makes this a catalogue product; a product entered in the form is
        // stored with IsLocal=1.
        main->m_db.execDML(QStringLiteral("UPDATE Products SET IsLocal=0 WHERE ProductID=?;"), {catalogueId});
        // With a stock of 10 this leaves a difference of 6 between stock and opening stock, which
        // the opening stock test relies on.
        main->m_db.execDML(QStringLiteral("UPDATE Products SET InitStock=4 WHERE ProductID=?;"), {enabledId});
    }
    void TearDown() override
    {
        // The page holds on to the shop it was built on, so it is destroyed before the base class
        // takes the shop down.
        dlg.reset();
        ProductsFixture::TearDown();
    }

    CProdStockDlg& Open()
    {
        dlg = std::make_unique<CProdStockDlg>(*main);
        dlg->resize(900, 600);
        dlg->show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks need the page active and exposed first.
        QApplication::setActiveWindow(dlg.get());
        (void)QTest::qWaitForWindowExposed(dlg.get());
        QApplication::processEvents();
        return *dlg;
    }

    // Gives null for a field that is not a line edit. The opening stock is a label, so the tests
    // reach it through Field() and a cast to CSkinLabel.
    [[nodiscard]] QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dlg->Form()->Field(id)); }

    void Fill(int id, const QString& text)
    {
        // Typed where the test keyboard knows the keys (ASCII), else set
        // as an input method would leave it.
        QLineEdit* e = Edit(id);
        e->setFocus();
        // With the old text selected, the first key typed replaces it, and Delete alone empties
        // the field.
        e->selectAll();
        bool ascii = true;
        // An empty text leaves the flag true, which is why emptiness is tested first below. "7.5"
        // is typed key by key, while "橙汁" goes in through setText(), which emits textChanged but
        // not textEdited.
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 0x80;
        if (text.isEmpty())
            Key(e, Qt::Key_Delete);
        else if (ascii)
            Type(e, text);
        else
            e->setText(text);
    }

    // Enter in the name field: the save.
    void Save()
    {
        Edit(F::kIdName)->setFocus();
        Key(Edit(F::kIdName), Qt::Key_Return);
    }

    // Grid rows count from 1, so 0 can stand for "not listed". The search ends at LoadedRows() and
    // skips the spare rows below the products.
    [[nodiscard]] int RowOf(const QString& name) const
    {
        for (int r = 1; r <= dlg->LoadedRows(); ++r)
            if (SSGetText(dlg->Grid(), CProdStockDlg::kColName, r) == name)
                return r;
        return 0;
    }

    // Sends a real mouse click to the child widget lying under the middle of the cell, since that
    // child and not the grid itself receives the mouse. The point is therefore mapped from grid to
    // child coordinates. The events are run before returning, so the caller can check at once
    // whether the form opened.
    void ClickCell(int col, int row)
    {
        CSpreadGrid* grid = dlg->Grid();
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(grid, col, row, &cell));
        QWidget* target = grid->childAt(cell.center());
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }

    // A hidden balloon reads as an empty string, so that "no tip" can be compared like any other
    // text.
    [[nodiscard]] QString TipShown() const { return dlg->Balloon()->IsShown() ? dlg->Balloon()->Text() : QString(); }
    [[nodiscard]] int Products() { return Field(QStringLiteral("SELECT count(*) FROM Products;")); }
    // Counts the calls recorded with exactly this text; a load with another argument is not
    // counted.
    [[nodiscard]] int CacheLoads() const { return int(main->calls.count(QStringLiteral("LoadProdListCache(0)"))); }

    std::unique_ptr<CProdStockDlg> dlg;
    // Set by WatchCacheRebuilds() in SetUp. Its inTransaction list gets one entry per rebuild,
    // telling whether a transaction was open then.
    CacheWatchingServices* watcher = nullptr;
    int enabledId = 0;
    int stoppedId = 0;
    int catalogueId = 0;
};

// One attempt to save a new product and what must follow. The texts are UTF-8 and are converted in
// the test body.
struct NewCase {
    const char* label;
    const char* name;
    const char* code;
    // Empty: saved without a tip.
    const char* tip;
    // The field that has the focus after the save: the one the tip complains about, or the name
    // when the product was stored.
    int focus;
    // The Products rows after the save, and one count that tells the case.
    int rowsDelta;
    // Runs without bound values, so each case writes its names and codes into the SQL.
    const char* checkSql;
    int checkValue;
};

// GoogleTest finds this through the namespace of NewCase and prints the label in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const NewCase& c, std::ostream* os) { *os << c.label; }

// Name and code are looked up apart. One match complains about that field; a match of both on the
// same enabled product says that it already exists. When both match the stopped or the catalogue
// product, the save goes through with no row gained: the first is enabled again, the second is
// replaced. Price=7.5 in those checks proves that the typed values were stored.
const NewCase kNewCases[] = {
    {"CodeOfTheEnabledProduct", "新品", "A01",
     "您新增的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[A01]，品名规格[甲品]！", F::kIdCode, 0,
     "SELECT count(*) FROM Products WHERE ProductName='新品'", 0},
    {"CodeOfTheStoppedProduct", "新品", "B01",
     "您新增的货品与历史单据中的以下货品重复，请重新输入货品代码！\r\n货品代码[B01]，品名规格[乙品]！", F::kIdCode, 0,
     "SELECT count(*) FROM Products WHERE ProductName='新品'", 0},
    {"NameOfTheEnabledProduct", "甲品", "X9",
     "您新增的货品与以下货品重复，请重新输入品名规格！\r\n货品代码[A01]，品名规格[甲品]！", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductCode='X9'", 0},
    {"NameOfTheStoppedProduct", "乙品", "X9",
     "您新增的货品与历史单据中的以下货品重复，请重新输入品名规格！\r\n货品代码[B01]，品名规格[乙品]！", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductCode='X9'", 0},
    {"TheEnabledProductItself", "甲品", "A01", "您新增的货品已经存在，请重新输入品名规格！\r\n", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductName='甲品'", 1},
    {"TheStoppedProductComesBack", "乙品", "B01", "", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductName='乙品' AND IsDisable=0 AND Price=7.5", 1},
    {"TheCatalogueProductGivesWay", "丙品", "C01", "", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductName='丙品' AND IsLocal=1 AND Price=7.5", 1},
    {"ABlankName", "   ", "Z1", "请输入品名规格！", F::kIdName, 0,
     "SELECT count(*) FROM Products WHERE ProductCode='Z1'", 0},
    {"ANewProduct", "新品", "N1", "", F::kIdName, 1,
     "SELECT count(*) FROM Products WHERE ProductName='新品' AND ProductCode='N1' AND IsLocal=1", 1},
};

// Joins the shop of the fixture with the table of cases, so each case starts from a newly built
// shop.
class NewProductCase : public ProdStockFormTest, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewProductCase, TipFocusAndRows)
{
    const NewCase& c = GetParam();
    const QString tip = QString::fromUtf8(c.tip);
    Open();
    const int before = Products();
    dlg->OnButtonNewProduct();
    ASSERT_TRUE(dlg->FormShown());
    Fill(F::kIdName, QString::fromUtf8(c.name));
    Fill(F::kIdCode, QString::fromUtf8(c.code));
    // The same price in every case; the checks for the returning and the replaced product look for
    // it.
    Fill(F::kIdPrice, QStringLiteral("7.5"));
    Save();
    EXPECT_EQ(TipShown(), tip);
    EXPECT_EQ(QApplication::focusWidget(), dlg->Form()->Field(c.focus));
    EXPECT_EQ(Products(), before + c.rowsDelta);
    EXPECT_EQ(Field(QString::fromUtf8(c.checkSql)), c.checkValue);
    EXPECT_FALSE(main->m_db.inTransaction());
    // An empty tip stands for a stored product, which loads the cache once. A refused one must not
    // touch it.
    EXPECT_EQ(CacheLoads(), tip.isEmpty() ? 1 : 0);
    // The form stays for the next product either way.
    EXPECT_TRUE(dlg->FormShown());
}

// The label becomes the last part of the test name, so it must be unique and made of ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ProdStockForm, NewProductCase, ::testing::ValuesIn(kNewCases),
                         [](const ::testing::TestParamInfo<NewCase>& info) { return std::string(info.param.label); });

// The row counts of the case table would also fit a delete followed by an insert. The unchanged
// ProductID shows that the old row itself was enabled again.
TEST_F(ProdStockFormTest, TheStoppedProductComesBackUnderItsOwnId)
{
    Open();
    dlg->OnButtonNewProduct();
    Fill(F::kIdName, kStopped);
    Fill(F::kIdCode, QStringLiteral("B01"));
    Save();
    EXPECT_EQ(Field(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName=?;"), {kStopped}), stoppedId);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?;"), {stoppedId}), 0);
}

TEST_F(ProdStockFormTest, ANewProductTakesTheCategoryAndTheFormKeepsCategoryAndUnit)
{
    Open();
    // The category chosen in the tree is what the new form starts with, so it has to be set before
    // the form opens.
    dlg->ShowCategory(QStringLiteral("果汁"));
    dlg->OnButtonNewProduct();
    EXPECT_EQ(Edit(F::kIdCategory)->text(), QStringLiteral("果汁"));
    // While the form is open the export is disabled and the 全选 box is hidden. Both must come back
    // when it closes.
    EXPECT_FALSE(dlg->Button(CProdStockDlg::kIdExport)->isEnabled());
    EXPECT_FALSE(dlg->SelectAllBox()->isVisible());
    Fill(F::kIdName, QStringLiteral("橙汁"));
    Fill(F::kIdUnit, QStringLiteral("瓶"));
    Fill(F::kIdStock, QStringLiteral("3"));
    Save();
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName='橙汁' AND TypeName='果汁' "
                                   "AND UnitName='瓶' AND CurStock=3;")),
              1);
    EXPECT_TRUE(dlg->FormShown());
    // For the next product the name is emptied, while category and unit stay as typed.
    EXPECT_EQ(Edit(F::kIdName)->text(), QString());
    EXPECT_EQ(Edit(F::kIdCategory)->text(), QStringLiteral("果汁"));
    EXPECT_EQ(Edit(F::kIdUnit)->text(), QStringLiteral("瓶"));
    EXPECT_EQ(QApplication::focusWidget(), Edit(F::kIdName));

    // On the root the category starts empty.
    QTest::mouseClick(static_cast<QWidget*>(dlg->Form()->Field(F::kIdCancel)), Qt::LeftButton);
    EXPECT_FALSE(dlg->FormShown());
    EXPECT_TRUE(dlg->Button(CProdStockDlg::kIdExport)->isEnabled());
    dlg->ShowCategory(QStringLiteral("全部类别"));
    // Emptied by hand, since the form keeps its last category. The empty text below then shows
    // that the root put nothing in.
    Edit(F::kIdCategory)->clear();
    dlg->OnButtonNewProduct();
    EXPECT_EQ(Edit(F::kIdCategory)->text(), QString());
}

TEST_F(ProdStockFormTest, AfterASaveTheNumbersReadZeroInTheShopsDecimals)
{
    // Two different settings, so that prices (0.00) and stocks (0.000) cannot be mixed up
    // unnoticed.
    main->m_nPriceDecimals = 2;
    main->m_nCountDecimals = 3;
    Open();
    dlg->OnButtonNewProduct();
    Fill(F::kIdName, QStringLiteral("橙汁"));
    Fill(F::kIdPrice, QStringLiteral("7.5"));
    Fill(F::kIdStock, QStringLiteral("3"));
    Save();
    // Makes sure the product was stored. Otherwise zeros in the fields would say nothing about the
    // reset after a save.
    ASSERT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName='橙汁';")), 1);
    ASSERT_TRUE(dlg->FormShown());
    for (int id : {F::kIdPrice, F::kIdInPrice, F::kIdWholesale})
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0.00")) << id;
    EXPECT_EQ(Edit(F::kIdStock)->text(), QStringLiteral("0.000"));
    EXPECT_EQ(static_cast<CSkinLabel*>(dlg->Form()->Field(F::kIdInitStock))->text(), QStringLiteral("0.000"));
}

// In an edit the lookup for A01 must pass over the edited product and report 甲品. The refusal
// leaves D01 in the table and the form open for another try.
TEST_F(ProdStockFormTest, EditRefusesAnotherProductsCodeNamingThatProduct)
{
    const int other = AddProduct(QStringLiteral("丁品"), QStringLiteral("饮料"), 1, QStringLiteral("D01"));
    Open();
    // The edited product sorts last among the rows the lookup finds: the
    // tip names the other one.
    ClickCell(CProdStockDlg::kColName, RowOf(QStringLiteral("丁品")));
    ASSERT_TRUE(dlg->FormShown());
    EXPECT_EQ(dlg->Form()->EditProductID(), other);
    Fill(F::kIdCode, QStringLiteral("A01"));
    Save();
    EXPECT_EQ(TipShown(),
              QStringLiteral("当前处理的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[A01]，品名规格[甲品]！"));
    EXPECT_EQ(QApplication::focusWidget(), Edit(F::kIdCode));
    EXPECT_EQ(Text(QStringLiteral("SELECT ProductCode FROM Products WHERE ProductID=?;"), {other}),
              QStringLiteral("D01"));
    EXPECT_TRUE(dlg->FormShown());
    EXPECT_EQ(CacheLoads(), 0);
}

TEST_F(ProdStockFormTest, EditOfAProductDeletedMeanwhileIsRefused)
{
    Open();
    ClickCell(CProdStockDlg::kColName, RowOf(kEnabled));
    ASSERT_EQ(dlg->Form()->EditProductID(), enabledId);
    main->m_db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?;"), {enabledId});
    // Counted after the DELETE, so that a save which inserted the product again would show.
    const int before = Products();
    // Neither 甲品改 nor A02 belongs to another product, so the duplicate checks cannot answer before
    // the check for the missing row.
    Fill(F::kIdName, QStringLiteral("甲品改"));
    Fill(F::kIdCode, QStringLiteral("A02"));
    Save();
    EXPECT_EQ(TipShown(), QStringLiteral("该货品可能已被删除，不能保存请取消！"));
    EXPECT_EQ(QApplication::focusWidget(), Edit(F::kIdName));
    EXPECT_EQ(Products(), before);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName='甲品改';")), 0);
}

// Follows one edit from the click to the stored row. First the form must show the stored values,
// then the save must close it, store name and price under the same ID, rebuild the cache once and
// list the product under its new name.
TEST_F(ProdStockFormTest, ANormalEditSavesClosesTheFormAndRebuildsTheCacheAfterTheCommit)
{
    Open();
    ClickCell(CProdStockDlg::kColCode, RowOf(kEnabled));
    ASSERT_TRUE(dlg->FormShown());
    EXPECT_EQ(Edit(F::kIdName)->text(), kEnabled);
    EXPECT_EQ(Edit(F::kIdCode)->text(), QStringLiteral("A01"));
    EXPECT_EQ(Edit(F::kIdPrice)->text(), QStringLiteral("3.00"));
    EXPECT_EQ(Edit(F::kIdStock)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(static_cast<CSkinLabel*>(dlg->Form()->Field(F::kIdInitStock))->text(), QStringLiteral("4.00"));
    EXPECT_EQ(dlg->Form()->EditCode(), QStringLiteral("A01"));
    Fill(F::kIdName, QStringLiteral("甲品新"));
    Fill(F::kIdPrice, QStringLiteral("8"));
    Save();
    EXPECT_EQ(TipShown(), QString());
    EXPECT_FALSE(dlg->FormShown());
    EXPECT_TRUE(dlg->SelectAllBox()->isVisible());
    EXPECT_EQ(Text(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?;"), {enabledId}),
              QStringLiteral("甲品新"));
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND Price=8;"), {enabledId}), 1);
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
    // Closing after an edit clears the form and sets the edited ID back to 0, so the next new
    // product does not overwrite this one.
    EXPECT_EQ(Edit(F::kIdCategory)->text(), QString());
    EXPECT_EQ(dlg->Form()->EditProductID(), 0);
    EXPECT_GT(RowOf(QStringLiteral("甲品新")), 0);
}

TEST_F(ProdStockFormTest, EveryNewSaveRebuildsTheCacheOnceOutsideTheTransaction)
{
    Open();
    dlg->OnButtonNewProduct();
    // The form stays open between the saves. 丙品 is the catalogue product, so the third save takes
    // the path that replaces a row, and it too must rebuild the cache after its transaction has
    // ended.
    for (const char* name : {"一号", "二号", "丙品"}) {
        Fill(F::kIdName, QString::fromUtf8(name));
        Fill(F::kIdCode, QString());
        Save();
    }
    EXPECT_EQ(watcher->inTransaction, (QList<bool>{false, false, false}));
}

TEST_F(ProdStockFormTest, AFailedCatalogueReplacementLeavesTheCatalogueProductAndTheNextSaveWorks)
{
    Open();
    // Any new product row is refused by the database for the first try.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse_add BEFORE INSERT ON Products "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
    dlg->OnButtonNewProduct();
    Fill(F::kIdName, kCatalogue);
    Fill(F::kIdCode, QStringLiteral("C01"));
    Save();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("货品"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("disk says no")));
    EXPECT_EQ(boxes.shown[0].iconStyle, 48);
    EXPECT_FALSE(main->m_db.inTransaction());
    // The replacement is one unit of work: when the insert fails, the catalogue row must still be
    // there with IsLocal=0.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND IsLocal=0;"), {catalogueId}),
              1);
    EXPECT_EQ(CacheLoads(), 0);

    main->m_db.execDML(QStringLiteral("DROP TRIGGER refuse_add;"));
    // Saved again without filling anything in, which works only if the form kept its entries after
    // the failure.
    Save();
    // Still the one box of the first try, so the second save reported no error.
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductName=?;"), {kCatalogue}), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT IsLocal FROM Products WHERE ProductName=?;"), {kCatalogue}), 1);
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

TEST_F(ProdStockFormTest, WithTheNameHintOffABlankNameIsRefusedSilently)
{
    // Turns off the hint of the name field in the shop's ini file, before the page is opened. The
    // blank name is still refused and the focus still goes to the field; just the balloon is
    // missing.
    ASSERT_TRUE(IniFile::writeString(main->m_strAppFolder + QStringLiteral("QVMain.ini"), QStringLiteral("SHOWTOOLTIP"),
                                     QStringLiteral("IDC_PROD_NAME"), QStringLiteral("0")));
    Open();
    const int before = Products();
    dlg->OnButtonNewProduct();
    Fill(F::kIdCode, QStringLiteral("Z1"));
    Save();
    EXPECT_FALSE(dlg->Balloon()->IsShown());
    EXPECT_EQ(QApplication::focusWidget(), Edit(F::kIdName));
    EXPECT_EQ(Products(), before);
    EXPECT_EQ(CacheLoads(), 0);
}

TEST_F(ProdStockFormTest, TheOpeningStockFollowsTheEnteredStock)
{
    Open();
    ClickCell(CProdStockDlg::kColName, RowOf(kEnabled));
    // Stock 10, opening stock 4: typing 12 shows 6.
    Fill(F::kIdStock, QStringLiteral("12"));
    // The difference of 10 - 4 = 6 between stock and opening stock stays fixed while typing, so
    // the label shows 12 - 6 = 6.
    EXPECT_EQ(static_cast<CSkinLabel*>(dlg->Form()->Field(F::kIdInitStock))->text(), QStringLiteral("6.00"));
}

// Both products have the code ''. With codes off an empty code is no duplicate, and as the names
// differ, the second product is stored beside the first.
TEST_F(ProdStockFormTest, WithCodesOffTwoEmptyCodesDoNotClash)
{
    main->m_bIsProdCode = 0;
    AddProduct(QStringLiteral("无码一"), QStringLiteral("饮料"), 1);
    Open();
    EXPECT_FALSE(dlg->Form()->Field(F::kIdCode)->isVisible());
    dlg->OnButtonNewProduct();
    Fill(F::kIdName, QStringLiteral("无码二"));
    Save();
    EXPECT_EQ(TipShown(), QString());
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductCode='' AND ProductName IN "
                                   "('无码一','无码二');")),
              2);
}

TEST_F(ProdStockFormTest, TheEditCellWithoutTheEditRightShowsTheTipAndOpensNothing)
{
    main->m_bIsAdmin = false;
    // With 1001 alone the operator may add products but not edit them.
    main->m_arrRights = QStringList{QStringLiteral("1001")};
    Open();
    const int row = RowOf(kEnabled);
    ASSERT_GT(row, 0);
    // A click on the product opens nothing without the right.
    ClickCell(CProdStockDlg::kColName, row);
    EXPECT_FALSE(dlg->FormShown());
    // The handler is called directly, because the tip belongs to the 修改 cell; the click on the
    // name above just does nothing.
    dlg->Form()->OnGridButtonClick(CProdStockDlg::kColEdit, row);
    EXPECT_EQ(TipShown(), QStringLiteral("您没有编辑货品权限!\r\n"));
    EXPECT_EQ(dlg->Balloon()->AutoPopDelay(), 3000);
    EXPECT_FALSE(dlg->FormShown());
    EXPECT_EQ(dlg->Form()->EditProductID(), 0);
    // An empty row opens a new product with 1001.
    ClickCell(CProdStockDlg::kColName, dlg->LoadedRows() + 1);
    EXPECT_TRUE(dlg->FormShown());
    EXPECT_TRUE(dlg->Form()->IsNewProduct());
}

TEST_F(ProdStockFormTest, TheFormRowsFollowTheLayoutAndTheMaskedPurchasePrice)
{
    main->m_bIsAdmin = false;
    // 1002 added to 1001 lets a click on the product open it for editing.
    main->m_arrRights = QStringList{QStringLiteral("1001"), QStringLiteral("1002")};
    Open();
    ClickCell(CProdStockDlg::kColName, RowOf(kEnabled));
    ASSERT_TRUE(dlg->FormShown());
    EXPECT_EQ(dlg->Form()->Field(F::kIdName)->geometry(), QRect(110, 89, 431, 24));
    EXPECT_EQ(dlg->Form()->Field(F::kIdCode)->geometry(), QRect(641, 89, 166, 24));
    EXPECT_EQ(dlg->Form()->Field(F::kIdRemark)->geometry(), QRect(110, 191, 431, 24));
    EXPECT_EQ(dlg->Form()->Field(F::kIdSave)->geometry(), QRect(677, 220, 60, 25));
    // The grid starts below the form: the save button ends at 220 + 25 = 245, and the grid begins
    // at 256.
    EXPECT_EQ(dlg->GridRect().top(), 256);
    // Without 0100 "***" stands in the purchase price, which saves back as
    // it was.
    EXPECT_TRUE(dlg->Form()->Field(F::kIdMaskedInPrice)->isVisible());
    EXPECT_FALSE(dlg->Form()->Field(F::kIdInPrice)->isVisible());
    EXPECT_EQ(Edit(F::kIdMaskedInPrice)->text(), QStringLiteral("***"));
    Fill(F::kIdPrice, QStringLiteral("5"));
    Save();
    EXPECT_FALSE(dlg->FormShown());
    // InPrice is still the 1 it had before the edit, so the "***" of the masked field did not
    // reach the table, while the new price did.
    EXPECT_EQ(Field(QStringLiteral("SELECT count(*) FROM Products WHERE ProductID=? AND InPrice=1 AND Price=5;"),
                    {enabledId}),
              1);
}

TEST_F(ProdStockFormTest, TypingAUnitOffersUnitsAndKeepsTheFocusAndTheCategoryFieldOpensTheTree)
{
    Open();
    dlg->OnButtonNewProduct();
    const int before = Products();
    QLineEdit* unit = Edit(F::kIdUnit);
    unit->setFocus();
    Type(unit, QStringLiteral("t"));
    auto* drop = dlg->findChild<CUnitDropDlg*>();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->isVisible());
    // At least two units are needed, because the test presses Down twice.
    ASSERT_GE(drop->Count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), unit);
    Key(unit, Qt::Key_Down);
    Key(unit, Qt::Key_Down);
    // Read before Return is pressed, since picking a unit closes the list.
    const QString picked = drop->List()->item(drop->CurrentRow(), 1)->text();
    Key(unit, Qt::Key_Return);
    EXPECT_EQ(unit->text(), picked);
    EXPECT_FALSE(drop->isVisible());
    // Enter in the unit field picks; it never saves.
    EXPECT_EQ(Products(), before);
    // Leaving the field for another one ends the drop-down.
    Edit(F::kIdName)->setFocus();
    QApplication::processEvents();
    // processEvents() alone does not carry out a deleteLater() made at this level, so the deferred
    // deletes are sent by hand. After that findChild() tells a destroyed drop-down from a hidden
    // one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg->findChild<CUnitDropDlg*>(), nullptr);

    // The focus alone opens the category tree; no key or click is needed.
    Edit(F::kIdCategory)->setFocus();
    QApplication::processEvents();
    auto* tree = dlg->findChild<CProdTypeDropDlg*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(tree->Anchor(), Edit(F::kIdCategory));
    // MatchRecursive is needed to find a category below the top level of the tree.
    const QList<QTreeWidgetItem*> found = tree->Tree()->findItems(QStringLiteral("果汁"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    tree->Tree()->setCurrentItem(found[0]);
    tree->PickSelected();
    EXPECT_EQ(Edit(F::kIdCategory)->text(), QStringLiteral("果汁"));
}

}  // namespace
