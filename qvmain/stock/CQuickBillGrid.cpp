// The quick entry's line grid: set-up, marking, stock hint, totals and the
// line commands.
#include "CQuickBillGrid.h"

#include "GridSetTypeNumber.h"
#include "QuickBillHost.h"

#include <CBalloonTip.h>
#include <CProductMultiSelDlg.h>
#include <CProductsBLL.h>
#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <CppSQLite3Exception.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SkinColor.h>
#include <SpreadApi.h>

#include <cmath>

namespace {

// Fills and paints two stacked spreadsheets, a line grid and a single totals line with the same
// columns, and runs the commands that insert, copy, delete or clear lines. A line counts once its
// name cell holds text, and the totals, the copy and the search for the last used line all go by
// that. Commands change the cells first, then HighlightLine repaints and RecalcTotals sums. The
// totals grid also serves as memory: its old texts are compared with the new sums to decide
// whether the host is told of a change.
constexpr COLORREF kMarkBack = SkinColor::Rgb(225, 235, 255);
constexpr COLORREF kWhite = SkinColor::Rgb(255, 255, 255);
constexpr COLORREF kBlack = SkinColor::Rgb(0, 0, 0);
constexpr COLORREF kRed = SkinColor::Rgb(255, 0, 0);
constexpr COLORREF kMarkInk = SkinColor::Rgb(128, 138, 135);
constexpr COLORREF kMarkLine = SkinColor::Rgb(178, 178, 178);
constexpr COLORREF kMarkColumnLine = SkinColor::Rgb(190, 190, 190);
constexpr int kStaticStyle = 0x4C;
constexpr int kSolid = 1;

// One heading per column, indexed by Column, so a new column needs an entry here at the same
// position. The name's heading stands twice because the header cells of kColName and kColMark are
// joined into one.
const char* const kHeaders[] = {"行号", "货品代码", "品名规格", "品名规格", "单位", "数量",
                                "单价", "金额",     "备注",     "ID",       "CurStock"};

}  // namespace

CQuickBillGrid::CQuickBillGrid(CQVMainServices& main, IQuickBillHost& host, QWidget* dialog, CBalloonTip* tip)
    : QObject(dialog), m_main(main), m_host(host), m_dialog(dialog), m_tip(tip)
{
    m_grid = new CSpreadGrid(dialog);
    m_grid->setObjectName(QStringLiteral("ctl_1979"));
    m_totals = new CSpreadGrid(dialog);
    m_totals->setObjectName(QStringLiteral("ctl_1980"));
    m_selectTimer.setSingleShot(true);
    m_selectTimer.setInterval(kSelectDelayMs);
    connect(&m_selectTimer, &QTimer::timeout, this, &CQuickBillGrid::OnSelectTimer);
    // Set-up runs before the signals are connected, so nothing it does to the cells can reach the
    // handlers.
    SetupGrids();
    ConnectGrids();
}

// The list is held by a QPointer, which turns null if the list was destroyed first, so the test is
// enough whatever the order of destruction.
CQuickBillGrid::~CQuickBillGrid()
{
    if (m_productList)
        m_productList->HidePopup();
}

// ---- cells ------------------------------------------------------------------

QString CQuickBillGrid::Cell(int col, int line) const { return GetGridCellText(m_grid, col, line); }

void CQuickBillGrid::SetCell(int col, int line, const QString& text) { SSSetText(m_grid, col, line, text); }

double CQuickBillGrid::Number(int col, int line) const { return StringToDouble(Cell(col, line)); }

int CQuickBillGrid::Lines() const { return SSGetMaxRows(m_grid); }

void CQuickBillGrid::SetLines(int lines) { SSSetMaxRows(m_grid, lines); }

void CQuickBillGrid::AddGridRow() { SetLines(Lines() + 1); }

// The name alone makes a line count. The ID may still be empty on a named line, so HasProduct is
// no substitute for this test.
bool CQuickBillGrid::IsNamed(int line) const { return !Cell(kColName, line).isEmpty(); }

bool CQuickBillGrid::HasProduct(int line) const { return !Cell(kColId, line).isEmpty(); }

void CQuickBillGrid::ActiveCell(int* col, int* line) const { SSGetActiveCell(m_grid, col, line); }

int CQuickBillGrid::FirstColumn() const { return m_main.m_bIsProdCode ? kColCode : kColName; }

double CQuickBillGrid::RoundQty(double v) const { return FormatDecimal(v, m_main.m_nCountDecimals).toDouble(); }

