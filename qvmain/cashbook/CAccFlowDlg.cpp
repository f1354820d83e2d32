/*
 * Runs the cash journal page: a period is chosen, its records are read through m_accBll and shown
 * in a grid with an opening balance, running balances and totals, or drawn as a bar or pie chart.
 * The period lives in m_tmStart and m_tmEnd, which the date pickers and the period list both feed,
 * and OnButtonQuery turns it into rows and, in chart view, a chart. LayoutPage decides how many
 * rows fit and stores that in m_nVisibleRows, which FillJournal then uses, so a layout has to come
 * before a fill. OnGridActiveCell keeps the remembered cell that keyboard moves start from.
 */
#include "CAccFlowDlg.h"

#include "CashbookControls.h"
#include "CashbookKeys.h"
#include "CashbookNames.h"

#include <CAccItemListDlg.h>
#include <CBalloonTip.h>
#include <CCompanyPickerDlg.h>
#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CMarluneSkinTab.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <DebtPageParts.h>
#include <GridHelpers.h>
#include <Money.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SpreadApi.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace CN = CashbookNames;
using CashbookControls::DatePicker;
using CashbookControls::Edges;
using CashbookControls::SkinButton;

namespace {

// COLORREF holds blue in the high byte and red in the low one, so 0xFA0000 below is a strong blue
// and 0x643728 is red 40, green 55, blue 100.
constexpr COLORREF kRowText = 0x643728;
constexpr COLORREF kLinkHover = 0xFA0000;
constexpr COLORREF kEdgeLine = 0xB2B2B2;
constexpr int kHeaderHeight = 26;
constexpr int kRowHeight = 23;
constexpr int kToolbarBottom = 69;
constexpr int kEntryRowBottom = 184;

// One share per column, the row-number column 0 included, in the order of kHeaders. The positive
// shares add up to 0.89, and the -1 stands at the balance column. ID, ProjectType and AccountType
// have share 0: their cells carry data for the row actions, not for the reader.
const double kColShares[CAccFlowDlg::kColCount + 1] = {0.06, 0.08, 0.11, 0.11, 0.11, 0.10, 0.10,
                                                       0.10, -1,   0,    0,    0,    0.06, 0.06};

// A page link: text that turns blue under the mouse, with the hand cursor.
CSkinBtn* Link(const QString& text, const QString& name, QWidget* parent)
{
    auto* link = new CSkinBtn(text, parent);
    link->setObjectName(name);
    link->SetTextColors(kRowText, kLinkHover);
    link->SetAlignLeft(true);
    link->SetButtonCursor(QCursor(Qt::PointingHandCursor));
    link->setFocusPolicy(Qt::NoFocus);
    return link;
}

}  // namespace

// The order matters: LayoutPage touches the entry row's controls and the grid, so all of them must
// exist by then, and the first query needs the row count the layout works out. The two lambdas
// given to m_keys only capture the page; they run later, on key events.
CAccFlowDlg::CAccFlowDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent),
      m_main(main),
      m_keys([this](QWidget* control) { return HandleEnter(control); }, [this] { HidePopups(); })
{
    setObjectName(QStringLiteral("CAccFlowDlg"));
    // Qt no longer clears the background for this widget, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setFont(main.PageFont());
    m_bmpLine = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\bgline.bmp"));
    m_bmpTitle = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_bmpBottom = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));

    BuildControls();
    ConnectRowActions();
    BuildEntryRow();
    InitJournalGrid();

    const QDateTime now = Now();
    // The first period runs from midnight on the first of the month to this moment: opened on 15
    // March at 14:20, it covers 1 March 00:00 to 15 March 14:20.
    m_tmStart = QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
    m_tmEnd = now;
    m_edPeriod->SetText(CN::kThisMonth);
    PushDates();
    m_rdoBar->SetCheck(1);
    m_nActiveRow = 1;
    m_nActiveCol = 1;

    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);

    // Qt holds back the resize event of a widget not yet shown, so the layout is called directly
    // on the next line instead of waiting for resizeEvent.
    resize(900, 600);
    LayoutPage(true, false);
    OnButtonQuery();
}

// The controls are children of the page, and Qt deletes them with it.
CAccFlowDlg::~CAccFlowDlg() = default;

