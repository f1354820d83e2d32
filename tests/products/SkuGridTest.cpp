/*
 * Drives a colour-by-size stock grid through its host and checks what the cells show, which tip
 * appears and what the stock tables hold afterwards. A test loads a style type and a product,
 * edits cells or presses keys and buttons, then reads back cell texts, totals or database fields.
 * Tests that save go through SaveInTransaction, so a refused save is rolled back before the tables
 * are read. The expected numbers rest on the seeded jacket: red has S 2 and M 3, blue M 5 and
 * black L 1, 11 in all. Modal dialogs are answered from a zero timer started before the click that
 * opens them.
 */
#include "SkuGridFixture.h"

#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CDelSizeDlg.h"
#include "CProjectPickerDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "C_Grid.h"
#include "GridHelpers.h"
#include "GridView.h"
#include "ScopedTransaction.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The first size column is 3: with 50 sizes loaded, the last of them is expected in column 52. kM
// and kL hold as long as the loaded style type lists S, M and L in that order.
constexpr int kS = CProdSkuGrid::kFirstSizeCol;
constexpr int kM = kS + 1;
constexpr int kL = kS + 2;
constexpr int kColour = CProdSkuGrid::kColColour;
constexpr int kSub = CProdSkuGrid::kColSubtotal;

using SkuGrid = SkuGridFixture;

// The save as the panel runs it: inside a transaction that it commits or
// rolls back by the result.
bool SaveInTransaction(CppSQLite3DB& db, CProdSkuGrid* grid, int productId)
{
    // The style name is fixed to 风衣, so the grid must have been loaded with that style type. The
    // result is returned after the commit or rollback, which lets a test read the tables in their
    // final state.
    ScopedTransaction tx(db);
    const bool ok = grid->save(QStringLiteral("风衣"), productId);
    if (ok)
        tx.commit();
    else
        tx.rollback();
    return ok;
}

TEST_F(SkuGrid, LoadsTheSizesAndTheStockByColour)
{
    C_Grid* g = Grid();
    // 53 columns are the row number, the subtotal, the colour and room for 50 sizes. Columns
    // without a size stay in the grid at width 0, as the check on kL + 1 shows.
    EXPECT_EQ(g->GetCols(), 53);
    const QStringList heads{CellText(0, 0), CellText(0, kSub), CellText(0, kColour), CellText(0, kS), CellText(0, kM),
                            CellText(0, kL), CellText(0, kL + 1)};
    EXPECT_EQ(heads, (QStringList{"行号", "小计", "颜色", "S", "M", "L", ""}));
    EXPECT_EQ(g->Cell(0, kColour).Tag(), QStringLiteral("颜色"));
    EXPECT_EQ(g->Cell(0, kS).Tag(), QStringLiteral("尺码"));
    EXPECT_EQ(host->grid->SizeColumnCount(), 3);
    EXPECT_GT(g->Column(kL).Width(), 0);
    EXPECT_EQ(g->Column(kL + 1).Width(), 0);
    EXPECT_GE(g->Column(kColour).Width(), 80);

    const int red = RowOf(QStringLiteral("红色"));
    const int blue = RowOf(QStringLiteral("蓝色"));
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    EXPECT_EQ(g->Cell(red, kColour).Tag(), QStringLiteral("红色"));
    EXPECT_EQ(CellText(red, kS), QStringLiteral("2.00"));
    // Red has no L stock, and the cell is blank rather than 0.00. Its subtotal of 5.00 is S 2 plus
    // M 3, and the M total of 8.00 is that 3 plus blue's 5.
    EXPECT_EQ(CellText(red, kL), QString());
    EXPECT_FALSE(g->Cell(red, kS).Tag().isEmpty());
    EXPECT_EQ(CellText(red, kSub), QStringLiteral("5.00"));
    EXPECT_EQ(CellText(blue, kM), QStringLiteral("5.00"));

    const int last = host->grid->TotalsRow();
    EXPECT_EQ(CellText(last, 0), QStringLiteral("合计"));
    EXPECT_EQ(CellText(last, kM), QStringLiteral("8.00"));
    EXPECT_EQ(CellText(last, kSub), QStringLiteral("11.00"));
    EXPECT_TRUE(g->Cell(last, kM).Locked());
    EXPECT_EQ(g->model().backColor(last, kM), SkinColor::Rgb(240, 240, 240));
    // Loading highlights row 1, the first one below the headings, with a back colour of its own,
    // while row 2 stays white.
    EXPECT_EQ(host->grid->HighlightedRow(), 1);
    EXPECT_EQ(g->model().backColor(1, kS), SkinColor::Rgb(225, 235, 255));
    EXPECT_EQ(g->model().backColor(2, kS), SkinColor::Rgb(255, 255, 255));
    EXPECT_EQ(host->total, QStringLiteral("11.00"));
}

