// The profit report: controls, grouping, statistics, the summary, clicks,
// the hint, layout and keys. The detail fill and the output live beside it.
#include "CProfitReportDlg.h"

#include "ProfitReportLayout.h"
#include "StockCosting.h"
#include "StockPageParts.h"
#include "StockReportNames.h"

#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CPeriodRow.h>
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
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinDraw.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QCursor>
#include <QDateEdit>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QShowEvent>

namespace L = ProfitReportLayout;
namespace N = StockReportNames;
namespace P = DebtPageParts;
namespace S = StockPageParts;

namespace {
const QString kTitle = QStringLiteral("利润统计报告");
const QString kByCustomerText = QStringLiteral("按客户");
const QString kByProductText = QStringLiteral("按货品");
const QString kAllCustomers = QStringLiteral("全部客户");
const QString kHint = QStringLiteral("请点击统计利润报表！\r\n");
const QString kHintKey = QStringLiteral("IDC_BUTTON_SEARCH");
constexpr int kCustomerType = 1;
}  // namespace

// The services are kept as a pointer and have to outlive the page. Both groups of controls must
// exist before ApplyGroupBy, which writes to the chart row's labels and lays out the page.
CProfitReportDlg::CProfitReportDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_pMainDlg(&main), m_exportUi(&StandardExportUi())
{
    // Qt no longer erases the background for this widget, so paintEvent has to cover the whole
    // page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_childTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    CreateControls();
    CreateChartControls();
    const QDate today = main.Now().date();
    // The period starts as the month so far: opened on 17 May it runs from 1 May to 17 May.
    m_tmBegin = QDate(today.year(), today.month(), 1);
    m_tmEnd = today;
    m_period->Set(m_tmBegin, m_tmEnd, QStringLiteral("本月"));
    m_groupEdit->setText(kByCustomerText);
    m_hint = S::MakeStatHint(this, main, kHintKey, kIdStat, kHintMs);
    for (CSkinBtn* b : {m_print, m_preview, m_export})
        b->setEnabled(false);
    m_back->hide();
    m_exportGrid->hide();
    // Focus given to the page lands in the grid, where the arrow keys step through the rows.
    setFocusProxy(m_grid);
    // The size comes before ApplyGroupBy because BuildGridHeader shares out the columns over
    // width().
    resize(900, 560);
    ApplyGroupBy();
}

CProfitReportDlg::~CProfitReportDlg() = default;

