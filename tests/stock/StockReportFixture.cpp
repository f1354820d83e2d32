/*
 * Builds the shop the stock tests share and drives its window. SetUp fills a fresh database
 * through ShopFixture, Open makes the container on top of it, and RunStatistics clicks the report
 * into life; Report, Ledger and RowOf need Open to have run. Rights and extra data that a test
 * wants in place from the start go in between SetUp and Open. The tests share the main services,
 * the container and the recording export UI held by the fixture.
 */
#include "StockReportFixture.h"

#include "CStockContainerDlg.h"
#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"
#include "ShopFixture.h"

#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

void StockReportFixture::SetUp()
{
    SchemaFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    main = std::make_unique<HeadlessMainServices>();
    // The clock is fixed before databases and login, so nothing after it sees the real date.
    main->SetClock([] { return kNow; });
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ShopFixture shop(main->m_db);
    // The order of adding matters: the browsing test relies on tea < black < flower.
    tea = shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 2.5);
    black = shop.AddProduct(QStringLiteral("红茶"), QStringLiteral("H1"), 0, 0);
    flower = shop.AddProduct(QStringLiteral("花茶"), QStringLiteral("F1"), 3, 2);
    ASSERT_GT(tea, 0);
    ASSERT_GT(black, 0);
    ASSERT_GT(flower, 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("一号厂")), 0) << shop.lastError().toStdString();
    ASSERT_GT(shop.AddCustomer(QStringLiteral("甲商行")), 0) << shop.lastError().toStdString();
    const QString factory = QStringLiteral("一号厂");
    ASSERT_GT(shop.Purchase({factory, QStringLiteral("2026-11-05"), {{QStringLiteral("绿茶"), 10, 3.5}}}), 0);
    ASSERT_GT(shop.Purchase({factory, QStringLiteral("2026-12-03"), {{QStringLiteral("绿茶"), 5, 4}}}), 0);
    ASSERT_GT(shop.Purchase({factory, QStringLiteral("2026-12-04"), {{QStringLiteral("红茶"), 4, 5}}}), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("甲商行"), QStringLiteral("2026-12-06"), {{QStringLiteral("绿茶"), 8, 10}}}), 0);
    ASSERT_TRUE(shop.Problems().isEmpty()) << shop.Problems().join(QLatin1Char('\n')).toStdString();
}

void StockReportFixture::TearDown()
{
    // The container was built on *main, so it goes first.
    container.reset();
    main.reset();
}

// Replaces the whole list, so rights of an earlier call do not add up; the admin flag is cleared
// along with it.
void StockReportFixture::GrantOnly(const QStringList& rights)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = rights;
}

void StockReportFixture::Open()
{
    container = std::make_unique<CStockContainerDlg>(*main);
    // Both pages keep to the recorder from before the first show, so no export opens a real
    // dialog.
    Report()->SetExportUi(&exportUi);
    Ledger()->SetExportUi(&exportUi);
    container->resize(1000, 600);
    container->show();
    container->activateWindow();
    QApplication::setActiveWindow(container.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    QApplication::processEvents();
}

void StockReportFixture::RunStatistics()
{
    QTest::mouseClick(Report()->Button(CStockReportDlg::kIdStat), Qt::LeftButton);
    QApplication::processEvents();
}

CStockReportDlg* StockReportFixture::Report() const { return container->Report(); }

CStockDetailDlg* StockReportFixture::Ledger() const { return container->Ledger(); }

// Starts at 2 because row 1 is the totals. The name must match exactly, and the first match wins.
int StockReportFixture::RowOf(const QString& name) const
{
    for (int r = 2; r <= SSGetMaxRows(Report()->Grid()); ++r)
        if (SSGetText(Report()->Grid(), CStockReportDlg::kColName, r) == name)
            return r;
    return 0;
}

// Both ends are included and an empty cell still gets its bar, so a figure in the wrong column
// changes the text.
std::string StockReportFixture::RowText(const CSpreadGrid* grid, int row, int from, int to)
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << SSGetText(grid, c, row);
    return cells.join(QLatin1Char('|')).toStdString();
}

void StockReportFixture::SellAndShowTheTabAgain()
{
    // Written through a ShopFixture of its own, past the report, which can notice it only when
    // shown again.
    ASSERT_GT(ShopFixture(main->m_db).Sale({QStringLiteral("甲商行"), QStringLiteral("2026-12-14"),
                                            {{QStringLiteral("花茶"), 1, 9}}}),
              0);
    container->hide();
    container->show();
    QApplication::processEvents();
}

int StockReportFixture::UncostedRows()
{
    // A row whose IsCale2 is NULL is not counted, as <> yields no match for it in SQL.
    return main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsCale2 <> 1"));
}

void StockReportFixture::AddProfitSales()
{
    // Stock covers these sales: 花茶 falls from 3 to 1, 红茶 from 4 to 3, 绿茶 from 17 to 15. 乙商店 must
    // exist before its sales; 甲商行 comes from SetUp.
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("乙商店")), 0);
    const QString jia = QStringLiteral("甲商行"), yi = QStringLiteral("乙商店");
    ASSERT_GT(shop.Sale({jia, QStringLiteral("2026-12-07"), {{QStringLiteral("花茶"), 1, 5}}}), 0);
    ASSERT_GT(shop.Sale({jia, QStringLiteral("2026-12-08"), {{QStringLiteral("红茶"), 1, 8}}}), 0);
    ASSERT_GT(shop.Sale({yi, QStringLiteral("2026-12-09"), {{QStringLiteral("绿茶"), 2, 10}}}), 0);
    ASSERT_GT(shop.Sale({yi, QStringLiteral("2026-12-10"), {{QStringLiteral("花茶"), 1, 4}}}), 0);
}
