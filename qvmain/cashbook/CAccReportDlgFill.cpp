// The fund statistics report page: running the report, the two grids, the
// chart, export and print.
#include "CAccReportDlg.h"

#include "AccReportNames.h"
#include "DebtPageParts.h"

#include <CAccountBLL.h>
#include <CBalloonTip.h>
#include <CMSChart.h>
#include <CPeriodRow.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridExport.h>
#include <GridHelpers.h>
#include <PrintKinds.h>
#include <PrintTemplateRequest.h>
#include <SpreadApi.h>

#include <QGuiApplication>

namespace AR = AccReportNames;
namespace P = DebtPageParts;

namespace {

// Reads the report from the database and puts it into the grid or the chart. RunReport takes the
// filters from the fields, clears the grid and calls FillSummary or FillDetail, which keep row 1
// for the totals, write from row 2 and finish with FitRows. It then numbers the rows, restores the
// cursor, lays the page out and shows either the grid or the chart. Group rows are marked by a tag
// on their first cell, which Highlight reads for their colours. Export takes the filled grid,
// while printing has its data gathered again from the database.
constexpr double kMoneyLimit = 1e15;
constexpr COLORREF kGroupText = SkinColor::Rgb(0, 0, 255);
constexpr COLORREF kSubtotalBack = SkinColor::Rgb(240, 240, 240);
constexpr COLORREF kSubtotalText = SkinColor::Rgb(0, 0, 165);
// The tags of the grouped detail's own rows: their colours survive the
// row highlight.
const QString kHeaderTag = QStringLiteral("group");
const QString kSubtotalTag = QStringLiteral("subtotal");

// Both arrays are indexed by column from 0 to kCols, so each must hold 11 entries, with empty
// strings for columns that have no heading.
const char* const kSummaryHeaders[] = {"行号", "收支项目", "收入", "支出", "结余", "AccType", "", "", "", "", "操作"};
const char* const kDetailHeaders[] = {"行号",     "业务日期",    "业务编号",    "摘要",      "往来单位", "收支项目",
                                      "金额",     "ProjectType", "AccountType", "AccountID", ""};

}  // namespace

QString CAccReportDlg::Money(double value) const { return m_pMainDlg->FormatMoney(value); }

// A valid date with an invalid QTime gives midnight in Qt, so the start of the period carries no
// time of day of its own.
QString CAccReportDlg::FromText() const { return CSysBLL::CTime2CString(QDateTime(m_period->Begin(), QTime())); }

QString CAccReportDlg::ToText() const { return CSysBLL::CTime2CString(QDateTime(m_period->End(), QTime())); }

// Prepares headings, heights and cell types for the view in m_nView, which must be set beforehand.
// It runs again with every report, so it has to undo what the last fill left behind.
void CAccReportDlg::SetupGrid()
{
    const QFont& font = m_pMainDlg->PageFont();
    InitGrid(m_grid, true, true, &font);
    // FillDetail joins cells for its totals and group rows. A span left over would cover ordinary
    // cells of the next report.
    SSResetCellSpans(m_grid);
    SSSetMaxCols(m_grid, kCols);
    const char* const* headers = m_nView == kSummary ? kSummaryHeaders : kDetailHeaders;
    for (int c = 0; c <= kCols; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(headers[c]));
    // The height for all rows comes first; the heading and the totals row then get their larger
    // one. The other order would lose it.
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, 1, kHeaderHeight);
    SSSetUserResize(m_grid, kUserResizeCol);
    SpreadCellType plain;
    SSSetTypeStaticText(m_grid, &plain, ListRowLook::kStaticStyle);
    // The plain type goes to every cell before the money type replaces it in the amount columns.
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &plain);
    SpreadCellType money;
    SSSetTypeCurrencyEx(m_grid, &money, 0, m_pMainDlg->m_nMoneyDecimals, -kMoneyLimit, kMoneyLimit, u'.', u',', true);
    if (m_nView == kSummary) {
        for (int c : {kColIn, kColOut, kColBalance})
            SSSetCellType(m_grid, c, SpreadArg::kAll, &money);
    } else {
        SSSetCellType(m_grid, kColAmount, SpreadArg::kAll, &money);
    }
}

