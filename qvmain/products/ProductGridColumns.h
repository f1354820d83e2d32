#pragma once
#include <QString>

#include <array>
#include <cstddef>

class CQVMainServices;

// The columns of a products page's grid, each defined once: its header,
// the field of the products list it shows and its title in the export, its
// share of the width and when it shows, what its cells hold and how they
// align. A page keeps one table in the order of its column enum and reads
// headers, fields, the export, widths and cell kinds from it.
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

// Where a column's values come from and go: the field of the products list
// (CProductsBLL::ListProductsByTypeID) the fill writes into its cells, and
// its title in the export of that list, which writes the columns that have
// one in column order.
struct Source {
    const char* field = nullptr;
    const char* exportTitle = nullptr;
};

struct Column {
    int col;                       // the page's column number, checked against the table's order
    const char* header;
    Source source;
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

// Each column's field in a row of the query, -1 for a column without one.
template <std::size_t N, class Query>
[[nodiscard]] std::array<int, N> FieldIndexes(const Column (&table)[N], Query& query)
{
    std::array<int, N> indexes{};
    for (std::size_t i = 0; i < N; ++i)
        indexes[i] = table[i].source.field ? query.fieldIndex(QString::fromLatin1(table[i].source.field)) : -1;
    return indexes;
}

// The export's titles and the fields under them, each a comma-separated
// list, of the columns that have an export title.
struct ExportColumns {
    QString titles;
    QString fields;
};
[[nodiscard]] ExportColumns ExportOf(const Column* table, std::size_t count);
template <std::size_t N>
[[nodiscard]] ExportColumns ExportOf(const Column (&table)[N])
{
    return ExportOf(table, N);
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

// True when every exported column names the field it exports.
template <std::size_t N>
[[nodiscard]] constexpr bool ExportsHaveFields(const Column (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].source.exportTitle && !table[i].source.field)
            return false;
    return true;
}

}  // namespace ProductGridColumns
