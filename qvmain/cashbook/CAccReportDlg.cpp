// The fund statistics report page: controls, layout, views, lists and keys.
#include "CAccReportDlg.h"

#include "AccReportNames.h"
#include "DebtPageParts.h"

#include <CAccItemListDlg.h>
#include <CBalloonTip.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CMarluneSkinTab.h>
#include <CPeriodRow.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <ExportUi.h>
#include <GridHelpers.h>
#include <IniFile.h>
#include <PeriodRules.h>
#include <SkinDraw.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QDateEdit>
#include <QPainter>

#include <algorithm>

namespace AR = AccReportNames;
namespace P = DebtPageParts;

// Builds the fund statistics page and steers it between the summary, the detail of one item and
// the chart. The texts of the kind and item fields are the filters themselves, and m_nView and
// m_bChartView say what is shown. Each change of a filter, view or chart setting updates these
// first and then calls RunReport, which fills the grid or the chart from them. LayOut places
// everything from the same state and also drops the chart view when it no longer applies.
// Construction follows this order too: controls, grid, group setting, first run.
CAccReportDlg::CAccReportDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    CreateControls();
    SetupGrid();
    ReadGroupSetting();
    RunReport();
}

// The popups are hidden here while the child widgets still exist; QWidget's own destructor deletes
// them afterwards.
CAccReportDlg::~CAccReportDlg() { HidePopups(); }

void CAccReportDlg::CreateControls()
{
    CQVMainServices& main = *m_pMainDlg;
    const QFont& font = main.PageFont();
    m_title = P::MakeTitle(this, AR::kTitle);
    // These fields are read-only because their text is used as a filter or a count: it may only
    // come from a list or from code. The event filter opens the matching list when a field gets
    // the focus.
    auto field = [&](const QString& text) {
        auto* e = new CSkinEdit(this);
        e->setReadOnly(true);
        e->setFont(font);
        e->setText(text);
        e->installEventFilter(this);
        return e;
    };
    m_kindEdit = field(AR::kAllKinds);
    m_kindDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_itemEdit = field(AR::kAllItems);
    m_itemDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_period = new CPeriodRow(this, main);
    const QDate today = main.Now().date();
    m_period->Set(PeriodRules::MonthStart(today), today, QStringLiteral("本月"));
    m_query = P::MakeButton(this, QStringLiteral("统计(&S)"), P::Skin::Statistics);
    m_back = P::MakeButton(this, QStringLiteral("返回(&R)"), P::Skin::Plain);
    m_back->hide();
    m_export = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_print = P::MakeButton(this, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(this, QStringLiteral("预览"), P::Skin::PrintRight);
    m_chartMode = P::MakeButton(this, QString(), P::Skin::ChartMode);
    m_gridMode = P::MakeButton(this, QString(), P::Skin::GridMode);
    m_grid = new CSpreadGrid(this);
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);
    m_chart = new CMSChart(this);
    m_chart->hide();
    m_barChart = new CGrapRadioBox(QStringLiteral("柱状图"), this);
    m_pieChart = new CGrapRadioBox(QStringLiteral("饼图"), this);
    // The two marks must agree with m_nChartType, which starts at 0, the bar chart.
    m_barChart->SetCheck(1);
    m_pieChart->SetCheck(0);
    m_topLabel = new CSkinLabel(QStringLiteral("金额前"), this);
    m_topEdit = field(QString::number(m_nTopN));
    m_topDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_topTail = new CSkinLabel(QStringLiteral("名项目"), this);
    m_tip = new CBalloonTip(this);
    // Each id in this list needs a case in Control, since the pointer is used unchecked. The edit
    // fields already have the filter from above; Qt keeps one installation per filter object, so
    // their events still arrive once.
    for (int id : {kIdTitle, kIdKind, kIdKindDrop, kIdItem, kIdItemDrop, kIdQuery, kIdBack, kIdExport, kIdPrint,
                   kIdPreview, kIdChartMode, kIdGridMode, kIdBar, kIdPie, kIdTopEdit, kIdTopDrop}) {
        QWidget* c = Control(id);
        c->setObjectName(QStringLiteral("ctl_%1").arg(id));
        c->installEventFilter(this);
    }
    m_grid->setObjectName(QStringLiteral("ctl_1924"));
    // Printing and exporting stay off until RunReport has found at least one entry.
    for (QWidget* w : std::initializer_list<QWidget*>{m_print, m_preview, m_export})
        w->setEnabled(false);

    connect(m_query, &QPushButton::clicked, this, &CAccReportDlg::RunReport);
    connect(m_back, &QPushButton::clicked, this, &CAccReportDlg::BackToSummary);
    connect(m_export, &QPushButton::clicked, this, &CAccReportDlg::OnExport);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePreview); });
    // Both buttons run the same toggle. That works because ShowChartSwitch disables the one
    // belonging to the view already shown.
    connect(m_chartMode, &QPushButton::clicked, this, &CAccReportDlg::ToggleChartView);
    connect(m_gridMode, &QPushButton::clicked, this, &CAccReportDlg::ToggleChartView);
    connect(m_barChart, &QPushButton::clicked, this, [this] { ChooseChartType(0); });
    connect(m_pieChart, &QPushButton::clicked, this, [this] { ChooseChartType(1); });
    connect(m_kindDrop, &QPushButton::clicked, this, &CAccReportDlg::OpenKindList);
    connect(m_itemDrop, &QPushButton::clicked, this, &CAccReportDlg::OpenItemList);
    connect(m_topDrop, &QPushButton::clicked, this, &CAccReportDlg::OpenTopList);
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { Highlight(); });
    // Up and down are consumed here so that the grid does not move the cursor a second time;
    // MoveRow also renews the highlight. Escape and Enter are swallowed without any action.
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kUp || vk == VirtualKey::kDown) {
            MoveRow(vk == VirtualKey::kDown ? 1 : -1);
            *consumed = true;
        } else if (vk == VirtualKey::kEscape || vk == VirtualKey::kReturn) {
            *consumed = true;
        }
    });
    // Only summary rows lead to a detail, so a double click in the detail does nothing.
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int, int row) {
        if (m_nView == kSummary)
            OpenDetail(row);
    });
    connect(m_grid, &CSpreadGrid::ButtonUp, this, [this](int col, int row) {
        if (col == kColButton && m_nView == kSummary)
            OpenDetail(row);
    });
}

