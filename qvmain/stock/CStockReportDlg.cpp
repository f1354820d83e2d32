// The stock statistics report: controls, grid, statistics, the ledger
// opening, the hint, layout and keys. The chart view and the output live
// beside it.
#include "CStockReportDlg.h"

#include "CStockDetailDlg.h"
#include "GridSetColMerge.h"
#include "StockCosting.h"
#include "StockPageParts.h"
#include "StockReportNames.h"
#include "StockReportRows.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CPeriodRow.h>
#include <CProdTypeDropDlg.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <CSysBLL.h>
#include <DebtPageParts.h>
#include <ExportUi.h>
#include <GridHandOver.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <TaskProgress.h>
#include <VirtualKey.h>

#include <QDateEdit>
#include <QGuiApplication>
#include <QResizeEvent>

namespace N = StockReportNames;
namespace P = DebtPageParts;
namespace S = StockPageParts;

namespace {
constexpr int kButtonStyle = 16384;
constexpr int kTextStyle = 73;

// The opening, incoming, outgoing and closing amounts. OnGridClick moves the active cell out of
// these columns.
bool IsAmountCol(int col)
{
    using R = CStockReportDlg;
    return col == R::kColPreAmount || col == R::kColInAmount || col == R::kColOutAmount || col == R::kColLastAmount;
}
}  // namespace

CStockReportDlg::CStockReportDlg(CQVMainServices& main, CStockDetailDlg* ledger, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_pLedgerPage(ledger), m_exportUi(&StandardExportUi())
{
    // Tells Qt not to erase the background, so paintEvent has to cover the whole page itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    CreateControls();
    CreateChartControls();
    const QDate today = main.Now().date();
    // The period starts as the current month so far: opened on the 17th, it runs from the 1st to
    // the 17th.
    m_tmBegin = QDate(today.year(), today.month(), 1);
    m_tmEnd = today;
    m_period->Set(m_tmBegin, m_tmEnd, QStringLiteral("本月"));
    m_grid->hide();
    // The list's grid must be set up first, because the export grid copies its header texts from
    // it.
    SetupGrid(m_grid, true);
    SetupGrid(m_exportGrid, false);
    m_exportGrid->hide();
    // Nothing is listed yet, so there is nothing to output. FillGrid enables the three buttons
    // once a fill has brought product lines.
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(3000);
    m_hint = S::MakeStatHint(this, main, N::kHintKey, kIdStat, kHintMs);
    setFocusProxy(m_grid);
    resize(900, 560);
    // Called directly because Qt holds back the resize event of a widget that is not shown yet,
    // and until then the controls would have no places.
    LayoutControls();
}

CStockReportDlg::~CStockReportDlg() = default;

void CStockReportDlg::CreateControls()
{
    const QFont& font = m_pMainDlg->PageFont();
    m_title = P::MakeTitle(this, N::kTitle);
    m_categoryEdit = new CSkinEdit(this);
    m_categoryEdit->SetPromptText(N::kAllCategories);
    m_categoryEdit->setFont(font);
    m_categoryDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_productEdit = new CSkinEdit(this);
    m_productEdit->SetPromptText(N::kAllProducts);
    m_productEdit->setFont(font);
    m_productDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    // The field takes the keys; its arrow, lit by a focus, would only look focused.
    m_productDrop->setFocusPolicy(Qt::NoFocus);
    m_period = new CPeriodRow(this, *m_pMainDlg);
    m_stat = P::MakeButton(this, QStringLiteral("统计(&S)"), P::Skin::Statistics);
    m_print = P::MakeButton(this, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(this, QStringLiteral("预览"), P::Skin::PrintRight);
    m_export = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_gridMode = P::MakeButton(this, QString(), P::Skin::GridMode);
    m_chartMode = P::MakeButton(this, QString(), P::Skin::ChartMode);
    m_grid = new CSpreadGrid(this);
    m_exportGrid = new CSpreadGrid(this);
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);

    connect(m_stat, &QPushButton::clicked, this, &CStockReportDlg::OnStatistics);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePreview); });
    connect(m_export, &QPushButton::clicked, this, &CStockReportDlg::OnExport);
    connect(m_gridMode, &QPushButton::clicked, this, &CStockReportDlg::ToggleChartMode);
    connect(m_chartMode, &QPushButton::clicked, this, &CStockReportDlg::ToggleChartMode);
    connect(m_productDrop, &QPushButton::clicked, this, [this] { OpenProductList(QString()); });
    // textEdited is sent for the operator's typing and not for setText(), so a product put into
    // the field by code does not open the list again.
    connect(m_productEdit, &QLineEdit::textEdited, this, [this](const QString& text) { OpenProductList(text); });
    connect(m_categoryDrop, &QPushButton::clicked, this, &CStockReportDlg::OpenCategoryTree);
    connect(m_grid, &CSpreadGrid::Click, this, &CStockReportDlg::OnGridClick);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CStockReportDlg::OnGridDblClick);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CStockReportDlg::OnGridButton);
    // Enter on a product row opens its ledger, as its button does.
    m_grid->view().setRowActions(kColButton, -1);
    connect(m_grid, &CSpreadGrid::Scrolled, this, &CStockReportDlg::HideTips);
    // Up and Down are consumed here, so the grid does not move the active cell a second time.
    // Highlight and active row move together through MoveActiveRow.
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            MoveActiveRow(vk == VirtualKey::kDown ? 1 : -1);
            *consumed = true;
        }
    });
    // The page's keys are taken in eventFilter, which sees a control's events only if the filter
    // is installed on it. A control added to the page needs an entry here to take part.
    for (QWidget* w : std::initializer_list<QWidget*>{m_categoryEdit, m_categoryDrop, m_productEdit, m_productDrop,
                                                      m_period->ListButton(), m_stat, m_print, m_preview, m_export,
                                                      m_gridMode, m_chartMode})
        w->installEventFilter(this);
}