// The one way to refresh the page. It can be called in either view and with the chart on or off,
// and it leaves the cursor, the buttons and the layout matching the new data.
void CAccReportDlg::RunReport()
{
    // The filters are kept for the whole run, so the fill and the chart use the same ones.
    m_strKind = KindFilter();
    m_strItem = ItemFilter();
    m_tip->HideTooltip();
    // Stays hidden while it is filled and is shown again only if the chart is not wanted.
    m_grid->hide();
    SSSetEditMode(m_grid, false);
    // Cut to the visible rows first: the set-up then touches only those.
    SSSetMaxRows(m_grid, m_nVisibleRows);
    SetupGrid();
    SSClearDataRange(m_grid, 1, 1, kCols, SpreadArg::kAll);
    SSSetColorRange(m_grid, 1, 1, kCols, SpreadArg::kAll, ListRowLook::kBack, ListRowLook::kText);
    // Tags of an earlier grouped detail would make Highlight colour ordinary rows as headers or
    // subtotals.
    for (int r = 1; r <= SSGetMaxRows(m_grid); ++r)
        SSSetCellTag(m_grid, 1, r, QString());
    if (m_nView == kSummary)
        FillSummary();
    else
        FillDetail();
    NumberRows();

    int last = 1;
    // Looks from the bottom for the last written row. Column 1 holds the name or the date, and
    // column 6 the detail's amount, so one test serves both views. If nothing is found, the totals
    // row counts as the last.
    for (int r = SSGetMaxRows(m_grid); r >= 1; --r)
        if (!GetGridCellText(m_grid, kColName, r).isEmpty() || !GetGridCellText(m_grid, kColAmount, r).isEmpty()) {
            last = r;
            break;
        }
    // Returns to the row the user was on, limited to the written rows: with row 9 remembered and 6
    // the last, the cursor goes to 6.
    int row = m_nRememberedRow > 0 ? m_nRememberedRow : 1;
    if (row > last)
        row = last;
    // Column 1 is needed here, as Highlight does nothing when the cursor is in column 0.
    SSSetActiveCell(m_grid, kColName, row);
    const bool any = m_nResultCount > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_print, m_preview, m_export})
        w->setEnabled(any);
    // LayOut can switch the chart view off when no single kind is chosen, so the flag is tested
    // only after it.
    LayOut();
    Highlight();
    if (m_bChartView) {
        m_grid->hide();
        DrawChart();
    } else {
        m_grid->show();
        // With the focus in the grid, the arrow keys reach the KeyPreview handler at once.
        m_grid->setFocus();
    }
}

void CAccReportDlg::NumberRows()
{
    SSSetText(m_grid, 0, 1, AR::kTotal);
    P::NumberRows(m_grid, SSGetMaxRows(m_grid));
}

void CAccReportDlg::EnsureRow(int row) { SSEnsureRow(m_grid, row); }

// Sets the final row count once the number of entries is known. Ten entries in two groups end at
// row 15, yet 3 * 10 + 1 = 31 rows are kept, enough for each entry to be a group of its own. The
// grid never gets fewer rows than are visible.
void CAccReportDlg::FitRows(int count, int rowsPerItem, int lastRow)
{
    m_nResultCount = count;
    m_nDataRows = std::max(rowsPerItem * count + 1, lastRow);
    SSSetMaxRows(m_grid, std::max(m_nVisibleRows, m_nDataRows));
}

// Writes one row per item with its income, expense and the balance so far. The totals are known
// only at the end and go into row 1 last.
void CAccReportDlg::FillSummary()
{
    QString error;
    // Uncounted: the rows read are the count, and the grid grows as they
    // come.
    CppSQLite3Query q =
        CAccountBLL().GetAccReportList(m_pMainDlg->m_db, m_strKind, m_strItem, FromText(), ToText(), error);
    SpreadCellType button;
    SSSetTypeButton(m_grid, &button, ListRowLook::kButtonStyle, QStringLiteral("明细"), FlatButtonColors());
    double totalIn = 0;
    double totalOut = 0;
    int row = 2;
    // The columns are looked up by name once, not per row.
    auto column = [&q](const char* name) { return q.eof() ? 0 : q.fieldIndex(QLatin1String(name)); };
    // On an empty result the lookup gives 0 without asking for the field; the loop does not run
    // then, so the number is never used.
    const int colIn = column("InAmount");
    const int colOut = column("OutAmount");
    const int colName = column("ProjectName");
    const int colKind = column("AccountType");
    for (; !q.eof(); q.nextRow(), ++row) {
        EnsureRow(row);
        // The amount is turned into its display text and back, so the totals add up what the user
        // sees. If FormatMoney keeps two decimals, 1.004 twice gives 2.00 and not 2.01. The text
        // must therefore stay readable as a plain number.
        const double in = Money(q.getFloatField(colIn)).toDouble();
        const double out = Money(q.getFloatField(colOut)).toDouble();
        totalIn += in;
        totalOut += out;
        SSSetText(m_grid, kColName, row, q.getStringField(colName));
        SSSetText(m_grid, kColIn, row, P::UnlessZero(Money(in)));
        SSSetText(m_grid, kColOut, row, P::UnlessZero(Money(out)));
        // A running balance over the rows so far: 100 in, then 30 out, shows 100 and then 70.
        SSSetText(m_grid, kColBalance, row, Money(totalIn - totalOut));
        SSSetText(m_grid, kColKind, row, q.getStringField(colKind));
        SSSetCellType(m_grid, kColButton, row, &button);
    }
    // The row variable stands one past the last item: after 8 items it is 10, giving a count of 8
    // and a last row of 9.
    FitRows(row - 2, 1, row - 1);
    SSSetText(m_grid, kColIn, 1, P::UnlessZero(Money(totalIn)));
    SSSetText(m_grid, kColOut, 1, P::UnlessZero(Money(totalOut)));
    SSSetText(m_grid, kColBalance, 1, Money(totalIn - totalOut));
}

