/*
 * Draws rows of label and value as a bar or pie chart with Qt Charts. The setters store their
 * input and, while repainting is on, rebuild tears the drawn chart down and makes it again from
 * the stored fields; only the title goes straight to the chart. Bar value labels are separate text
 * items that placeBarLabels moves whenever the plot area changes, while pie labels belong to the
 * slices. Rows must be set before point labels, because without rows there is no series to label.
 */
#include "CMSChart.h"

#include "Money.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

CMSChart::CMSChart(QWidget* parent)
    : QWidget(parent)
    , m_view(new QChartView(this))
    , m_chart(new QChart())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_chart->setTheme(QChart::ChartThemeLight);
    m_chart->setBackgroundRoundness(0);
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_view->setBackgroundBrush(Qt::white);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_view->setChart(m_chart);  // the view owns the chart
    m_view->setRenderHint(QPainter::Antialiasing);
    // Titles, legend and axis texts can shift the plot area without a resize of the widget, and
    // the bar labels would then stay behind.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeBarLabels(); });
    rebuild();
}

CMSChart::~CMSChart() = default;

// Counts the "0" and "#" right after the first point as decimals, and groups thousands if a comma
// stands anywhere in the format. With "#,##0.00", 1234567.5 becomes "1234567.50" and then
// "1,234,567.50".
QString CMSChart::FormatValue(double value, const QString& format)
{
    const qsizetype point = format.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
            ++decimals;
    QString text = QString::number(Money::Round(value, decimals), 'f', decimals);
    if (format.contains(u',')) {
        const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
        qsizetype end = text.indexOf(u'.');
        if (end < 0)
            end = text.size();
        // Working from the right keeps the remaining positions valid after each insert. Stopping
        // above sign keeps -123456 from turning into "-,123,456".
        for (qsizetype i = end - 3; i > sign; i -= 3)
            text.insert(i, u',');
    }
    return text;
}

void CMSChart::SetChartType(int type)
{
    m_type = type == kPie2d ? kPie2d : kBar2d;
    if (m_repaint)
        rebuild();
}

void CMSChart::SetChartData(const QList<ChartRow>& rows)
{
    m_rows = rows;
    // These entries are keyed by row index and would land on unrelated new rows. The common
    // location and format stay.
    m_pointLabels.clear();
    if (m_repaint)
        rebuild();
}

void CMSChart::SetColumnLabel(const QString& label)
{
    m_columnLabel = label;
    if (m_repaint)
        rebuild();
}

void CMSChart::SetTitleText(const QString& title)
{
    m_title = title;
    m_chart->setTitle(title);
}

void CMSChart::SetAxisTitle(int axis, const QString& title)
{
    (axis == kAxisValue ? m_valueTitle : m_categoryTitle) = title;
    if (m_repaint)
        rebuild();
}

void CMSChart::SetDataPointLabel(int series, int point, int locationType, const QString& valueFormat)
{
    // Only series 1 exists, and only while there are rows, so a call made before SetChartData has
    // no effect.
    if (series < 1 || series > SeriesCount())
        return;
    // A negative point sets the common label and drops the single ones set before; otherwise
    // points count from 1 here and from 0 in the hash.
    if (point < 0) {
        m_labelLocation = locationType;
        m_labelFormat = valueFormat;
        m_pointLabels.clear();
    } else {
        m_pointLabels.insert(point - 1, qMakePair(locationType, valueFormat));
    }
    if (m_repaint)
        rebuild();
}

void CMSChart::SetRepaint(bool on)
{
    m_repaint = on;
    m_view->setUpdatesEnabled(on);
    if (on)
        rebuild();
}

void CMSChart::Refresh()
{
    rebuild();
}

void CMSChart::ShowValues(int type, const QList<ChartRow>& rows, int decimals)
{
    // Holds back the rebuild in each setter. The rows go in before the label loop, as SeriesCount
    // is 0 without them. Repainting is on afterwards, whatever it was before.
    SetRepaint(false);
    SetChartType(type);
    SetChartData(rows);
    SetColumnLabel(QString());
    for (int k = 1; k <= SeriesCount(); ++k)
        SetDataPointLabel(k, -1, kLabelAbove, ValueFormat(decimals));
    Refresh();
    SetRepaint(true);
}