double CQuickBillGrid::RoundPrice(double v) const { return FormatDecimal(v, m_main.m_nPriceDecimals).toDouble(); }

double CQuickBillGrid::RoundMoney(double v) const { return FormatDecimal(v, m_main.m_nMoneyDecimals).toDouble(); }

int CQuickBillGrid::CountNamedLines() const
{
    int n = 0;
    for (int line = 1; line <= Lines(); ++line)
        if (IsNamed(line))
            ++n;
    return n;
}

void CQuickBillGrid::EmptyLine(int line) { SSClearDataRange(m_grid, kColCode, line, kColLast, line); }

// Overwrites the target from the code to the stock and leaves the source as it was. The caller
// must empty or overwrite the source and choose an order in which no line is overwritten before it
// is copied.
void CQuickBillGrid::MoveLine(int from, int to)
{
    for (int c = kColCode; c <= kColLast; ++c)
        SetCell(c, to, SSGetText(m_grid, c, from));
}

// Column 0 is outside both ranges, so the label of the totals line survives. At least one line is
// kept even when 0 is asked for, and the search key is dropped so that the same name on the same
// line is searched again.
void CQuickBillGrid::ClearAll(int lines)
{
    SSClearDataRange(m_grid, kColCode, 1, kColLast, -1);
    SSClearDataRange(m_totals, kColCode, 1, kColLast, 1);
    SetLines(std::max(lines, 1));
    m_searchKey.clear();
}

// ---- set-up -------------------------------------------------------------------

void CQuickBillGrid::SetupGrids()
{
    // The decimals in the settings are built into the cell types here, so a change of them reaches
    // the cells only when this runs again. It also hides both grids at its end, and the caller has
    // to show them.
    m_markedLine = 1;
    const QFont& font = m_main.PageFont();
    InitGrid(m_grid, false, false, &font);
    InitGrid(m_totals, false, false, &font);
    SSSetMaxRows(m_grid, kStartLines);
    SSSetMaxCols(m_grid, kColLast);
    SSSetMaxRows(m_totals, 1);
    SSSetMaxCols(m_totals, kColLast);
    SSSetUserResize(m_grid, 0);
    SSSetUserResize(m_totals, 0);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, -1, kLineHeight);
    SSSetColHeaderRows(m_totals, 0);
    SSSetRowHeightInPixels(m_totals, 1, kLineHeight);
    for (int c = 0; c <= kColLast; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(kHeaders[c]));
    SSAddCellSpan(m_grid, kColName, 0, 2, 1);

    // One type object is refilled for each group of columns, so each SSSetCellType must come
    // before the next call that refills it.
    SpreadCellType type;
    SSSetTypeEdit(m_grid, &type, 0, 100);
    for (int c : {int(kColCode), int(kColName), int(kColRemark)})
        SSSetCellType(m_grid, c, -1, &type);
    SSSetTypeEdit(m_grid, &type, 0, 5);
    SSSetCellType(m_grid, kColUnit, -1, &type);
    SSSetTypeEdit(m_grid, &type, 0, 100);
    for (int c : {int(kColId), int(kColStock)})
        SSSetCellType(m_grid, c, -1, &type);
    SSSetTypeStaticText(m_grid, &type, kStaticStyle);
    SSSetCellType(m_grid, kColMark, -1, &type);
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPixelSize(16);
    kai.setWeight(QFont::Light);
    SSSetFont(m_grid, kColMark, -1, kai);
    GridSetTypeNumber(m_grid, &type, 0, m_main.m_nCountDecimals, -1e15, 1e15, true);
    SSSetCellType(m_grid, kColQty, -1, &type);
    SSSetTypeCurrencyEx(m_grid, &type, 0, m_main.m_nPriceDecimals, 0, 999999.999999, u'.', u',', true);
    SSSetCellType(m_grid, kColPrice, -1, &type);
    SSSetTypeCurrencyEx(m_grid, &type, 0, m_main.m_nMoneyDecimals, -1e15, 1e15, u'.', u',', true);
    SSSetCellType(m_grid, kColAmount, -1, &type);
    // The name runs on into the "…" beside it.
    SSSetBorder(m_grid, kColName, -1, SpreadArg::kBorderRight, kSolid, kWhite);
    SSSetBorder(m_grid, kColMark, -1, SpreadArg::kBorderTop | SpreadArg::kBorderBottom, kSolid, kMarkColumnLine);
    SSSetBorder(m_grid, kColMark, 0, SpreadArg::kBorderTop | SpreadArg::kBorderBottom, kSolid, kMarkColumnLine);

    // The totals line is read, never edited.
    SSSetTypeStaticText(m_totals, &type, kStaticStyle);
    SSSetCellType(m_totals, -1, 1, &type);
    SSSetText(m_totals, 0, 1, QStringLiteral("合计"));
    // The cells from code to unit become one, which gives the stock hint room: ShowStockHint
    // writes its text into kColCode of this line.
    SSAddCellSpan(m_totals, kColCode, 1, 4, 1);
    GridSetTypeNumber(m_totals, &type, 0, m_main.m_nCountDecimals, -1e15, 1e15, true);
    SSSetCellType(m_totals, kColQty, 1, &type);
    SSSetTypeCurrencyEx(m_totals, &type, 0, m_main.m_nMoneyDecimals, -1e15, 1e15, u'.', u',', true);
    SSSetCellType(m_totals, kColAmount, 1, &type);
    SSSetColorRange(m_totals, -1, 1, -1, 1, kMarkBack, kBlack);

    m_grid->hide();
    m_totals->hide();
}