// Writes the entries behind the filters, with a header and a subtotal around each item when
// grouping is on. A group ends when the item name changes, so entries of one item must arrive
// together or the item gets several groups.
void CAccReportDlg::FillDetail()
{
    QString error;
    CppSQLite3Query q = CAccountBLL().GetAccReportDetailList(m_pMainDlg->m_db, m_strKind, m_strItem, FromText(),
                                                             ToText(), error);
    int count = 0;
    double total = 0;
    double groupSum = 0;
    QString group;
    bool inGroup = false;
    int row = 2;
    auto closeGroup = [&] {
        EnsureRow(row);
        // The label spans columns 1 to 5 and leaves column 6 free for the sum.
        SSAddCellSpan(m_grid, 1, row, 5, 1);
        SSSetText(m_grid, 1, row, AR::kSubtotal);
        SSSetText(m_grid, kColAmount, row, Money(groupSum));
        SSSetCellTag(m_grid, 1, row, kSubtotalTag);
        ++row;
    };
    // The columns are looked up by name once, not per row.
    auto column = [&q](const char* name) { return q.eof() ? 0 : q.fieldIndex(QLatin1String(name)); };
    const int colKind = column("AccountType");
    const int colIn = column("InAmount");
    const int colOut = column("OutAmount");
    const int colItem = column("ProjectName");
    const int colDate = column("AccountDate");
    const int colBill = column("BillCode");
    const int colDesc = column("AccountDesp");
    const int colCompany = column("CompanyName");
    const int colItemType = column("ProjectType");
    const int colId = column("AccountID");
    for (; !q.eof(); q.nextRow()) {
        const QString kind = q.getStringField(colKind);
        // The amount as shown; the sums add what is shown.
        const QString amountText = Money(q.getFloatField(kind == AR::kIncome ? colIn : colOut));
        const double amount = amountText.toDouble();
        const QString item = q.getStringField(colItem);
        // inGroup is tested as well as the name: a first entry with an empty item equals the
        // initial empty group and would otherwise get no header.
        if (m_bGroupDetail && (!inGroup || item != group)) {
            // The subtotal of the former group must be written before the new header, while
            // groupSum still belongs to it.
            if (inGroup)
                closeGroup();
            EnsureRow(row);
            SSAddCellSpan(m_grid, 1, row, kCols, 1);
            SSSetText(m_grid, 1, row, item);
            SSSetCellTag(m_grid, 1, row, kHeaderTag);
            ++row;
            group = item;
            groupSum = 0;
            inGroup = true;
        }
        EnsureRow(row);
        SSSetText(m_grid, kColDate, row, q.getStringField(colDate));
        SSSetText(m_grid, kColBill, row, q.getStringField(colBill));
        SSSetText(m_grid, kColDesc, row, q.getStringField(colDesc));
        SSSetText(m_grid, kColCompany, row, q.getStringField(colCompany));
        SSSetText(m_grid, kColItem, row, item);
        SSSetText(m_grid, kColAmount, row, amountText);
        SSSetText(m_grid, kColItemType, row, q.getStringField(colItemType));
        SSSetText(m_grid, kColAccountType, row, kind);
        SSSetText(m_grid, kColAccountId, row, q.getStringField(colId));
        total += amount;
        groupSum += amount;
        ++row;
        ++count;
    }
    // No further entry follows to close the last group, so it is closed here. With no entries at
    // all there is no group and no subtotal.
    if (inGroup)
        closeGroup();
    // A grouped entry can need three rows: its header, itself and its subtotal. Only entries are
    // counted, not the group rows.
    FitRows(count, m_bGroupDetail ? 3 : 1, row - 1);
    SSAddCellSpan(m_grid, 1, 1, 5, 1);
    SSSetText(m_grid, kColAmount, 1, Money(total));
}

