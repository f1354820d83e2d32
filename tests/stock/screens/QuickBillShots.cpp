// Pictures of the quick entry for docs/screenshots. Run under Xvfb with the
// target folder as the argument.
#include "CQuickBillDlg.h"
#include "QuickBillFixture.h"

#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Filled by main before the tests run, since a gtest body takes no arguments of its own.
QString g_folder;

class Shots : public QuickBillFixture {};

TEST_F(Shots, FourLinesWithTheMarkerAndTheStockHint)
{
    using G = CQuickBillGrid;
    G& g = Open();
    host->move(20, 20);
    const char* codes[] = {"C1", "F1", "C1", "F1"};
    for (int line = 1; line <= 4; ++line) {
        Type(G::kColCode, line, QString::fromLatin1(codes[line - 1]));
        Press(Qt::Key_Return);
    }
    Type(G::kColQty, 3, QStringLiteral("6"));
    Press(Qt::Key_Return);
    Type(G::kColRemark, 3, QStringLiteral("冰镇"));
    SSSetEditMode(g.Grid(), false);
    At(G::kColQty, 2);
    // Calls the click handler directly, so no mouse event is sent and At has to set the cell
    // first.
    g.OnGridClick(G::kColQty, 2);
    QApplication::processEvents();
    // The picture is taken from the screen, so whatever has not been painted by the end of this
    // wait is missing from it.
    QTest::qWait(300);
    const QPoint at = host->mapToGlobal(QPoint(0, 0));
    // Window 0 means the whole screen, cut to the rectangle of the host. A popup lying over that
    // rectangle is therefore in the picture, while one reaching beyond it is cut off.
    const QPixmap shot = host->screen()->grabWindow(0, at.x(), at.y(), host->width(), host->height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("stock-quick-lines.png"))));
}

class EntryShots : public QuickEntryFixture {};

TEST_F(EntryShots, SaleWithADebtAndThreeLines)
{
    using G = CQuickBillGrid;
    CQuickBillDlg& e = OpenEntry(QStringLiteral("销售"));
    e.move(20, 20);
    e.resize(900, 460);
    QApplication::processEvents();
    PutLine(1, QStringLiteral("C1"), QStringLiteral("12"));
    PutLine(2, QStringLiteral("F1"), QStringLiteral("3"));
    PutNewLine(3, QStringLiteral("N1"), QStringLiteral("自制酸梅汤"), QStringLiteral("2"), QStringLiteral("6"));
    CheckDebt(QStringLiteral("20"));
    SetPartner(QStringLiteral("老王"));
    At(G::kColQty, 2);
    e.Lines()->OnGridClick(G::kColQty, 2);
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = e.mapToGlobal(QPoint(0, 0));
    // The rectangle starts at the dialog's own (0, 0) and has its inner size, so a window frame
    // stays out of the picture.
    const QPixmap shot = e.screen()->grabWindow(0, at.x(), at.y(), e.width(), e.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("stock-quick-sale-debt.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Read after InitGoogleTest, which takes its own flags out of argv: with "--gtest_filter=X
    // out", argv[1] is "out" by now.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