// Returns null for an id without a case.
QWidget* CAccReportDlg::Control(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdKind: return m_kindEdit;
    case kIdKindDrop: return m_kindDrop;
    case kIdItem: return m_itemEdit;
    case kIdItemDrop: return m_itemDrop;
    case kIdQuery: return m_query;
    case kIdBack: return m_back;
    case kIdExport: return m_export;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdChartMode: return m_chartMode;
    case kIdGridMode: return m_gridMode;
    case kIdBar: return m_barChart;
    case kIdPie: return m_pieChart;
    case kIdTopEdit: return m_topEdit;
    case kIdTopDrop: return m_topDrop;
    default: return nullptr;
    }
}

QString CAccReportDlg::TitleText() const { return m_title->text(); }

// The flag is used by FillDetail, so this has to run before RunReport for a changed setting to
// show.
void CAccReportDlg::ReadGroupSetting()
{
    const QString value = IniFile::readString(m_pMainDlg->m_strAppFolder + AR::kIniName, AR::kGroupSection,
                                              AR::kGroupKey, QStringLiteral("0"));
    if (value == QStringLiteral("1"))
        m_bGroupDetail = true;
}

// The display text for all kinds becomes an empty string, which the queries, the item list and the
// chart switch take as no choice of kind. Code that sets the field must use AR::kAllKinds exactly,
// or the text is taken for a real kind.
QString CAccReportDlg::KindFilter() const
{
    const QString kind = m_kindEdit->text();
    return kind == AR::kAllKinds ? QString() : kind;
}

// Follows the same rule as KindFilter, with AR::kAllItems as the text for no filter.
QString CAccReportDlg::ItemFilter() const
{
    const QString item = m_itemEdit->text();
    return item == AR::kAllItems ? QString() : item;
}

// ---- views ---------------------------------------------------------------------