// Recolours the grid in layers: the plain look, then the group rows, then the active row, which
// wins over both. Runs after each click, arrow key and report.
void CAccReportDlg::Highlight()
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1 || col < 1)
        return;
    // RunReport puts the cursor back on this row.
    m_nRememberedRow = row;
    const int rows = SSGetMaxRows(m_grid);
    // The plain look as the columns' own, not cell by cell: a long detail
    // is highlighted again at every move of the active row.
    SSSetColorRange(m_grid, 1, SpreadArg::kAll, kCols, SpreadArg::kAll, ListRowLook::kBack, ListRowLook::kText);
    // The group rows keep their own look.
    for (int r = 2; r <= rows; ++r) {
        const QString tag = SSGetCellTag(m_grid, 1, r);
        if (tag == kHeaderTag)
            SSSetColorRange(m_grid, 1, r, kCols, r, ListRowLook::kBack, kGroupText);
        else if (tag == kSubtotalTag)
            SSSetColorRange(m_grid, 1, r, kCols, r, kSubtotalBack, kSubtotalText);
    }
    SSSetColorRange(m_grid, 1, row, kCols, row, ListRowLook::kActiveBack, ListRowLook::kText);
    // Moves the cursor to column 0 without leaving the row. Because of the test above, another
    // call has an effect only after the cursor has been put into a data column again.
    SSSetActiveCell(m_grid, 0, row);
}

// Draws the chart for the kind and item of the current run. RunReport calls it after the fill,
// since m_nResultCount limits the number of entries.
void CAccReportDlg::DrawChart()
{
    // Asks for no more entries than exist: a top 5 with 3 items draws 3. With none, or without a
    // single kind, the chart is hidden.
    const int n = std::min(m_nTopN, m_nResultCount);
    if (n <= 0 || m_strKind.isEmpty()) {
        m_chart->hide();
        return;
    }
    std::vector<CAccountBLL::ChartEntry> table;
    QString error;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        (void)CAccountBLL().GetAccReportChartData(m_pMainDlg->m_db, n, m_strKind, m_strItem, FromText(), ToText(),
                                                  table, error);
        QGuiApplication::restoreOverrideCursor();
    }
    QList<ChartRow> rows;
    for (const auto& [label, amount] : table) {
        // Keeps to n entries even if the query delivers more.
        if (int(rows.size()) >= n)
            break;
        rows.append({label, Money(amount.toDouble()).toDouble()});
    }
    m_chart->SetChartType(m_nChartType == 1 ? CMSChart::kPie2d : CMSChart::kBar2d);
    m_chart->SetChartData(rows);
    m_chart->SetAxisTitle(CMSChart::kAxisCategory, AR::kChartAxis);
    m_chart->SetTitleText(m_strKind == AR::kIncome ? AR::kIncomeChart : AR::kExpenseChart);
    m_chart->SetColumnLabel(QString());
    // Builds the label format from the money decimals: 2 gives "0.00". A negative setting is
    // treated as 0.
    const QString format = QStringLiteral("0.") + QString(std::max(0, m_pMainDlg->m_nMoneyDecimals), u'0');
    for (int k = 1; k <= m_chart->SeriesCount(); ++k)
        m_chart->SetDataPointLabel(k, -1, CMSChart::kLabelAbove, format);
    m_chart->show();
    m_chart->Refresh();
    m_chart->SetRepaint(true);
}

// Exports what the grid holds. In the detail the title names the item shown in the field.
void CAccReportDlg::OnExport()
{
    const QString title = m_nView == kSummary ? AR::kExportSummary : AR::kExportDetail.arg(m_itemEdit->text());
    (void)ExportToExcel(m_grid, title, *m_exportUi);
}

// Gathers the print data for the current view and hands it to a print template. The grid is not
// used; the filters come from the fields as they stand at this moment.
void CAccReportDlg::PrintReport(int mode)
{
    const QString kind = KindFilter();
    const QString item = ItemFilter();
    const bool summary = m_nView == kSummary;
    const PrintKind& print = summary ? PrintKinds::kFundReport : PrintKinds::kFundDetail;
    long entries = 0;
    QString error;
    CAccountBLL account;
    if (summary)
        account.InsertAccReportPrintData(m_pMainDlg->m_db, kind, item, FromText(), ToText(), m_nPrintCount,
                                         print.Kind(), entries, error);
    else
        account.InsertAccItemReportPrintData(m_pMainDlg->m_db, kind, item, FromText(), ToText(), m_nPrintCount,
                                             print.Kind(), entries, error);
    // Nothing was prepared for printing, so no template is opened.
    if (entries <= 0)
        return;
    PrintTemplateRequest request;
    request.type = print.Kind();
    request.templateFile = print.File();
    request.caption = print.Caption();
    request.entries = entries;
    request.mode = mode;
    request.copies = m_nPrintCount;
    (void)m_pMainDlg->RunPrintTemplate(request);
    // The number of copies left in the request becomes the starting value for the next print.
    m_nPrintCount = request.copies;
}