// Creates the controls outside the entry row and connects them; positions come from LayoutPage and
// visibility by rights from ApplyRights. The connections are made before the constructor pushes
// its first dates, which is why PushDates needs its guard flag.
void CAccFlowDlg::BuildControls()
{
    m_btnTitle = DebtPageParts::MakeTitle(this, CN::kPageTitle);
    m_btnTitle->setObjectName(QStringLiteral("ctl_1587"));

    m_edPeriod = new CSkinEdit(this);
    m_edPeriod->setObjectName(QStringLiteral("ctl_1493"));
    // The label is never typed: it changes only through the period list or through the code that
    // sets a period. The event filter below opens the list when the edit gets the focus.
    m_edPeriod->setReadOnly(true);
    m_edPeriod->setFocusPolicy(Qt::ClickFocus);
    m_edPeriod->installEventFilter(this);
    m_btnPeriod = SkinButton(QString(), QStringLiteral("droparrow"), QStringLiteral("ctl_1492"), this);
    m_dtpStart = DatePicker(QStringLiteral("ctl_1052"), this);
    m_lblTo = new CSkinLabel(QStringLiteral("至"), this);
    m_lblTo->setObjectName(QStringLiteral("ctl_1059"));
    m_dtpEnd = DatePicker(QStringLiteral("ctl_1053"), this);
    m_btnQuery = SkinButton(QStringLiteral("统计(&S)"), QStringLiteral("btn_statics"), QStringLiteral("ctl_1051"), this);

    m_btnIncome = SkinButton(QStringLiteral("记收入(&I)"), QStringLiteral("btn"), QStringLiteral("ctl_1046"), this);
    m_btnExpense = SkinButton(QStringLiteral("记支出(&Z)"), QStringLiteral("btn"), QStringLiteral("ctl_2004"), this);
    // Export, print and preview of the journal are wired by the row-action
    // part of the page; here they only take their places and rights.
    m_btnExport = SkinButton(QStringLiteral("导出(&E)"), QStringLiteral("btn"), QStringLiteral("ctl_1909"), this);
    // The print pair of every list page: one button in two halves.
    m_btnPrint = DebtPageParts::MakeButton(this, QStringLiteral("打印(&P)"), DebtPageParts::Skin::PrintLeft);
    m_btnPrint->setObjectName(QStringLiteral("ctl_1049"));
    m_btnPreview = DebtPageParts::MakeButton(this, QStringLiteral("预览"), DebtPageParts::Skin::PrintRight);
    m_btnPreview->setObjectName(QStringLiteral("ctl_1530"));
    m_btnGridView = SkinButton(QString(), QStringLiteral("gridmode"), QStringLiteral("ctl_1192"), this);
    m_btnChartView = SkinButton(QString(), QStringLiteral("chartmode"), QStringLiteral("ctl_1193"), this);

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("ctl_1055"));
    m_barTop = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_2189"), this);
    m_barMiddle = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_2190"), this);
    m_barBottom = SkinButton(QString(), QStringLiteral("verbar"), QStringLiteral("ctl_2191"), this);
    // The three parts are drawn over the grid's right edge, and a click on them must not take the
    // focus from the grid.
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setFocusPolicy(Qt::NoFocus);

    m_chart = new CMSChart(this);
    m_chart->setObjectName(QStringLiteral("ctl_1445"));
    // Stays hidden until DrawChart has at least one point to show.
    m_chart->hide();
    m_rdoBar = new CGrapRadioBox(QStringLiteral("柱状图"), this);
    m_rdoBar->setObjectName(QStringLiteral("ctl_1447"));
    m_rdoPie = new CGrapRadioBox(QStringLiteral("饼图"), this);
    m_rdoPie->setObjectName(QStringLiteral("ctl_1448"));

    m_icoReport = new CSkinBtn(this);
    m_icoReport->setObjectName(QStringLiteral("ctl_1934"));
    m_icoReport->SetIcon(QStringLiteral("\\Skin2\\FunIcon\\operationreport_mini.bmp"),
                         QStringLiteral("\\Skin2\\FunIcon\\operationreport_mini.bmp"), 0, 0, false);
    m_lnkReport = Link(CN::kFundReport, QStringLiteral("ctl_1935"), this);
    m_icoItems = new CSkinBtn(this);
    m_icoItems->setObjectName(QStringLiteral("ctl_2003"));
    m_icoItems->SetIcon(QStringLiteral("\\Skin2\\FunIcon\\acctype_mini.bmp"),
                        QStringLiteral("\\Skin2\\FunIcon\\acctype_mini.bmp"), 0, 0, false);
    m_lnkItems = Link(CN::kItemsPage, QStringLiteral("ctl_2005"), this);
    m_lblOther = new CSkinBtn(QStringLiteral("其他相关操作"), this);
    m_lblOther->setObjectName(QStringLiteral("ctl_2184"));
    m_lblOther->SetFontStyle(500, false);
    // Both colours are the same, so this caption does not react to the mouse as the links made by
    // Link do.
    m_lblOther->SetTextColors(0x797979, 0x797979);
    m_lblOther->SetAlignLeft(true);
    m_lblOther->setFocusPolicy(Qt::NoFocus);

    connect(m_btnQuery, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonQuery);
    connect(m_btnPeriod, &QPushButton::clicked, this, &CAccFlowDlg::OnPeriodList);
    connect(m_dtpStart, &QDateEdit::dateChanged, this, &CAccFlowDlg::OnStartDateChange);
    connect(m_dtpEnd, &QDateEdit::dateChanged, this, &CAccFlowDlg::OnEndDateChange);
    connect(m_btnIncome, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonIncome);
    connect(m_btnExpense, &QPushButton::clicked, this, &CAccFlowDlg::OnButtonExpense);
    // Both view buttons call the same toggle. That works because LayoutPage enables only the
    // button of the view not shown, so a click always leads to the view its button stands for.
    connect(m_btnGridView, &QPushButton::clicked, this, &CAccFlowDlg::ToggleChartView);
    connect(m_btnChartView, &QPushButton::clicked, this, &CAccFlowDlg::ToggleChartView);
    connect(m_rdoBar, &QPushButton::clicked, this, [this] { SetPieChart(false); });
    connect(m_rdoPie, &QPushButton::clicked, this, [this] { SetPieChart(true); });
    // Icon and text link share one handler, so either half opens the same page.
    const auto openReport = [this] { m_main.OpenFunction(4, CN::kFundReport, 1); };
    const auto openItems = [this] { m_main.OpenFunction(4, CN::kItemsPage, 1); };
    connect(m_icoReport, &QPushButton::clicked, this, openReport);
    connect(m_lnkReport, &QPushButton::clicked, this, openReport);
    connect(m_icoItems, &QPushButton::clicked, this, openItems);
    connect(m_lnkItems, &QPushButton::clicked, this, openItems);

    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { OnGridActiveCell(); });
    connect(m_grid, &CSpreadGrid::Scrolled, this, [this] { m_tip->HideTooltip(); });
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        // ArrowStep gives 0 for keys that are not its own, and those fall through to the Enter
        // test. Keys handled here set consumed; the others leave it as it was.
        if (const int step = CashbookKeys::ArrowStep(vk)) {
            MoveGridRow(step);
            *consumed = true;
        } else if (vk == 13) {
            // Enter goes one row down in the remembered column.
            SSSetActiveCell(m_grid, m_nActiveCol, std::min(m_nActiveRow + 1, SSGetMaxRows(m_grid)));
            OnGridActiveCell();
            *consumed = true;
        }
    });
}

