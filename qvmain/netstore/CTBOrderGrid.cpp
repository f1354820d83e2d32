/*
 * Lays out orders in a spreadsheet grid and colours the rows. An order of n lines takes n + 2
 * rows, written by WriteHead, WriteLine per line and CloseOrder, either in one go through
 * WriteOrder or in steps by a caller that keeps the row numbers. Each of these steps begins with
 * SetKind, which grows the grid if needed and records the row's kind in m_kinds, from which Paint
 * takes the colours. Reset must precede a new list, as it removes the old texts, tags, spans and
 * kinds.
 */
#include "CTBOrderGrid.h"

#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <NumberText.h>
#include <SpreadApi.h>

namespace {

// Indexed by column number like kShares; ApplyTypes reads entries 0 to kColLast, so a new column
// needs its entry at the same place in both.
const char* const kHeaders[] = {"行号",   "商品ID",   "商品名称",   "SKU值", "单价", "数量",
                                "金额",   "实收金额", "留言备注", "交易单号ID", "操作"};
constexpr double kShares[CTBOrderGrid::kColLast + 1] = {0.05, 0, -1, 0, 0.08, 0.08, 0.08, 0.08, 0.08, 0, 0.06};

double Number(const QString& text) { return StringToDouble(text); }

struct Sums {
    long long count = 0;
    double amount = 0;
    double payment = 0;
};

// Lines of 2 at 10.00 and 3 at 5.00 give count 5 and amount 35.00. A quantity of 1.5 adds 1 to the
// count but one and a half prices to the amount. Postage is not included.
Sums SumOf(const TBListedOrder& order)
{
    Sums s;
    for (const TBOrderLine& l : order.lines) {
        // The quantity counts as a whole number, as the marketplace sells.
        s.count += static_cast<long long>(Number(l.count));
        s.amount += Number(l.price) * Number(l.count);
        s.payment += Number(l.payment);
    }
    return s;
}

}  // namespace

CTBOrderGrid::CTBOrderGrid(CSpreadGrid* grid, const CQVMainServices& main) : m_grid(grid), m_main(main)
{
    InitGrid(m_grid, true, false, &main.PageFont());
    SSSetMaxCols(m_grid, kColLast);
    Reset();
}

void CTBOrderGrid::ApplyTypes()
{
    for (int c = 0; c <= kColLast; ++c)
        SSSetText(m_grid, c, 0, QString::fromUtf8(kHeaders[c]));
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SpreadCellType t;
    // The static text type goes to the whole grid first and the number types to their columns
    // afterwards; the other way round it would replace them.
    SSSetTypeStaticText(m_grid, &t, ListRowLook::kStaticStyle);
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &t);
    SSSetTypeCurrencyEx(m_grid, &t, 0, m_main.m_nPriceDecimals, -999999999999.0, 999999999999.0, u'.', u',', true);
    SSSetCellType(m_grid, kColPrice, SpreadArg::kAll, &t);
    SSSetTypeNumberEx(m_grid, &t, 0, m_main.m_nCountDecimals, -9999999999.999998, 9999999999.999998, u'.', u',',
                      true);
    SSSetCellType(m_grid, kColCount, SpreadArg::kAll, &t);
    SSSetTypeCurrencyEx(m_grid, &t, 0, m_main.m_nMoneyDecimals, -999999999999.0, 999999999999.0, u'.', u',', true,
                        QStringLiteral("¥"));
    SSSetCellType(m_grid, kColAmount, SpreadArg::kAll, &t);
    SSSetCellType(m_grid, kColPayment, SpreadArg::kAll, &t);
}

void CTBOrderGrid::Reset(int rows)
{
    SSSetEditMode(m_grid, false);
    SSClearDataRange(m_grid, 0, 1, kColLast, SpreadArg::kAll);
    // Runs over the old row count, before it changes. A tag left behind would make a click on a
    // plain cell delete or ship an order.
    for (int r = SSGetMaxRows(m_grid); r >= 1; --r)
        SSSetCellTag(m_grid, kColAction, r, QString());
    SSResetCellSpans(m_grid);
    SSSetMaxRows(m_grid, rows);
    // One entry more than rows, because the index is the row number and row 0 holds the headers:
    // 19 rows need 20 entries.
    m_kinds.assign(size_t(rows) + 1, Kind::Empty);
    ApplyTypes();
    for (int r = 1; r <= rows; ++r)
        Paint(r);
}

void CTBOrderGrid::SetWidths(int gridWidth) { SetGridColWidths(m_grid, gridWidth, kColLast + 1, kShares); }

void CTBOrderGrid::EnsureRows(int rows)
{
    if (rows > SSGetMaxRows(m_grid))
        SetRows(rows);
}

// Keeps the kinds of the remaining rows and the grid and m_kinds at matching sizes. Only added
// rows need height and colours, so shrinking stops early.
void CTBOrderGrid::SetRows(int rows)
{
    const int before = SSGetMaxRows(m_grid);
    SSSetMaxRows(m_grid, rows);
    m_kinds.resize(size_t(rows) + 1, Kind::Empty);
    if (rows <= before)
        return;
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    for (int r = before + 1; r <= rows; ++r)
        Paint(r);
}

void CTBOrderGrid::SetKind(int row, Kind kind)
{
    // Must come first, since the write to m_kinds below has no range check of its own.
    EnsureRows(row);
    m_kinds[size_t(row)] = kind;
    Paint(row);
}

void CTBOrderGrid::Paint(int row)
{
    const Kind kind = size_t(row) < m_kinds.size() ? m_kinds[size_t(row)] : Kind::Empty;
    COLORREF back = ListRowLook::kBack;
    COLORREF text = ListRowLook::kText;
    if (kind == Kind::Head) {
        back = kHeadBack;
        text = kHeadText;
    } else if (kind == Kind::Total) {
        back = kTotalBack;
        text = kTotalText;
    }
    // Starts at column 1, so the running numbers in column 0 keep their own look.
    SSSetColorRange(m_grid, 1, row, kColLast, row, back, text);
}