void CProfitReportDlg::CreateControls()
{
    const QFont& font = m_pMainDlg->PageFont();
    m_title = P::MakeTitle(this, kTitle);
    m_groupEdit = new CSkinEdit(this);
    m_groupEdit->setReadOnly(true);
    m_groupDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    m_filterEdit = new CSkinEdit(this);
    m_filterDrop = P::MakeButton(this, QString(), P::Skin::DropArrow);
    // The field takes the keys; its arrow, lit by a focus, would only look focused.
    m_filterDrop->setFocusPolicy(Qt::NoFocus);
    for (CSkinEdit* e : {m_groupEdit, m_filterEdit})
        e->setFont(font);
    m_period = new CPeriodRow(this, *m_pMainDlg);
    m_stat = P::MakeButton(this, QStringLiteral("统计(&S)"), P::Skin::Statistics);
    m_detail = P::MakeButton(this, QStringLiteral("明细账(&V)"), P::Skin::Plain);
    m_back = P::MakeButton(this, QStringLiteral("返回(&R)"), P::Skin::Plain);
    m_export = P::MakeButton(this, QStringLiteral("导出(&E)"), P::Skin::Plain);
    m_print = P::MakeButton(this, QStringLiteral("打印(&P)"), P::Skin::PrintLeft);
    m_preview = P::MakeButton(this, QStringLiteral("预览"), P::Skin::PrintRight);
    m_chartMode = P::MakeButton(this, QString(), P::Skin::ChartMode);
    m_gridMode = P::MakeButton(this, QString(), P::Skin::GridMode);
    m_grid = new CSpreadGrid(this);
    m_exportGrid = new CSpreadGrid(this);
    P::MakeScrollBar(this, m_barUp, m_bar, m_barDown);

    connect(m_stat, &QPushButton::clicked, this, &CProfitReportDlg::OnButtonStat);
    connect(m_detail, &QPushButton::clicked, this, &CProfitReportDlg::OnButtonDetail);
    connect(m_back, &QPushButton::clicked, this, &CProfitReportDlg::OnButtonBack);
    connect(m_export, &QPushButton::clicked, this, &CProfitReportDlg::OnButtonExport);
    connect(m_print, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePrint); });
    connect(m_preview, &QPushButton::clicked, this, [this] { PrintReport(PrintTemplateRequest::kModePreview); });
    // The chart belongs to the summary, so the detail button is off while the chart shows and
    // comes back with the grid.
    connect(m_chartMode, &QPushButton::clicked, this, [this] {
        m_detail->setEnabled(false);
        ToggleChartView();
    });
    connect(m_gridMode, &QPushButton::clicked, this, [this] {
        m_detail->setEnabled(true);
        ToggleChartView();
    });
    connect(m_groupDrop, &QPushButton::clicked, this, &CProfitReportDlg::OpenGroupList);
    connect(m_filterDrop, &QPushButton::clicked, this, [this] { OpenFilterList(QString()); });
    // textEdited is sent for typing and not for setText, so a keyword written into the field by
    // OnButtonDetail doesn't open the list.
    connect(m_filterEdit, &QLineEdit::textEdited, this, [this](const QString& text) { OpenFilterList(text); });
    connect(m_grid, &CSpreadGrid::Click, this, [this](int col, int row) { OnGridClick(col, row, false); });
    connect(m_grid, &CSpreadGrid::DblClick, this, [this](int col, int row) { OnGridClick(col, row, true); });
    // The active cell is moved first, since OnGridClick ignores its column and row and reads the
    // active cell instead. Stepping with the keys thus picks the keyword just as a click does.
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            const int row = P::StepRow(m_grid, vk == VirtualKey::kDown ? 1 : -1);
            SSSetActiveCell(m_grid, 0, row);
            OnGridClick(0, row, false);
            *consumed = true;
        }
    });
    // The focus and key handling in eventFilter reaches a control only if the filter is installed
    // on it, so a new control with a list or page keys needs this too.
    for (QWidget* w : std::initializer_list<QWidget*>{m_groupEdit, m_groupDrop, m_filterEdit, m_filterDrop,
                                                      m_period->ListButton(), m_stat, m_detail, m_back, m_export,
                                                      m_print, m_preview, m_chartMode, m_gridMode})
        w->installEventFilter(this);
}

// Gives null for an unknown id, which the caller has to expect.
CSkinBtn* CProfitReportDlg::Button(int id) const
{
    switch (id) {
    case kIdTitle: return m_title;
    case kIdGroupDrop: return m_groupDrop;
    case kIdFilterDrop: return m_filterDrop;
    case kIdRangeButton: return m_period->ListButton();
    case kIdStat: return m_stat;
    case kIdDetail: return m_detail;
    case kIdBack: return m_back;
    case kIdExport: return m_export;
    case kIdPrint: return m_print;
    case kIdPreview: return m_preview;
    case kIdChartMode: return m_chartMode;
    case kIdGridMode: return m_gridMode;
    case kIdTopButton: return m_chartParts.countButton;
    default: return nullptr;
    }
}

QDateEdit* CProfitReportDlg::BeginPicker() const { return m_period->BeginPicker(); }

QDateEdit* CProfitReportDlg::EndPicker() const { return m_period->EndPicker(); }

// A valid date with a null QTime becomes midnight of that day. The dates are the copies
// QueryReport took from the period row, so a date changed in the pickers counts from the next
// query on.
QString CProfitReportDlg::StartText() const { return CSysBLL::CTime2CString(QDateTime(m_tmBegin, QTime())); }

QString CProfitReportDlg::EndText() const { return CSysBLL::CTime2CString(QDateTime(m_tmEnd, QTime())); }

bool CProfitReportDlg::MayCost() const { return m_pMainDlg->HasRight(N::kRightAmounts); }