// The code column gets share 0 when codes are switched off, matching FirstColumn, which then
// starts at the name. ID and stock have share 0 in both cases. The totals grid copies the
// resulting widths so that each sum stands under its column.
void CQuickBillGrid::SetColumnWidths(int width)
{
    const double shares[kColLast + 1] = {0.05, m_main.m_bIsProdCode ? 0.15 : 0.0, -1, 0.03, 0.05, 0.10,
                                         0.12, 0.12, 0.10, 0, 0};
    SetGridColWidthsEx(m_grid, width, kColLast + 1, shares, 16);
    CopyGridColWidths(m_totals, m_grid, kColLast + 1);
}

// ---- marking and the stock hint ----------------------------------------------------

void CQuickBillGrid::HighlightLine()
{
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    // The marked line may have gone since the last call, for instance after a delete or ClearAll,
    // and is then not repainted.
    const bool previous = m_markedLine >= 1 && m_markedLine <= Lines();
    if (previous)
        SSSetColorRange(m_grid, 0, m_markedLine, kColRemark, m_markedLine, kWhite, kSpreadColorIgnore);
    // The new line is painted after the old one is whitened. When both are the same line, the mark
    // colour must come last or the line would end up white.
    SSSetColorRange(m_grid, 0, line, kColRemark, line, kMarkBack, kSpreadColorIgnore);
    // The whole column is cleared, not just the old line, because line commands carry the "…"
    // along with the cells they copy.
    SSClearDataRange(m_grid, kColMark, 1, kColMark, -1);
    SetCell(kColMark, line, QStringLiteral("…"));
    SSSetColor(m_grid, kColMark, line, kMarkBack, kMarkInk);
    if (previous)
        SSSetBorder(m_grid, kColName, m_markedLine, SpreadArg::kBorderRight, kSolid, kWhite);
    SSSetBorder(m_grid, kColName, line, SpreadArg::kBorderRight, kSolid, kMarkBack);
    SSSetBorder(m_grid, kColName, line, SpreadArg::kBorderBottom, kSolid, kMarkLine);
    SSSetBorder(m_grid, kColMark, line, SpreadArg::kBorderBottom, kSolid, kMarkLine);
    m_markedLine = line;
}

void CQuickBillGrid::ShowStockHint(int line)
{
    // A line without a product ID has no stock to look up, so the hint is blanked rather than left
    // showing the previous product.
    if (line <= 0 || !HasProduct(line)) {
        SSSetText(m_totals, kColCode, 1, QString());
        return;
    }
    QString stock = Cell(kColStock, line);
    if (stock.isEmpty()) {
        try {
            stock = CProductsBLL().GetCurStockByID(m_main.m_db, Cell(kColId, line).toInt());
        } catch (const CppSQLite3Exception&) {
            // A failed read leaves the stock cell empty, and as an empty cell counts as not read,
            // the next call for this line asks the database again.
            stock.clear();
        }
        SetCell(kColStock, line, stock);
    }
    const double value = StringToDouble(stock);
    SSSetText(m_totals, kColCode, 1,
              QStringLiteral("[%1] 的当前库存: [ %2 ] ")
                  .arg(Cell(kColName, line), FormatDecimal(value, m_main.m_nCountDecimals)));
    // The tolerance treats a tiny remainder as no stock, so zero and negative stock are shown in
    // red.
    SSSetColor(m_totals, kColCode, 1, kMarkBack, value > 1e-9 ? kBlack : kRed);
}

