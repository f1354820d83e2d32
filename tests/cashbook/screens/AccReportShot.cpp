// Screenshots of the fund statistics report: the grouped detail of
// "销售收入", the pie chart of the expenses, and the summary at the size of
// a maximised main window. The folder is the program's first argument.
#include "CashbookFixture.h"

#include "CAccReportDlg.h"
#include "IniFile.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

// Photographs the fund report dialog over a small, fixed set of sales and expenses. SetUp fills
// the database and the settings file first and builds the dialog last, so the report finds
// everything in place. Each test then brings the dialog into the wanted view and calls Save, which
// writes what the dialog shows at that moment. TearDown removes the dialog before the fixture it
// was built on.
class AccReportScreens : public CashbookFixture {
protected:
    void SetUp() override
    {
        CashbookFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before main is used.
        if (HasFatalFailure())
            return;
        ShopFixture shop(main->m_db);
        ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 100, 2), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王五金")), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("李记茶行")), 0);
        ASSERT_GE(shop.Sale({QStringLiteral("老王五金"), QStringLiteral("2024-05-05"), {{QStringLiteral("绿茶"), 10, 10}},
                             100}),
                  0);
        ASSERT_GE(shop.Sale({QStringLiteral("李记茶行"), QStringLiteral("2024-05-09"), {{QStringLiteral("绿茶"), 5, 12}},
                             60}),
                  0);
        // This sale names no customer. In the three sales the last figure equals quantity times
        // price: 10 x 10 = 100, 5 x 12 = 60 and 3 x 15 = 45.
        ASSERT_GE(shop.Sale({{}, QStringLiteral("2024-05-12"), {{QStringLiteral("绿茶"), 3, 15}}, 45}), 0);
        struct Row {
            const char* date;
            const char* item;
            double amount;
        };
        // Four different items, 86 + 1200 + 240 + 900 = 2426 in all, with the wages making up
        // about half.
        for (const Row& r : {Row{"2024-05-03", "水电煤气", 86}, Row{"2024-05-12", "员工工资", 1200},
                             Row{"2024-05-15", "运费", 240}, Row{"2024-05-01", "房租", 900}})
            ASSERT_GT(shop.Entry(QStringLiteral("支出"), QString::fromUtf8(r.date), QString::fromUtf8(r.item), r.amount),
                      0);
        // Written before the dialog is constructed, so the setting is there whenever the dialog
        // reads it.
        ASSERT_TRUE(IniFile::writeString(main->m_strAppFolder + QStringLiteral("QVMain.ini"),
                                         QStringLiteral("QUERYALLACC"), QStringLiteral("SHOWACCGROUPDATA"),
                                         QStringLiteral("1")));
        dlg = std::make_unique<CAccReportDlg>(*main);
        dlg->resize(1000, 640);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void TearDown() override
    {
        // The dialog holds on to main's data, so it goes first. If SetUp stopped early the pointer
        // is null and reset does nothing.
        dlg.reset();
        CashbookFixture::TearDown();
    }
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        // Without an argument the pictures go to the current directory.
        const QString folder = QCoreApplication::arguments().value(1, QDir::currentPath());
        // A failed assertion here leaves only Save: the test is marked as failed but goes on with
        // its next step.
        ASSERT_TRUE(dlg->grab().save(QDir(folder).filePath(name)));
    }

    std::unique_ptr<CAccReportDlg> dlg;
};

TEST_F(AccReportScreens, GroupedDetailAndPieChart)
{
    // Stays at -1 when no row matches, which the assertion below catches. With several matches the
    // last one would win.
    int sales = -1;
    for (int r = 2; r <= SSGetMaxRows(dlg->Grid()); ++r)
        if (SSGetText(dlg->Grid(), CAccReportDlg::kColName, r) == QStringLiteral("销售收入"))
            sales = r;
    ASSERT_GT(sales, 0);
    dlg->OpenDetail(sales);
    Save(QStringLiteral("cashbook-fund-report-detail.png"));
    // The first picture leaves the dialog in the detail view, so it returns to the summary before
    // the kind and the chart are chosen.
    dlg->BackToSummary();
    dlg->ChooseKind(QStringLiteral("支出"));
    dlg->ToggleChartView();
    dlg->ChooseChartType(1);
    Save(QStringLiteral("cashbook-fund-report-pie.png"));
}

TEST_F(AccReportScreens, SummaryMaximised)
{
    // Shown at the page size of a maximised main window on a 1600 x 1000
    // screen: more rows than the report, numbered below the totals row.
    dlg->resize(1590, 880);
    // Save handles pending events and waits before it grabs, which gives the new size time to
    // reach the layout.
    Save(QStringLiteral("cashbook-fund-report-maximised.png"));
}

}  // namespace
