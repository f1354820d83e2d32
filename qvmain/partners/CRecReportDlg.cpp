// The debt report of a period: controls, fill, ledger opening, print,
// export, layout and keys.
#include "CRecReportDlg.h"

#include "CPeriodRow.h"
#include "CRecDetailDlg.h"
#include "DebtPageParts.h"
#include "PartnerDebtSide.h"
#include "PeriodRules.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CCustomerBLL.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CQueryCondListDlg.h>
#include <CQVMainServices.h>
#include <CRecPayBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QResizeEvent>

namespace P = DebtPageParts;

namespace {
// Row 0 holds the headings and row 1 the totals, so the first partner is in row 2 and the third in
// row 4.
constexpr int kFirstPartnerRow = 2;
constexpr int kButtonStyle = 16384;

// Face, border, shadow and highlight are all white, so just the coloured text of the button stands
// out in the cell.
SpreadButtonColors DetailButtonColors()
{
    SpreadButtonColors c;
    c.face = c.border = c.shadow = c.highlight = 0xFFFFFF;
    c.text = SkinColor::Rgb(51, 80, 111);
    return c;
}
}  // namespace

// What differs between the kinds of partner comes in through side: texts, rights and pointers to
// the query methods. The code below calls through those pointers and does not branch on the kind.
// ledger may be null; OpenLedger then opens nothing.
CRecReportDlg::CRecReportDlg(CQVMainServices& main, CRecDetailDlg* ledger, const PartnerDebtSide& side,
                             QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_pLedgerPage(ledger), m_side(side), m_exportUi(&StandardExportUi())
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    CreateControls();
    SetupGrid();
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    const QDate today = main.Now().date();
    m_tmBegin = PeriodRules::MonthStart(today);
    m_tmEnd = today;
    // The period row must hold the dates before FillGrid runs, because FillGrid reads them back
    // from it.
    m_period->Set(m_tmBegin, m_tmEnd, QStringLiteral("本月"));
    // Off until FillGrid has found at least one partner.
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
    setFocusProxy(m_grid);
    resize(900, 560);
    // A hidden widget gets its resize event only when it is shown, so the layout is done by hand
    // here. It precedes FillGrid because it sets m_nVisibleRows, from which FillGrid takes the
    // least number of rows.
    LayoutControls();
    FillGrid();
}

CRecReportDlg::~CRecReportDlg() { DestroyPartnerDrop(); }