void CAccReportDlg::OpenDetail(int row)
{
    // Accepts only rows the grid has. In the detail view the call goes no further than moving the
    // cursor and remembering the row.
    if (row < 1 || row > SSGetMaxRows(m_grid))
        return;
    SSSetActiveCell(m_grid, kColName, row);
    m_nRememberedRow = row;
    if (m_nView == kDetail)
        return;
    const QString name = SSGetText(m_grid, kColName, row).trimmed();
    // Row 1 holds the totals, and the rows below the data are blank. Neither names an item, so a
    // tip at the cell is shown and the summary stays.
    if (row == 1 || name.isEmpty() || name == AR::kTotal) {
        QRect cell;
        SSGetCellRect(m_grid, kColName, row, &cell);
        m_tip->SetAutoPopDelay(AR::kNoRowTipMs);
        m_tip->ShowAtRect(&m_grid->view(), cell, AR::kNoRow);
        return;
    }
    // The row's kind and name are taken over as filters now, because SetupGrid and RunReport below
    // overwrite the grid they come from.
    m_kindEdit->setText(SSGetText(m_grid, kColKind, row));
    m_itemEdit->setText(name);
    // The view must change before SetupGrid and RunReport, as both choose columns and query by it.
    m_nView = kDetail;
    m_bChartView = false;
    m_title->setText(AR::kDetailTitle);
    m_nDataRows = 0;
    // Forgets the summary's row, so the detail starts at its totals row and not at an unrelated
    // line.
    m_nRememberedRow = 0;
    SetupGrid();
    RunReport();
    m_back->show();
    // The back button covers x from 10 to 70, so the export button moves from 10 to 80, and print
    // and preview follow it. RunReport laid the page out with the old value, hence the extra
    // LayOut.
    m_nExportLeft = 80;
    LayOut();
}

// Returns to the summary of all kinds and items. A kind chosen before the detail was opened is not
// restored, since OpenDetail has overwritten both fields.
void CAccReportDlg::BackToSummary()
{
    if (m_nView != kDetail)
        return;
    m_title->setText(AR::kTitle);
    m_nView = kSummary;
    m_kindEdit->setText(AR::kAllKinds);
    m_itemEdit->setText(AR::kAllItems);
    m_nRememberedRow = 0;
    SetupGrid();
    ReadGroupSetting();
    RunReport();
    m_back->hide();
    // With the back button hidden, the export button takes its place at x 10.
    m_nExportLeft = 10;
    LayOut();
}

// The item goes back to all items, so that the new kind is not narrowed by an item picked under
// the former one.
void CAccReportDlg::ChooseKind(const QString& kind)
{
    m_kindEdit->setText(kind);
    m_itemEdit->setText(AR::kAllItems);
    ReadGroupSetting();
    RunReport();
    LayOut();
}

// The chart needs the summary with a single kind chosen; otherwise the call changes nothing. The
// flag is turned before LayOut and RunReport, as both read it to decide between grid and chart.
void CAccReportDlg::ToggleChartView()
{
    if (m_nView != kSummary || KindFilter().isEmpty())
        return;
    m_bChartView = !m_bChartView;
    LayOut();
    RunReport();
}

// A value other than 1 counts as the bar chart. Both marks are set from the stored type, so
// exactly one is on even if the user clicks the chosen button again.
void CAccReportDlg::ChooseChartType(int type)
{
    m_nChartType = type == 1 ? 1 : 0;
    m_barChart->SetCheck(m_nChartType == 0 ? 1 : 0);
    m_pieChart->SetCheck(m_nChartType == 1 ? 1 : 0);
    RunReport();
}

// The count may be 0 when the field's text is not a number; DrawChart then hides the chart.
void CAccReportDlg::ChooseTopN(int count)
{
    m_nTopN = count;
    m_topEdit->setText(QString::number(count));
    RunReport();
}

// ---- lists -----------------------------------------------------------------------