// Sets up what outlives every fill: headings, spans, cell types and row numbers. FillJournal
// clears only from the date column on, so the texts put in column 0 here are not written again by
// it.
void CAccFlowDlg::InitJournalGrid()
{
    InitGrid(m_grid, true, true, &m_main.PageFont());
    SSSetMaxCols(m_grid, kColCount);
    static const char16_t* const kHeaders[kColCount + 1] = {u"行号", u"业务日期", u"业务编号", u"摘要", u"往来单位",
                                                            u"收支项目", u"收入", u"支出", u"结余", u"ID",
                                                            u"ProjectType", u"AccountType", u"操作", u""};
    for (int col = 0; col <= kColCount; ++col)
        SSSetText(m_grid, col, 0, QString::fromUtf16(kHeaders[col]));
    // One heading covers both button columns, which is why the last entry of kHeaders is empty.
    SSAddCellSpan(m_grid, kColDelete, 0, 2, 1);
    // A record row by key as by its buttons: Enter opens it, Delete asks.
    m_grid->view().setRowActions(kColModify, kColDelete);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SetGridRowCount(m_nVisibleRows);
    SSSetRowHeightInPixels(m_grid, kTotalsRow, kHeaderHeight);
    SSSetText(m_grid, 0, kTotalsRow, CN::kTotals);
    // Joins the date to item cells of the totals row, leaving only the three amount columns
    // separate there.
    SSAddCellSpan(m_grid, kColDate, kTotalsRow, 5, 1);

    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, 0x49);
    for (int col = kColDate; col <= kColItem; ++col)
        SSSetCellType(m_grid, col, SpreadArg::kAll, &text);
    // The amounts show the money decimals they are written with.
    SpreadCellType money;
    SSSetTypeCurrencyEx(m_grid, &money, 0x10C20000, m_main.m_nMoneyDecimals, -999999999999.0, 999999999999.0);
    for (int col = kColIncome; col <= kColBalance; ++col)
        SSSetCellType(m_grid, col, SpreadArg::kAll, &money);
}

// Sets the row count and renumbers from the opening row down. The totals row gets its taller
// height again, because LayoutPage counts it at kHeaderHeight when it works out the grid's height.
void CAccFlowDlg::SetGridRowCount(int rows)
{
    SSSetMaxRows(m_grid, rows);
    SSSetRowHeightInPixels(m_grid, kTotalsRow, kHeaderHeight);
    NumberRows(kOpeningRow, rows);
}

// Only the rows just added get a number. If the grid grows from 20 to 30 rows, rows 21 to 30 are
// numbered and the first 20 are left alone, which keeps a long fill from renumbering the grid
// again and again.
void CAccFlowDlg::EnsureGridRow(int row)
{
    const int before = SSGetMaxRows(m_grid);
    const int rows = SSEnsureRow(m_grid, row);
    if (rows > before)
        NumberRows(before + 1, rows);
}

void CAccFlowDlg::NumberRows(int from, int to)
{
    // The number is one less than the grid row, as the totals row takes up a row but is not
    // counted: grid row 5 shows 4.
    for (int row = from; row <= to; ++row)
        SSSetText(m_grid, 0, row, QString::number(row - 1));
}

QDateTime CAccFlowDlg::Now() const { return m_main.Now(); }

QString CAccFlowDlg::CellText(int col, int row) const { return SSGetText(m_grid, col, row); }

QString CAccFlowDlg::PeriodLabel() const { return m_edPeriod->text(); }

// ---- Filling ----------------------------------------------------------------

void CAccFlowDlg::OnButtonQuery()
{
    FillJournal(m_tmStart, m_tmEnd, m_bDetailed);
    if (m_bChartView)
        DrawChart(m_bPieChart ? CMSChart::kPie2d : CMSChart::kBar2d);
}

// Each running figure keeps its text and the value read back from it: the
// next row adds to the shown figure, read once.
struct CAccFlowDlg::JournalRunning {
    QString balance;
    QString totalIn = CN::kZero;
    QString totalOut = CN::kZero;
    double balanceValue = 0;
    double totalInValue = 0;
    double totalOutValue = 0;

    // Members are initialised in the order they are declared, so totalIn and totalOut already hold
    // CN::kZero when the two value members read them. Moving the value members above the texts
    // would break this.
    explicit JournalRunning(const QString& opening)
        : balance(opening)
        , balanceValue(Money::FromText(opening))
        , totalInValue(Money::FromText(totalIn))
        , totalOutValue(Money::FromText(totalOut))
    {
    }

    // Adds one record and rounds at once by formatting and reading back. With two decimals and an
    // opening of 100.00, an income of 30.00 gives 130.00, and an expense of 45.50 then gives
    // 84.50; the totals stand at 30.00 and 45.50. Since each sum starts from the shown figure, a
    // reader adding up the column gets the same result.
    void Add(const CQVMainServices& main, double inValue, double outValue)
    {
        balance = main.FormatMoney(balanceValue + inValue - outValue);
        totalIn = main.FormatMoney(totalInValue + inValue);
        totalOut = main.FormatMoney(totalOutValue + outValue);
        balanceValue = Money::FromText(balance);
        totalInValue = Money::FromText(totalIn);
        totalOutValue = Money::FromText(totalOut);
    }
};

