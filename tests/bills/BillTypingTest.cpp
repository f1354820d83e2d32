// Typing into the bill grids as fast as a practised hand does: whole lines
// of keys without pauses, and the page's own selection of the next cell's
// text coming after the first key of it. No key may be lost.
#include "BillFixture.h"
#include "ClothBillFixture.h"
#include "CSpreadGrid.h"
#include "GridTyping.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>

namespace {

using C = CBillDlg;
using CC = CClthBillDlg;
using BillTyping = BillFixture;
using ClothTyping = ClothBill;

// Lets the page's delayed selection of the entered cell's text run.
void LetTheSelectTimerRun() { QTest::qWait(C::kSelectTimerMs * 3); }

TEST_F(BillTyping, LinesTypedWithoutPausesKeepEveryKey)
{
    OpenPage(QStringLiteral("进货"));
    CSpreadGrid* grid = page->Grid();
    SSSetActiveCell(grid, C::kColCode, 1);
    grid->view().setFocus();
    QApplication::processEvents();
    TypeLineFast(QStringLiteral("C1\rS1\rF1\rA001"));
    QApplication::processEvents();
    const char* codes[] = {"C1", "S1", "F1", "A001"};
    const char* names[] = {"可乐", "雪碧", "芬达", ""};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(Cell(C::kColCode, row), QString::fromUtf8(codes[row - 1])) << row;
        EXPECT_EQ(Cell(C::kColName, row), QString::fromUtf8(names[row - 1])) << row;
    }
}

TEST_F(BillTyping, TheFirstKeyAfterEnterSurvivesTheSelectionOfTheCell)
{
    OpenPage(QStringLiteral("进货"));
    CSpreadGrid* grid = page->Grid();
    SSSetActiveCell(grid, C::kColCode, 1);
    grid->view().setFocus();
    QApplication::processEvents();
    // Enter moves on to the next row; its code cell is to be selected a
    // moment later, but the operator is quicker.
    TypeLineFast(QStringLiteral("C1\rA"));
    LetTheSelectTimerRun();
    TypeLineFast(QStringLiteral("001"));
    QApplication::processEvents();
    EXPECT_EQ(Cell(C::kColCode, 2), QStringLiteral("A001"));
    // Unhurried, the cell's text is selected and the first key replaces it.
    SSSetText(grid, C::kColRemark, 1, QStringLiteral("旧"));
    SSSetActiveCell(grid, C::kColAmount, 1);
    grid->view().setFocus();
    QApplication::processEvents();
    TypeLineFast(QStringLiteral("\r"));
    LetTheSelectTimerRun();
    TypeLineFast(QStringLiteral("new"));
    QApplication::processEvents();
    EXPECT_EQ(Cell(C::kColRemark, 1), QStringLiteral("new"));
}

TEST_F(ClothTyping, LinesTypedWithoutPausesKeepEveryKey)
{
    main->m_bIsProdCode = 1;
    Open(QStringLiteral("销售"));
    const int row = CC::kHeaderRows;
    for (const char* line : {"WZ1\r", "A001"}) {
        G()->Cell(row + (line[0] == 'A' ? 1 : 0), CC::kColCode).SetFocus();
        G()->view().focusGrid();
        QApplication::processEvents();
        TypeLineFast(QString::fromLatin1(line));
        QApplication::processEvents();
    }
    EXPECT_EQ(Cell(row, CC::kColCode), QStringLiteral("WZ1"));
    EXPECT_EQ(Cell(row, CC::kColName), QStringLiteral("袜子"));
    EXPECT_EQ(Cell(row + 1, CC::kColCode), QStringLiteral("A001"));
}

}  // namespace
