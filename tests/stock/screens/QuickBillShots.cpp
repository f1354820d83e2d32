// Pictures of the quick entry for docs/screenshots. Run under Xvfb with the
// target folder as the argument.
#include "QuickBillFixture.h"

#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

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
    g.OnGridClick(G::kColQty, 2);
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = host->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = host->screen()->grabWindow(0, at.x(), at.y(), host->width(), host->height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("stock-quick-lines.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