// No earlier highlight is remembered, so every row is repainted first. Row 0 just removes the
// highlight; otherwise only the background changes and a header row keeps its blue text.
void CTBOrderGrid::Highlight(int row)
{
    const int rows = SSGetMaxRows(m_grid);
    for (int r = 1; r <= rows; ++r)
        Paint(r);
    if (row >= 1 && row <= rows)
        SSSetColorRange(m_grid, 1, row, kColLast, row, ListRowLook::kActiveBack, kSpreadColorIgnore);
}

void CTBOrderGrid::WriteHead(int row, int number, const TBListedOrder& o)
{
    SetKind(row, Kind::Head);
    SSSetText(m_grid, 0, row, QString::number(number));
    // One arg call fills all seven places together, so a percent sign with a digit in an address
    // is not taken for a placeholder.
    SSSetText(m_grid, kColNumIid, row,
              QStringLiteral("订单号：%1，买家昵称：%2，联系电话：%3，联系地址：%4%5%6%7")
                  .arg(o.tid, o.buyerNick, o.mobile, o.state, o.city, o.district, o.address));
    // Spans 8 - 1 + 1 = 8 columns, 1 to 8, and leaves the order number and action columns free.
    SSAddCellSpan(m_grid, kColNumIid, row, kColRemark - kColNumIid + 1, 1);
    SSSetText(m_grid, kColTid, row, o.tid);
}

void CTBOrderGrid::WriteLine(int row, const TBListedOrder& order, const TBOrderLine& l)
{
    SetKind(row, Kind::Line);
    const double price = Number(l.price);
    const double count = Number(l.count);
    SSSetText(m_grid, kColNumIid, row, l.numIid);
    SSSetText(m_grid, kColTitle, row, l.title);
    SSSetText(m_grid, kColSku, row, l.sku);
    SSSetText(m_grid, kColPrice, row, FormatDecimal(price, m_main.m_nPriceDecimals));
    SSSetText(m_grid, kColCount, row, FormatDecimal(count, m_main.m_nCountDecimals));
    SSSetText(m_grid, kColAmount, row, FormatDecimal(price * count, m_main.m_nMoneyDecimals));
    SSSetText(m_grid, kColPayment, row, FormatDecimal(Number(l.payment), m_main.m_nMoneyDecimals));
    SSSetText(m_grid, kColRemark, row, l.remark);
    SSSetText(m_grid, kColTid, row, order.tid);
}

// Payments of 30 and 20 with postage of 8 give 58 here, while the payment column of the same row
// shows 50.
QString CTBOrderGrid::SubtotalText(const TBListedOrder& order) const
{
    const double postFee = Number(order.postFee);
    const int places = m_main.m_nMoneyDecimals;
    return QStringLiteral("小计           本单实收金额%1 （其中含运费:%2 ）")
        .arg(FormatDecimal(SumOf(order).payment + postFee, places), FormatDecimal(postFee, places));
}

// Needs the header and line rows written before it. With the header at row 4 and two lines, the
// subtotal goes to row 7, the number spans rows 4 to 7, and the delete button stands on row 6.
void CTBOrderGrid::CloseOrder(int headRow, int number, const TBListedOrder& o)
{
    const int lines = int(o.lines.size());
    const int row = headRow + lines + 1;
    SetKind(row, Kind::Total);
    const Sums s = SumOf(o);
    const int places = m_main.m_nMoneyDecimals;
    SSSetText(m_grid, kColNumIid, row, SubtotalText(o));
    SSAddCellSpan(m_grid, kColNumIid, row, kColPrice - kColNumIid + 1, 1);
    SSSetText(m_grid, kColCount, row, FormatDecimal(double(s.count), m_main.m_nCountDecimals));
    SSSetText(m_grid, kColAmount, row, FormatDecimal(s.amount, places));
    SSSetText(m_grid, kColPayment, row, FormatDecimal(s.payment, places));
    SSSetText(m_grid, kColTid, row, o.tid);
    SSSetText(m_grid, 0, headRow, QString::number(number));
    SSAddCellSpan(m_grid, 0, headRow, 1, lines + 2);

    SpreadCellType button;
    SSSetTypeButton(m_grid, &button, ListRowLook::kButtonStyle, QStringLiteral("发货"), FlatButtonColors());
    SSSetCellType(m_grid, kColAction, row, &button);
    SSSetCellTag(m_grid, kColAction, row, kDeliverTag);
    // The last line row, or the header row of an order without lines.
    const int last = headRow + lines;
    SSSetTypeButton(m_grid, &button, ListRowLook::kButtonStyle, QStringLiteral("删除"), FlatButtonColors());
    SSSetCellType(m_grid, kColAction, last, &button);
    SSSetCellTag(m_grid, kColAction, last, kDeleteTag);
}

int CTBOrderGrid::WriteOrder(int row, int number, const TBListedOrder& order)
{
    WriteHead(row, number, order);
    for (size_t i = 0; i < order.lines.size(); ++i)
        WriteLine(row + 1 + int(i), order, order.lines[i]);
    CloseOrder(row, number, order);
    return row + int(order.lines.size()) + 2;
}

// Writes nothing when row lies beyond the last row, as after a list that fills the grid exactly.
void CTBOrderGrid::NumberRows(int row, int firstNumber)
{
    const int rows = SSGetMaxRows(m_grid);
    for (int r = row, n = firstNumber; r <= rows; ++r, ++n)
        SSSetText(m_grid, 0, r, QString::number(n));
}
