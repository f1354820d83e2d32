#pragma once
#include <array>
#include <cstddef>

class CQVMainServices;

// The columns of a products page's grid, each defined once: its header,
// its share of the width and when it shows, what its cells hold and how
// they align. A page keeps one table in the order of its column enum and
// reads headers, widths and cell kinds from it.
namespace ProductGridColumns {

// When a column takes its share of the width; hidden columns keep their
// data (identifiers, search codes) at width 0.
enum class When {
    Always,
    Never,
    ProductCodes,  // the shop shows product codes (m_bIsProdCode)
    CostsRight,    // the operator may see purchase prices
    DeleteRight,
    EditRight
};

// What the cells of a column hold.
enum class Cell {
    Text,
    Unit,   // the unit's text, in the unit column's look
    Tick,   // the choose box of a product row
    Count,  // a quantity in the shop's count decimals
    Price,  // money in the shop's price decimals
    Button  // a command of the row (删除, 修改)
};

enum class Align { Default, Center, Right };

struct Column {
    int col;                       // the page's column number, checked against the table's order
    const char* header;
    double share;                  // of the grid's width; -1 takes what the others leave
    When when = When::Always;
    Cell cell = Cell::Text;
    Align align = Align::Default;  // the data cells'
    bool centredHeader = false;
};

// The column's share for this operator and shop: 0 when it does not show.
[[nodiscard]] double ShareOf(const Column& column, const CQVMainServices& main);

// The shares of a whole table, in column order.
template <std::size_t N>
[[nodiscard]] std::array<double, N> Shares(const Column (&table)[N], const CQVMainServices& main)
{
    std::array<double, N> shares{};
    for (std::size_t i = 0; i < N; ++i)
        shares[i] = ShareOf(table[i], main);
    return shares;
}

// True when every entry stands at the place of its column number.
template <std::size_t N>
[[nodiscard]] constexpr bool InColumnOrder(const Column (&table)[N], int first)
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].col != first + static_cast<int>(i))
            return false;
    return true;
}

}  // namespace ProductGridColumns