// Returns the balance at the start of the period as text with two decimals. With no header row, or
// when the read fails before a balance is taken, the text is still "0" and is replaced by
// CN::kZero, so the journal starts from zero and is still filled.
QString CAccFlowDlg::JournalOpening(const QString& startText)
{
    QString opening = QStringLiteral("0");
    try {
        CppSQLite3Query header = m_accBll.GetAccountHeader(m_main.m_db, startText, m_strErr);
        if (!header.isNull() && !header.eof())
            opening = QString::asprintf("%.2f", Money::FromText(header.getStringField("Balance")));
        header.finalize();
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    if (opening.isEmpty() || opening == QStringLiteral("0"))
        opening = CN::kZero;
    return opening;
}

void CAccFlowDlg::ShowJournalOpening(const QString& startText, const QString& opening)
{
    // The opening balance keeps its two decimals whatever the money decimals.
    SpreadCellType openingType;
    SSSetTypeStaticText(m_grid, &openingType, 0x49);
    SSSetCellType(m_grid, kColBalance, kOpeningRow, &openingType);
    // The cell was just switched from the amount type to plain text, so the right alignment that
    // lines it up with the balances below is set explicitly.
    m_grid->model().setAlignment(m_grid->area(kColBalance, kOpeningRow), AlignRight);
    SSSetText(m_grid, kColDate, kOpeningRow, startText);
    SSSetText(m_grid, kColDesc, kOpeningRow, CN::kOpeningRow);
    SSSetText(m_grid, kColBalance, kOpeningRow, opening);
}

// Writes one grid row per record from kFirstRecordRow on and returns the last row completed, or
// kOpeningRow when there were no records. FillJournal cuts the grid by that result and takes its
// totals from running, so both have to be kept up to date here.
int CAccFlowDlg::FillJournalRows(CppSQLite3Query& q, JournalRunning& running)
{
    SpreadCellType deleteButton;
    SpreadCellType modifyButton;
    SpreadButtonColors colors;
    colors.border = 0xFFFFFF;
    colors.shadow = 0xFFFFFF;
    colors.text = 0x6F5033;
    SSSetTypeButton(m_grid, &deleteButton, 0x4000, QStringLiteral("删除"), colors);
    SSSetTypeButton(m_grid, &modifyButton, 0x4000, QStringLiteral("修改"), colors);

    int used = kOpeningRow;
    try {
        // The columns are looked up by name once, not per row.
        const bool rows = !q.isNull() && !q.eof();
        // With no rows the lookup is skipped and gives 0. Those zeros are never used, because the
        // loop below tests the same flag.
        auto column = [&q, rows](const char* name) { return rows ? q.fieldIndex(QLatin1String(name)) : 0; };
        const int colIn = column("InAmount");
        const int colOut = column("OutAmount");
        const int colDate = column("AccountDate");
        const int colCode = column("BillCode");
        const int colDesc = column("AccountDesp");
        const int colPartner = column("CompanyName");
        const int colItem = column("ProjectName");
        const int colId = column("AccountID");
        const int colKind = column("ProjectType");
        const int colType = column("AccountType");
        int row = kFirstRecordRow;
        for (; rows && !q.eof(); q.nextRow(), ++row) {
            EnsureGridRow(row);
            // The amounts are formatted first and the running sums take the formatted values, so
            // what is added is exactly what the row shows.
            const QString in = m_main.FormatMoney(Money::FromText(q.getStringField(colIn)));
            const QString out = m_main.FormatMoney(Money::FromText(q.getStringField(colOut)));
            running.Add(m_main, Money::FromText(in), Money::FromText(out));
            SSSetText(m_grid, kColDate, row, q.getStringField(colDate));
            SSSetText(m_grid, kColCode, row, q.getStringField(colCode));
            SSSetText(m_grid, kColDesc, row, q.getStringField(colDesc));
            SSSetText(m_grid, kColPartner, row, q.getStringField(colPartner));
            SSSetText(m_grid, kColItem, row, q.getStringField(colItem));
            // A zero amount is left blank so that each record shows just the side it belongs to.
            // The test compares texts, and the cell is empty already because FillJournal cleared
            // it.
            if (in != CN::kZero)
                SSSetText(m_grid, kColIncome, row, in);
            if (out != CN::kZero)
                SSSetText(m_grid, kColExpense, row, out);
            SSSetText(m_grid, kColBalance, row, running.balance);
            // ID and the two type fields go into the columns without a width share, so that the
            // row actions can tell what a row stands for without another query.
            SSSetText(m_grid, kColId, row, q.getStringField(colId));
            SSSetText(m_grid, kColProjectType, row, q.getStringField(colKind));
            SSSetText(m_grid, kColAccountType, row, q.getStringField(colType));
            SSSetCellType(m_grid, kColDelete, row, &deleteButton);
            SSSetCellType(m_grid, kColModify, row, &modifyButton);
            // Set only once the row is complete, so a failure in the middle of a record leaves
            // used at the row before it.
            used = row;
        }
        if (!q.isNull())
            q.finalize();
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    return used;
}

// Rebuilds the grid for one period in fixed steps: clear, opening balance, records, cut to size,
// totals, active cell. The opening balance must come before the records since every balance builds
// on it, and the totals come last because they are the final state of running. Errors are caught
// at each read, so a failed one still leaves a consistent, shorter journal.
void CAccFlowDlg::FillJournal(const QDateTime& start, const QDateTime& end, bool detailed)
{
    CppSQLite3DB& db = m_main.m_db;
    // Starts at the date column so that the row numbers and the word for the totals in column 0
    // survive.
    SSClearDataRange(m_grid, kColDate, kTotalsRow, -1, -1);
    // The buttons belong to record rows only.
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, 0x49);
    // A longer fill before this one may have left buttons on rows that are now empty. Both button
    // columns go back to plain text, and FillJournalRows puts buttons on the rows it writes.
    SSSetCellType(m_grid, kColDelete, SpreadArg::kAll, &plain);
    SSSetCellType(m_grid, kColModify, SpreadArg::kAll, &plain);

    const QString startText = CSysBLL::CTime2CString(start);
    const QString endText = CSysBLL::CTime2CString(end);
    // The opening balance is asked for with the same start text as the list, so the balance and
    // the first record meet at one moment.
    const QString opening = JournalOpening(startText);
    ShowJournalOpening(startText, opening);

    JournalRunning running(opening);
    CppSQLite3Query q;
    try {
        q = detailed ? m_accBll.GetAccountListDetail(db, startText, endText, m_strErr)
                     : m_accBll.GetAccountList(db, startText, endText, m_strErr);
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
    }
    // The grid keeps its rows, grows as the rows come (by half again, so a
    // large period lays it out a few times only) and is cut to the rows
    // read after.
    SetGridRowCount(std::max(SSGetMaxRows(m_grid), m_nVisibleRows));
    const int used = FillJournalRows(q, running);
    m_nUsedRows = used;
    // The rows beyond are numbered already.
    SSSetMaxRows(m_grid, std::max(used, m_nVisibleRows));
    SSSetRowHeightInPixels(m_grid, kTotalsRow, kHeaderHeight);
    SSSetText(m_grid, kColIncome, kTotalsRow, running.totalIn);
    SSSetText(m_grid, kColExpense, kTotalsRow, running.totalOut);
    // The totals row shows the closing balance, that is the opening plus all income less all
    // expense, not a sum of the balance column.
    SSSetText(m_grid, kColBalance, kTotalsRow, running.balance);

    // The row count was just set to at least m_nVisibleRows, so this holds exactly when all rows
    // fit. The drawn bar then stands in for a scroll bar at the grid's edge.
    const bool barsShown = !m_bChartView && m_nVisibleRows >= SSGetMaxRows(m_grid);
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setVisible(barsShown);
    m_strErr.clear();
    // The remembered row may lie past the end of a shorter journal: row 40 in a grid of 20 rows
    // becomes row 20.
    SSSetActiveCell(m_grid, kColDate, std::min(m_nActiveRow, SSGetMaxRows(m_grid)));
    OnGridActiveCell();
    // With the entry row open the focus is left where it is, so a refill does not interrupt
    // someone typing an entry.
    if (isVisible() && !m_bEntryPlaced)
        m_grid->setFocus();
}

// Remembers and marks the active cell, then moves it off amount and button cells. After a click on
// the income cell of row 7, income and row 7 are remembered and the active cell becomes column 0
// of row 7. Enter then goes from the remembered cell to income in row 8. Column 0 itself is never
// remembered, which is what lets the column survive the move.
void CAccFlowDlg::OnGridActiveCell()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (col > 0 && row > 0) {
        m_nActiveCol = col;
        m_nActiveRow = row;
        DebtPageParts::MarkRow(m_grid, row, kColCount);
    }
    // Amount and button cells are never left active.
    if (col == kColIncome || col == kColExpense || col == kColBalance || col == kColDelete || col == kColModify)
        SSSetActiveCell(m_grid, 0, row);
}

