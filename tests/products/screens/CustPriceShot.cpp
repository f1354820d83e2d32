// Screenshot of the customer prices panel in its host, with a product and
// three customer rows (two with the price the panel offered, one typed),
// for docs/screenshots; part of products_screenshots.
#include "ProdCustPriceHost.h"
#include "ProductsFixture.h"

#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

namespace {

// The folder the program was given (its main is the other screens'; it
// hands the arguments on to the application).
QString Folder()
{
    return QApplication::arguments().value(1, QDir::currentPath());
}

class CustPriceScreens : public ProductsFixture {};

TEST_F(CustPriceScreens, CustomerPricesOfAProduct)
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
    ASSERT_TRUE(shot.save(QDir(Folder()).filePath(QStringLiteral("products-customer-prices.png"))));
}

}  // namespace