// The two labels for everybody become an empty filter, whichever grouping is on: \"全部客户\" gives an
// empty text, while a name passes unchanged.
QString CProfitReportDlg::KeywordForQuery() const
{
    return m_strKeyword == kAllCustomers || m_strKeyword == N::kAllProducts ? QString() : m_strKeyword;
}

// Reads the grouping from the edit's text; whatever isn't the product text counts as by customer.
// It empties the grids and runs no query, so OpenGroupList calls OnButtonStat after it.
void CProfitReportDlg::ApplyGroupBy()
{
    // BuildGridHeader takes the larger of these two as the row count, so the emptied grid starts
    // with 14 rows until ArrangeGrid works out the number from the page's height.
    m_nMinRows = 14;
    m_nUsedRows = 0;
    const bool byProduct = m_groupEdit->text() == kByProductText;
    m_nGroupBy = byProduct ? L::kByProduct : L::kByCustomer;
    m_filterEdit->SetPromptText(byProduct ? N::kAllProducts : kAllCustomers);
    m_chartParts.tail->setText(byProduct ? QStringLiteral("名货品") : QStringLiteral("名客户"));
    if (m_nView == L::kDetail) {
        m_chartMode->hide();
        m_gridMode->hide();
    }
    ClearGrids();
    ArrangeChartArea();
}

// Clearing starts at column 1 and row 1 and so spares the headers and row numbers. The spans are
// reset separately, or the merged cells of old rows would lie over the next ones.
void CProfitReportDlg::ClearGrids()
{
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    SSClearDataRange(m_exportGrid, 1, 1, -1, -1);
    SSResetCellSpans(m_grid);
    BuildGridHeader(m_grid, false);
}

