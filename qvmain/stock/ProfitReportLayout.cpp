/*
 * Keeps one constexpr column table for each pairing of view and grouping and answers lookups from
 * it. Table picks the array, and At, FiguresOf and ColumnOfField go through it, so a column's
 * place is written down once, by its position in the array. Sound checks the four tables at
 * compile time; that is why a sum, cost or profit column can be used as an index without a test,
 * while the quantity, which one table lacks, still needs one.
 */
#include "ProfitReportLayout.h"

#include <cstddef>
#include <string_view>

namespace L = ProfitReportLayout;

namespace {

using K = L::Kind;
using F = L::Figure;
using W = L::Width;

// A column with no share on screen or in the export. Its field is still read when the entry names
// one, as the BillCode entries do.
constexpr W kNone{0, 0};
constexpr W kRest{-1, -1};

// A column as wide with product codes as without.
constexpr L::Entry Col(const char* header, K kind, F figure, const char* field, W width, bool merged = false)
{
    // The one width serves both settings. A call's sixth argument picks the overload: kMerged
    // selects this one, a second Width the other.
    return {header, kind, figure, field, width, width, merged};
}
// A column whose width follows the product codes setting.
constexpr L::Entry Col(const char* header, K kind, F figure, const char* field, W plain, W withCodes,
                       bool merged = false)
{
    return {header, kind, figure, field, plain, withCodes, merged};
}

constexpr bool kMerged = true;

// On screen the fixed shares add up to 0.06 + 3 * 0.16 + 0.12 = 0.66, which leaves 0.34 to the
// name. In the export the row number has no share, so 0.40 is left.
constexpr L::Entry kSummaryByCustomer[] = {
    Col("行号", K::None, F::None, nullptr, {0.06, 0}),
    Col("客户名称", K::Text, F::None, "CompanyName", kRest, kMerged),
    Col("折后金额", K::Money, F::Sale, "SaleAmount", {0.16, 0.16}),
    Col("成本金额", K::Cost, F::Cost, "CostAmount", {0.16, 0.16}),
    Col("利润金额", K::Cost, F::Profit, "Profit", {0.16, 0.16}),
    Col("利润率", K::Rate, F::Rate, "ProfitRate", {0.12, 0.12}),
    Col("ID", K::None, F::None, nullptr, kNone),
};

// Showing the code takes its room from the name: on screen the name keeps 0.31 without codes and
// 0.23 with them.
constexpr L::Entry kSummaryByProduct[] = {
    Col("行号", K::None, F::None, nullptr, {0.06, 0}),
    Col("货品代码", K::Text, F::None, "ProductCode", kNone, {0.08, 0.12}, kMerged),
    Col("品名规格", K::Text, F::None, "ProductName", kRest, kMerged),
    Col("单位", K::Unit, F::None, "UnitName", {0.06, 0.06}, kMerged),
    Col("数量", K::Quantity, F::Quantity, "OutCount", {0.12, 0.10}),
    Col("折后金额", K::Money, F::Sale, "SaleAmount", {0.13, 0.13}),
    Col("成本金额", K::Cost, F::Cost, "CostAmount", {0.13, 0.13}),
    Col("利润金额", K::Cost, F::Profit, "Profit", {0.13, 0.13}),
    Col("利润率", K::Rate, F::Rate, "ProfitRate", {0.06, 0.10}),
    Col("ID", K::None, F::None, nullptr, kNone),
};

// The last column of a detail line keeps its bill's code out of sight.
constexpr L::Entry kDetailByCustomer[] = {
    Col("行号", K::None, F::None, nullptr, {0.06, 0}),
    Col("日期", K::Text, F::None, "BillDate", {0.08, 0.10}),
    Col("货品代码", K::Text, F::None, "ProductCode", kNone, {0.08, 0.125}, kMerged),
    Col("品名规格", K::Text, F::None, "ProductName", kRest, kMerged),
    Col("单位", K::Unit, F::None, "UnitName", {0.05, 0.05}, kMerged),
    Col("数量", K::Quantity, F::Quantity, "OutCount", {0.10, 0.10}),
    Col("折后单价", K::Price, F::Price, "SalePrice", {0.08, 0.10}),
    Col("折后金额", K::Money, F::Sale, "SaleAmount", {0.15, 0.15}, {0.12, 0.12}),
    Col("成本金额", K::Cost, F::Cost, "CostAmount", {0.15, 0.15}, {0.12, 0.12}),
    Col("利润金额", K::Cost, F::Profit, "Profit", {0.15, 0.15}, {0.10, 0.10}),
    Col("利润率", K::Rate, F::Rate, "ProfitRate", {0.06, 0.08}),
    Col("", K::None, F::None, "BillCode", kNone),
};

// Twelve entries, which is all kColumns allows, so another column here needs a larger kColumns.
// The product code has no field and no width: the group's heading names the product instead.
constexpr L::Entry kDetailByProduct[] = {
    Col("行号", K::None, F::None, nullptr, {0.06, 0}),
    Col("日期", K::Text, F::None, "BillDate", {0.08, 0.10}),
    Col("客户名称", K::Text, F::None, "CompanyName", kRest, kMerged),
    Col("单位", K::Unit, F::None, "UnitName", {0.05, 0.05}, kMerged),
    Col("数量", K::Quantity, F::Quantity, "OutCount", {0.10, 0.10}),
    Col("折后单价", K::Price, F::Price, "SalePrice", {0.10, 0.10}),
    Col("折后金额", K::Money, F::Sale, "SaleAmount", {0.13, 0.13}),
    Col("成本金额", K::Cost, F::Cost, "CostAmount", {0.13, 0.13}),
    Col("利润金额", K::Cost, F::Profit, "Profit", {0.13, 0.13}),
    Col("利润率", K::Rate, F::Rate, "ProfitRate", {0.06, 0.10}),
    Col("货品代码", K::None, F::None, nullptr, kNone),
    Col("", K::None, F::None, "BillCode", kNone),
};

// The column of a figure, -1 when the view has none.
constexpr int ColumnOf(std::span<const L::Entry> table, F figure)
{
    for (std::size_t c = 0; c < table.size(); ++c)
        if (table[c].figure == figure)
            return static_cast<int>(c);
    return -1;
}

// Ties an entry's cell kind to its figure, so that a cost or profit cannot be declared as plain
// money. A new Figure without a case here ends at the false below, and a table using it does not
// compile.
constexpr bool KindFits(const L::Entry& e)
{
    switch (e.figure) {
    case F::None: return e.kind == K::None || e.kind == K::Text || e.kind == K::Unit;
    case F::Quantity: return e.kind == K::Quantity;
    case F::Price: return e.kind == K::Price;
    case F::Sale: return e.kind == K::Money;
    case F::Cost:
    case F::Profit: return e.kind == K::Cost;
    case F::Rate: return e.kind == K::Rate;
    }
    return false;
}

// What the fill and FiguresOf rely on: every figure at most once and read
// from a field, each cell kind fitting its figure, the sums and the rate
// present, the subtotal's cells side by side before the first figure.
constexpr bool Sound(std::span<const L::Entry> table)
{
    // A row's texts are kColumns long and are indexed by table position, so a longer table would
    // write past their end.
    if (table.size() > static_cast<std::size_t>(L::kColumns))
        return false;
    for (F f : {F::Quantity, F::Price, F::Sale, F::Cost, F::Profit, F::Rate}) {
        int seen = 0;
        for (const L::Entry& e : table)
            seen += e.figure == f ? 1 : 0;
        // Quantity and price may be missing, as in the summary by customer; a missing sale, cost,
        // profit or rate fails the check.
        if (seen > 1 || (seen == 0 && f != F::Quantity && f != F::Price))
            return false;
    }
    int first = -1, last = -1, figure = -1;
    for (std::size_t c = 0; c < table.size(); ++c) {
        const L::Entry& e = table[c];
        if (!KindFits(e) || (e.figure != F::None && !e.field))
            return false;
        if (e.figure != F::None && figure < 0)
            figure = static_cast<int>(c);
        if (e.merged) {
            // A gap between merged cells fails, because a subtotal's span is one start column and
            // a length.
            if (last >= 0 && last != static_cast<int>(c) - 1)
                return false;
            first = first < 0 ? static_cast<int>(c) : first;
            last = static_cast<int>(c);
        }
    }
    // At least one cell must be merged and column 0 must not be. For the detail by customer, cells
    // 2 to 4 are merged and the first figure is column 5, so 4 < 5 holds. It follows that no
    // figure sits in column 0.
    return first > 0 && last < figure;
}

static_assert(Sound(kSummaryByCustomer) && Sound(kSummaryByProduct) && Sound(kDetailByCustomer)
              && Sound(kDetailByProduct));

}  // namespace

