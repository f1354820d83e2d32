#pragma once
#include <QString>

class CBalloonTip;
class CGrapRadioBox;
class CMSChart;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QFont;
class QWidget;

// What the stock and profit reports and the stock ledger share besides the
// debt pages' parts: amounts shown only with the costs right, the rows that
// fit, the print hand-over that says when there is nothing to print, the
// chart view's controls and the hint at 统计.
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
// and the count row "label [N][v] tail" whose edit only lists; the page
// filters the keys and the focus of the edit and its button.
struct ChartControls {
    CMSChart* chart = nullptr;
    CGrapRadioBox* bar = nullptr;
    CGrapRadioBox* pie = nullptr;
    CSkinLabel* label = nullptr;
    CSkinEdit* count = nullptr;
    CSkinBtn* countButton = nullptr;
    CSkinLabel* tail = nullptr;
};
[[nodiscard]] ChartControls MakeChartControls(QWidget* page, const QFont& font, const QString& label,
                                              const QString& tail, int count);
// The radio boxes and the count row shown in the chart view only; out of it
// the chart is hidden too (in it, drawing shows the chart when it has data).
void ShowChartRow(const ChartControls& c, bool chartView);

// The balloon that asks for 统计 while a report shows nothing counted, up
// for ms. A click on it (or on a link) of that tool id writes "0" under
// iniKey of the main ini's shown-hints section and hides it.
[[nodiscard]] CBalloonTip* MakeStatHint(QWidget* page, CQVMainServices& main, const QString& iniKey, int toolId,
                                        int ms);
// The hint at the 统计 button, unless counted or the shop has no goods yet;
// a hint on show already stays as it is otherwise.
void ShowStatHint(CBalloonTip* hint, CQVMainServices& main, QWidget* stat, const QString& text, int toolId,
                  bool counted);
}  // namespace StockPageParts
