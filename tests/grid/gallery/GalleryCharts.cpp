/*
 * Builds the two sample charts, which differ in type, rows and title and share one helper for
 * everything else. The caller's parent widget is handed to the chart.
 */
#include "CMSChart.h"
#include "Gallery.h"

namespace {

CMSChart* MakeChart(QWidget* parent, int type, const QList<ChartRow>& rows, const QString& title)
{
    auto* chart = new CMSChart(parent);
    // Repainting stays off while type, data, titles and labels change, and comes back on after the
    // single Refresh.
    chart->SetRepaint(false);
    chart->SetChartType(type);
    chart->SetChartData(rows);
    chart->SetColumnLabel(QString());
    chart->SetTitleText(title);
    chart->SetAxisTitle(CMSChart::kAxisCategory, QStringLiteral("项目"));
    // Labels count from 1 and need the data set first. The loop stops at the smaller of row count
    // and series count, so no label is asked for a series the chart lacks.
    for (int k = 1; k <= rows.size() && k <= chart->SeriesCount(); ++k)
        chart->SetDataPointLabel(k, -1, CMSChart::kLabelAbove, QStringLiteral("0.00"));
    chart->Refresh();
    chart->SetRepaint(true);
    chart->setMinimumSize(600, 300);
    return chart;
}

}  // namespace

QWidget* MakeBarChart(QWidget* parent)
{
    return MakeChart(parent, CMSChart::kBar2d,
                     {{"[房租]", 3000}, {"[员工工资]", 2400}, {"[水电费]", 512.35}, {"[运输费]", 318}, {"[办公用品...]", 88.5}},
                     QStringLiteral("支出项目统计图"));
}

QWidget* MakePieChart(QWidget* parent)
{
    return MakeChart(parent, CMSChart::kPie2d,
                     {{"[张三商行]", 5200}, {"[李四服饰]", 3150.5}, {"[王五百货]", 1800}, {"[赵六]", 960}},
                     QStringLiteral("客户利润统计图"));
}
