// Screenshot of the colour x size stock grid in its stand-in panel: three
// colours, the sizes S, M and L, the grey totals row and the highlighted
// row, for docs/screenshots; part of products_screenshots.
#include "SkuGridFixture.h"

#include "C_Grid.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

QString Folder()
{
    return QApplication::arguments().value(1, QDir::currentPath());
}

class SkuGridScreens : public SkuGridFixture {};

TEST_F(SkuGridScreens, ColourAndSizeStockGrid)
{
    host->move(40, 40);
    Grid()->Cell(1, CProdSkuGrid::kColColour).SetFocus();
    GridKey(Qt::Key_Down);
    Edit(2, CProdSkuGrid::kFirstSizeCol, QStringLiteral("4"));
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = host->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = host->screen()->grabWindow(0, at.x(), at.y(), host->width(), host->height());
    ASSERT_TRUE(shot.save(QDir(Folder()).filePath(QStringLiteral("products-sku-grid.png"))));
}

}  // namespace