// The row count is the larger of 8 and the number of colours plus 3. Five colours give 8 either
// way; a sixth gives 9: the heading, six colour rows, one free row and the totals.
TEST_F(SkuGrid, RowsAreEightOrThreeMoreThanTheColours)
{
    struct Case {
        QStringList colours;
        int rows;
    };
    const QList<Case> cases{
        {{"红色", "蓝色", "黑色"}, 8},
        {{"红色", "蓝色", "黑色", "白色", "灰色"}, 8},
        {{"红色", "蓝色", "黑色", "白色", "灰色", "紫色"}, 9},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int id = AddStyledProduct(QStringLiteral("款%1").arg(++n), c.colours);
        host->Load(QStringLiteral("风衣"), id);
        EXPECT_EQ(Grid()->GetRows(), c.rows) << c.colours.size();
        EXPECT_EQ(CellText(c.rows - 1, 0), QStringLiteral("合计"));
        // The row just above the totals shows its own index, 6 in a grid of 8 and 7 in a grid of
        // 9, so the numbering runs on through the free rows.
        EXPECT_EQ(CellText(c.rows - 2, 0), QString::number(c.rows - 2));
    }
}

TEST_F(SkuGrid, EditsUpdateSubtotalsColumnTotalsAndTheGrandTotal)
{
    const int blue = RowOf(QStringLiteral("蓝色"));
    // Loading has already reported a total, so the count is compared with its value just before
    // the edit, and a rise is enough.
    const int before = host->totals;
    // Blue's subtotal becomes 4 + 5 = 9, column S goes from 2 to 6 and the grand total from 11 to
    // 15.
    Edit(blue, kS, QStringLiteral("4"));
    EXPECT_EQ(CellText(blue, kSub), QStringLiteral("9.00"));
    const int last = host->grid->TotalsRow();
    EXPECT_EQ(CellText(last, kS), QStringLiteral("6.00"));
    EXPECT_EQ(CellText(last, kSub), QStringLiteral("15.00"));
    EXPECT_GT(host->totals, before);
    EXPECT_EQ(host->total, QStringLiteral("15.00"));

    // An emptied cell counts as nothing: blue drops from 9 to 4, column M from 8 to 3 and the
    // grand total from 15 to 10.
    Edit(blue, kM, QString());
    EXPECT_EQ(CellText(blue, kSub), QStringLiteral("4.00"));
    EXPECT_EQ(CellText(last, kM), QStringLiteral("3.00"));
    EXPECT_EQ(host->total, QStringLiteral("10.00"));
}