void CAccFlowDlg::MoveGridRow(int step)
{
    const int row = DebtPageParts::StepRow(m_nActiveRow, step, SSGetMaxRows(m_grid));
    m_tip->HideTooltip();
    // A column of at least 1 is needed here, because OnGridActiveCell ignores column 0 and would
    // not mark the new row.
    SSSetActiveCell(m_grid, std::max(m_nActiveCol, 1), row);
    m_nActiveRow = row;
    OnGridActiveCell();
}

// ---- Chart ------------------------------------------------------------------

QString CAccFlowDlg::ChartLabel(const QString& itemName)
{
    // Names of up to 6 characters are kept whole in brackets; from 7 on, the first 6 are kept and
    // followed by dots. A name of 7 letters abcdefg becomes [abcdef...].
    return itemName.size() < 7 ? QStringLiteral("[") + itemName + QStringLiteral("]")
                               : QStringLiteral("[") + itemName.left(6) + QStringLiteral("...]");
}

QString CAccFlowDlg::ChartValueFormat(int decimals)
{
    // 2 decimals give "0.00"; zero or a negative count gives "0." with nothing after the point.
    return QStringLiteral("0.") + QString(std::max(decimals, 0), u'0');
}

// Reads the chart figures for the current period anew on each call and plots OutAmount by item
// name. It shows the control whatever the view, so callers test m_bChartView first, or are reached
// through the two radio buttons, which LayoutPage shows only in chart view.
void CAccFlowDlg::DrawChart(int chartType)
{
    int count = 0;
    QList<ChartRow> rows;
    try {
        CppSQLite3Query q = m_accBll.GetAccChartData(m_main.m_db, m_tmStart, m_tmEnd, count, m_strErr);
        for (; !q.isNull() && !q.eof(); q.nextRow())
            rows.append(ChartRow{ChartLabel(q.getStringField("ProjectName")),
                                 Money::FromText(q.getStringField("OutAmount"))});
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        // Rows read before the failure are dropped as well, so a partial chart is never drawn as
        // if it were complete.
        rows.clear();
    }
    m_strErr.clear();
    // LayoutPage reads this count to decide whether the chart is visible, so it has to be set
    // before the early return for an empty period too.
    m_nChartPoints = static_cast<int>(rows.size());
    if (rows.isEmpty()) {
        m_chart->hide();
        return;
    }
    m_chart->show();
    // Painting is held back while type, data and labels change, and is turned on again after the
    // refresh. An early return added in between would leave the chart without repainting.
    m_chart->SetRepaint(false);
    m_chart->SetChartType(chartType);
    m_chart->SetChartData(rows);
    m_chart->SetColumnLabel(QString());
    // Series are numbered from 1, and SeriesCount is read after SetChartData, so it reflects the
    // data just given.
    for (int series = 1; series <= m_chart->SeriesCount(); ++series)
        m_chart->SetDataPointLabel(series, -1, CMSChart::kLabelAbove, ChartValueFormat(m_main.m_nMoneyDecimals));
    m_chart->Refresh();
    m_chart->SetRepaint(true);
}