void CRecReportDlg::CreateControls()
{
    const QFont& font = m_pMainDlg->PageFont();
    m_title = P::MakeTitle(this, m_side.title);
    m_partnerEdit = new CSkinEdit(this);
    m_partnerEdit->SetPromptText(m_side.promptAll);
    m_partnerEdit->setFont(font);
    m_partnerDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_period = new CPeriodRow(this, *m_pMainDlg);
    m_stat = P::MakeButton(this, QStringLiteral("统计(&S)"), P::Skin::Statistics);
    m_export = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_print = P::MakeButton(this, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(this, QStringLiteral("预览"), P::Skin::PrintRight);
    m_chartMode = P::MakeButton(this, QString(), P::Skin::ChartMode);
    m_gridMode = P::MakeButton(this, QString(), P::Skin::GridMode);
    m_grid = new CSpreadGrid(this);
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);
    m_topLabel = new CSkinLabel(m_side.topLabel, this);
    m_topEdit = new CSkinEdit(this);
    m_topEdit->setReadOnly(true);
    m_topEdit->setFont(font);
    m_topEdit->setText(QString::number(m_nTopN));
    m_topButton = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_topTail = new CSkinLabel(m_side.topTail, this);
    m_barChart = new CGrapRadioBox(QStringLiteral("柱状图"), this);
    m_pieChart = new CGrapRadioBox(QStringLiteral("饼图"), this);
    m_barChart->SetCheck(1);
    m_pieChart->SetCheck(0);
    m_chart = new CMSChart(this);
    m_chart->hide();

    connect(m_stat, &QPushButton::clicked, this, &CRecReportDlg::OnStatistics);
    connect(m_export, &QPushButton::clicked, this, &CRecReportDlg::OnExport);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePreview); });
    connect(m_partnerDrop, &QPushButton::clicked, this, [this] { OpenPartnerDrop(QString()); });
    // Both view buttons run the same toggle. LayoutControls disables the button of the view on
    // show, so a click can only lead to the other view.
    connect(m_chartMode, &QPushButton::clicked, this, &CRecReportDlg::ToggleChartMode);
    connect(m_gridMode, &QPushButton::clicked, this, &CRecReportDlg::ToggleChartMode);
    connect(m_barChart, &QPushButton::clicked, this, [this] { ChoosePie(false); });
    connect(m_pieChart, &QPushButton::clicked, this, [this] { ChoosePie(true); });
    connect(m_topButton, &QPushButton::clicked, this, &CRecReportDlg::OpenTopList);
    m_topEdit->installEventFilter(this);
    // Raised by typing and not by setText, so a name that code puts into the edit does not open
    // the list.
    connect(m_partnerEdit, &QLineEdit::textEdited, this, [this](const QString& text) { OpenPartnerDrop(text); });
    // eventFilter sees the keys of these children before they do. A new control that should obey
    // the page's keys has to be added here.
    for (QWidget* w : std::initializer_list<QWidget*>{m_partnerEdit, m_partnerDrop, m_period->ListButton(), m_stat,
                                                      m_export, m_print, m_preview, m_chartMode, m_gridMode,
                                                      m_topButton})
        w->installEventFilter(this);
}

void CRecReportDlg::SetupGrid()
{
    InitGrid(m_grid, false, true, &m_pMainDlg->PageFont());
    SSSetMaxCols(m_grid, kColCount);
    SSSetMaxRows(m_grid, m_nVisibleRows);
    // Column 0 is the row-number column, so the headings run from 0 to kColCount. value() gives an
    // empty text where the list has no entry, instead of reading past its end.
    for (int c = 0; c <= kColCount; ++c)
        SSSetText(m_grid, c, 0, m_side.reportHeaders.value(c));
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    // Follows the call for all rows (-1), which would otherwise set the totals row back to the
    // normal height.
    SSSetRowHeightInPixels(m_grid, 1, kHeaderHeight);
    SpreadCellType t;
    SSSetTypeStaticText(m_grid, &t, 73);
    SSSetCellType(m_grid, kColCode, SpreadArg::kAll, &t);
    SSSetCellType(m_grid, kColName, SpreadArg::kAll, &t);
    P::SetMoneyCells(m_grid, kColOpening, kColClosing, m_pMainDlg->m_nMoneyDecimals);
    P::NumberRows(m_grid, m_nVisibleRows);
    m_grid->view().setRowActions(kColButton, -1);
    connect(m_grid, &CSpreadGrid::Click, this, &CRecReportDlg::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CRecReportDlg::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CRecReportDlg::OnGridButton);
    // MoveActiveRow has already stepped the row, so the key is marked consumed to keep the grid
    // from moving a second time.
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            MoveActiveRow(vk == VirtualKey::kDown ? 1 : -1);
            *consumed = true;
        }
    });
}

// An id that is not listed gives null, so a caller has to test the result.
CSkinBtn* CRecReportDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdPartnerDrop: return m_partnerDrop;
    case kIdRangeButton: return m_period->ListButton();
    case kIdStat: return m_stat;
    case kIdExport: return m_export;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdChartMode: return m_chartMode;
    case kIdGridMode: return m_gridMode;
    case kIdTopButton: return m_topButton;
    default: return nullptr;
    }
}

QDateEdit* CRecReportDlg::BeginPicker() const { return m_period->BeginPicker(); }

QDateEdit* CRecReportDlg::EndPicker() const { return m_period->EndPicker(); }