// Sets up both grids: two header rows, then the totals in row 1 and the products below it. The
// export grid ends at the id column and so has no button column.
void CStockReportDlg::SetupGrid(CSpreadGrid* grid, bool withButtons)
{
    InitGrid(grid, withButtons, withButtons, &m_pMainDlg->PageFont());
    SSSetColHeaderRows(grid, 2);
    SSSetMaxCols(grid, withButtons ? kColCount : kColId);
    SSSetMaxRows(grid, m_nMinRows);
    SSSetUserResize(grid, kUserResizeCol);
    // The general height goes in first and the header rows and the totals row then get their own;
    // set last, it would overwrite them.
    SSSetRowHeightInPixels(grid, -1, kRowHeight);
    SSSetRowHeightInPixels(grid, SpreadArg::kHeader, kHeaderHeight);
    SSSetRowHeightInPixels(grid, SpreadArg::kHeader + 1, kRowHeight);
    SSSetRowHeightInPixels(grid, 1, kHeaderHeight);
    SSSetText(grid, 0, 1, QStringLiteral("合计"));
    // The totals label row has no code, name or unit of its own, so those three cells are joined.
    SSAddCellSpan(grid, kColCode, 1, 3, 1);
    P::NumberRows(grid, m_nMinRows);
    SetColumnTypes(grid);
    if (grid == m_grid) {
        RestoreHeader();
        return;
    }
    // The export copy: the same headers, the id column untitled.
    for (int c = 0; c <= kColId; ++c) {
        SSSetText(grid, c, SpreadArg::kHeader, SSGetText(m_grid, c, SpreadArg::kHeader));
        SSSetText(grid, c, SpreadArg::kHeader + 1, SSGetText(m_grid, c, SpreadArg::kHeader + 1));
    }
    SSSetText(grid, kColId, SpreadArg::kHeader, QString());
    SSSetText(grid, kColId, SpreadArg::kHeader + 1, QString());
    SSSetRowMerge(grid, SpreadArg::kHeader, SpreadArg::kMergeRestricted);
    for (int c : {0, int(kColCode), int(kColName), int(kColUnit)})
        GridSetColMerge(grid, c, SpreadArg::kMergeRestricted);
}

