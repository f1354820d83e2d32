#pragma once
#include <QString>

class CGrapRadioBox;
class CMSChart;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QFont;
class QWidget;

// What the stock report and the stock ledger share besides the debt pages'
// parts: amounts shown only with the costs right, the rows that fit, and
// the print hand-over that says when there is nothing to print.
namespace StockPageParts {
// The money text of the value, or "***" without the right to see costs.
[[nodiscard]] QString Amount(const CQVMainServices& main, double value);
// The value as the money text shows it (rounded to the money decimals).
[[nodiscard]] double Rounded(const CQVMainServices& main, double value);
// The grid rows (totals row included) that fit a page of this height.
[[nodiscard]] int VisibleRows(int pageHeight, bool smallScreen, int gridRows);
// Both print and view rights: the print, preview and export buttons.
[[nodiscard]] bool MayPrint(const CQVMainServices& main);
// Nothing written (count <= 0) says "没有打印内容！", for a preview too;
// else the template dialog runs on that many entries.
void RunPrint(CQVMainServices& main, long count, long entries, const QString& type, const QString& templateFile,
              const QString& caption, int mode);

// The chart view's controls: the chart (hidden), 柱状图 (checked) and 饼图,
// and the count row "label [N][v] tail" whose edit only lists.
struct ChartControls {
    CMSChart* chart;
    CGrapRadioBox* bar;
    CGrapRadioBox* pie;
    CSkinLabel* label;
    CSkinEdit* count;
    CSkinBtn* countButton;
    CSkinLabel* tail;
};
[[nodiscard]] ChartControls MakeChartControls(QWidget* page, const QFont& font, const QString& label,
                                              const QString& tail, int count);
}  // namespace StockPageParts
