#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;

// One row of chart data: a category label and its value.
struct ChartRow {
    QString label;
    double value = 0.0;
};

// The chart of the report pages: a two-dimensional bar chart (type 1) or
// pie chart (type 14) of rows of label and value, with value labels at the
// points in a number format such as "0.00", a chart title and a category
// axis title. Like the chart control it stands for, it draws what it was
// given when repainting is on or when refreshed.
class CMSChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBar2d = 1;
    static constexpr int kPie2d = 14;
    // Data-point label locations: none, above the point.
    static constexpr int kLabelNone = 0;
    static constexpr int kLabelAbove = 1;
    // Axis ids of SetAxisTitle.
    static constexpr int kAxisCategory = 0;
    static constexpr int kAxisValue = 1;

    explicit CMSChart(QWidget* parent = nullptr);
    ~CMSChart() override;

    void SetChartType(int type);
    [[nodiscard]] int GetChartType() const { return m_type; }
    void SetChartData(const QList<ChartRow>& rows);
    [[nodiscard]] const QList<ChartRow>& GetChartData() const { return m_rows; }
    // The series name (the value column's label); empty shows no legend
    // entry for it.
    void SetColumnLabel(const QString& label);
    void SetTitleText(const QString& title);
    void SetAxisTitle(int axis, const QString& title);
    // One value column gives one series (none without data).
    [[nodiscard]] int SeriesCount() const { return m_rows.isEmpty() ? 0 : 1; }
    // Labels of series `series` (from 1), point `point` (-1 all points):
    // where they stand and the number format ("0." and one "0" a decimal).
    void SetDataPointLabel(int series, int point, int locationType, const QString& valueFormat);
    void SetRepaint(bool on);
    void Refresh();
    // The report pages' chart in one step: the type and rows, no series
    // name, value labels above every point in ValueFormat(decimals), drawn.
    void ShowValues(int type, const QList<ChartRow>& rows, int decimals);
    // "0." followed by one "0" a decimal.
    [[nodiscard]] static QString ValueFormat(int decimals);

    // What the chart shows at its points, in data order.
    [[nodiscard]] QStringList pointLabelTexts() const;
    [[nodiscard]] QChart* chart() const { return m_chart; }
    // The value text of a number in a label format ("0.00" gives "12.50").
    [[nodiscard]] static QString FormatValue(double value, const QString& format);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void rebuild();
    void buildBar();
    void buildPie();
    void placeBarLabels();
    [[nodiscard]] QString labelOf(int point) const;  // point from 0
    [[nodiscard]] bool labelShown(int point) const;

    QChartView* m_view;
    QChart* m_chart;
    QList<ChartRow> m_rows;
    QList<QGraphicsSimpleTextItem*> m_barLabels;
    QString m_columnLabel;
    QString m_title;
    QString m_categoryTitle;
    QString m_valueTitle;
    int m_type = kBar2d;
    int m_labelLocation = kLabelNone;
    QString m_labelFormat = QStringLiteral("0.00");
    QHash<int, QPair<int, QString>> m_pointLabels;  // one point's own location and format
    bool m_repaint = true;
};