// Plain text is set on the whole grid first and the columns are then overridden, so the order
// matters. Without the amounts right, the four amount columns get right-aligned text cells in
// place of money cells.
void CStockReportDlg::SetColumnTypes(CSpreadGrid* grid)
{
    SpreadCellType text;
    SSSetTypeStaticText(grid, &text, kTextStyle);
    SSSetCellType(grid, SpreadArg::kAll, SpreadArg::kAll, &text);
    SpreadCellType centred;
    SSSetTypeStaticText(grid, &centred, ListRowLook::kStaticStyle | SpreadArg::kTextCenter);
    SSSetCellType(grid, kColUnit, SpreadArg::kAll, &centred);
    SpreadCellType right;
    SSSetTypeStaticText(grid, &right, ListRowLook::kStaticStyle | SpreadArg::kTextRight);
    for (int c : {kColPreCount, kColInCount, kColOutCount, kColLastCount})
        SSSetCellType(grid, c, SpreadArg::kAll, &right);
    if (m_pMainDlg->HasRight(N::kRightAmounts)) {
        for (int c : {kColPreAmount, kColInAmount, kColOutAmount, kColLastAmount})
            P::SetMoneyCells(grid, c, c, m_pMainDlg->m_nMoneyDecimals);
    } else {
        for (int c : {kColPreAmount, kColInAmount, kColOutAmount, kColLastAmount})
            SSSetCellType(grid, c, SpreadArg::kAll, &right);
    }
}

// The merged look comes from equal neighbouring texts. The first four columns carry the same title
// in both header rows and join downwards; each group title is written over its quantity and its
// amount column and joins sideways. Group 1, for example, covers kColPreCount + 2 and kColPreCount
// + 3. Changing one text of such a pair splits the cell.
void CStockReportDlg::RestoreHeader()
{
    const QString groups[] = {QStringLiteral("期初结存"), QStringLiteral("日常进货"), QStringLiteral("日常出货(成本)"),
                              QStringLiteral("期末结存")};
    const QString single[] = {QStringLiteral("行号"), QStringLiteral("货品代码"), QStringLiteral("品名规格"),
                              QStringLiteral("单位")};
    for (int c = 0; c < 4; ++c) {
        SSSetText(m_grid, c, SpreadArg::kHeader, single[c]);
        SSSetText(m_grid, c, SpreadArg::kHeader + 1, single[c]);
    }
    for (int g = 0; g < 4; ++g) {
        const int c = kColPreCount + 2 * g;
        SSSetText(m_grid, c, SpreadArg::kHeader, groups[g]);
        SSSetText(m_grid, c + 1, SpreadArg::kHeader, groups[g]);
        SSSetText(m_grid, c, SpreadArg::kHeader + 1, QStringLiteral("数量"));
        SSSetText(m_grid, c + 1, SpreadArg::kHeader + 1, QStringLiteral("金额"));
    }
    SSSetText(m_grid, kColId, SpreadArg::kHeader, QStringLiteral("ProductID"));
    SSSetText(m_grid, kColId, SpreadArg::kHeader + 1, QStringLiteral("ProductID"));
    SSSetText(m_grid, kColButton, SpreadArg::kHeader, QString());
    SSSetText(m_grid, kColButton, SpreadArg::kHeader + 1, QStringLiteral("操作"));
    SSSetRowMerge(m_grid, SpreadArg::kHeader, SpreadArg::kMergeRestricted);
    for (int c : {0, int(kColCode), int(kColName), int(kColUnit)})
        GridSetColMerge(m_grid, c, SpreadArg::kMergeRestricted);
}

// An id without a button gives a null pointer, which callers have to expect.
CSkinBtn* CStockReportDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdCategoryDrop: return m_categoryDrop;
    case kIdProductDrop: return m_productDrop;
    case kIdRangeButton: return m_period->ListButton();
    case kIdStat: return m_stat;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdExport: return m_export;
    case kIdGridMode: return m_gridMode;
    case kIdChartMode: return m_chartMode;
    case kIdTopButton: return m_chartParts.countButton;
    default: return nullptr;
    }
}

QDateEdit* CStockReportDlg::BeginPicker() const { return m_period->BeginPicker(); }

QDateEdit* CStockReportDlg::EndPicker() const { return m_period->EndPicker(); }

QString CStockReportDlg::DateRange() const { return m_period->Word(); }

