// The chart view of the stock report: the largest closing amounts.
#include "QtPrinters.h"

#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"
#include "ShopFixture.h"
#include "StockReportFixture.h"

#include <CMSChart.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QTest>

using R = CStockReportDlg;

class StockChartTest : public StockReportFixture {
protected:
    // Reads the labels from the chart's own data, in the order the chart holds them, so a
    // comparison checks both which products were chosen and their ranking. Each name comes wrapped
    // in square brackets.
    [[nodiscard]] QStringList Labels() const
    {
        QStringList out;
        for (const ChartRow& r : Report()->Chart()->GetChartData())
            out << r.label;
        return out;
    }
};

TEST_F(StockChartTest, EnteringTheChartCostsAndDrawsTheThreeQualifyingProductsLargestFirst)
{
    Open();
    ASSERT_EQ(Report()->TopN(), 5);
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    EXPECT_TRUE(Report()->ChartMode());
    // No RunStatistics call stands before this, so entering the chart has to leave no row uncosted
    // by itself.
    EXPECT_EQ(UncostedRows(), 0);
    // The limit is 5 but three products qualify, so the count of rows falls below TopN.
    EXPECT_EQ(Report()->ChartRows(), 3);
    ASSERT_TRUE(Report()->Chart()->isVisible());
    EXPECT_FALSE(Report()->Grid()->isVisible());
    EXPECT_FALSE(Report()->ScrollBarShown());
    // The inner parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("[绿茶]"), QStringLiteral("[红茶]"), QStringLiteral("[花茶]")}));
    EXPECT_EQ(Report()->Chart()->GetChartData()[0].value, 54.4);
    EXPECT_EQ(Report()->Chart()->GetChartType(), CMSChart::kBar2d);
    // value(0) gives an empty string when there are no labels, so a missing label fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(Report()->Chart()->pointLabelTexts().value(0).toStdString(), "54.40");
    EXPECT_FALSE(Report()->Button(R::kIdChartMode)->isEnabled());
    EXPECT_TRUE(Report()->Button(R::kIdGridMode)->isEnabled());

    // Two asked: the two largest; the pie keeps the count.
    Report()->OpenTopList();
    ASSERT_NE(Report()->CondList(), nullptr);
    // Raising the limit from 5 to 10 changes TopN but not the bars, since three products qualify
    // either way.
    Report()->CondList()->Commit(QStringLiteral("10"), {}, {});
    EXPECT_EQ(Report()->TopN(), 10);
    EXPECT_EQ(Labels().size(), 3);
    Report()->ChoosePie(true);
    EXPECT_EQ(Report()->Chart()->GetChartType(), CMSChart::kPie2d);

    QTest::mouseClick(Report()->Button(R::kIdGridMode), Qt::LeftButton);
    EXPECT_FALSE(Report()->ChartMode());
    EXPECT_TRUE(Report()->Chart()->isHidden());
    EXPECT_TRUE(Report()->Grid()->isVisible());
}

TEST_F(StockChartTest, ThreeMoneyDecimalsLabelTheValuesWithThreeDecimals)
{
    // The count of decimals and the format string are separate settings and are changed together;
    // 54.4 through "%.03f" reads "54.400".
    main->m_nMoneyDecimals = 3;
    main->m_strMoneyFmt = QStringLiteral("%.03f");
    Open();
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    ASSERT_TRUE(Report()->Chart()->isVisible());
    EXPECT_EQ(Report()->Chart()->pointLabelTexts().value(0).toStdString(), "54.400");
}

TEST_F(StockChartTest, NoProductOfNonNegativeClosingAmountHidesTheChart)
{
    Open();
    // The filter matches no product, so the chart has nothing to draw and must stay hidden even
    // though its mode was asked for.
    Report()->ProductEdit()->setText(QStringLiteral("无此货品"));
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    EXPECT_EQ(Report()->ChartRows(), 0);
    EXPECT_TRUE(Report()->Chart()->isHidden());
}

// A long product name stands whole under its bar while the bar has room for
// it; only where there is none does the chart cut it.
TEST_F(StockChartTest, ANameIsCutOnlyWhereItsBarHasNoRoom)
{
    const QString name = QStringLiteral("康师傅红烧牛肉面 袋装");
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddProduct(name, QStringLiteral("K1"), 0, 0), 0);
    // 10 times 9 makes 90, above the 54.40 of 绿茶, so the long name takes the first bar.
    ASSERT_GT(shop.Purchase({QStringLiteral("一号厂"), QStringLiteral("2026-12-03"), {{name, 10, 9}}}), 0);
    Open();
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    ASSERT_TRUE(Report()->Chart()->isVisible());
    EXPECT_EQ(Labels().value(0), u'[' + name + u']');
    // Qt settles labelsTruncated only once the axis has been laid out and drawn, hence the event
    // pass and the short wait after the resize. A chart without a horizontal axis counts as not
    // truncated.
    const auto truncated = [this](int width) {
        container->resize(width, 600);
        QApplication::processEvents();
        QTest::qWait(50);
        const QList<QAbstractAxis*> axes = Report()->Chart()->chart()->axes(Qt::Horizontal);
        return !axes.isEmpty() && axes.first()->labelsTruncated();
    };
    EXPECT_FALSE(truncated(1000));
    EXPECT_TRUE(truncated(320));
}

// A sale saved while the chart is shown, the tab shown again: the list is
// emptied of its stale figures, and leaving the chart brings it back counted
// again, with its rows, totals and outputs.
TEST_F(StockChartTest, StockChangedWhileTheChartIsShownBringsTheListBackWithItsRowsAndTotals)
{
    Open();
    QTest::mouseClick(Report()->Button(R::kIdChartMode), Qt::LeftButton);
    ASSERT_TRUE(Report()->HasData());
    SellAndShowTheTabAgain();
    // The list must really be empty here, or the checks after leaving the chart would pass on the
    // old figures.
    ASSERT_FALSE(Report()->HasData());

    QTest::mouseClick(Report()->Button(R::kIdGridMode), Qt::LeftButton);
    EXPECT_FALSE(Report()->ChartMode());
    EXPECT_EQ(UncostedRows(), 0);
    EXPECT_TRUE(Report()->HasData());
    const CSpreadGrid* g = Report()->Grid();
    const int f = RowOf(QStringLiteral("花茶"));
    ASSERT_GT(f, 0);
    // Nothing was received, so those two cells are blank: 3 - 1 leaves 2, and 6.00 - 2.00 leaves
    // 4.00.
    EXPECT_EQ(RowText(g, f, R::kColPreCount, R::kColLastAmount), "3.00|6.00|||1.00|2.00|2.00|4.00");
    // Row 1 holds the totals, which must balance too: 23 + 9 - 9 = 23 and 66.00 + 40.00 - 27.60 =
    // 78.40.
    EXPECT_EQ(RowText(g, 1, R::kColPreCount, R::kColLastAmount), "23.00|66.00|9.00|40.00|9.00|27.60|23.00|78.40");
    EXPECT_EQ(SSGetText(g, R::kColButton, f), QStringLiteral("明细"));
    for (int id : {R::kIdPrint, R::kIdPreview, R::kIdExport})
        EXPECT_TRUE(Report()->Button(id)->isEnabled()) << id;
}