// ---- Views ------------------------------------------------------------------

void CAccFlowDlg::ToggleChartView()
{
    if (m_bChartView) {
        m_bChartView = false;
        LayoutPage(true, m_bEntryRequested && m_bEntryPlaced);
        m_chart->hide();
        for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
            part->setVisible(m_nVisibleRows >= SSGetMaxRows(m_grid));
    } else {
        m_bChartView = true;
        LayoutPage(false, m_bEntryRequested && m_bEntryPlaced);
        // Runs after the layout because it takes the row count from it. The hidden journal is kept
        // current this way, so the way back to the grid needs no query.
        FillJournal(m_tmStart, m_tmEnd, m_bDetailed);
        DrawChart(m_bPieChart ? CMSChart::kPie2d : CMSChart::kBar2d);
        for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
            part->hide();
    }
}

// Sets both radio buttons so that exactly one is checked, and keeps the choice in m_bPieChart for
// later queries. Only the chart is read again; the journal does not depend on its type.
void CAccFlowDlg::SetPieChart(bool pie)
{
    m_bPieChart = pie;
    m_rdoPie->SetCheck(pie ? 1 : 0);
    m_rdoBar->SetCheck(pie ? 0 : 1);
    DrawChart(pie ? CMSChart::kPie2d : CMSChart::kBar2d);
}

// Detail changes only which list FillJournal asks for. The period, the opening balance and the
// chart query stay the same.
void CAccFlowDlg::ToggleDetailView()
{
    m_bDetailed = !m_bDetailed;
    FillJournal(m_tmStart, m_tmEnd, m_bDetailed);
    if (m_bChartView)
        DrawChart(m_bPieChart ? CMSChart::kPie2d : CMSChart::kBar2d);
}

void CAccFlowDlg::OnCommand(int id)
{
    if (id == kCmdToggleDetail)
        ToggleDetailView();
    else
        (void)OnActionCommand(id);
}

// ---- Period -----------------------------------------------------------------

QDateTime CAccFlowDlg::ClampDate(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || date.date().year() < 1970)
        return now;
    if (date.date().year() < 2000)
        return QDateTime(QDate(1999, 12, 31), QTime(0, 0));
    return date;
}

// Writes the period into the pickers under m_bSettingDates. Without the flag, setDate would emit
// dateChanged, the handlers would take it for a user's change, and the label would turn to
// CN::kCustom.
void CAccFlowDlg::PushDates()
{
    m_bSettingDates = true;
    m_dtpStart->setDate(m_tmStart.date());
    m_dtpEnd->setDate(m_tmEnd.date());
    m_bSettingDates = false;
}

// A start after the end is pulled back to the end, time of day included; the end itself never
// moves. With an end of 10 March 14:20, picking 12 March gives a start of 10 March 14:20.
// PushDates then shows the corrected date in the picker.
void CAccFlowDlg::SetPeriodStart(const QDateTime& start)
{
    m_tmStart = ClampDate(start, Now());
    if (m_tmStart > m_tmEnd)
        m_tmStart = m_tmEnd;
    m_edPeriod->SetText(CN::kCustom);
    PushDates();
}

// The mirror of SetPeriodStart: an end before the start is raised to the start, so m_tmStart is
// never later than m_tmEnd after either call.
void CAccFlowDlg::SetPeriodEnd(const QDateTime& end)
{
    m_tmEnd = ClampDate(end, Now());
    if (m_tmEnd < m_tmStart)
        m_tmEnd = m_tmStart;
    m_edPeriod->SetText(CN::kCustom);
    PushDates();
}

// While the period list writes its range the pickers pass through mixed
// states; its ConditionChosen takes the finished pair.
bool CAccFlowDlg::PeriodListWriting() const { return m_bSettingDates || (m_periodList && m_periodList->isVisible()); }

void CAccFlowDlg::OnStartDateChange()
{
    if (!PeriodListWriting())
        SetPeriodStart(QDateTime(m_dtpStart->date(), QTime(0, 0)));
}

void CAccFlowDlg::OnEndDateChange()
{
    // The picker knows only a date, so the end keeps the time of day it had, for example 23:59:59
    // after a choice from the period list.
    if (!PeriodListWriting())
        SetPeriodEnd(QDateTime(m_dtpEnd->date(), m_tmEnd.time()));
}

void CAccFlowDlg::OnPeriodList()
{
    // The list is made on first use and kept, so the signal is connected only once; connecting on
    // every opening would run the handler several times per choice.
    if (!m_periodList) {
        m_periodList = new CQueryCondListDlg(this);
        // The list sets the pickers and the label; the page takes the dates
        // as they are, with no query until "统计".
        connect(m_periodList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget*) {
            m_bSettingDates = true;
            const QString label = m_edPeriod->text();
            m_tmStart = QDateTime(m_dtpStart->date(), QTime(0, 0));
            // The end is the last second of its day, so records of the final day are included in
            // full.
            m_tmEnd = QDateTime(m_dtpEnd->date(), QTime(23, 59, 59));
            m_edPeriod->SetText(label);
            m_bSettingDates = false;
        });
    }
    // The list gets both pickers, and any date it sets while opening must not count as a change by
    // the user.
    m_bSettingDates = true;
    m_periodList->ShowBelow(m_edPeriod, m_dtpStart, m_dtpEnd, &m_main, CQueryCondListDlg::kDateRange);
    m_bSettingDates = false;
}

// The period list, partner picker and item list may not exist yet and are tested first. The tip is
// made in the constructor and is not.
void CAccFlowDlg::HidePopups()
{
    m_tip->HideTooltip();
    if (m_periodList)
        m_periodList->HidePopup();
    if (m_partnerPicker)
        m_partnerPicker->HidePopup();
    if (m_itemList)
        m_itemList->HidePopup();
}