// Works on a copy, because GetSafeString changes its argument in place. The product text is the
// one stored when the statistics were started, so later typing does not alter what a chart redraw
// asks for. The "all products" word becomes an empty keyword.
QString CStockReportDlg::Keyword() const
{
    QString key = m_strProduct;
    CSysBLL::GetSafeString(key);
    return key == N::kAllProducts ? QString() : key;
}

// Unlike the product, the category is read from its field at each call.
QString CStockReportDlg::Category() const
{
    const QString c = m_categoryEdit->text();
    return c == N::kAllCategories ? QString() : c;
}

// Qt turns the invalid QTime into midnight, so the text stands for the start of the day.
QString CStockReportDlg::StartText() const { return CSysBLL::CTime2CString(QDateTime(m_tmBegin, QTime())); }

QString CStockReportDlg::EndText() const { return CSysBLL::CTime2CString(QDateTime(m_tmEnd, QTime())); }

void CStockReportDlg::OnStatistics()
{
    if (m_bCosting || m_bFilling)
        return;
    m_hint->HideTooltip();
    HideCategoryTree();
    // The old figures are about to be replaced, so they can no longer be printed or exported.
    // FillGrid enables the buttons again if the new list has products.
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
    // The filter is copied from the controls here and the queries then use the copies.
    // RunStatistics does not read the product or period fields itself, so a caller that wants new
    // filter values stores them first, as ToggleChartMode also does on entering the chart.
    m_strProduct = m_productEdit->text();
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    RunStatistics();
}