QString CRecReportDlg::DateRange() const { return m_period->Word(); }

// The chart view's row of controls, from left to right. An index outside 0 to 5 gives null.
QWidget* CRecReportDlg::ChartRowControl(int index) const
{
    QWidget* const row[] = {m_topLabel, m_topEdit, m_topButton, m_topTail, m_barChart, m_pieChart};
    return index >= 0 && index < 6 ? row[index] : nullptr;
}

// Turns the partner edit into the filter the queries take. The prompt counts as no filter, since
// the edit can hand it back as its text.
QString CRecReportDlg::Filter(bool trim)
{
    QString filter = m_partnerEdit->text();
    if (trim)
        filter = filter.trimmed();
    CSysBLL::GetSafeString(filter);
    return filter == m_side.promptAll ? QString() : filter;
}

// Runs the period's query and rewrites the grid from it: partner rows, buttons and scroll bar,
// then the totals in row 1. On the way it stores the dates and the number of positive balances,
// which DrawChart relies on, so a fill has to come before the first chart.
void CRecReportDlg::FillGrid()
{
    CQVMainServices& main = *m_pMainDlg;
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    m_bHasRows = false;
    // Starts at column 1, row 1, so the headings and the row numbers stay while the old totals and
    // partners go.
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    const QString filter = Filter(true);
    long count = 0;
    m_strErr.clear();
    CRecPayBLL recPay;
    // The method pointed to by m_side returns the rows and also fills count and m_strErr. A null
    // query is treated as a report without partners.
    CppSQLite3Query q = (recPay.*m_side.lists)(main.m_db, CSysBLL::CTime2CString(QDateTime(m_tmBegin, QTime())),
                                               CSysBLL::CTime2CString(QDateTime(m_tmEnd, QTime())), filter, filter,
                                               count, m_strErr);
    if (q.isNull())
        count = 0;
    // Three partners fill rows 2 to 4, so the last row is 3 + 1 = 4; with none it is 1, the totals
    // row alone. The grid still keeps at least as many rows as the page shows.
    m_nLastRow = int(count) + 1;
    SSSetMaxRows(m_grid, qMax(m_nVisibleRows, m_nLastRow));
    m_nPositiveCount = 0;
    double opening = 0, added = 0, received = 0;
    if (!q.isNull()) {
        m_partnerIds.clear();
        SpreadCellType button;
        SSSetTypeButton(m_grid, &button, kButtonStyle, QStringLiteral("明细"), DetailButtonColors());
        try {
            for (int row = kFirstPartnerRow; !q.eof(); q.nextRow(), ++row) {
                m_bHasRows = true;
                const double o = q.getFloatField(QStringLiteral("InitAmount"));
                const double a = q.getFloatField(QStringLiteral("AddAmount"));
                const double g = q.getFloatField(QStringLiteral("GetAmount"));
                // An opening of 100 with 50 added and 30 received closes at 120 and counts as
                // positive. A closing of 0 or below does not count for the chart but still enters
                // the totals.
                const double closing = o + a - g;
                if (closing > 0)
                    ++m_nPositiveCount;
                opening += o;
                added += a;
                received += g;
                SSSetText(m_grid, kColCode, row, q.getStringField(QStringLiteral("CompanyCode")));
                SSSetText(m_grid, kColName, row, q.getStringField(QStringLiteral("CompanyName")));
                SSSetText(m_grid, kColOpening, row, main.FormatMoney(o));
                const QString addedText = main.FormatMoney(a);
                // The added column shows a zero where m_side asks for it, while a zero in the
                // received column is left blank on either side.
                SSSetText(m_grid, kColAdded, row, m_side.zeroAddedWritten ? addedText : P::UnlessZero(addedText));
                SSSetText(m_grid, kColReceived, row, P::UnlessZero(main.FormatMoney(g)));
                SSSetText(m_grid, kColClosing, row, main.FormatMoney(closing));
                const int id = q.getIntField(QStringLiteral("CompanyID"));
                // The id travels in the row itself, so RowCompanyId can identify the partner
                // without relying on the name or code.
                SSSetText(m_grid, kColId, row, QString::number(id));
                // Kept in the order of the rows; OpenLedger passes this list on together with the
                // chosen partner's position in it.
                m_partnerIds.append(id);
                SSSetCellType(m_grid, kColButton, row, &button);
                SSSetText(m_grid, kColButton, row, QStringLiteral("明细"));
                SSSetText(m_grid, 0, row, QString::number(row - 1));
            }
        } catch (const CppSQLite3Exception& e) {
            // The rows read before the failure stay, and the totals cover just those. The message
            // appears at the end, once the page is in order.
            m_strErr = e.errorMessage();
        }
    }
    // Rows that no partner fills keep no button.
    SpreadCellType plain;
    // After a fill with 10 partners, one with 3 has to turn rows 5 to 11 back into plain cells.
    SSSetTypeStaticText(m_grid, &plain, 73);
    for (int r = m_nLastRow + 1; r <= SSGetMaxRows(m_grid); ++r)
        SSSetCellType(m_grid, kColButton, r, &plain);
    // The totals row stands for no single partner and so has no ledger to open.
    SSSetCellType(m_grid, kColButton, 1, &plain);

    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(m_bHasRows);
    m_barUp->setVisible(!m_bChartMode && SSGetMaxRows(m_grid) <= m_nVisibleRows);
    m_bar->setVisible(m_barUp->isVisible());
    m_barDown->setVisible(m_barUp->isVisible());
    SSSetText(m_grid, kColOpening, 1, main.FormatMoney(opening));
    SSSetText(m_grid, kColAdded, 1, main.FormatMoney(added));
    SSSetText(m_grid, kColReceived, 1, main.FormatMoney(received));
    // Follows the same rule as a single row, applied to the sums: 300 + 120 - 70 = 350.
    SSSetText(m_grid, kColClosing, 1, main.FormatMoney(opening + added - received));
    int col = 1, row = 1;
    SSGetActiveCell(m_grid, &col, &row);
    Highlight(row);
    m_grid->setFocus();
    // An empty report after a failure would read as "nobody owes anything".
    if (!m_strErr.isEmpty())
        SkinMsgBox(m_side.reportErrorTitle, m_strErr, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

// The fill comes first because it renews the dates and the positive count that DrawChart uses.
void CRecReportDlg::OnStatistics()
{
    FillGrid();
    if (m_bChartMode)
        DrawChart(m_nTopN, ChartType());
}

int CRecReportDlg::ChartType() const { return m_bPieChart ? CMSChart::kPie2d : CMSChart::kBar2d; }

// Entering the chart view fills the grid again, so the chart starts from the current period and
// filter. Going back merely shows the grid as it was last filled.
void CRecReportDlg::ToggleChartMode()
{
    if (m_bChartMode) {
        m_bChartMode = false;
        m_chart->hide();
        LayoutControls();
        m_grid->setFocus();
        return;
    }
    m_bChartMode = true;
    LayoutControls();
    FillGrid();
    DrawChart(m_nTopN, ChartType());
    // FillGrid ends by focusing the grid, which is hidden in this view. The grid button is the one
    // LayoutControls has just enabled, so it can take the focus.
    m_gridMode->setFocus();
}

// Makes the same count as FillGrid without touching the grid, for handlers that redraw the chart
// alone. The query's error text goes to a local and is not shown. A null query or an exception
// gives 0, not a partial count, and DrawChart then hides the chart.
void CRecReportDlg::CountPositiveBalances()
{
    const QString filter = Filter(true);
    long count = 0;
    QString err;
    CRecPayBLL recPay;
    CppSQLite3Query q = (recPay.*m_side.lists)(m_pMainDlg->m_db, CSysBLL::CTime2CString(QDateTime(m_period->Begin(), QTime())),
                                               CSysBLL::CTime2CString(QDateTime(m_period->End(), QTime())), filter,
                                               filter, count, err);
    m_nPositiveCount = 0;
    if (q.isNull())
        return;
    try {
        for (; !q.eof(); q.nextRow())
            if (q.getFloatField(QStringLiteral("InitAmount")) + q.getFloatField(QStringLiteral("AddAmount")) -
                    q.getFloatField(QStringLiteral("GetAmount")) >
                0)
                ++m_nPositiveCount;
    } catch (const CppSQLite3Exception&) {
        m_nPositiveCount = 0;
    }
}

void CRecReportDlg::DrawChart(int count, int chartType)
{
    // With a top count of 10 and 4 partners whose closing is above zero, 4 are asked for. With
    // none there is nothing to draw and the chart is hidden, so m_nPositiveCount must be up to
    // date before the call.
    count = qMin(count, m_nPositiveCount);
    if (count <= 0) {
        m_chart->hide();
        return;
    }
    // Drawn in either view, shown only in the chart view.
    m_chart->setVisible(m_bChartMode);
    const QString filter = Filter(true);
    std::vector<CRecPayBLL::ChartEntry> table;
    CRecPayBLL recPay;
    (void)(recPay.*m_side.chartData)(m_pMainDlg->m_db, count, CSysBLL::CTime2CString(QDateTime(m_tmBegin, QTime())),
                                     CSysBLL::CTime2CString(QDateTime(m_tmEnd, QTime())), filter, filter, table,
                                     m_strErr);
    QList<ChartRow> rows;
    for (const auto& [label, amount] : table)
        rows.append({label, amount.toDouble()});
    m_chart->ShowValues(chartType, rows, m_pMainDlg->m_nMoneyDecimals);
}

// Both boxes are set by hand, so exactly one ends up checked even when the checked one is clicked
// again.
void CRecReportDlg::ChoosePie(bool pie)
{
    m_bPieChart = pie;
    CountPositiveBalances();
    DrawChart(m_nTopN, ChartType());
    m_barChart->SetCheck(pie ? 0 : 1);
    m_pieChart->SetCheck(pie ? 1 : 0);
}

// The list is created once and used again. It names the edit it was opened for, and only a choice
// for m_topEdit is acted on.
void CRecReportDlg::OpenTopList()
{
    if (!m_pCondList) {
        m_pCondList = new CQueryCondListDlg(this);
        connect(m_pCondList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget* anchor) {
            if (anchor == m_topEdit)
                OnTopChosen();
        });
    }
    (void)m_pCondList->ShowBelow(m_topEdit, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kTopEntries);
}

// The choice is read from the edit, where the list has put it. An empty text changes nothing; a
// text that is not a number becomes 0, which makes DrawChart hide the chart.
void CRecReportDlg::OnTopChosen()
{
    const QString text = m_topEdit->text().trimmed();
    if (text.isEmpty())
        return;
    m_nTopN = text.toInt();
    m_topEdit->setText(QString::number(m_nTopN));
    CountPositiveBalances();
    DrawChart(m_nTopN, ChartType());
}

void CRecReportDlg::Refresh()
{
    OnStatistics();
    m_grid->setFocus();
}

// The totals row and unfilled rows hold no id, and toInt turns the empty text into 0. Callers take
// 0 or less to mean no partner.
int CRecReportDlg::RowCompanyId(int row) const { return SSGetText(m_grid, kColId, row).toInt(); }

// Works on the active row, so a caller has to set the active cell first. A row without a partner
// and a missing right each end in a tip at the code cell, before any page is switched. The
// m_strChosen members are set even then.
void CRecReportDlg::OpenLedger()
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    m_strChosenCode = SSGetText(m_grid, kColCode, row);
    m_strChosenName = SSGetText(m_grid, kColName, row);
    m_strChosenOpening = SSGetText(m_grid, kColOpening, row);
    const int id = RowCompanyId(row);
    if (id <= 0) {
        ShowCellTip(m_side.noPartnerTip, kColCode, row);
        return;
    }
    if (!m_pMainDlg->HasRight(m_side.ledgerRight)) {
        ShowCellTip(m_side.noLedgerRightTip, kColCode, row);
        return;
    }
    m_tip->HideTooltip();
    if (m_pLedgerPage) {
        m_pLedgerPage->SetDateRange(m_period->Word());
        emit SwitchPage(1);
        m_tmBegin = m_period->Begin();
        m_tmEnd = m_period->End();
        // The opening was copied from a cell that holds formatted money, so its currency sign is
        // taken off before the ledger gets it.
        StripCurrencySign(m_strChosenOpening);
        // Hands over the partners of the report and the place of this one: with ids 12, 7 and 31
        // and 7 chosen, the index is 1. The browse buttons are updated after this because they
        // depend on that place.
        m_pLedgerPage->SetPartners(m_partnerIds, int(m_partnerIds.indexOf(id)));
        m_pLedgerPage->UpdateBrowseButtons();
        // The row's own code and name: a name alone could match another
        // partner coded with that name.
        m_pLedgerPage->ShowLedger(m_tmBegin, m_tmEnd, m_strChosenCode, m_strChosenName, m_strChosenOpening);
    }
    // Column 0 keeps the row active, so the arrow keys and the next opening start from it.
    SSSetActiveCell(m_grid, 0, row);
}

