#pragma once
#include <QString>

#include <span>

// The columns of the profit report's four views (summary and detail, by
// customer and by product), one table a view with a row per column: its
// header, cell kind, the figure it holds, the field of the view's query a
// line shows in it and its width shares on screen and in the export. The
// grid's header, the line fill and the figures' places are all read from it.
namespace ProfitReportLayout {
enum class Kind { None, Text, Unit, Quantity, Price, Money, Cost, Rate };
// What a line writes from the column's field: None, Quantity and Price the
// text as read; Sale as money; Cost and Profit as money or stars without
// the right; Rate as a percentage. Quantity, Sale, Cost and Profit are summed.
enum class Figure { None, Quantity, Price, Sale, Cost, Profit, Rate };
struct Width {
    double share = 0;  // -1: what the others leave
    double exportShare = 0;
};
struct Entry {
    const char* header;  // UTF-8
    Kind kind;
    Figure figure;
    const char* field;  // nullptr: a line leaves the cell empty
    Width plain;        // the shop does not use product codes
    Width withCodes;
    bool merged;        // one of the cells a subtotal's label spans
};
struct Column {
    QString header;
    Kind kind = Kind::None;
    double share = 0;        // -1: what the others leave
    double exportShare = 0;
};
inline constexpr int kColumns = 12;  // column 0 and eleven more
inline constexpr int kByCustomer = 1;
inline constexpr int kByProduct = 2;
inline constexpr int kSummary = 1;
inline constexpr int kDetail = 2;

// The table of a view, one entry a column from column 0; the columns after
// its last up to kColumns stay empty.
[[nodiscard]] std::span<const Entry> Table(int view, int groupBy);
// Column c (0 .. kColumns - 1) of a view; codes: the shop uses product codes.
[[nodiscard]] Column At(int view, int groupBy, bool codes, int c);
// The columns of the line figures in a view: quantity (-1 none), sale,
// cost, profit, rate; and the first and last column merged in a subtotal.
struct Figures {
    int quantity, sale, cost, profit, rate, mergeFirst, mergeLast;
};
[[nodiscard]] Figures FiguresOf(int view, int groupBy);
// The column of a view that shows the query's field; -1 when none does.
[[nodiscard]] int ColumnOfField(int view, int groupBy, const char* field);
// The column of the name a summary line stands for (customer or product).
[[nodiscard]] inline int NameColumn(int groupBy)
{
    return ColumnOfField(kSummary, groupBy, groupBy == kByCustomer ? "CompanyName" : "ProductName");
}
}  // namespace ProfitReportLayout