QString CMSChart::ValueFormat(int decimals)
{
    return QStringLiteral("0.") + QString(qMax(0, decimals), QLatin1Char('0'));
}

bool CMSChart::labelShown(int point) const
{
    // A point's own entry wins over the common location, so kLabelNone can hide a single label.
    const auto it = m_pointLabels.constFind(point);
    return (it != m_pointLabels.constEnd() ? it->first : m_labelLocation) != kLabelNone;
}

QString CMSChart::labelOf(int point) const
{
    const auto it = m_pointLabels.constFind(point);
    const QString& format = it != m_pointLabels.constEnd() ? it->second : m_labelFormat;
    return FormatValue(m_rows[point].value, format);
}

QStringList CMSChart::pointLabelTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_rows.size(); ++i)
        texts.append(labelShown(i) ? labelOf(i) : QString());
    return texts;
}

void CMSChart::rebuild()
{
    // The labels are children of the chart, not of the series, so removeAllSeries would leave
    // them. The list is emptied before the steps below, which can move the plot area and so run
    // placeBarLabels.
    qDeleteAll(m_barLabels);
    m_barLabels.clear();
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);  // hands the axis back to us
        delete axis;
    }
    m_chart->setTitle(m_title);
    if (m_type == kPie2d)
        buildPie();
    else
        buildBar();
}

void CMSChart::buildBar()
{
    auto* set = new QBarSet(m_columnLabel);
    QStringList categories;
    double low = 0.0;
    double high = 0.0;
    for (const ChartRow& row : m_rows) {
        set->append(row.value);
        categories.append(row.label);
        low = std::min(low, row.value);
        high = std::max(high, row.value);
    }
    auto* series = new QBarSeries();
    series->append(set);
    m_chart->addSeries(series);
    auto* x = new QBarCategoryAxis();
    x->append(categories);
    x->setTitleText(m_categoryTitle);
    auto* y = new QValueAxis();
    // Room above the highest bar for its label.
    const double span = std::max(high - low, 1.0);
    // Values 50 and 100 give 0 to 112; -20 and 80 give -32 to 92. The minimum span of 1 keeps the
    // range from collapsing when all values are 0.
    y->setRange(low < 0 ? low - span * 0.12 : 0.0, high + span * 0.12);
    y->setTitleText(m_valueTitle);
    y->applyNiceNumbers();
    // The series and both axes must belong to the chart before attachAxis can join them.
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    m_chart->legend()->setVisible(!m_columnLabel.isEmpty());
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* item = new QGraphicsSimpleTextItem(m_chart);
        item->setText(labelShown(i) ? labelOf(i) : QString());
        item->setZValue(10);
        m_barLabels.append(item);
    }
    placeBarLabels();
}

void CMSChart::placeBarLabels()
{
    // With repainting off, m_type and m_rows may already be newer than the drawn series, hence
    // this test and the double bound of the loop.
    if (m_type != kBar2d || m_chart->series().isEmpty())
        return;
    QAbstractSeries* series = m_chart->series().first();
    for (int i = 0; i < m_barLabels.size() && i < m_rows.size(); ++i) {
        QGraphicsSimpleTextItem* item = m_barLabels[i];
        const double v = m_rows[i].value;
        // Bar i is centred at x = i. A negative value gets its label above the zero line instead
        // of inside the bar. For a point at (200, 100) and a box of 40 by 12, the label goes to
        // (180, 86).
        const QPointF at = m_chart->mapToPosition(QPointF(i, std::max(v, 0.0)), series);
        const QRectF box = item->boundingRect();
        item->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
    }
}

void CMSChart::buildPie()
{
    auto* series = new QPieSeries();
    series->setPieSize(0.62);
    for (int i = 0; i < m_rows.size(); ++i) {
        // A negative value gets an empty slice, though its label still shows the real number.
        QPieSlice* slice = series->append(m_rows[i].label, std::max(m_rows[i].value, 0.0));
        slice->setLabel(labelShown(i) ? labelOf(i) : QString());
        slice->setLabelVisible(labelShown(i));
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    m_chart->addSeries(series);
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // Markers exist only once the series is in the chart, and they take over the slice labels,
    // which are value texts here. They are renamed so that the legend shows the categories.
    const QList<QLegendMarker*> markers = m_chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < m_rows.size(); ++i)
        markers[i]->setLabel(m_rows[i].label);
}

void CMSChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeBarLabels();
}