// Any view other than kSummary gets a detail table, and any grouping other than kByCustomer a
// product table. The spans point at static arrays and stay valid. One side of the choice is made a
// span explicitly, since bare arrays of 7 and 10 entries would meet as pointers and lose their
// lengths.
std::span<const L::Entry> L::Table(int view, int groupBy)
{
    if (view == kSummary)
        return groupBy == kByCustomer ? std::span<const Entry>(kSummaryByCustomer) : kSummaryByProduct;
    return groupBy == kByCustomer ? std::span<const Entry>(kDetailByCustomer) : kDetailByProduct;
}

L::Column L::At(int view, int groupBy, bool codes, int c)
{
    const std::span<const Entry> table = Table(view, groupBy);
    // Callers may walk all kColumns: in the summary by customer, columns 7 to 11 come back with no
    // header, kind None and zero shares.
    if (c < 0 || c >= static_cast<int>(table.size()))
        return {};
    const Entry& e = table[c];
    const Width& w = codes ? e.withCodes : e.plain;
    // The first byte is read to tell an empty header, so a header may be "" but not nullptr.
    return {*e.header ? QString::fromUtf8(e.header) : QString(), e.kind, w.share, w.exportShare};
}

L::Figures L::FiguresOf(int view, int groupBy)
{
    const std::span<const Entry> table = Table(view, groupBy);
    int first = -1, last = -1;
    for (int c = 0; c < static_cast<int>(table.size()); ++c)
        if (table[c].merged) {
            // Sound has proved the merged cells adjacent, so the first and the last describe them
            // all: 2 and 4 in the detail by customer, 2 and 3 in the detail by product.
            first = first < 0 ? c : first;
            last = c;
        }
    return {ColumnOf(table, Figure::Quantity), ColumnOf(table, Figure::Sale), ColumnOf(table, Figure::Cost),
            ColumnOf(table, Figure::Profit), ColumnOf(table, Figure::Rate), first, last};
}

// Compares the names by content, case included; field must not be nullptr. "ProductName" gives 2
// in the summary by product, "CompanyName" gives -1 there.
int L::ColumnOfField(int view, int groupBy, const char* field)
{
    const std::span<const Entry> table = Table(view, groupBy);
    for (size_t c = 0; c < table.size(); ++c)
        if (table[c].field && std::string_view(table[c].field) == field)
            return int(c);
    return -1;
}