// ---- Layout and painting ----------------------------------------------------

void CAccFlowDlg::LayoutPage(bool gridShown, bool entryOpen)
{
    const int w = width();
    const int h = height();
    m_btnTitle->setGeometry(Edges(15, 5, 143, 30));
    // The top row is laid from right to left, with right as the edge still free. At width 900 and
    // a picker width of 85, the query button takes 830 to 890, the end picker 735 to 820, the
    // start picker 636 to 721, and the period edit ends up at 572 to 618.
    int right = w - 10;
    m_btnQuery->setGeometry(Edges(right - 60, 5, right, 29));
    right -= 60 + 10;
    // A picker wide enough for its date beside its drop button.
    const int date = std::max(85, m_dtpEnd->sizeHint().width());
    m_dtpEnd->setGeometry(Edges(right - date, 5, right, 29));
    right -= date + 1;
    m_lblTo->setGeometry(Edges(right - 12, 5, right, 29));
    right -= 12 + 1;
    m_dtpStart->setGeometry(Edges(right - date, 5, right, 29));
    right -= date;
    m_btnPeriod->setGeometry(Edges(right - 18, 5, right, 29));
    right -= 18;
    // Room for the longest word, "自定义".
    m_edPeriod->setGeometry(Edges(right - 46, 5, right, 29));

    int x = 10;
    // Without this right the two buttons take no place and the rest moves left: export starts at
    // 10 instead of 140. ApplyRights hides them by the same test.
    if (m_main.HasRight(CN::kRightEntry)) {
        m_btnIncome->setGeometry(Edges(x, 44, x + 60, kToolbarBottom));
        m_btnExpense->setGeometry(Edges(x + 60, 44, x + 120, kToolbarBottom));
        x += 130;
    }
    m_btnExport->setGeometry(Edges(x, 44, x + 60, kToolbarBottom));
    x += 70;
    if (m_main.HasRight(CN::kRightPrint)) {
        m_btnPrint->setGeometry(Edges(x, 44, x + 60, kToolbarBottom));
        m_btnPreview->setGeometry(Edges(x + 60, 44, x + 100, kToolbarBottom));
    }
    m_btnGridView->setGeometry(Edges(w - 37, 44, w - 10, kToolbarBottom));
    m_btnChartView->setGeometry(Edges(w - 65, 44, w - 37, kToolbarBottom));
    m_btnGridView->setEnabled(m_bChartView);
    m_btnChartView->setEnabled(!m_bChartView);

    int lastLine = kToolbarBottom;
    if (entryOpen) {
        LayoutEntryRow();
        m_bEntryPlaced = true;
        lastLine = kEntryRowBottom;
    } else {
        m_bEntryPlaced = false;
    }

    const int gridTop = lastLine + 11;
    // At height 600 with the entry row closed, gridTop is 80, leaving 411 pixels: 17 whole rows,
    // plus 1, less 1 below, makes 17. With the entry row open gridTop is 195, 296 pixels remain,
    // and the count is 12.
    int visible = (h - 57 - gridTop - 52) / kRowHeight + 1;
    if (m_main.m_bSmallScreen)
        visible = std::max(visible - 2, 12);
    visible -= 1;
    // The lower limit wins over the height, so in a very low window the grid keeps 13 rows, or 8
    // beside an open entry row, and reaches further down.
    visible = std::max(visible, entryOpen ? 8 : 13);
    // Compares with the row count left by the last fill or layout, so this has to run before
    // SetGridRowCount below.
    if (visible < SSGetMaxRows(m_grid) && visible > 15)
        ++visible;
    m_nVisibleRows = visible;
    // Rows holding records are never cut by a resize; only the empty rows after them follow the
    // window's height.
    if (visible < m_nUsedRows)
        SetGridRowCount(m_nUsedRows);
    else
        SetGridRowCount(visible);
    // The heading and the totals row are both kHeaderHeight high, the other rows kRowHeight. For
    // 17 rows this gives 52 + 16 * 23 = 420 pixels.
    const int gridHeight = 2 * kHeaderHeight + kRowHeight * (visible - 1);
    m_grid->setGeometry(0, gridTop, w, gridHeight);
    m_grid->setVisible(gridShown);
    SetGridColWidths(m_grid, w, kColCount + 1, kColShares);

    const int gridBottom = gridTop + gridHeight;
    m_barTop->setGeometry(w - 15, gridTop, 15, 18);
    m_barBottom->setGeometry(w - 15, gridBottom - 18, 15, 18);
    m_barMiddle->setGeometry(w - 15, gridTop + 18, 15, std::max(gridHeight - 36, 0));
    const bool barsShown = gridShown && visible >= SSGetMaxRows(m_grid);
    for (CSkinBtn* part : {m_barTop, m_barMiddle, m_barBottom})
        part->setVisible(barsShown);

    // In chart view the radio buttons and the chart start where the grid would, so the chart gets
    // the grid's space.
    const int radioTop = gridShown ? gridBottom : gridTop;
    m_rdoPie->setGeometry(Edges(w - 65, radioTop, w, radioTop + 22));
    m_rdoBar->setGeometry(Edges(w - 135, radioTop, w - 70, radioTop + 22));
    m_rdoPie->setVisible(m_bChartView);
    m_rdoBar->setVisible(m_bChartView);
    // The lower edge keeps clear of the bottom strip, but is held below the chart's own top when
    // the window is too low.
    m_chart->setGeometry(Edges(5, radioTop + 22 + 4, w - 20, std::max(h - 57, radioTop + 30)));
    m_chart->setVisible(m_bChartView && m_nChartPoints > 0);

    m_icoReport->setGeometry(Edges(10, h - 47, 45, h - 12));
    m_lnkReport->setGeometry(Edges(46, h - 47, 126, h - 12));
    m_icoItems->setGeometry(Edges(136, h - 47, 181, h - 12));
    m_lnkItems->setGeometry(Edges(182, h - 47, 242, h - 12));
    m_lblOther->setGeometry(Edges(w - 90, gridBottom + 10, w - 10, gridBottom + 34));

    // Each layout makes the opening row the remembered one, so a fill that follows starts its
    // active cell there.
    SSSetActiveCell(m_grid, kColDate, kOpeningRow);
    OnGridActiveCell();
    ApplyRights(entryOpen);
    update();
}