// The limit holds on both sides of zero and for a single cell, not for the sums: 999999999 in
// blue's S is taken, although with red's 2 the column total then reads 1000000001.00.
TEST_F(SkuGrid, QuantitiesMustStayBelowOneBillion)
{
    struct Case {
        QString text;
        bool accepted;
    };
    const QList<Case> cases{{"1000000000", false}, {"-1000000000", false}, {"999999999", true}};
    const int blue = RowOf(QStringLiteral("蓝色"));
    for (const Case& c : cases) {
        // Load puts the seeded quantities back and the tip is hidden, so a tip seen below comes
        // from this case's edit and not from the one before.
        host->Load(QStringLiteral("风衣"), jacket);
        host->tip->HideTooltip();
        Edit(blue, kS, c.text);
        const int last = host->grid->TotalsRow();
        if (c.accepted) {
            EXPECT_FALSE(host->tip->IsShown()) << c.text.toStdString();
            EXPECT_EQ(CellText(last, kS), QStringLiteral("1000000001.00"));
        } else {
            EXPECT_TRUE(host->tip->IsShown()) << c.text.toStdString();
            EXPECT_EQ(host->tip->Text(), QStringLiteral("输入的数量应小于1000000000！"));
            EXPECT_EQ(CellText(last, kS), QStringLiteral("2.00")) << c.text.toStdString();
            EXPECT_EQ(host->total, QStringLiteral("11.00"));
            // The save refuses it as well.
            EXPECT_FALSE(SaveInTransaction(main->m_db, host->grid, jacket));
            // The refused save leaves the cursor on the cell at fault, where the operator can
            // correct it.
            EXPECT_EQ(Grid()->ActiveRow(), blue);
            EXPECT_EQ(Grid()->ActiveCol(), kS);
        }
    }
}

TEST_F(SkuGrid, EnterMovesThroughTheSizesAndWrapsToTheNextColour)
{
    Grid()->Cell(1, kColour).SetFocus();
    QList<QPair<int, int>> path;
    // Four Enters from the colour cell pass S, M and L and then go to the colour cell of row 2.
    // The 47 hidden size columns are skipped, and the highlight moves along with the row.
    for (int i = 0; i < 4; ++i) {
        GridKey(Qt::Key_Return);
        path << qMakePair(Grid()->ActiveRow(), Grid()->ActiveCol());
    }
    const QList<QPair<int, int>> expected{{1, kS}, {1, kM}, {1, kL}, {2, kColour}};
    EXPECT_EQ(path, expected);
    EXPECT_EQ(host->grid->HighlightedRow(), 2);
}

TEST_F(SkuGrid, ReachingTheLastColourRowAddsARowBeforeTheTotals)
{
    ASSERT_EQ(Grid()->GetRows(), 8);
    // In a grid of 8 the colour rows are 1 to 6 and the totals are row 7. Moving down from 5
    // reaches the last colour row, so a new row 7 is put in, the totals move to row 8 and their
    // sum stays 11.00.
    Grid()->Cell(5, kColour).SetFocus();
    GridKey(Qt::Key_Down);
    EXPECT_EQ(Grid()->ActiveRow(), 6);
    EXPECT_EQ(Grid()->GetRows(), 9);
    EXPECT_EQ(CellText(8, 0), QStringLiteral("合计"));
    EXPECT_EQ(CellText(7, 0), QStringLiteral("7"));
    EXPECT_EQ(CellText(8, kSub), QStringLiteral("11.00"));
    Edit(6, kColour, QStringLiteral("白色"));
    EXPECT_EQ(CellText(6, kColour), QStringLiteral("白色"));
    EXPECT_EQ(host->grid->HighlightedRow(), 6);
}

TEST_F(SkuGrid, SeveralChosenColoursFillRowsDownwardsAddingRows)
{
    Grid()->Cell(5, kColour).SetFocus();
    // Several picked colours arrive as one string joined with ~. The four names fill rows 5 to 8,
    // so the totals can be no higher than row 9, hence at least 10 rows. The cursor ends in the
    // first size column of the last row filled.
    host->grid->OnColourPicked(QStringLiteral("白色~灰色~紫色~棕色"));
    EXPECT_EQ(CellText(5, kColour), QStringLiteral("白色"));
    EXPECT_EQ(CellText(8, kColour), QStringLiteral("棕色"));
    EXPECT_GE(Grid()->GetRows(), 10);
    EXPECT_EQ(CellText(host->grid->TotalsRow(), 0), QStringLiteral("合计"));
    EXPECT_EQ(Grid()->ActiveRow(), 8);
    EXPECT_EQ(Grid()->ActiveCol(), kS);
}