void CStockReportDlg::RunStatistics()
{
    if (m_bFilling)
        return;
    // Marks the time in which costing runs. OnStatistics and ToggleChartMode turn back while it is
    // set; this method checks only m_bFilling, so its callers must look at m_bCosting themselves.
    m_bCosting = true;
    const StockCosting::Result costed = StockCosting::RunIfNeeded(*m_pMainDlg, this);
    m_bCosting = false;
    // Stopped by the operator: figures partly old are not listed.
    if (costed == StockCosting::kCancelled) {
        ClearList();
        ShowStatHint();
        return;
    }
    // What was costed is still listed; the operator learns that the rest
    // carries old costs.
    if (costed == StockCosting::kFailed)
        SkinMsgBox(N::kTitle, N::kCostingFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
    // Chart mode fills the grid too: PutRows counts the chart's rows on the way, and DrawChart
    // needs that count, so the fill has to come first.
    if (!FillGrid()) {
        ShowStatHint();
        return;
    }
    if (m_bChartMode) {
        DrawChart(m_nTopN, ChartType());
        ShowScrollBar(false);
    } else {
        ShowScrollBar(SSGetMaxRows(m_grid) <= m_nMinRows);
    }
}

StockReportFilter CStockReportDlg::Filter() const { return {Keyword(), StartText(), EndText(), Category()}; }

// Used for both grids. With ids it fills the page's own list, adds the ledger buttons and updates
// the page's counters; without them it leaves that state alone, so an export does not disturb what
// the page knows about its list.
void CStockReportDlg::PutRows(CSpreadGrid* grid, StockReportList& list, bool withIds)
{
    const int n = list.cells.rows();
    SSSetRedraw(grid, false);
    // One change notice for the whole fill, not one per cell.
    grid->model().setChangesSuspended(true);
    // One row more than the products, for the totals. With 3 products and a minimum of 20 rows
    // this gives 4 and the grid gets 20: products in rows 2 to 4, and empty rows 5 to 20 numbered
    // 4 to 19.
    const int rows = int(list.count) + 1;
    SSSetMaxRows(grid, qMax(m_nMinRows, rows));
    if (withIds) {
        // Includes the totals row, so it is at least 1 after a fill; 0 is left to ClearList as the
        // sign of an emptied list.
        m_nDataRows = rows;
        m_nChartRows = list.chartRows;
        m_bHasData = n > 0;
    }
    // The lines write every column of their rows: only the totals row and
    // the rows below the lines are emptied, not the whole grid first.
    SSClearDataRange(grid, 1, 1, -1, 1);
    GridHandOver::TakeTexts(grid->model(), list.cells, grid->modelRow(kFirstProductRow), 0);
    const int maxRows = SSGetMaxRows(grid);
    // When the products reach the last row there is nothing below them: 30 products give 31 rows,
    // and the first row to clear would be 32.
    if (n + kFirstProductRow <= maxRows)
        SSClearDataRange(grid, 1, n + kFirstProductRow, -1, -1);
    if (withIds) {
        SpreadCellType button;
        SSSetTypeButton(grid, &button, kButtonStyle, N::kDetail, FlatButtonColors());
        for (int r = kFirstProductRow; r < n + kFirstProductRow; ++r)
            SSSetCellType(grid, kColButton, r, &button);
        // The rows below the products and the totals row go back to plain text, since a longer
        // list before this one may have left buttons there.
        SpreadCellType plain;
        SSSetTypeStaticText(grid, &plain, kTextStyle);
        for (int r = n + kFirstProductRow; r <= maxRows; ++r)
            SSSetCellType(grid, kColButton, r, &plain);
        SSSetCellType(grid, kColButton, 1, &plain);
    }
    // The lines carry their own numbers; the rows below them are numbered.
    for (int r = n + kFirstProductRow; r <= maxRows; ++r)
        SSSetText(grid, 0, r, QString::number(r - 1));
    // Totals are indexed by column, and an empty one is skipped. That is why row 1 was cleared
    // above: an old total would otherwise stay in a skipped column.
    for (int c = 0; c < list.totals.size(); ++c)
        if (!list.totals[c].isEmpty())
            SSSetText(grid, c, 1, list.totals[c]);
    grid->model().setChangesSuspended(false);
    SSSetRedraw(grid, true);
}

bool CStockReportDlg::FillGrid()
{
    if (m_bFilling)
        return false;
    CQVMainServices& main = *m_pMainDlg;
    // Set to false at once, so a fill that does not finish cannot leave the page believing it
    // still has data.
    m_bHasData = false;
    // A worker's hold on the connection is waited for (bounded) and never
    // released by the report.
    CBusyGuard busy(main);
    const StockReportFilter filter = Filter();
    const StockReportFormat format = StockReportFormat::Of(main);
    const QString path = main.m_db.path();
    m_bFilling = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The worker reads on a connection of its own; the grid keeps what it
    // shows until the rows are all there.
    StockReportList list;
    // The locals are shared with the worker by reference, so they must live and stay untouched
    // until RunTask returns.
    const TaskEnd end = RunTask(
        this, N::kTitle,
        [&](TaskProgress& progress) { return StockReportList::Read(path, filter, format, true, progress, list); },
        m_fillTask);
    if (end == TaskEnd::Done)
        PutRows(m_grid, list, true);
    // What is left of the read is freed on a worker as well: the free
    // sweeps the small blocks of the thread that read, and the window would
    // wait for it.
    TaskOptions release;
    release.cancellable = false;
    (void)RunTask(
        this, N::kTitle, [&list](TaskProgress&) { list = StockReportList(); return true; }, release);
    // Cursor and flag are restored ahead of the branch, so both ways out leave the page ready for
    // another fill.
    QGuiApplication::restoreOverrideCursor();
    m_bFilling = false;
    // Failed and cancelled reads are treated alike: the list is emptied and the false result makes
    // RunStatistics show the hint instead of a chart or scroll bar.
    if (end != TaskEnd::Done) {
        // Cancelled: the list's empty look, nothing said.
        ClearList();
        return false;
    }
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(m_bHasData);
    // The fill keeps the active cell, so the row the operator was on is marked again. Highlight
    // ignores a row of 0 or less.
    int col = 1, row = 1;
    SSGetActiveCell(m_grid, &col, &row);
    Highlight(row);
    m_grid->setFocus();
    return true;
}

// Reads on the caller's own thread, with a progress object of its own and no progress window,
// using the filter as it stands now. The rows go in without ids, which keeps the page's counters
// as they are.
void CStockReportDlg::FillExportGrid(CSpreadGrid* grid)
{
    TaskProgress progress;
    StockReportList list;
    (void)StockReportList::Read(m_pMainDlg->m_db.path(), Filter(), StockReportFormat::Of(*m_pMainDlg), false,
                                progress, list);
    PutRows(grid, list, false);
}

// Puts the dates of the last statistics back into the period row while keeping its word. If there
// is new stock data the listed figures are out of date, so the list is emptied and the hint is
// given the empty state.
void CStockReportDlg::Refresh()
{
    m_period->Set(m_tmBegin, m_tmEnd, m_period->Word());
    if (CStocksBLL().IsHaveNewData(m_pMainDlg->m_db))
        ClearList();
    ShowStatHint();
}

// Empties both grids and resets what PutRows recorded about the rows, so layout, printing and the
// hint all see an empty list. In chart mode the pictures of the scroll bar stay hidden, since the
// grid is hidden too.
void CStockReportDlg::ClearList()
{
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    SSClearDataRange(m_exportGrid, 1, 1, -1, -1);
    // No row is a product's any more: no 明细 on an empty row.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, kTextStyle);
    SSSetCellType(m_grid, kColButton, SpreadArg::kAll, &plain);
    m_nDataRows = 0;
    SSSetMaxRows(m_grid, m_nMinRows);
    P::NumberRows(m_grid, m_nMinRows);
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    ShowScrollBar(!m_bChartMode);
    m_bHasData = false;
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
}

void CStockReportDlg::ShowStatHint()
{
    S::ShowStatHint(m_hint, *m_pMainDlg, m_stat, N::kStatHint, kIdStat, m_bHasData);
}

// Takes the product from the active cell, so a caller has to place that cell in a data column of
// the wanted row first. The totals row and empty rows have no id, which reads as 0 and brings the
// tip to pick a product. The right is checked after that, and without a ledger page nothing
// further happens.
void CStockReportDlg::OpenLedger()
{
    HideCategoryTree();
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    const int id = SSGetText(m_grid, kColId, row).toInt();
    if (col < 1 || row < 1 || id < 1) {
        ShowCellTip(N::kPickProductTip, kColCode, row);
        return;
    }
    if (!m_pMainDlg->HasRight(N::kRightLedger)) {
        ShowCellTip(N::kNoLedgerRightTip, kColCode, row);
        return;
    }
    if (!m_pLedgerPage)
        return;
    m_pLedgerPage->SetDateRange(m_period->Word());
    // The page is switched before the ledger is loaded, so its loading takes place on the page the
    // operator already sees.
    emit SwitchPage(1);
    m_tip->HideTooltip();
    m_pLedgerPage->ShowLedger(id, StartText(), EndText(), m_categoryEdit->text().isEmpty() ? N::kAllCategories
                                                                                           : m_categoryEdit->text(),
                              Keyword());
}

// Has three outcomes. A row with an id opens that product's ledger; a row without one, while the
// list has products, shows the tip to pick a product; and a list with no product in its first
// product row starts the statistics, as the button does.
void CStockReportDlg::OnGridDblClick(int, int)
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    SSSetActiveCell(m_grid, kColCode, row);
    if (col < 1 || row < 1)
        return;
    if (!SSGetText(m_grid, kColId, row).isEmpty()) {
        SSSetActiveCell(m_grid, col, row);
        OpenLedger();
        return;
    }
    if (!SSGetText(m_grid, kColId, kFirstProductRow).isEmpty()) {
        SSSetActiveCell(m_grid, 0, row);
        ShowCellTip(N::kPickProductTip, kColCode, row);
        return;
    }
    OnStatistics();
}