// Sets up columns, widths and cell types for the current view and grouping, so m_nView and
// m_nGroupBy have to be right before the call. Row 0 is the header and row 1 the total row, both
// higher than the rest; data starts at row 2.
void CProfitReportDlg::BuildGridHeader(CSpreadGrid* grid, bool forExport)
{
    InitGrid(grid, false, true, &m_pMainDlg->PageFont());
    SSSetMaxCols(grid, L::kColumns - 1);
    // The export copy starts with the total row alone and the fills enlarge it. The screen grid
    // keeps at least m_nMinRows, so a short report still fills the page.
    SSSetMaxRows(grid, forExport ? 1 : qMax(m_nUsedRows, m_nMinRows));
    SSSetUserResize(grid, kUserResizeCol);
    SSSetRowHeightInPixels(grid, -1, kRowHeight);
    SSSetRowHeightInPixels(grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(grid, 1, kHeaderHeight);
    const bool codes = m_pMainDlg->m_bIsProdCode != 0;
    const CQVMainServices& main = *m_pMainDlg;
    double shares[L::kColumns];
    for (int c = 0; c < L::kColumns; ++c) {
        const L::Column col = L::At(m_nView, m_nGroupBy, codes, c);
        SSSetText(grid, c, 0, col.header);
        shares[c] = forExport ? col.exportShare : col.share;
        SpreadCellType t;
        switch (col.kind) {
        case L::Kind::Unit: SSSetTypeEdit(grid, &t, 0xA20000, 5); break;
        case L::Kind::Quantity:
        case L::Kind::Price:
            SSSetTypeNumberEx(grid, &t, 0x420000, col.kind == L::Kind::Price ? main.m_nPriceDecimals
                                                                               : main.m_nCountDecimals,
                              -100000000.0, 10000000000.0);
            break;
        case L::Kind::Money:
        case L::Kind::Cost:
            // Without the right to see amounts a cost column gets no currency cell and drops
            // through to the plain right-aligned text used for rates. Money columns don't depend
            // on the right.
            if (col.kind == L::Kind::Money || MayCost()) {
                SSSetTypeCurrencyEx(grid, &t, 0x10C20000, main.m_nMoneyDecimals, -1e15, 1e15);
                break;
            }
            [[fallthrough]];
        case L::Kind::Rate:
            SSSetTypeStaticText(grid, &t, ListRowLook::kStaticStyle | SpreadArg::kTextRight);
            break;
        default: SSSetTypeStaticText(grid, &t, 0x49); break;
        }
        // The type goes to the whole column at once. Column 0 holds the row numbers and keeps its
        // own.
        if (c > 0)
            SSSetCellType(grid, c, SpreadArg::kAll, &t);
    }
    SSSetText(grid, 0, 1, QStringLiteral("合计"));
    // The total row's spans are laid again here because the callers have just reset the grid's
    // spans.
    for (const GridRowFeed::Merge& g : ProfitReportRows::TotalsMerges(m_nView, m_nGroupBy))
        SSAddCellSpan(grid, g.col, 1, g.cols, 1);
    SetGridColWidths(grid, width(), L::kColumns, shares);
    P::NumberRows(grid, SSGetMaxRows(grid));
}

// Costs the ledger when needed, then takes the filter from the edit and queries. A failed costing
// is reported and the query still runs; a cancelled one leaves without querying.
void CProfitReportDlg::OnButtonStat()
{
    m_hint->HideTooltip();
    m_grid->hide();
    const StockCosting::Result costed = StockCosting::RunIfNeeded(*m_pMainDlg, this);
    // Stopped by the operator: figures partly old are not listed, the page
    // shows as it does while a run is due.
    if (costed == StockCosting::kCancelled) {
        OnPageShown();
        return;
    }
    if (costed == StockCosting::kFailed)
        SkinMsgBox(kTitle, N::kCostingFailed, MsgBox::IconWarning, MsgBox::ButtonsOk);
    // Replaces a keyword picked by a click in the grid, so the query follows what the field shows.
    m_strKeyword = m_filterEdit->text();
    QueryReport();
    m_grid->setVisible(!m_bChartView);
}

ProfitReportQuery CProfitReportDlg::CurrentQuery() const
{
    // Filled by position, so the order has to follow the members of ProfitReportQuery.
    return {m_nView, m_nGroupBy, KeywordForQuery(), StartText(), EndText()};
}

CppSQLite3Query CProfitReportDlg::RunQuery(long& count, QString& error)
{
    return ProfitReportRows::Open(m_pMainDlg->m_db, CurrentQuery(), count, error);
}

// Refills the screen grid for the current view: take the period, empty the grid, open the query,
// size and fill the rows, then lay out and show. The caller sets m_strKeyword, m_nGroupBy and
// m_nView beforehand.
void CProfitReportDlg::QueryReport()
{
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    m_grid->hide();
    m_bHasData = false;
    // Starts at column 0, unlike ClearGrids, so the old row numbers go as well; BuildGridHeader
    // writes them anew.
    SSClearDataRange(m_grid, 0, 1, -1, -1);
    SSResetCellSpans(m_grid);
    BuildGridHeader(m_grid, false);
    if (m_nView == L::kSummary) {
        m_gridMode->show();
        m_chartMode->show();
    } else {
        m_gridMode->hide();
        m_chartMode->hide();
    }
    long count = 0;
    QString error;
    // Qt stacks override cursors, so this call needs its restoreOverrideCursor below. The same
    // goes for the redraw switched off and on around the fill; a return put in between would leave
    // the grid frozen.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    CppSQLite3Query q = RunQuery(count, error);
    SSSetRedraw(m_grid, false);
    if (m_nView == L::kSummary) {
        // One row more than the count, for the total row. Twenty customers give 21 rows; three
        // give 4, and with m_nMinRows at 14 the grid still shows 14.
        m_nUsedRows = int(count) + 1;
        m_nRowCount = count;
        SSSetMaxRows(m_grid, qMax(m_nMinRows, m_nUsedRows));
        // The null test comes first, so a query that could not be opened never reaches the fill
        // and the page counts as having no data.
        m_bHasData = !q.isNull() && FillSummary(m_grid, q, false);
    } else {
        m_bHasData = !q.isNull() && FillDetail(m_grid, q, count, false);
    }
    SSSetRedraw(m_grid, true);
    QGuiApplication::restoreOverrideCursor();
    // With the chart showing, ArrangeGrid isn't run, so the scroll bar's three parts are hidden
    // here.
    if (m_bChartView && m_nView == L::kSummary) {
        BuildChart(m_nTopCount, m_nChartKind == 0 ? CMSChart::kBar2d : CMSChart::kPie2d);
        for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
            b->hide();
    } else {
        ArrangeGrid();
    }
    UpdateOutputButtons();
    P::NumberRows(m_grid, SSGetMaxRows(m_grid));
    // Written after the numbering, so that column 0 of the total row ends up with the label and
    // not a number.
    SSSetText(m_grid, 0, 1, QStringLiteral("合计"));
    m_grid->setVisible(!m_bChartView || m_nView == L::kDetail);
    m_grid->setFocus();
    // Kept until the cursor is restored and the grid is back, so the message appears over a
    // finished page.
    if (!error.isEmpty())
        SkinMsgBox(kTitle, error, MsgBox::IconWarning, MsgBox::ButtonsOk);
}

// Has to run after each change of m_bHasData. Print and preview also need the right to see
// amounts; export needs data alone.
void CProfitReportDlg::UpdateOutputButtons()
{
    m_export->setEnabled(m_bHasData);
    m_print->setEnabled(m_bHasData && MayCost());
    m_preview->setEnabled(m_bHasData && MayCost());
}

// Rows go in from row 2 and the totals into row 1 at the end. If reading fails midway the error is
// shown, the rows already written stay, and the totals are still asked for. False means there was
// no total row to write.
bool CProfitReportDlg::FillSummary(CSpreadGrid* grid, CppSQLite3Query& q, bool forExport)
{
    ProfitReportRows rows(ProfitReportFormat::Of(*m_pMainDlg), L::kSummary, m_nGroupBy, forExport);
    ProfitRow line;
    try {
        for (int row = 2; rows.Next(q, line); ++row) {
            // The export copy is enlarged row by row; the screen grid was sized by QueryReport
            // before the fill.
            if (forExport && SSGetMaxRows(grid) < row)
                SSSetMaxRows(grid, row);
            PutRow(grid, row, line);
        }
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(kTitle, e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    if (!rows.Totals(line))
        return false;
    PutRow(grid, 1, line);
    return true;
}

// Empties the page when the ledger has rows not costed yet, since the listed figures would be out
// of date. Otherwise the rows stay as they were. No query is run here; the operator starts one
// with the statistics button.
void CProfitReportDlg::OnPageShown()
{
    if (CStocksBLL().IsHaveNewData(m_pMainDlg->m_db)) {
        m_grid->hide();
        m_nUsedRows = 0;
        m_bHasData = false;
        ClearGrids();
        UpdateOutputButtons();
        m_grid->setVisible(!m_bChartView || m_nView == L::kDetail);
    }
    ShowStatHint();
}

void CProfitReportDlg::ShowStatHint()
{
    // A hint no longer due goes too.
    m_hint->HideTooltip();
    S::ShowStatHint(m_hint, *m_pMainDlg, m_stat, kHint, kIdStat, m_bHasData);
}

void CProfitReportDlg::HideTips()
{
    // The pickers are made on first use, so they may still be null.
    m_hint->HideTooltip();
    if (m_pCondList)
        m_pCondList->HidePopup();
    if (m_pCompanyPicker)
        m_pCompanyPicker->HidePopup();
    if (m_pProductPicker)
        m_pProductPicker->HidePopup();
    m_period->HideList();
}

// Serves single clicks, double clicks and the arrow keys, and works from the active cell. In the
// summary it remembers the row's name as the keyword; a double click then opens the detail of that
// name.
void CProfitReportDlg::OnGridClick(int, int, bool doubleClick)
{
    int col = 0, row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    // A click on the header has no row: a single one moves to the first cell, a double one does
    // nothing.
    if (row <= 0) {
        if (!doubleClick)
            SSSetActiveCell(m_grid, 1, 1);
        return;
    }
    SSSetActiveCell(m_grid, 0, row);
    if (m_nView == L::kDetail)
        return;
    const QString name = SSGetText(m_grid, L::NameColumn(m_nGroupBy), row);
    // The total row and blank rows stand for everybody, so a double click there opens the detail
    // without a filter.
    if (name.isEmpty() || name == QStringLiteral("合计"))
        m_strKeyword = m_nGroupBy == L::kByCustomer ? kAllCustomers : N::kAllProducts;
    else
        m_strKeyword = name;
    if (!doubleClick)
        return;
    // Without data there is no name to open, so the statistics run instead, and OnButtonStat takes
    // the keyword from the filter edit again.
    if (m_bHasData)
        OnButtonDetail();
    else
        OnButtonStat();
}

void CProfitReportDlg::OpenGroupList()
{
    // One list serves both the grouping and the number of top entries, and the anchor tells which
    // edit was answered. It is made and connected once; a second connect would run the query twice
    // for a choice.
    if (!m_pCondList) {
        m_pCondList = new CQueryCondListDlg(this);
        connect(m_pCondList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget* anchor) {
            if (anchor == m_groupEdit) {
                ApplyGroupBy();
                OnButtonStat();
            } else if (anchor == m_chartParts.count) {
                OnTopChosen();
            }
        });
    }
    (void)m_pCondList->ShowBelow(m_groupEdit, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kGrouping);
}

void CProfitReportDlg::OpenTopList()
{
    // OpenGroupList is used here to make and connect the shared list; the call below then moves it
    // to the count field.
    if (!m_pCondList)
        OpenGroupList();
    (void)m_pCondList->ShowBelow(m_chartParts.count, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kTopEntries);
}

void CProfitReportDlg::OnTopChosen()
{
    const QString text = m_chartParts.count->text().trimmed();
    if (text.isEmpty())
        return;
    // toInt gives 0 for a text that isn't a number, and that 0 goes on to BuildChart through
    // QueryReport.
    m_nTopCount = text.toInt();
    QueryReport();
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
        b->hide();
}

// Opens the picker that fits the grouping, made on first use and then kept. The arrow passes an
// empty text, typing passes what the field holds.
void CProfitReportDlg::OpenFilterList(const QString& text)
{
    if (m_nGroupBy == L::kByCustomer) {
        if (!m_pCompanyPicker)
            m_pCompanyPicker = new CCompanyPickerDlg(this, 0, m_pMainDlg, false);
        (void)m_pCompanyPicker->Fill(P::SearchText(text, kAllCustomers), kCustomerType, m_filterEdit,
                                     m_pMainDlg, false, true);
        // The focus goes back to the field so that typing can go on while the list is open.
        m_filterEdit->setFocus();
        return;
    }
    if (!m_pProductPicker)
        m_pProductPicker = new CProductMultiSelDlg(this);
    (void)m_pProductPicker->ShowBelow(P::SearchText(text, N::kAllProducts), m_filterEdit, m_pMainDlg, QString(), false);
}

void CProfitReportDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    if (w <= 0 || height() <= 0)
        return;
    m_title->setGeometry(15, 5, 100, 24);
    // The filter controls are placed from the right edge. At a width of 900 the grouping edit
    // starts at 271, its arrow at 321, the filter edit at 339 and its arrow at 529, ending at 547;
    // the statistics button starts at 820.
    int x = w - 629;
    auto place = [&x](QWidget* c, int width, int gap = 0) {
        x += gap;
        c->setGeometry(x, 5, width, 24);
        x += width;
    };
    place(m_groupEdit, 50);
    place(m_groupDrop, 18);
    place(m_filterEdit, 190);
    place(m_filterDrop, 18);
    m_stat->setGeometry(w - 80, 5, 70, 24);
    (void)m_period->Place(w - 80, 5, 24);
    // The detail and back buttons share one place, as OnButtonDetail hides one when it shows the
    // other.
    m_detail->setGeometry(5, 40, 72, 25);
    m_back->setGeometry(5, 40, 72, 25);
    m_export->setGeometry(82, 40, 75, 25);
    m_print->setGeometry(162, 40, 70, 25);
    m_preview->setGeometry(232, 40, 40, 25);
    m_gridMode->setGeometry(w - 37, 40, 27, 25);
    m_chartMode->setGeometry(w - 65, 40, 28, 25);
    ArrangeChartArea();
    // The statistics button moves with the right edge, so its hint is renewed; a hidden page must
    // not put one up.
    if (isVisible())
        ShowStatHint();
}

void CProfitReportDlg::ArrangeChartArea()
{
    ArrangeGrid();
    const int w = width();
    // The chart shows in the summary alone; the detail view falls back to the grid even with chart
    // mode on.
    const bool chart = m_bChartView && m_nView == L::kSummary;
    const int y = kGridTop + 2;
    m_chartParts.tail->setGeometry(w - 55, y, 45, 25);
    m_chartParts.countButton->setGeometry(w - 75, y, 18, 25);
    m_chartParts.count->setGeometry(w - 100, y, 25, 25);
    m_chartParts.label->setGeometry(w - 142, y, 40, 25);
    m_chartParts.pie->setGeometry(w - 197, y + 4, 45, 22);
    m_chartParts.bar->setGeometry(w - 267, y + 4, 65, 22);
    // The sizes are held at zero for a small page. At 900 by 560 the chart starts at 105 and is
    // 875 wide and 415 high.
    m_chartParts.chart->setGeometry(5, y + 30, qMax(0, w - 25), qMax(0, height() - 40 - (y + 30)));
    // The button of the mode already on is disabled, so a click can only lead to the other one.
    m_chartMode->setEnabled(!chart);
    m_gridMode->setEnabled(chart);
    S::ShowChartRow(m_chartParts, chart);
}

// Works out from the page's height how many rows to show, adds rows if the report has more, and
// renews widths and scroll bar. Run it after a change of size, view or m_nUsedRows.
void CProfitReportDlg::ArrangeGrid()
{
    const int w = width();
    m_nMinRows = P::VisibleRows(height() - kGridTop + 80, m_pMainDlg->m_bSmallScreen, SSGetMaxRows(m_grid));
    const int rows = qMax(m_nMinRows, m_nUsedRows);
    SSSetMaxRows(m_grid, rows);
    P::NumberRows(m_grid, rows);
    const bool chart = m_bChartView && m_nView == L::kSummary;
    // Header and total row are 26 high, the rest 23. With 14 rows that is 73 + 52 + 13 * 23 = 424.
    // With the chart on, the grid gets no height.
    const int bottom = chart ? kGridTop : kGridTop + 2 * kHeaderHeight + (m_nMinRows - 1) * kRowHeight;
    const bool codes = m_pMainDlg->m_bIsProdCode != 0;
    double shares[L::kColumns];
    for (int c = 0; c < L::kColumns; ++c)
        shares[c] = L::At(m_nView, m_nGroupBy, codes, c).share;
    SetGridColWidths(m_grid, w, L::kColumns, shares);
    m_grid->setGeometry(0, kGridTop, w, bottom - kGridTop);
    m_grid->setVisible(!chart);
    // The last argument is true when the report needs no more rows than the page shows, that is,
    // when there is nothing to scroll.
    P::PlaceScrollBar(m_barUp, m_bar, m_barDown, w, kGridTop, bottom, !chart && SSGetMaxRows(m_grid) <= m_nMinRows);
}

void CProfitReportDlg::paintEvent(QPaintEvent*) { P::PaintPage(this, m_childTitle); }

void CProfitReportDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising.
    // Those are passed over, so the check for new rows runs when the program shows the page.
    if (!event->spontaneous())
        OnPageShown();
}

void CProfitReportDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Lists and hint go with the page, or they could stay open over the next one.
    HideTips();
}

void CProfitReportDlg::mouseReleaseEvent(QMouseEvent* event)
{
    HideTips();
    QWidget::mouseReleaseEvent(event);
}

bool CProfitReportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // ListOnFocus opens the list that belongs to the edit. False is returned so that the control
    // still gets its own focus event.
    if (P::ListOnFocus(watched, event, m_groupEdit, m_groupDrop, [this] { OpenGroupList(); }) ||
        P::ListOnFocus(watched, event, m_chartParts.count, m_chartParts.countButton, [this] { OpenTopList(); }))
        return false;
    // A key the page has taken stops here and doesn't reach the control as well.
    if (P::TakePageKey(watched, event, nullptr, {m_filterEdit}))
        return true;
    return QWidget::eventFilter(watched, event);
}