// The position passed in is not used; the active cell gives the row. If no partners exist at all
// the method stays silent, while an empty row beside existing partners gets the tip.
void CRecReportDlg::OnGridDblClick(int, int)
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    CCustomerBLL customers;
    if (!(customers.*m_side.havePartners)(m_pMainDlg->m_db)) {
        SSSetActiveCell(m_grid, kColCode, row);
        return;
    }
    if (RowCompanyId(row) > 0) {
        OpenLedger();
        return;
    }
    ShowCellTip(m_side.noPartnerTip, kColCode, row);
    SSSetActiveCell(m_grid, kColCode, row);
}

// The active cell is moved before the call because OpenLedger takes its row from there. Afterwards
// it returns to column 0, also when the ledger was refused.
void CRecReportDlg::OnGridButton(int col, int row)
{
    if (col == kColButton && row > 0) {
        SSSetActiveCell(m_grid, col, row);
        OpenLedger();
    }
    SSSetActiveCell(m_grid, 0, row);
}

// A click on an amount or on the button column sends the active cell to column 0, while a click on
// the code or name leaves it there.
void CRecReportDlg::OnGridClick(int col, int row)
{
    if (col >= 0 && row > 0)
        Highlight(row);
    if (col == kColOpening || col == kColAdded || col == kColReceived || col == kColClosing || col == kColButton)
        SSSetActiveCell(m_grid, 0, row);
}