void CStockReportDlg::OnGridButton(int col, int row)
{
    if (col == kColButton && row > 0) {
        // OpenLedger refuses column 0, where clicks on amounts and buttons park the active cell,
        // so the cell is moved onto the button first and parked again afterwards.
        SSSetActiveCell(m_grid, col, row);
        OpenLedger();
    }
    SSSetActiveCell(m_grid, 0, row);
}

void CStockReportDlg::OnGridClick(int col, int row)
{
    HideCategoryTree();
    if (col < 0 || row <= 0)
        return;
    m_nSelCol = col;
    Highlight(row);
    // From an amount column the active cell goes to column 0 of the same row; the highlight and
    // m_nSelCol keep what was clicked.
    if (IsAmountCol(col))
        SSSetActiveCell(m_grid, 0, row);
}

void CStockReportDlg::Highlight(int row)
{
    if (row <= 0)
        return;
    // Remembered so that LayoutControls can mark the same row again after a resize.
    m_nSelRow = row;
    P::MarkRow(m_grid, row, kColCount);
}

void CStockReportDlg::MoveActiveRow(int step)
{
    m_tip->HideTooltip();
    Highlight(P::StepActiveRow(m_grid, step));
}

void CStockReportDlg::ShowCellTip(const QString& text, int col, int row)
{
    P::ShowCellTip(m_tip, m_grid, text, col, row);
}