TEST_F(SkuGrid, TwoRowsOfOneColourAreOneSkuPerSize)
{
    // The three seeded colours take rows 1 to 3, so row 4 is the first free one.
    const int free = 4;
    Edit(free, kColour, QStringLiteral("蓝色"));
    Edit(free, kM, QStringLiteral("2"));
    Edit(free, kL, QStringLiteral("7"));
    // The save adds up quantities of the same colour and size: blue M becomes 5 + 2 = 7 in one
    // stock row, not two, and L is the 7 typed in the second row. Red, which was not edited, keeps
    // its stock.
    ASSERT_TRUE(SaveInTransaction(main->m_db, host->grid, jacket));
    EXPECT_EQ(Stock(jacket, QStringLiteral("蓝色"), QStringLiteral("M")), 7.0);
    EXPECT_EQ(Stock(jacket, QStringLiteral("蓝色"), QStringLiteral("L")), 7.0);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock A JOIN StyleData B ON A.SKUID=B.SKUID "
                                   "WHERE A.ProdID=? AND B.ColorName='蓝色' AND B.SizeName='M'"),
                    {jacket}),
              1);
    EXPECT_EQ(Stock(jacket, QStringLiteral("红色"), QStringLiteral("S")), 2.0);
    EXPECT_EQ(Field(QStringLiteral("SELECT SortID FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='L'")), 3);
}

TEST_F(SkuGrid, SaveRefusalsShowTheirTipAndWriteNothing)
{
    struct Case {
        const char* what;
        // Runs after its case has been loaded, so that RowOf searches the freshly filled grid. The
        // functions capture by reference and must not outlive the test body.
        std::function<void()> arrange;
        QString tip;
    };
    const int free = 4;
    // The second case sets the text straight into the cell. Edit would have the old colour put
    // back at once, and the check made by the save itself would never be reached.
    const QList<Case> cases{
        {"quantity without colour", [&] { Edit(free, kM, QStringLiteral("3")); },
         QStringLiteral("请输入或者选择一个颜色！")},
        {"used colour renamed by code",
         [&] { Grid()->Cell(RowOf(QStringLiteral("红色")), kColour).SetText(QStringLiteral("粉色")); },
         QStringLiteral("已经发生业务不能修改颜色！")},
    };
    for (const Case& c : cases) {
        host->Load(QStringLiteral("风衣"), jacket);
        c.arrange();
        EXPECT_FALSE(SaveInTransaction(main->m_db, host->grid, jacket)) << c.what;
        EXPECT_TRUE(host->tip->IsShown()) << c.what;
        EXPECT_EQ(host->tip->Text(), c.tip) << c.what;
        EXPECT_EQ(Stock(jacket, QStringLiteral("红色"), QStringLiteral("S")), 2.0) << c.what;
        // Stock is expected to give -1 where there is no stock row, which tells a missing row from
        // one with quantity 0.
        EXPECT_EQ(Stock(jacket, QStringLiteral("粉色"), QStringLiteral("S")), -1.0) << c.what;
    }
}

