/*
 * Drives the clothing product panel through its fields, buttons and keys and then checks three
 * things: the tip and focus the user gets, the rows in the database, and the values the panel
 * reported through EditFinished. Most tests fill the panel with OpenNew or OpenStored, change some
 * fields and call OnButtonSave. Many also check that no transaction is left open, on saves that
 * succeed as well as on refused ones. A new product leaves the panel open and emptied for the next
 * one, while saving a stored product reports 1.
 */
#include "ProdEditFixture.h"

#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CNameListDlg.h"
#include "CNumEdit.h"
#include "CProdSkuGrid.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "C_Grid.h"
#include "CacheWatchingServices.h"
#include "GridHelpers.h"

#include <QApplication>
#include <QTest>
#include <functional>

namespace {

using ProdEdit = ProdEditFixture;

// Row 0 of the grid holds the size names from this column on, so S stands at kS; the rows from 1
// on hold one colour each.
constexpr int kS = CProdSkuGrid::kFirstSizeCol;

// Runs one save per case, all in the same database and on the same panel. The products of earlier
// cases stay, so each case needs names and codes of its own, or it would meet a match it didn't
// arrange. Where both name and code belong to an enabled product, the name decides the tip and the
// focus.
TEST_F(ProdEdit, NewProductCases)
{
    enum At { AtNone, AtName, AtCode };
    struct Case {
        const char* what;
        // Makes the products the case meets; the id to look at afterwards.
        std::function<int()> arrange;
        QString name;
        QString code;
        QString tip;  // empty: saved
        At focus;
        // The rows afterwards.
        std::function<void(int)> check;
    };
    const QList<Case> cases{
        {"no match", [] { return 0; }, "新衣", "N1", "", AtNone,
         [&](int) {
             EXPECT_EQ(Count(QStringLiteral("新衣")), 1);
             EXPECT_EQ(Field(QStringLiteral("SELECT IsLocal FROM Products WHERE ProductName='新衣'")), 1);
         }},
        {"library product of the name",
         [&] {
             const int id = AddCoded(QStringLiteral("库衣"), QStringLiteral("K1"));
             // IsLocal=0 makes this a library product, which doesn't block its name: the save
             // replaces it by a local one.
             main->m_db.execDML(QStringLiteral("UPDATE Products SET IsLocal=0 WHERE ProductID=?"), {id});
             return id;
         },
         "库衣", "K2", "", AtNone,
         [&](int old) {
             // The old row with K1 is gone by its id, and a local row with K2 stands in its place.
             EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductID=?"), {old}), 0);
             EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductName='库衣' AND IsLocal=1 "
                                            "AND ProductCode='K2'")),
                       1);
         }},
        {"code of an enabled product", [&] { return AddCoded(QStringLiteral("甲衣"), QStringLiteral("A1")); }, "乙衣",
         "A1", "您新增的货品与以下货品代码重复，请重新输入货品代码！\r\n货品代码[A1]，品名规格[甲衣]！", AtCode,
         [&](int) { EXPECT_EQ(Count(QStringLiteral("乙衣")), 0); }},
        {"code of a disabled product", [&] { return AddCoded(QStringLiteral("丙衣"), QStringLiteral("B1"), true); },
         "丁衣", "B1", "您新增的货品与历史单据中的以下货品代码重复，请重新输入货品代码！\r\n货品代码[B1]，品名规格[丙衣]！",
         AtCode, [&](int) { EXPECT_EQ(Count(QStringLiteral("丁衣")), 0); }},
        {"name of an enabled product", [&] { return AddCoded(QStringLiteral("戊衣"), QStringLiteral("C1")); }, "戊衣",
         "C2", "您新增的货品与以下货品名称重复，请重新输入品名规格！\r\n货品代码[C1]，品名规格[戊衣]！", AtName,
         [&](int) { EXPECT_EQ(Count(QStringLiteral("戊衣")), 1); }},
        {"name of a disabled product", [&] { return AddCoded(QStringLiteral("己衣"), QStringLiteral("D1"), true); },
         "己衣", "D2", "您新增的货品与历史单据中的以下货品名称重复，请重新输入品名规格！\r\n货品代码[D1]，品名规格[己衣]！",
         AtName, [&](int) { EXPECT_EQ(Count(QStringLiteral("己衣")), 1); }},
        {"own name and code of a disabled product",
         [&] { return AddCoded(QStringLiteral("庚衣"), QStringLiteral("E1"), true); }, "庚衣", "E1", "", AtNone,
         [&](int old) {
             EXPECT_EQ(Count(QStringLiteral("庚衣")), 1);
             // Name and code both match the disabled product, so its row is enabled again under
             // the same ProductID and no second row is added. With only one of the two matching,
             // as in the disabled cases above, the save is refused.
             EXPECT_EQ(Field(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='庚衣'")), old);
             EXPECT_EQ(Field(QStringLiteral("SELECT IsDisable FROM Products WHERE ProductID=?"), {old}), 0);
         }},
        {"name and code of an enabled product",
         [&] { return AddCoded(QStringLiteral("辛衣"), QStringLiteral("F1")); }, "辛衣", "F1",
         "您新增的货品与以下货品名称重复，请重新输入品名规格！\r\n货品代码[F1]，品名规格[辛衣]！\r\n", AtName,
         [&](int) { EXPECT_EQ(Count(QStringLiteral("辛衣")), 1); }},
        {"a match neither local nor from the library",
         [&] {
             const int id = AddCoded(QStringLiteral("壬衣"), QStringLiteral("G1"));
             // With IsLocal neither 1 nor 0 the name still matches, but the save can neither
             // refuse it as a duplicate nor replace it, and ends in the general failure tip.
             main->m_db.execDML(QStringLiteral("UPDATE Products SET IsLocal=2 WHERE ProductID=?"), {id});
             return id;
         },
         "壬衣", "G2", "保存货品失败，请确认！\r\n", AtName,
         [&](int) {
             EXPECT_EQ(Count(QStringLiteral("壬衣")), 1);
             // The name count alone would also be 1 if the old row had been replaced, so the new
             // code is looked for as well.
             EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductCode='G2'")), 0);
         }},
    };
    for (const Case& c : cases) {
        const int id = c.arrange();
        OpenNew(c.name, c.code);
        // A tip left from the case before would make IsShown true for a save that succeeded.
        panel->Tip()->HideTooltip();
        panel->OnButtonSave();
        if (c.tip.isEmpty()) {
            EXPECT_FALSE(panel->Tip()->IsShown()) << c.what << ": " << panel->Tip()->Text().toStdString();
            // An emptied name is the sign of a finished save; a refused one keeps what was typed,
            // as checked in the other branch.
            EXPECT_TRUE(panel->NameEdit()->text().isEmpty()) << c.what;
        } else {
            EXPECT_TRUE(panel->Tip()->IsShown()) << c.what;
            EXPECT_EQ(panel->Tip()->Text(), c.tip) << c.what;
            // The cast gives both branches of the conditional the common type QWidget*.
            EXPECT_EQ(Focus(), c.focus == AtCode ? static_cast<QWidget*>(panel->CodeEdit()) : panel->NameEdit())
                << c.what;
            EXPECT_EQ(panel->NameEdit()->text(), c.name) << c.what << ": the entry stays";
        }
        // A transaction left open here would also carry over into the next case.
        EXPECT_FALSE(main->m_db.inTransaction()) << c.what;
        c.check(id);
    }
    // Neither a saved nor a refused new product reports to the page; that waits for cancel.
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(ProdEdit, EditCases)
{
    // The edited product's code sorts after the other's: the lookup's last
    // row is the product itself, and the tip must name the other one.
    const int shirt = AddCoded(QStringLiteral("衬衫"), QStringLiteral("E9"));
    AddCoded(QStringLiteral("裤子"), QStringLiteral("E2"));
    struct Case {
        const char* what;
        QString name;
        QString code;
        QString tip;
        bool atCode;
    };
    const QList<Case> cases{
        {"name of another", "裤子", "E9", "当前处理的货品与以下货品名称重复，请重新输入货品名称！\r\n货品代码[E2]，品名规格[裤子]！",
         false},
        {"code of another", "衬衫", "E2", "当前处理的货品与以下货品代码重复，请重新输入货品代码！\r\n货品代码[E2]，品名规格[裤子]！",
         true},
    };
    for (const Case& c : cases) {
        // Loads the stored values again, so the second case starts from 衬衫/E9 and not from the
        // refused entry of the first.
        OpenStored(shirt);
        panel->NameEdit()->SetText(c.name);
        panel->CodeEdit()->SetText(c.code);
        panel->OnButtonSave();
        EXPECT_EQ(panel->Tip()->Text(), c.tip) << c.what;
        EXPECT_EQ(Focus(), c.atCode ? static_cast<QWidget*>(panel->CodeEdit()) : panel->NameEdit()) << c.what;
        // Name and code joined into one string show in a single comparison that neither was
        // written.
        EXPECT_EQ(Text(QStringLiteral("SELECT ProductName||'/'||ProductCode FROM Products WHERE ProductID=?"), {shirt}),
                  QStringLiteral("衬衫/E9"))
            << c.what;
        EXPECT_FALSE(main->m_db.inTransaction()) << c.what;
    }

    // Deleted meanwhile.
    OpenStored(shirt);
    // The panel still holds the id of a row that no longer exists. The save must notice this and
    // not add the product anew under the changed name.
    main->m_db.execDML(QStringLiteral("DELETE FROM Products WHERE ProductID=?"), {shirt});
    panel->NameEdit()->SetText(QStringLiteral("新衬衫"));
    panel->OnButtonSave();
    EXPECT_EQ(panel->Tip()->Text(), QStringLiteral("该货品可能已被删除，不能保存请取消！"));
    EXPECT_EQ(Focus(), panel->NameEdit());
    EXPECT_EQ(Count(QStringLiteral("新衬衫")), 0);
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(ProdEdit, AFailedUpdateIsToldAndRolledBack)
{
    const int shirt = AddCoded(QStringLiteral("衬衫"), QStringLiteral("E1"));
    // The trigger makes an UPDATE that reaches a Products row fail. In SQLite, ABORT undoes the
    // failing statement but keeps the transaction open, so the inTransaction check below proves
    // that the save itself rolled back.
    main->m_db.execDML(QStringLiteral("CREATE TRIGGER refuse_edit BEFORE UPDATE ON Products "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
    OpenStored(shirt);
    panel->NameEdit()->SetText(QStringLiteral("长衬衫"));
    panel->OnButtonSave();
    // Has to be fatal, as the next line reads the first entry of the list.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("未知错误"));
    EXPECT_FALSE(main->m_db.inTransaction());
    EXPECT_EQ(Count(QStringLiteral("衬衫")), 1);
    EXPECT_EQ(panel->NameEdit()->text(), QStringLiteral("长衬衫"));
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(ProdEdit, AnEmptyNameIsRefused)
{
    // Blanks alone count as no name.
    OpenNew(QStringLiteral("   "));
    panel->OnButtonSave();
    EXPECT_EQ(panel->Tip()->Text(), QStringLiteral("请输入品名规格！"));
    EXPECT_EQ(Focus(), panel->NameEdit());
}

TEST_F(ProdEdit, AStyleTypeWithAnEmptyGridRollsTheProductBack)
{
    // The style type brings its sizes, but no colour has been entered, so the grid has nothing to
    // store.
    OpenNew(QStringLiteral("风衣一号"), QStringLiteral("FY1"), QStringLiteral("风衣"));
    // With a style type the stock is shown as text and can't be typed, unlike for a product
    // without one.
    EXPECT_TRUE(panel->CurStockText()->isVisible());
    EXPECT_FALSE(panel->CurStockEdit()->isVisible());
    panel->OnButtonSave();
    EXPECT_EQ(panel->Tip()->Text(), QStringLiteral("颜色列或者尺码列没有数据不能保存！"));
    // The product must not stay behind without its colours and sizes.
    EXPECT_EQ(Count(QStringLiteral("风衣一号")), 0);
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(ProdEdit, AProductWithoutStyleTypeCarriesItsStockIntoTheFirstColour)
{
    const int coat = AddProduct(QStringLiteral("大衣"), QStringLiteral("其他类别"), 7, QStringLiteral("D7"));
    OpenStored(coat);
    EXPECT_TRUE(panel->StyleEdit()->isEnabled());
    EXPECT_TRUE(panel->CurStockEdit()->isVisible());
    panel->StyleEdit()->setFocus();
    // Choosing a style type for a product that has stock but no sizes must not lose that stock:
    // the 7 moves to the first colour row under the first size, S, and the total still reads 7.00.
    panel->StyleEdit()->SetText(QStringLiteral("风衣"));
    QApplication::processEvents();
    C_Grid* grid = panel->SkuGrid()->Grid();
    EXPECT_EQ(GridCellText(grid, 1, kS), QStringLiteral("7.00"));
    EXPECT_EQ(panel->CurStockText()->text(), QStringLiteral("7.00"));
    // The carried quantity stands in a row without a colour until this name is given.
    grid->Cell(1, CProdSkuGrid::kColColour).SetText(QStringLiteral("红色"));
    panel->OnButtonSave();
    EXPECT_FALSE(panel->Tip()->IsShown()) << panel->Tip()->Text().toStdString();
    // Saving a stored product reports 1 at once, without a cancel.
    EXPECT_EQ(finished, QList<int>{1});
    EXPECT_EQ(Text(QStringLiteral("SELECT StyleType FROM Products WHERE ProductID=?"), {coat}), QStringLiteral("风衣"));
    // The condition on CurStocks leaves out sizes stored with no stock, so the one row left is the
    // one that took the 7.
    EXPECT_EQ(Text(QStringLiteral("SELECT B.ColorName||'/'||B.SizeName||'/'||A.CurStocks FROM ProdStyleStock A JOIN "
                                  "StyleData B ON A.SKUID=B.SKUID WHERE A.ProdID=? AND A.CurStocks<>0"),
                   {coat}),
              QStringLiteral("红色/S/7"));
    EXPECT_FALSE(main->m_db.inTransaction());
}

TEST_F(ProdEdit, ANewSaveKeepsCategoryUnitAndStyleType)
{
    panel->ShowProductInfo(0, QStringLiteral("短袖"), QStringLiteral("T1"), QStringLiteral("其他类别"),
                           QStringLiteral("件"), QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("7"),
                           QString(), QString(), QStringLiteral("夏款"), QStringLiteral("风衣"), QString(), QString());
    C_Grid* grid = panel->SkuGrid()->Grid();
    grid->Cell(1, CProdSkuGrid::kColColour).SetText(QStringLiteral("白色"));
    // Row 1 is the colour just named, and kS + 1 the size after S.
    panel->SkuGrid()->PutQuantity(1, kS + 1, QStringLiteral("3"));
    panel->OnButtonSave();
    EXPECT_FALSE(panel->Tip()->IsShown()) << panel->Tip()->Text().toStdString();
    EXPECT_EQ(Count(QStringLiteral("短袖")), 1);
    EXPECT_TRUE(panel->NameEdit()->text().isEmpty());
    EXPECT_TRUE(panel->CodeEdit()->text().isEmpty());
    EXPECT_TRUE(panel->RemarkEdit()->text().isEmpty());
    EXPECT_TRUE(panel->PriceEdit()->text().isEmpty());
    // Category, unit and style type stay for the next product, while name, code, remark and price
    // were emptied. The grid likewise keeps its size headings and drops the colour.
    EXPECT_EQ(panel->CategoryEdit()->text(), QStringLiteral("其他类别"));
    EXPECT_EQ(panel->UnitEdit()->text(), QStringLiteral("件"));
    EXPECT_EQ(panel->StyleEdit()->text(), QStringLiteral("风衣"));
    EXPECT_EQ(GridCellText(grid, 0, kS), QStringLiteral("S"));
    EXPECT_EQ(GridCellText(grid, 1, CProdSkuGrid::kColColour), QString());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(panel->ProductId(), 0);

    // Cancel after a save tells the page to refresh; without one it does not.
    panel->OnButtonCancel();
    panel->show();
    panel->OnButtonCancel();
    // The first cancel reports the save with 1 and also forgets it, so the second one, with
    // nothing saved in between, gives 0.
    EXPECT_EQ(finished, (QList<int>{1, 0}));
}

TEST_F(ProdEdit, ViewOnlyWithoutTheEditRight)
{
    const int coat = AddProduct(QStringLiteral("大衣"), QStringLiteral("其他类别"), 7, QStringLiteral("D7"));
    // The rights change after the panel was built and still take effect, because they are looked
    // at when a product is shown.
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("1001")};
    OpenStored(coat);
    for (QWidget* w : std::initializer_list<QWidget*>{panel->NameEdit(), panel->CodeEdit(), panel->StyleEdit(),
                                                      panel->PriceEdit(), panel->SaveButton(),
                                                      panel->AddSizeButton(), panel->StyleDropButton()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(panel->CancelButton()->isEnabled());
    EXPECT_TRUE(panel->SkuGrid()->Grid()->GetReadOnly());

    // The same user may still enter a new product, so the panel must enable again what it locked
    // for the stored one.
    OpenNew();
    EXPECT_TRUE(panel->NameEdit()->isEnabled());
    EXPECT_TRUE(panel->SaveButton()->isEnabled());
    EXPECT_TRUE(panel->StyleEdit()->isEnabled());
}

TEST_F(ProdEdit, EnterInATextFieldSavesAndEscDoesNothing)
{
    OpenNew(QStringLiteral("围巾"), QStringLiteral("W1"));
    panel->RemarkEdit()->setFocus();
    QTest::keyClick(panel->RemarkEdit(), Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Count(QStringLiteral("围巾")), 0);
    EXPECT_TRUE(finished.isEmpty());
    // Return in the remark does what the save button does, and the focus goes back to the name for
    // the next product.
    QTest::keyClick(panel->RemarkEdit(), Qt::Key_Return);
    EXPECT_EQ(Count(QStringLiteral("围巾")), 1);
    EXPECT_EQ(Focus(), panel->NameEdit());
}

TEST_F(ProdEdit, TheInitialStockFollowsTheEnteredStock)
{
    const int coat = AddProduct(QStringLiteral("大衣"), QStringLiteral("其他类别"), 7, QStringLiteral("D7"));
    OpenStored(coat);
    panel->CurStockEdit()->SetValueText(QStringLiteral("10"));
    // Read from the database, which the unsaved entry of 10 hasn't touched.
    const double init = Text(QStringLiteral("SELECT InitStock FROM Products WHERE ProductID=?"), {coat}).toDouble();
    // The entered stock rose from 7 to 10, so the initial stock shown rises by the same 3 above
    // the stored one.
    EXPECT_EQ(panel->InitStockText()->text(), main->FormatCount(init + 3));
    OpenNew();
    panel->CurStockEdit()->SetValueText(QStringLiteral("4"));
    // A new product has no earlier stock to compare with, so its initial stock is simply the 4
    // entered.
    EXPECT_EQ(panel->InitStockText()->text(), panel->CurStockEdit()->text());
}

}  // namespace

namespace {

TEST_F(ProdEdit, AStyleTypeChosenFromTheListFocusesTheRemarkAndTheFirstColour)
{
    OpenNew(QStringLiteral("长裙"));
    QTest::mouseClick(panel->StyleDropButton(), Qt::LeftButton);
    ASSERT_NE(panel->StyleList(), nullptr);
    ASSERT_TRUE(panel->StyleList()->isVisible());
    // The focus stays in the style field while the list is open, so the Return below is sent to
    // the field and still takes the list's choice.
    EXPECT_EQ(Focus(), panel->StyleEdit());
    QTest::keyClick(panel->StyleEdit(), Qt::Key_Return);
    EXPECT_EQ(panel->StyleEdit()->text(), QStringLiteral("风衣"));
    EXPECT_EQ(Focus(), panel->RemarkEdit());
    C_Grid* grid = panel->SkuGrid()->Grid();
    // The grid's active cell is set to the first colour although the keyboard focus is in the
    // remark.
    EXPECT_EQ(grid->ActiveRow(), 1);
    EXPECT_EQ(grid->ActiveCol(), CProdSkuGrid::kColColour);
    EXPECT_EQ(GridCellText(grid, 0, kS), QStringLiteral("S"));
    EXPECT_FALSE(grid->GetReadOnly());
    EXPECT_EQ(Count(QStringLiteral("长裙")), 0) << "Enter took the list's choice, it did not save";
}

TEST_F(ProdEdit, TheQuickSearchCacheIsRebuiltAfterTheCommitOnly)
{
    // The panel is built again so that the watcher is in place before it. The new one isn't
    // connected to finished, so this test can't check what it reports.
    delete panel;
    CacheWatchingServices* watcher = WatchCacheRebuilds(main);
    panel = new CProdEditDlg(*main, host.get());
    panel->setGeometry(0, 0, 820, 500);
    panel->show();
    OpenNew(QStringLiteral("手套"), QStringLiteral("S1"));
    panel->OnButtonSave();
    OpenNew(QStringLiteral("手套"), QStringLiteral("S1"));
    panel->OnButtonSave();  // refused: no rebuild
    // One entry means one rebuild, from the first save; false means no transaction was open at
    // that moment. A rebuild before the commit would have put true here, and one from the refused
    // save a second entry.
    EXPECT_EQ(watcher->inTransaction, QList<bool>{false});
}

}  // namespace