void CStockReportDlg::HideTips()
{
    m_tip->HideTooltip();
    m_hint->HideTooltip();
}

void CStockReportDlg::OpenProductList(const QString& text)
{
    HideCategoryTree();
    // Made once and reused. The category is passed at each opening, so the list follows the one
    // chosen at that moment.
    if (!m_pProductList)
        m_pProductList = new CProductMultiSelDlg(this);
    (void)m_pProductList->ShowBelow(P::SearchText(text, N::kAllProducts), m_productEdit, m_pMainDlg, Category(), true);
}

void CStockReportDlg::OpenCategoryTree()
{
    // Made anew for each opening: the tree is read when it is made.
    HideCategoryTree();
    m_pCategoryTree = new CProdTypeDropDlg(this, m_pMainDlg);
    // The tree takes the focus: Tab takes its category and goes on to the
    // next filter, as from the field.
    m_pCategoryTree->SetReturnsFocus(true);
    m_pCategoryTree->ShowBelow(m_categoryEdit);
}

void CStockReportDlg::HideCategoryTree()
{
    if (m_pCategoryTree) {
        m_pCategoryTree->hide();
        // deleteLater() waits for the event loop, so the tree may be closed from within one of its
        // own events. Clearing the pointer at once keeps a second call from touching it.
        m_pCategoryTree->deleteLater();
        m_pCategoryTree = nullptr;
    }
}

bool CStockReportDlg::ScrollBarShown() const { return !m_barUp->isHidden(); }

void CStockReportDlg::ShowScrollBar(bool shown)
{
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
        b->setVisible(shown);
}

void CStockReportDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
    // The hint points at the statistics button, which has just moved, so it is shown again at the
    // new place. A page that is not visible gets no hint.
    if (isVisible())
        ShowStatHint();
}

void CStockReportDlg::LayoutControls()
{
    const int w = width();
    if (w <= 0 || height() <= 0)
        return;
    LayoutGrid();
    m_title->setGeometry(15, 5, 128, 24);
    m_stat->setGeometry(w - 70, 5, 60, 24);
    // The filter row is built from right to left, each control placed from the left edge of the
    // one before. If the period row ends at 500, the product arrow stands at 472 and its field at
    // 362, then the category arrow at 334 and its field at 259.
    int l = m_period->Place(w - 70, 5, 24);
    m_productDrop->setGeometry(l - 28, 5, 18, 24);
    m_productEdit->setGeometry(l - 138, 5, 110, 24);
    l -= 138;
    m_categoryDrop->setGeometry(l - 28, 5, 18, 24);
    m_categoryEdit->setGeometry(l - 103, 5, 75, 24);
    m_export->setGeometry(10, 44, 65, 25);
    m_print->setGeometry(85, 44, 60, 25);
    m_preview->setGeometry(145, 44, 40, 25);
    m_gridMode->setGeometry(w - 37, 44, 27, 25);
    m_chartMode->setGeometry(w - 65, 44, 28, 25);
    m_chartParts.tail->setGeometry(w - 50, 86, 40, 24);
    m_chartParts.countButton->setGeometry(w - 70, 86, 18, 24);
    m_chartParts.count->setGeometry(w - 95, 86, 25, 24);
    m_chartParts.label->setGeometry(w - 137, 86, 40, 24);
    m_chartParts.pie->setGeometry(w - 192, 90, 45, 24);
    m_chartParts.bar->setGeometry(w - 267, 90, 65, 24);
    // Leaves 10 pixels under the chart: at a height of 560 it is 434 high and ends at 550. In a
    // very low window the height stops at 0.
    m_chartParts.chart->setGeometry(0, 116, w, qMax(0, height() - 126));
    // Both buttons call the same toggle. Disabling the one for the current view makes the pair act
    // as a choice, as only the other view can be clicked.
    m_gridMode->setEnabled(m_bChartMode);
    m_chartMode->setEnabled(!m_bChartMode);
    S::ShowChartRow(m_chartParts, m_bChartMode);
    Highlight(m_nSelRow);
    ShowRightControls();
}