// Row 0 is the headings and cannot be marked, so the previous mark stays for it and for negative
// rows.
void CRecReportDlg::Highlight(int row)
{
    if (row <= 0)
        return;
    m_nHighlightRow = row;
    P::MarkRow(m_grid, row, kColCount);
}

// The tip points at a cell of the row being left, so it goes before the step.
void CRecReportDlg::MoveActiveRow(int step)
{
    m_tip->HideTooltip();
    Highlight(P::StepActiveRow(m_grid, step));
}

void CRecReportDlg::ShowCellTip(const QString& text, int col, int row)
{
    P::ShowCellTip(m_tip, m_grid, text, col, row);
}

void CRecReportDlg::HideTips() { m_tip->HideTooltip(); }

// Prepares the print data with a query of its own, using the dates now in the pickers and the
// filter now in the edit; the grid is not read. mode tells print from preview.
void CRecReportDlg::PrintReport(int mode)
{
    CQVMainServices& main = *m_pMainDlg;
    QString error;
    const QString filter = Filter(false);
    long count = 0;
    try {
        (void)(CRecPayBLL().*m_side.printList)(main.m_db, filter, filter,
                                                CSysBLL::CTime2CString(QDateTime(m_period->Begin(), QTime())),
                                                CSysBLL::CTime2CString(QDateTime(m_period->End(), QTime())), 1,
                                                m_side.reportPrint->Kind(), count, error);
    } catch (const CppSQLite3Exception& e) {
        // RunPrint is called after a failure too and gets this text along with the count.
        error = e.errorMessage();
    }
    P::RunPrint(main, m_side.reportErrorTitle, error, count, m_side.reportPrint->Kind(), m_side.reportPrint->File(),
                m_side.reportPrint->Caption(), mode);
}