TEST_F(SkuGrid, AnEmptyGridOfAStyleTypeIsNotSaved)
{
    // The new product has no stock rows, so the grid loads without a colour. The style type is
    // given all the same, because the refusal is about a styled product with nothing entered.
    const int fresh = AddProduct(QStringLiteral("新款"), QStringLiteral("其他类别"), 0);
    host->Load(QStringLiteral("风衣"), fresh);
    EXPECT_FALSE(SaveInTransaction(main->m_db, host->grid, fresh));
    EXPECT_EQ(host->tip->Text(), QStringLiteral("颜色列或者尺码列没有数据不能保存！"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ProdStyleStock WHERE ProdID=?"), {fresh}), 0);
}

// A colour's whole name typed into the colour cell and Enter take that
// colour, though an older colour's longer name holds it.
TEST_F(SkuGrid, AColourTypedOutInFullIsTheOneTaken)
{
    const struct {
        const char* typed;
        const char* longer;
    } cases[] = {{"红色", "粉红色"}, {"蓝色", "天蓝色"}};
    int row = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString longer = QString::fromUtf8(c.longer);
        // Both names are removed and then added longer one first, which makes the longer name the
        // older entry. A list that took the first name containing the typed text would pick 粉红色
        // for 红色.
        main->m_db.execDML(QStringLiteral("DELETE FROM StyleColor WHERE CName IN (?,?)"), {typed, longer});
        QString err;
        for (const QString& colour : {longer, typed})
            ASSERT_EQ(CClothingBLL().AddStyleColor(main->m_db, colour, 0, err), 0) << err.toStdString();
        Grid()->Cell(row, kColour).SetFocus();
        ASSERT_TRUE(Grid()->view().startEdit());
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(Grid()->view().lineEditor(), &commit);
        QApplication::processEvents();
        // The list has to be open before Enter is pressed, since the test is about which of its
        // entries Enter takes.
        ASSERT_TRUE(host->grid->ColourList()->isVisible());
        QTest::keyClick(Grid()->view().lineEditor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(CellText(row, kColour), typed);
        ++row;
    }
}

// A colour typed with an input method into the colour cell of a new row,
// the cell not yet being edited: the name lands in the cell and its list
// opens on it.
TEST_F(SkuGrid, AColourTypedIntoACellNotBeingEditedLandsThere)
{
    const int row = 4;
    Grid()->Cell(row, kColour).SetFocus();
    Grid()->view().focusGrid();
    QApplication::processEvents();
    ASSERT_FALSE(Grid()->view().isEditing());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("红"));
    // The cell has no editor in use yet, so the text goes to the widget that has the focus, as an
    // input method would send it.
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    QApplication::processEvents();
    ASSERT_NE(Grid()->view().lineEditor(), nullptr);
    EXPECT_EQ(Grid()->view().lineEditor()->text(), QStringLiteral("红"));
    EXPECT_EQ(CellText(row, kColour), QStringLiteral("红"));
    EXPECT_TRUE(host->grid->ColourList()->isVisible());
}

TEST_F(SkuGrid, AUsedColourCannotBeRenamedWhileEditing)
{
    const int red = RowOf(QStringLiteral("红色"));
    // Red counts as used and blue does not. The edit of red is undone in the cell itself, with the
    // same tip that the save gives.
    Edit(red, kColour, QStringLiteral("粉色"));
    EXPECT_EQ(CellText(red, kColour), QStringLiteral("红色"));
    EXPECT_EQ(host->tip->Text(), QStringLiteral("已经发生业务不能修改颜色！"));

    // An unused colour may change: its stock moves to the new colour.
    const int blue = RowOf(QStringLiteral("蓝色"));
    Edit(blue, kColour, QStringLiteral("绿色"));
    EXPECT_EQ(CellText(blue, kColour), QStringLiteral("绿色"));
    ASSERT_TRUE(SaveInTransaction(main->m_db, host->grid, jacket));
    EXPECT_EQ(StockRows(jacket, QStringLiteral("蓝色")), 0);
    EXPECT_EQ(Stock(jacket, QStringLiteral("绿色"), QStringLiteral("M")), 5.0);
}

TEST_F(SkuGrid, AClearedRowLosesItsStockRows)
{
    const int black = RowOf(QStringLiteral("黑色"));
    ASSERT_EQ(StockRows(jacket, QStringLiteral("黑色")), 1);
    // The quantity has to go along with the colour: a quantity left without a colour makes the
    // save refuse.
    Edit(black, kColour, QString());
    Edit(black, kL, QString());
    ASSERT_TRUE(SaveInTransaction(main->m_db, host->grid, jacket));
    EXPECT_EQ(StockRows(jacket, QStringLiteral("黑色")), 0);
    EXPECT_EQ(Stock(jacket, QStringLiteral("蓝色"), QStringLiteral("M")), 5.0);
}

TEST_F(SkuGrid, ARemovedSizeLeavesAHiddenEmptyColumn)
{
    const int blue = RowOf(QStringLiteral("蓝色"));
    // Typed, not saved: the size has no stock, so it may be removed.
    main->m_db.execDML(QStringLiteral("DELETE FROM ProdStyleStock WHERE SKUID IN (SELECT SKUID FROM StyleData WHERE "
                                      "SizeName='L')"));
    Edit(blue, kL, QStringLiteral("4"));
    ASSERT_EQ(host->total, QStringLiteral("15.00"));
    // The timer must be set before the click. The click does not return while the modal dialog is
    // open, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CDelSizeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int row = 1; row < dlg->Grid()->GetRows(); ++row)
            if (GridCellText(dlg->Grid(), row, CDelSizeDlg::kColName) == QStringLiteral("L"))
                dlg->Grid()->Cell(row, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
        QTest::mouseClick(dlg->DeleteButton(), Qt::LeftButton);
    });
    QTest::mouseClick(host->deleteSize, Qt::LeftButton);
    EXPECT_EQ(Grid()->Column(kL).Width(), 0);
    EXPECT_EQ(host->grid->Share(kL), 0.0);
    EXPECT_EQ(CellText(0, kL), QString());
    EXPECT_EQ(CellText(blue, kL), QString());
    // The column takes its quantities with it: 15 less blue's unsaved 4 and black's 1 is 10. The
    // size column count stays 3, because the column is emptied and hidden rather than taken out.
    EXPECT_EQ(host->total, QStringLiteral("10.00"));
    EXPECT_EQ(host->grid->SizeColumnCount(), 3);
}

