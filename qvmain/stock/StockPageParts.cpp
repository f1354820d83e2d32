/*
 * Builds and drives the pieces that several report pages have in common. The functions keep no
 * state: the page passes in the services and its widgets, and holds on to the controls and the
 * hint it gets back. Amounts and printing depend on the user's rights. The chart row is made once
 * and then switched by ShowChartRow, and the hint is made once and then raised by ShowStatHint.
 */
#include "StockPageParts.h"

#include "StockReportNames.h"

#include <CBalloonTip.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <DebtPageParts.h>
#include <IniFile.h>
#include <NumberText.h>
#include <ShellNames.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

namespace N = StockReportNames;

QString StockPageParts::Amount(const CQVMainServices& main, double value)
{
    return main.HasRight(N::kRightAmounts) ? main.FormatMoney(value) : N::kHidden;
}

double StockPageParts::Rounded(const CQVMainServices& main, double value)
{
    // Goes through the money text and back without asking for a right, so sums can be built even
    // where Amount shows stars.
    return StringToDouble(main.FormatMoney(value));
}

int StockPageParts::VisibleRows(int pageHeight, bool smallScreen, int gridRows)
{
    // Height 600 gives 435 / 23 + 1 = 19 rows, or 17 on a small screen; height 400 gives 11,
    // raised to 15 (small: 14). When the grid holds more rows than fit, one more is added, so 19
    // becomes 20, but not at the minimum of 15 or below.
    int rows = (pageHeight - 10 - 80 - 75) / 23 + 1;
    rows = smallScreen ? qMax(rows - 2, 14) : qMax(rows, 15);
    if (gridRows > rows && rows > 15)
        ++rows;
    return rows;
}

bool StockPageParts::MayPrint(const CQVMainServices& main)
{
    return main.HasRight(N::kRightPrint) && main.HasRight(N::kRightAmounts);
}

void StockPageParts::RunPrint(CQVMainServices& main, long count, long entries, const QString& type, const QString& templateFile,
                              const QString& caption, int mode)
{
    // A preview of nothing says so too: the print dialog is never handed
    // a negative entry count.
    if (count <= 0 || entries < 0) {
        SkinMsgBox(N::kNoPrintTitle, N::kNoPrint, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return;
    }
    DebtPageParts::RunTemplate(main, entries, type, templateFile, caption, mode);
}

StockPageParts::ChartControls StockPageParts::MakeChartControls(QWidget* page, const QFont& font,
                                                                const QString& label, const QString& tail, int count)
{
    ChartControls c{};
    c.chart = new CMSChart(page);
    c.chart->hide();
    c.bar = new CGrapRadioBox(QStringLiteral("柱状图"), page);
    c.pie = new CGrapRadioBox(QStringLiteral("饼图"), page);
    c.bar->SetCheck(1);
    c.pie->SetCheck(0);
    c.label = new CSkinLabel(label, page);
    c.count = new CSkinEdit(page);
    c.count->setReadOnly(true);
    c.count->setText(QString::number(count));
    c.countButton = DebtPageParts::MakeButton(page, QString(), DebtPageParts::Skin::DropArrow);
    c.tail = new CSkinLabel(tail, page);
    for (QWidget* w : std::initializer_list<QWidget*>{c.bar, c.pie, c.label, c.count, c.tail})
        w->setFont(font);
    // Both go to the page's own eventFilter, so the page must override it to act on the edit and
    // its button.
    c.count->installEventFilter(page);
    c.countButton->installEventFilter(page);
    return c;
}

void StockPageParts::ShowChartRow(const ChartControls& c, bool chartView)
{
    for (QWidget* w : std::initializer_list<QWidget*>{c.tail, c.countButton, c.count, c.label, c.pie, c.bar})
        w->setVisible(chartView);
    if (!chartView)
        c.chart->hide();
}

CBalloonTip* StockPageParts::MakeStatHint(QWidget* page, CQVMainServices& main, const QString& iniKey, int toolId,
                                          int ms)
{
    auto* hint = new CBalloonTip(page);
    hint->SetAutoPopDelay(ms);
    // Runs long after this function has returned: the key and the id are copied, but main is kept
    // as a pointer and must outlive the hint.
    const auto clicked = [hint, main = &main, iniKey, toolId](int id) {
        if (id != toolId)
            return;
        (void)IniFile::writeString(main->m_strAppFolder + ShellNames::kMainIni, N::kHintSection, iniKey,
                                   QStringLiteral("0"));
        hint->HideTooltip();
    };
    QObject::connect(hint, &CBalloonTip::Clicked, hint, clicked);
    QObject::connect(hint, &CBalloonTip::LinkClicked, hint, [clicked](const QString&, int id) { clicked(id); });
    return hint;
}

void StockPageParts::ShowStatHint(CBalloonTip* hint, CQVMainServices& main, QWidget* stat, const QString& text,
                                  int toolId, bool counted)
{
    // The database is asked last, and only when there is a hint to show and nothing has been
    // counted yet.
    if (!hint || counted || !CProductsBLL().HaveLocalData(main.m_db))
        return;
    hint->ShowAtRect(stat, QRect(10, 10, 1, 1), text, toolId);
}
