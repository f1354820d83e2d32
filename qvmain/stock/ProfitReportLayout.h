#pragma once
#include <QString>

// The columns of the profit report's four views (summary and detail, by
// customer and by product): header, cell kind and width shares of the
// visible grid and of the export copy.
namespace ProfitReportLayout {
enum class Kind { None, Text, Unit, Quantity, Price, Money, Cost, Rate };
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

// Column c (0 .. kColumns - 1) of a view; codes: the shop uses product codes.
[[nodiscard]] Column At(int view, int groupBy, bool codes, int c);
// The columns of the line figures in a view: quantity (-1 none), sale,
// cost, profit, rate; and the first and last column merged in a subtotal.
struct Figures {
    int quantity, sale, cost, profit, rate, mergeFirst, mergeLast;
};
[[nodiscard]] Figures FiguresOf(int view, int groupBy);
}  // namespace ProfitReportLayout