// Takes what the grid holds, without a new query, unlike PrintReport.
void CRecReportDlg::OnExport() { (void)ExportToExcel(m_grid, m_side.reportExport, *m_exportUi); }

// The arrow button passes an empty text and typing passes the text so far. The focus returns to
// the edit once the list is filled, so typing can go on.
void CRecReportDlg::OpenPartnerDrop(const QString& text)
{
    if (!m_pCompanyPicker)
        m_pCompanyPicker = new CCompanyPickerDlg(this, 0, m_pMainDlg, false);
    (void)m_pCompanyPicker->Fill(P::SearchText(text, m_side.promptAll), m_side.companyType, m_partnerEdit, m_pMainDlg,
                                 false, true);
    m_partnerEdit->setFocus();
}

// deleteLater lets an event that still involves the list finish before the object goes. The
// pointer is cleared at once, so the next OpenPartnerDrop builds a new list.
void CRecReportDlg::DestroyPartnerDrop()
{
    if (m_pCompanyPicker) {
        m_pCompanyPicker->HidePopup();
        m_pCompanyPicker->deleteLater();
        m_pCompanyPicker = nullptr;
    }
}

// isHidden tells the state of the bar itself; isVisible would also be false while the page as a
// whole is not shown.
bool CRecReportDlg::ScrollBarShown() const { return !m_barUp->isHidden(); }

void CRecReportDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

// Besides placing the controls it switches them by view and by rights, so ToggleChartMode calls it
// for a change of view as well as resizeEvent for a new size.
void CRecReportDlg::LayoutControls()
{
    const int w = width();
    if (w <= 0 || height() <= 0)
        return;
    m_title->setGeometry(15, 5, 200, 24);
    m_stat->setGeometry(w - 70, 5, 60, 24);
    // The top row is built from the right, each control starting from the edge of the one before.
    // If Place returns 500, the arrow spans 472 to 490 and the partner edit 352 to 472.
    int l = m_period->Place(w - 70, 5, 24);
    m_partnerDrop->setGeometry(l - 28, 5, 18, 24);
    l -= 28;
    m_partnerEdit->setGeometry(l - 120, 5, 120, 24);
    m_export->setGeometry(10, 44, 60, 25);
    m_print->setGeometry(80, 44, 60, 25);
    m_preview->setGeometry(140, 44, 40, 25);
    m_gridMode->setGeometry(w - 37, 44, 27, 25);
    m_chartMode->setGeometry(w - 65, 44, 28, 25);
    const int tail = m_side.topTailWidth + 10;
    // The side's shift moves the chart row as a block to leave room for its tail label. The edit
    // runs from x - 95 to x - 70, where its button begins.
    const int x = w - m_side.chartRowShift;
    m_topTail->setGeometry(w - tail, 86, m_side.topTailWidth, 22);
    m_topButton->setGeometry(x - 70, 86, 18, 22);
    m_topEdit->setGeometry(x - 95, 86, 25, 22);
    m_topLabel->setGeometry(x - 135, 86, 40, 22);
    m_pieChart->setGeometry(x - 190, 90, 45, 22);
    m_barChart->setGeometry(x - 255, 90, 60, 22);
    // Ends 10 pixels above the page's lower edge, as 116 + (height - 126) = height - 10. qMax
    // avoids a negative height on a very low page.
    m_chart->setGeometry(0, 116, w, qMax(0, height() - 126));
    LayoutGrid();
    // The button of the view on show is off.
    m_gridMode->setEnabled(m_bChartMode);
    m_chartMode->setEnabled(!m_bChartMode);
    if (!m_bChartMode)
        m_chart->hide();
    // Must match the number of controls in ChartRowControl: an index beyond them returns null,
    // which is used here without a test.
    for (int i = 0; i < 6; ++i)
        ChartRowControl(i)->setVisible(m_bChartMode);
    ApplyRights();
}