void CStockReportDlg::LayoutGrid()
{
    const int w = width();
    // This is also the least number of rows PutRows and ClearList give the grid, so the three
    // agree on how many rows fill the page.
    m_nMinRows = S::VisibleRows(height(), m_pMainDlg->m_bSmallScreen, SSGetMaxRows(m_grid));
    // Takes the larger number, so shrinking the window does not cut off listed products.
    const int rows = qMax(m_nMinRows, m_nDataRows);
    SSSetMaxRows(m_grid, rows);
    P::NumberRows(m_grid, rows);
    // In chart mode the bottom equals the top, which gives the hidden grid a height of 0.
    const int bottom = m_bChartMode ? kGridTop : kGridTop + (m_nMinRows - 1) * kRowHeight + 75;
    const double code = m_pMainDlg->m_bIsProdCode ? 0.08 : 0.0;
    // One share per column from 0. With product codes the positive shares add up to 0.81, without
    // them to 0.73; the name column has -1.0 in place of a fraction. The export grid uses the same
    // array up to the id column and so leaves out the button's share.
    const double shares[kColCount + 1] = {0.06, code, -1.0, 0.06, 0.06, 0.08, 0.06, 0.08,
                                          0.06, 0.08, 0.06, 0.08, 0.0,  0.05};
    SetGridColWidths(m_grid, w, kColCount + 1, shares);
    SetGridColWidths(m_exportGrid, w, kColId + 1, shares);
    m_grid->setGeometry(0, kGridTop, w, bottom - kGridTop);
    m_grid->setVisible(!m_bChartMode);
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, bottom,
                      !m_bChartMode && SSGetMaxRows(m_grid) <= m_nMinRows);
}

void CStockReportDlg::ShowRightControls()
{
    // Asked again at each layout. FillGrid changes only whether the buttons are enabled, so they
    // stay hidden for an operator who may not print.
    const bool mayPrint = S::MayPrint(*m_pMainDlg);
    for (QWidget* c : std::initializer_list<QWidget*>{m_print, m_preview, m_export})
        c->setVisible(mayPrint);
}

void CStockReportDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

// Lists, tips and the category tree are closed with the page, so none is left open over the next
// one. The product and count lists exist only after their first opening, hence the null checks.
void CStockReportDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    HideTips();
    HideCategoryTree();
    if (m_pProductList)
        m_pProductList->HidePopup();
    if (m_pCondList)
        m_pCondList->HidePopup();
    m_period->HideList();
}

// A click on the page's own surface closes whatever list is open, since such a click need not move
// the focus.
void CStockReportDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pProductList)
        m_pProductList->HidePopup();
    if (m_pCondList)
        m_pCondList->HidePopup();
    m_period->HideList();
    HideCategoryTree();
    m_tip->HideTooltip();
    QWidget::mouseReleaseEvent(event);
}

bool CStockReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // When a field's list was opened by the focus, the event is passed on with false, because the
    // field itself still has to handle it. This test comes first, ahead of the page keys.
    if (P::ListOnFocus(watched, event, m_categoryEdit, m_categoryDrop, [this] { OpenCategoryTree(); }) ||
        P::ListOnFocus(watched, event, m_chartParts.count, m_chartParts.countButton, [this] { OpenTopList(); }))
        return false;
    // Moving into the product field closes the category tree; without this the tree could stay
    // open over the product list.
    if (watched == m_productEdit && event->type() == QEvent::FocusIn)
        HideCategoryTree();
    // The product list takes Enter, Up and Down on its edit itself.
    if (P::TakePageKey(watched, event, m_preview, {m_productEdit}))
        return true;
    return QWidget::eventFilter(watched, event);
}
