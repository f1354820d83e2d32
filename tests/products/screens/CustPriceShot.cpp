// Screenshot of the customer prices panel in its host, with a product and
// three customer rows (two with the price the panel offered, one typed),
// for docs/screenshots. Run under Xvfb with the target folder as the
// argument.
#include "ProdCustPriceHost.h"
#include "ProductsFixture.h"

#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

QString g_folder;

class Screens : public ProductsFixture {};

TEST_F(Screens, CustomerPricesOfAProduct)
{
    const int tea = AddCustPriceShop(main->m_db);
    ASSERT_FALSE(HasFailure());
    page->hide();
    ProdCustPriceHost host(main.get());
    host.move(40, 40);
    host.resize(720, 420);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    CProdCustPriceDlg* panel = host.panel;
    panel->SetProduct(tea);
    CSpreadGrid* grid = panel->Grid();
    SSSetActiveCell(grid, CProdCustPriceDlg::kColName, 1);
    panel->OnCustomersChosen(QStringLiteral("老王~老李~老张"));
    grid->view().endEdit();
    SSSetText(grid, CProdCustPriceDlg::kColPrice, 3, QStringLiteral("9.5"));
    QApplication::processEvents();
    QTest::qWait(300);
    const QPixmap shot = host.screen()->grabWindow(0, host.x(), host.y(), host.width(), host.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("products-customer-prices.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