// Shows or hides controls by right and by the state of the entry row. It runs at the end of each
// layout, so a changed right takes effect with the next one.
void CAccFlowDlg::ApplyRights(bool entryShown)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_lblItem, m_edItem, m_btnItem, m_lblAmount, m_edAmount, m_lblPartner, m_edPartner, m_btnPartner,
             m_lblDate, m_dtpEntry, m_lblNote, m_edNote, m_btnSave, m_btnCancel})
        control->setVisible(entryShown);
    m_btnTitle->show();
    m_icoReport->show();
    m_icoItems->show();
    m_lnkReport->show();
    m_lnkItems->show();
    m_lblOther->show();
    const bool entry = m_main.HasRight(CN::kRightEntry);
    m_btnIncome->setVisible(entry);
    m_btnExpense->setVisible(entry);
    if (m_main.HasRight(CN::kRightPrint)) {
        m_btnPrint->show();
        m_btnPreview->show();
        m_btnExport->show();
    } else {
        // Only the print pair is hidden here; the export button keeps the state it had.
        m_btnPrint->hide();
        m_btnPreview->hide();
    }
    for (QWidget* control : std::initializer_list<QWidget*>{m_edPeriod, m_btnPeriod, m_dtpStart, m_dtpEnd, m_lblTo,
                                                            m_btnQuery, m_btnGridView, m_btnChartView})
        control->show();
}

// Fills the whole area white first, then lays the skin strips over it with magenta as the
// transparent colour. A bitmap that did not load is skipped, and the white stays in its place.
void CAccFlowDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int w = width();
    const int h = height();
    constexpr COLORREF kKey = 0xFF00FF;
    if (!m_bmpTitle.isNull())
        SkinDraw::DrawTransBitmap(p, m_bmpTitle, QRect(0, 0, w, 33), kKey, 255);
    if (!m_bmpLine.isNull())
        SkinDraw::DrawTransBitmap(p, m_bmpLine, QRect(0, 33, w, kToolbarBottom + 6 - 33), kKey, 255);
    if (!m_bmpBottom.isNull())
        SkinDraw::DrawTransBitmap(p, m_bmpBottom, QRect(0, h - 55, w, 55), kKey, 255);
    p.setPen(SkinColor::ToQColor(kEdgeLine));
    const QRect g = m_grid->geometry();
    p.drawLine(0, g.top(), 0, g.bottom());
    p.drawLine(w - 1, g.top(), w - 1, g.bottom());
}

void CAccFlowDlg::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The grid, not the period edit (whose focus opens its list), starts
    // with the focus.
    if (!m_bEntryPlaced)
        m_grid->view().setFocus();
}

void CAccFlowDlg::resizeEvent(QResizeEvent*)
{
    // A minimized window has no useful size, and laying out for it would reset the row count and
    // the active cell for nothing.
    if (!isMinimized())
        LayoutPage(!m_bChartView, m_bEntryRequested && m_bEntryPlaced);
}

// ---- Events and keyboard ----------------------------------------------------

bool CAccFlowDlg::event(QEvent* e)
{
    if (e->type() == CMarluneSkinTab::PageActivatedEvent()) {
        // Coming back to the page reads the journal again, so records changed elsewhere in the
        // meantime appear.
        OnButtonQuery();
        return true;
    }
    if (e->type() == CMarluneSkinTab::PageDeactivatedEvent()) {
        // The popups belong to this page and must not stay open over another one.
        HidePopups();
        return true;
    }
    return QWidget::event(e);
}

void CAccFlowDlg::mouseReleaseEvent(QMouseEvent* e)
{
    m_tip->HideTooltip();
    if (m_partnerPicker)
        m_partnerPicker->HidePopup();
    if (m_itemList)
        m_itemList->HidePopup();
    QWidget::mouseReleaseEvent(e);
}

// Returns true when Enter is used up. Every push button uses it up, but only those listed are
// clicked; on any other, such as the preview button, it has no effect. Other controls return false
// and leave the key to m_keys.
bool CAccFlowDlg::HandleEnter(QWidget* focus)
{
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
        // "保存" and "取消" do nothing on Enter.
        if (button == m_btnSave || button == m_btnCancel)
            return true;
        if (button == m_btnQuery || button == m_btnIncome || button == m_btnExpense || button == m_btnPrint ||
            button == m_btnGridView || button == m_btnChartView || button == m_btnPeriod || button == m_btnExport ||
            button == m_btnItem || button == m_btnPartner)
            button->click();
        return true;
    }
    return false;
}

void CAccFlowDlg::keyPressEvent(QKeyEvent* e)
{
    // m_keys gets the key first, with the focused control; only what it declines goes on to Qt's
    // default handling.
    if (!m_keys.TakePageKey(e, focusWidget()))
        QWidget::keyPressEvent(e);
}

bool CAccFlowDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Returns false even when the list was opened, so the edit still receives the focus event
    // itself; returning true would keep the event from it. Everything else is offered to m_keys
    // before the base class.
    if (DebtPageParts::ListOnFocus(watched, e, m_edPeriod, m_btnPeriod, [this] { OnPeriodList(); }, m_periodList))
        return false;
    return m_keys.TakeControlKey(watched, e) || QWidget::eventFilter(watched, e);
}