// ---- totals ---------------------------------------------------------------------------

void CQuickBillGrid::RecalcTotals()
{
    const int cd = m_main.m_nCountDecimals;
    const int md = m_main.m_nMoneyDecimals;
    const QString amountCell = GetGridCellText(m_totals, kColAmount, 1);
    // The old texts are taken before they are overwritten and formatted like the new ones, so that
    // "12.5" and "12.50" do not count as a change.
    const QString oldAmount = amountCell.isEmpty() ? FormatDecimal(0, md) : FormatDecimal(StringToDouble(amountCell), md);
    const QString oldQty = FormatDecimal(StringToDouble(GetGridCellText(m_totals, kColQty, 1)), cd);
    double qty = 0;
    double amount = 0;
    for (int line = 1; line <= Lines(); ++line) {
        if (!IsNamed(line)) {
            SetCell(kColQty, line, QString());
            SetCell(kColPrice, line, QString());
            continue;
        }
        // Each line is rounded before it is added, so the sum agrees with the lines as shown:
        // three amounts of 0.334 at two decimals give 0.99, not 1.00.
        qty += RoundQty(Number(kColQty, line));
        amount += RoundMoney(Number(kColAmount, line));
    }
    const QString newQty = FormatDecimal(qty, cd);
    const QString newAmount = FormatDecimal(amount, md);
    SSSetText(m_totals, kColQty, 1, newQty);
    SSSetText(m_totals, kColAmount, 1, newAmount);
    SSSetText(m_totals, kColPrice, 1, QString());
    // With the debt box checked, the debt text is replaced only when the amount has changed, so
    // another figure in it outlives a recalculation with the same result.
    if (!m_host.DebtChecked())
        m_host.SetDebtText(QStringLiteral("0"));
    else if (newAmount != oldAmount)
        m_host.SetDebtText(newAmount);
    if (newAmount != oldAmount || newQty != oldQty)
        m_host.EndDiscountState();
}

// ---- line commands ------------------------------------------------------------------------

bool CQuickBillGrid::RowCommand(int line, int kind)
{
    const int lines = Lines();
    if (line <= 0 || line > lines)
        return false;
    switch (kind) {
    case kInsert:
        // A further line is added when the last but one is in use, so that shifting down does not
        // push a named line onto the last one without an empty line after it.
        if (lines >= 2 && IsNamed(lines - 1))
            AddGridRow();
        // The shift runs from the bottom up, so each line is copied before the one above
        // overwrites it.
        for (int r = Lines() - 2; r >= line; --r)
            MoveLine(r, r + 1);
        EmptyLine(line);
        break;
    case kCopy: {
        if (!IsNamed(line))
            return false;
        if (lines >= 2 && IsNamed(lines - 1))
            AddGridRow();
        int last = Lines();
        while (last > 0 && !IsNamed(last))
            --last;
        const int target = last + 1;
        if (target > Lines())
            AddGridRow();
        for (int c = kColCode; c <= kColId; ++c)
            SetCell(c, target, SSGetText(m_grid, c, line));
        // The copy is read afresh: the line held another product before.
        SetCell(kColStock, target, QString());
        break;
    }
    case kDelete: {
        int last = lines;
        while (last > 0 && !IsNamed(last))
            --last;
        const int fit = m_host.LinesThatFit();
        // At or below the last named line nothing has to move up. The result is false although the
        // line was emptied, so callers must not read false as "nothing changed".
        if (line >= last) {
            EmptyLine(line);
            if (lines > fit && line != lines)
                SetLines(lines - 1);
            return false;
        }
        for (int r = line; r < lines; ++r)
            MoveLine(r + 1, r);
        SetLines(last <= fit ? fit : lines - 1);
        for (int r = last; r <= Lines(); ++r)
            EmptyLine(r);
        break;
    }
    case kClear:
        EmptyLine(line);
        break;
    default:
        return false;
    }
    // This marks the active line, which is not necessarily the line passed in.
    HighlightLine();
    return true;
}

// An open edit is closed before cells are moved. The result of RowCommand is ignored and the
// totals are recalculated regardless, because a delete can empty a line and still return false.
void CQuickBillGrid::RunRowCommand(int kind)
{
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    (void)RowCommand(line, kind);
    RecalcTotals();
}