void CAccReportDlg::OpenKindList()
{
    if (!m_condList) {
        // One list serves both the kind and the top-N field, created and connected once at first
        // use. The handler learns from the anchor which field was meant and reads the choice from
        // that field's text.
        m_condList = new CQueryCondListDlg(this);
        connect(m_condList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget* anchor) {
            if (anchor == m_kindEdit)
                ChooseKind(m_kindEdit->text());
            else if (anchor == m_topEdit)
                ChooseTopN(m_topEdit->text().toInt());
        });
    }
    // One kind only while the detail or the chart is shown.
    const int kind = m_nView == kDetail || m_bChartView ? CQueryCondListDlg::kIncomeExpense
                                                        : CQueryCondListDlg::kAllIncomeExpense;
    (void)m_condList->ShowBelow(m_kindEdit, nullptr, nullptr, m_pMainDlg, kind);
}

void CAccReportDlg::OpenTopList()
{
    // OpenKindList is called so that m_condList exists; the list is then shown again at the top-N
    // field with its own entries.
    OpenKindList();
    (void)m_condList->ShowBelow(m_topEdit, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kTopEntries);
}

void CAccReportDlg::OpenItemList()
{
    if (!m_itemList)
        m_itemList = new CAccItemListDlg(this, m_pMainDlg, true);
    // The kind filter goes along so that the list can be limited to the chosen kind; it is empty
    // when all kinds are shown.
    m_itemList->ShowBelow(m_itemEdit, QString(), KindFilter(), 0, m_nView == kSummary, true);
}

// The two lists are created at first use and may still be null. The period row and the tip exist
// from CreateControls on.
void CAccReportDlg::HidePopups()
{
    if (m_condList)
        m_condList->HidePopup();
    if (m_itemList)
        m_itemList->HidePopup();
    m_period->HideList();
    m_tip->HideTooltip();
}

// ---- layout and painting -----------------------------------------------------------

void CAccReportDlg::ShowChartSwitch()
{
    // A chart compares items of one kind, so its switch is offered only in the summary with a kind
    // chosen.
    const bool single = m_nView == kSummary && !KindFilter().isEmpty();
    m_chartMode->setVisible(single);
    m_gridMode->setVisible(single);
    m_chartMode->setEnabled(!m_bChartView);
    m_gridMode->setEnabled(m_bChartView);
    // Leaves the chart view as soon as it no longer applies. LayOut calls this first because the
    // rest of its work depends on the flag.
    if (!single)
        m_bChartView = false;
}