TEST_F(SkuGrid, ReadOnlyWithoutStyleTypeOrWithoutTheRight)
{
    struct Case {
        QString style;
        bool allowed;
        bool readOnly;
    };
    const QList<Case> cases{{"风衣", true, false}, {"", true, true}, {"风衣", false, true}};
    for (const Case& c : cases) {
        host->Load(c.style, jacket, c.allowed);
        EXPECT_EQ(Grid()->GetReadOnly(), c.readOnly) << c.style.toStdString() << c.allowed;
        // Moving to another row is tried as well, because the row change must not switch the
        // read-only state.
        Grid()->Cell(1, kColour).SetFocus();
        GridKey(Qt::Key_Down);
        EXPECT_EQ(Grid()->GetReadOnly(), c.readOnly) << "after a row change";
    }
    host->Load(QString(), jacket);
    EXPECT_EQ(CellText(0, kS), QString());
    EXPECT_EQ(Grid()->Column(kS).Width(), 0);
}

TEST_F(SkuGrid, AddingASizeNeedsAStyleTypeAndRoomForIt)
{
    host->Load(QString(), jacket);
    QTest::mouseClick(host->addSize, Qt::LeftButton);
    EXPECT_EQ(host->tip->Text(), QStringLiteral("请选择或者输入新的款码类型！"));
    EXPECT_EQ(QApplication::focusWidget(), host->styleEdit);

    // 52 sizes are two more than the grid has columns for. The load keeps the first 50, which end
    // in column 52 with 码50.
    QStringList sizes;
    for (int i = 1; i <= 52; ++i)
        sizes << QStringLiteral("码%1").arg(i);
    AddStyleType(QStringLiteral("大码"), sizes);
    // A failed ASSERT inside a helper ends just the helper, so the test has to look for it here.
    ASSERT_FALSE(HasFatalFailure());
    host->Load(QStringLiteral("大码"), 0);
    EXPECT_EQ(host->grid->SizeColumnCount(), 50);
    EXPECT_EQ(CellText(0, 52), QStringLiteral("码50"));
    bool dialogShown = false;
    // No dialog is expected, but one that did open would be closed here so that the click can
    // return. The timer refers to dialogShown, so processEvents below must let it fire before the
    // test ends.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    QTest::mouseClick(host->addSize, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(host->grid->SizeColumnCount(), 50);
}

TEST_F(SkuGrid, AnAddedSizeTakesTheNextColumn)
{
    // Started ahead of the click for the same reason as in the size removal: the name is typed and
    // confirmed while the dialog's event loop runs.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<CSkinEdit*>(QStringLiteral("ctl_2423"));
        ASSERT_NE(edit, nullptr);
        edit->SetText(QStringLiteral("XL"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(host->addSize, Qt::LeftButton);
    EXPECT_EQ(CellText(0, kL + 1), QStringLiteral("XL"));
    EXPECT_EQ(Grid()->Cell(0, kL + 1).Tag(), QStringLiteral("尺码"));
    EXPECT_GT(Grid()->Column(kL + 1).Width(), 0);
    EXPECT_EQ(host->grid->SizeColumnCount(), 4);
}

}  // namespace