// Fits the grid to the page height and keeps enough rows for the last report, so shrinking the
// page does not cut off partners. The row count is settled before numbering, geometry and scroll
// bar, which depend on it.
void CRecReportDlg::LayoutGrid()
{
    const int w = width();
    m_nVisibleRows = P::VisibleRows(height(), m_pMainDlg->m_bSmallScreen, SSGetMaxRows(m_grid));
    const int rows = qMax(m_nVisibleRows, m_nLastRow);
    SSSetMaxRows(m_grid, rows);
    P::NumberRows(m_grid, rows);
    // The headings and the totals row are both kHeaderHeight high, and the totals row counts as a
    // visible one. With 20 visible rows that makes two tall rows and 19 normal ones.
    const int bottom = kGridTop + 2 * kHeaderHeight + (m_nVisibleRows - 1) * kRowHeight;
    // The index is the column number, with the row-number column at 0. A change to the number of
    // columns has to be matched here.
    const double shares[kColCount + 1] = {0.06, 0.0, -1.0, 0.15, 0.15, 0.15, 0.15, 0.0, 0.06};
    SetGridColWidths(m_grid, w, kColCount + 1, shares);
    m_grid->setGeometry(0, kGridTop, w, bottom - kGridTop);
    m_grid->setVisible(!m_bChartMode);
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, bottom,
                      !m_bChartMode && SSGetMaxRows(m_grid) <= m_nVisibleRows);
}

// Exporting hangs on the print right as well. This only hides the buttons; whether they are
// enabled depends on the rows and is decided in FillGrid.
void CRecReportDlg::ApplyRights()
{
    const bool mayPrint = m_pMainDlg->HasRight(m_side.printRight);
    for (QWidget* c : std::initializer_list<QWidget*>{m_print, m_preview, m_export})
        c->setVisible(mayPrint);
}

void CRecReportDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

// The tip and the lists are put away with the page. The partner list is only hidden here and can
// be used again, whereas mouseReleaseEvent drops it.
void CRecReportDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    HideTips();
    if (m_pCompanyPicker)
        m_pCompanyPicker->HidePopup();
    m_period->HideList();
}

// A release that reaches the page itself closes the partner list for good; the next typing or
// arrow click creates it anew.
void CRecReportDlg::mouseReleaseEvent(QMouseEvent* event)
{
    DestroyPartnerDrop();
    HideTips();
    QWidget::mouseReleaseEvent(event);
}

bool CRecReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The count edit takes no typing: the focus goes to its button, which
    // lists the counts.
    if (P::ListOnFocus(watched, event, m_topEdit, m_topButton, [this] { OpenTopList(); }))
        return false;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Where the side asks for it, Shift+Tab moves on to the next control instead of back.
    // Returning true keeps Qt from moving the focus a second time.
    if (key == Qt::Key_Backtab && m_side.backtabMovesForward) {
        focusNextChild();
        return true;
    }
    // The partner list takes Enter, Up and Down on its edit itself.
    if (P::TakePageKey(watched, event, m_preview, {m_partnerEdit}))
        return true;
    return QWidget::eventFilter(watched, event);
}
