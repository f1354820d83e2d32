// Screenshot of the clothing product panel with an existing product of a
// style type, two colours and three sizes, for docs/screenshots; part of
// products_screenshots.
#include "ProdEditFixture.h"

#include "CClothingBLL.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Index 1 is the first argument after the program name; when it is absent, value() falls back to
// the current directory.
QString Folder()
{
    return QApplication::arguments().value(1, QDir::currentPath());
}

class ProdEditScreens : public ProdEditFixture {};

TEST_F(ProdEditScreens, ClothingProductPanel)
{
    const int jacket = AddProduct(QStringLiteral("夹克 男款"), QStringLiteral("其他类别"), 0, QStringLiteral("JK01"),
                                  QStringLiteral("120"), QStringLiteral("春季新款"));
    CClothingBLL clothing;
    // The counts add up to 2 + 3 + 5 + 4 = 14, the figure the UPDATE below writes to CurStock and
    // InitStock. Change both together, or the panel shows a total that differs from its sizes.
    const struct {
        const char* colour;
        const char* size;
        double count;
    } stock[] = {{"红色", "S", 2}, {"红色", "M", 3}, {"蓝色", "M", 5}, {"蓝色", "L", 4}};
    for (const auto& s : stock) {
        const QString sku = clothing.GetStyleDataSkuId(main->m_db, QStringLiteral("风衣"), QString::fromUtf8(s.colour),
                                                       QString::fromUtf8(s.size));
        ASSERT_EQ(clothing.SaveProdStyleStock(main->m_db, jacket, sku, s.count), 0);
    }
    ASSERT_EQ(clothing.SaveProdStyle(main->m_db, QStringLiteral("风衣"), jacket), 0);
    // Sets the remaining columns directly in the table. This has to come before OpenStored, which
    // shows the stored product.
    main->m_db.execDML(QStringLiteral("UPDATE Products SET UnitName='件', Price='199', WholesalePrice='160', "
                                      "CurStock=14, InitStock=14 WHERE ProductID=?"),
                       {jacket});
    host->move(40, 40);
    OpenStored(jacket);
    QApplication::processEvents();
    // grabWindow reads pixels from the screen, so the window needs time to be painted there first.
    QTest::qWait(300);
    const QPoint at = host->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = host->screen()->grabWindow(0, at.x(), at.y(), host->width(), host->height());
    ASSERT_TRUE(shot.save(QDir(Folder()).filePath(QStringLiteral("products-clothing-panel.png"))));
}

}  // namespace