// Places the first line from the right edge leftwards and then works out how many grid rows fit.
// It can be called at any time: it reads the view state and changes no filter.
void CAccReportDlg::LayOut()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    ShowChartSwitch();
    m_query->setGeometry(w - 70, 5, 60, 24);
    // Each group is placed left of the one before. With left at 600, the item field covers 372 to
    // 572 and its arrow 572 to 590. Left becomes 372, which puts the kind field at 309 to 344 and
    // its arrow at 344 to 362.
    int left = m_period->Place(w - 70, 5, 24);
    m_itemDrop->setGeometry(left - 28, 5, 18, 24);
    m_itemEdit->setGeometry(left - 228, 5, 200, 24);
    left -= 228;
    m_kindDrop->setGeometry(left - 28, 5, 18, 24);
    m_kindEdit->setGeometry(left - 63, 5, 35, 24);
    // On a narrow page the title gives way to the conditions beside it.
    m_title->setGeometry(15, 5, std::clamp(m_kindEdit->x() - 5 - 15, 0, 180), 24);
    m_back->setGeometry(10, 44, 60, 25);
    m_export->setGeometry(m_nExportLeft, 44, 60, 25);
    m_print->setGeometry(m_nExportLeft + 70, 44, 60, 25);
    m_preview->setGeometry(m_nExportLeft + 130, 44, 40, 25);
    m_gridMode->setGeometry(w - 38, 44, 28, 25);
    m_chartMode->setGeometry(w - 65, 44, 27, 25);

    // The division drops the remainder: a height of 600 gives 458 / 23 = 19, plus 1 makes 20 rows.
    // A small screen takes 2 off but keeps at least 15, other screens keep at least 16.
    int rows = (h - 142) / kRowHeight + 1;
    if (m_pMainDlg->m_bSmallScreen)
        rows = std::max(rows - 2, 15);
    else
        rows = std::max(rows, 16);
    // When the data does not fit, one more row is counted, 21 in the example.
    if (rows > 16 && rows < SSGetMaxRows(m_grid))
        ++rows;
    m_nVisibleRows = rows;
    // Rows are only added here, and new ones need their numbers. RunReport is the place that cuts
    // the grid down.
    if (SSGetMaxRows(m_grid) < std::max(m_nVisibleRows, m_nDataRows)) {
        SSSetMaxRows(m_grid, std::max(m_nVisibleRows, m_nDataRows));
        NumberRows();
    }
    // The heading and the totals row have the header height and the rest the row height: 21 rows
    // give 2 * 26 + 20 * 23 = 512 pixels.
    const int gridHeight = m_bChartView ? 0 : 2 * kHeaderHeight + (m_nVisibleRows - 1) * kRowHeight;
    m_grid->setGeometry(0, kGridTop, w, gridHeight);
    m_grid->setVisible(!m_bChartView);
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, kGridTop + gridHeight,
                      !m_bChartView && SSGetMaxRows(m_grid) <= m_nVisibleRows);
    // One entry per column, starting with the row number column 0. Columns with width 0 still hold
    // data: OpenDetail reads the kind from one of them.
    const double summary[kCols + 1] = {0.06, -1, 0.15, 0.15, 0, 0, 0, 0, 0, 0, 0.06};
    const double detail[kCols + 1] = {0.06, 0.1, 0.12, 0.15, -1, 0.15, 0.2, 0, 0, 0, 0};
    SetGridColWidths(m_grid, w, kCols + 1, m_nView == kSummary ? summary : detail);

    for (QWidget* c : std::initializer_list<QWidget*>{m_barChart, m_pieChart, m_topLabel, m_topEdit, m_topDrop,
                                                      m_topTail})
        c->setVisible(m_bChartView);
    m_topTail->setGeometry(w - 50, 81, 40, 25);
    m_topDrop->setGeometry(w - 70, 81, 18, 25);
    m_topEdit->setGeometry(w - 95, 81, 25, 25);
    m_topLabel->setGeometry(w - 137, 81, 40, 25);
    m_pieChart->setGeometry(w - 192, 85, 45, 22);
    m_barChart->setGeometry(w - 257, 85, 60, 22);
    m_chart->setGeometry(5, 114, std::max(0, w - 25), std::max(0, h - 154));
    // The chart is only hidden here. DrawChart shows it, once it has data to show.
    if (!m_bChartView)
        m_chart->hide();
}

// A minimized window would give sizes that are of no use for the layout, so the last one is kept.
void CAccReportDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isMinimized())
        LayOut();
}

void CAccReportDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

// ---- keys and activation --------------------------------------------------------------

bool CAccReportDlg::event(QEvent* e)
{
    // Records may have been changed on other pages in the meantime, so the report is run anew each
    // time its page comes to the front.
    if (e->type() == CMarluneSkinTab::PageActivatedEvent()) {
        ReadGroupSetting();
        RunReport();
        return true;
    }
    // An open list or tip would otherwise stay on top of the page that comes next.
    if (e->type() == CMarluneSkinTab::PageDeactivatedEvent()) {
        HidePopups();
        return true;
    }
    return QWidget::event(e);
}

// Gaining the focus opens the field's list, yet the event is passed on so that the field handles
// it as usual. Page keys are looked at only for other events.
bool CAccReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_kindEdit)
            OpenKindList();
        else if (watched == m_itemEdit)
            OpenItemList();
        else if (watched == m_topEdit)
            OpenTopList();
        return QWidget::eventFilter(watched, event);
    }
    // The lists take Enter on their fields themselves.
    if (P::TakePageKey(watched, event, m_title, {m_kindEdit, m_itemEdit, m_topEdit}))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Highlight has to follow the step: it colours the new row and stores it as the one RunReport
// returns to.
void CAccReportDlg::MoveRow(int step)
{
    m_tip->HideTooltip();
    (void)P::StepActiveRow(m_grid, step, 1);
    Highlight();
}
