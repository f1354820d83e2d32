/*
 * Checks the texts and series a CMSChart produces from rows of names and amounts. Number formats
 * are tested on their own first, then through the labels of bar and pie charts, read both from the
 * chart's label list and from the Qt Charts objects beneath it. The last test covers the order of
 * calls when repainting is off: data set then reaches the bars at Refresh.
 */
#include "CMSChart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <gtest/gtest.h>

namespace {

// 512.345 shows the rounding: "512.35" with two decimals and "512" with none.
const QList<ChartRow> kRows = {{"[房租]", 3000.0}, {"[水电费]", 512.345}, {"[办公用品...]", 88.5}};

}  // namespace

TEST(Chart, ValueFormatsGiveTheirDecimals)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // Halves round away from zero, so 12.5 becomes "13". The double nearest 2.675 lies slightly
    // below it, and rounding the stored binary value would give 2.67; the expected "2.68" follows
    // the decimal digits as written.
    const Case cases[] = {
        {12.5, "0.00", "12.50"},   {12.5, "0.", "13"},          {512.345, "0.000", "512.345"},
        {2.675, "0.00", "2.68"},   {-2.675, "0.00", "-2.68"},   {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.0, "0.", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMSChart::FormatValue(c.value, c.format), c.text) << c.format;
}

TEST(Chart, ShowValuesLabelsEveryPointInTheMoneyDecimals)
{
    struct Case {
        int decimals;
        const char* format;
        const char* first;
    };
    // A negative count of decimals is treated like zero.
    const Case cases[] = {{0, "0.", "3000"}, {2, "0.00", "3000.00"}, {3, "0.000", "3000.000"}, {-1, "0.", "3000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CMSChart::ValueFormat(c.decimals), QString::fromLatin1(c.format)) << c.decimals;
        CMSChart chart;
        chart.resize(500, 300);
        chart.ShowValues(CMSChart::kPie2d, kRows, c.decimals);
        EXPECT_EQ(chart.GetChartType(), CMSChart::kPie2d);
        ASSERT_EQ(chart.pointLabelTexts().size(), 3) << c.decimals;
        EXPECT_EQ(chart.pointLabelTexts()[0], QString::fromLatin1(c.first)) << c.decimals;
    }
}

TEST(Chart, BarChartShowsOneBarAndOneLabelPerRow)
{
    CMSChart chart;
    chart.resize(500, 300);
    chart.SetChartType(CMSChart::kBar2d);
    chart.SetChartData(kRows);
    chart.SetColumnLabel(QString());
    ASSERT_EQ(chart.SeriesCount(), 1);
    // There is one series, so 2 and 3 must be ignored without an error. The point index -1 stands
    // for all points of a series.
    for (int k = 1; k <= 3; ++k)  // as the pages do: series past the count are skipped
        chart.SetDataPointLabel(k, -1, CMSChart::kLabelAbove, "0.00");
    chart.SetTitleText("支出项目统计图");
    chart.SetAxisTitle(CMSChart::kAxisCategory, "项目");
    chart.Refresh();
    const auto* bars = qobject_cast<QBarSeries*>(chart.chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets()[0]->count(), 3);
    EXPECT_EQ(chart.pointLabelTexts(), (QStringList{"3000.00", "512.35", "88.50"}));
    EXPECT_EQ(chart.chart()->title(), "支出项目统计图");
    EXPECT_FALSE(chart.chart()->legend()->isVisible());
    chart.SetDataPointLabel(1, -1, CMSChart::kLabelNone, "0.00");
    // Labels switched off leave three empty texts, not a shorter list.
    EXPECT_EQ(chart.pointLabelTexts(), (QStringList{"", "", ""}));
}

TEST(Chart, PieChartLabelsItsSlicesWithTheValues)
{
    CMSChart chart;
    chart.SetChartType(CMSChart::kPie2d);
    chart.SetChartData(kRows);
    chart.SetDataPointLabel(1, -1, CMSChart::kLabelAbove, "0.");
    const auto* pie = qobject_cast<QPieSeries*>(chart.chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 3);
    EXPECT_EQ(pie->slices()[1]->label(), "512");
    EXPECT_TRUE(pie->slices()[1]->isLabelVisible());
    EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 3000.0);
}

TEST(Chart, WithRepaintOffNothingIsDrawnUntilRefresh)
{
    CMSChart chart;
    chart.SetRepaint(false);
    chart.SetChartData(kRows);
    // Before Refresh the chart may have no series at all or one whose bar set is still empty; both
    // count as nothing drawn.
    EXPECT_TRUE(chart.chart()->series().isEmpty() ||
                qobject_cast<QBarSeries*>(chart.chart()->series()[0])->barSets()[0]->count() == 0);
    chart.Refresh();
    EXPECT_EQ(qobject_cast<QBarSeries*>(chart.chart()->series()[0])->barSets()[0]->count(), 3);
    chart.SetChartData({});
    // The count falls to zero without another Refresh, although repainting is still off.
    EXPECT_EQ(chart.SeriesCount(), 0);
}
