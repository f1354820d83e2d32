// Screenshots of the stock statistics report (merged headers, 合计 row),
// the ledger of one product and the chart view, for docs/screenshots. Run
// under Xvfb with the target folder as the argument:
//   xvfb-run -a -s "-screen 0 1280x900x24" tests-bin/stock_report_shots <folder>
#include "CProfitReportDlg.h"
#include "CStockContainerDlg.h"
#include "CStockDetailDlg.h"
#include "CStockReportDlg.h"
#include "StockReportFixture.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SkinStyle.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTest>

namespace {

QString g_folder;

class StockScreens : public StockReportFixture {
protected:
    void Save(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        const QPoint at = container->mapToGlobal(QPoint(0, 0));
        const QPixmap shot =
            container->screen()->grabWindow(0, at.x(), at.y(), container->width(), container->height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(StockScreens, ReportLedgerAndChart)
{
    // With the codes shown: 货品代码 stands once over both header rows.
    main->m_bIsProdCode = 1;
    Open();
    container->move(20, 20);
    RunStatistics();
    Save(QStringLiteral("stock-report.png"));
    const int row = RowOf(QStringLiteral("绿茶"));
    ASSERT_GT(row, 0);
    SSSetActiveCell(Report()->Grid(), CStockReportDlg::kColButton, row);
    emit Report()->Grid()->ButtonUp(CStockReportDlg::kColButton, row);
    Save(QStringLiteral("stock-ledger.png"));
    Ledger()->ReturnToReport();
    Report()->ToggleChartMode();
    Save(QStringLiteral("stock-report-chart.png"));
}

TEST_F(StockScreens, ProfitSummaryChartAndDetail)
{
    AddProfitSales();
    auto page = std::make_unique<CProfitReportDlg>(*main);
    page->resize(1000, 600);
    page->move(20, 20);
    page->show();
    QApplication::processEvents();
    auto save = [&](const QString& name) {
        QApplication::processEvents();
        QTest::qWait(300);
        const QPoint at = page->mapToGlobal(QPoint(0, 0));
        const QPixmap shot = page->screen()->grabWindow(0, at.x(), at.y(), page->width(), page->height());
        ASSERT_TRUE(shot.save(QDir(g_folder).filePath(name)));
    };
    page->OnButtonStat();
    save(QStringLiteral("profit-report.png"));
    page->ToggleChartView();
    save(QStringLiteral("profit-report-chart.png"));
    page->ToggleChartView();
    page->OnButtonDetail();
    save(QStringLiteral("profit-report-detail.png"));
}

// The customer field of the profit report reached by Tab from the grouping
// and typed into: the caret in it and its list under it.
TEST_F(StockScreens, ProfitFilterReachedByTab)
{
    AddProfitSales();
    auto page = std::make_unique<CProfitReportDlg>(*main);
    page->resize(1000, 600);
    page->move(20, 20);
    page->show();
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    (void)QTest::qWaitForWindowActive(page.get());
    page->OnButtonStat();
    page->Button(CProfitReportDlg::kIdGroupDrop)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), page->FilterEdit());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("甲"));
    QApplication::sendEvent(page->FilterEdit(), &commit);
    QApplication::processEvents();
    QTest::qWait(300);
    const QPoint at = page->mapToGlobal(QPoint(0, 0));
    const QPixmap shot = page->screen()->grabWindow(0, at.x(), at.y(), page->width(), page->height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("keyboard-report-focus.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
