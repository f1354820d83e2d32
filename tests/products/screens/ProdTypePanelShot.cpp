// Screenshot of the list panel of the clothing products page with a small
// category tree and twenty products, some below zero, for
// docs/screenshots; part of products_screenshots.
#include "CProdTypePanelDlg.h"
#include "ProductsFixture.h"

#include "CClothingBLL.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// Falls back to the current directory when the program is started without an argument.
QString Folder()
{
    return QApplication::arguments().value(1, QDir::currentPath());
}

class ProdTypePanelScreens : public ProductsFixture {};

TEST_F(ProdTypePanelScreens, ClothingListPanel)
{
    // 上衣 is added first because the next line names it as the category that 衬衫 belongs to.
    AddCategory(QStringLiteral("上衣"), QStringLiteral("全部类别"));
    AddCategory(QStringLiteral("衬衫"), QStringLiteral("上衣"));
    AddCategory(QStringLiteral("裤装"), QStringLiteral("全部类别"));
    AddStyleType(QStringLiteral("风衣"), {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    const char* const names[] = {"夹克 男款", "夹克 女款", "风衣 长款", "风衣 短款",  "衬衫 白色", "衬衫 条纹",
                                 "牛仔裤",    "休闲裤",    "运动裤",    "卫衣 连帽", "卫衣 圆领", "毛衣 开衫",
                                 "毛衣 套头", "羽绒服",    "棉服",      "西装外套",  "马甲",      "T恤 短袖",
                                 "T恤 长袖",  "打底衫"};
    const char* const types[] = {"上衣", "衬衫", "裤装"};
    // The fields are derived from i so that the rows differ. The third argument runs from -1.5 to
    // 4.5 and is negative when i % 7 is 0 or 1, which gives six such products: i = 0, 1, 7, 8, 14
    // and 15. The codes run from FZ001 to FZ020.
    for (int i = 0; i < 20; ++i) {
        const int id = AddProduct(QString::fromUtf8(names[i]), QString::fromUtf8(types[i % 3]), (i % 7) - 1.5,
                                  QStringLiteral("FZ%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                                  QString::number(40 + i * 5), i % 4 == 0 ? QStringLiteral("春季新款") : QString());
        main->m_db.execDML(QStringLiteral("UPDATE Products SET UnitName='件', Price=?, WholesalePrice=? "
                                          "WHERE ProductID=?"),
                           {QString::number(99 + i * 10), QString::number(80 + i * 8), id});
        // Even rows get the style type, so ten of the twenty products have one and the list shows
        // both kinds.
        if (i % 2 == 0) {
            ASSERT_EQ(CClothingBLL().SaveProdStyle(main->m_db, QStringLiteral("风衣"), id), 0);
        }
    }
    // The fixture's page would otherwise share the screen with the panel, and the grab takes
    // whatever is visible in the area.
    page->hide();
    CProdTypePanelDlg panel(*main);
    panel.move(40, 40);
    panel.resize(940, 560);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The grid is filled before a row is chosen, since row 3 has to exist by then.
    panel.FillGrid(QString(), false);
    panel.OnGridRowChange(3);
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = panel.mapToGlobal(QPoint(0, 0));
    const QPixmap shot = panel.screen()->grabWindow(0, at.x(), at.y(), panel.width(), panel.height());
    ASSERT_TRUE(shot.save(QDir(Folder()).filePath(QStringLiteral("products-clothing-list.png"))));
}

}  // namespace
