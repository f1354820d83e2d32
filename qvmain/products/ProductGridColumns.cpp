/*
 * Weighs a column's condition against shop settings and operator rights to get its width share,
 * and derives the export's two parallel lists from the same table.
 */
#include "ProductGridColumns.h"

#include "ProdStockNames.h"

#include <CQVMainServices.h>

#include <QStringList>

namespace ProductGridColumns {

double ShareOf(const Column& column, const CQVMainServices& main)
{
    namespace PS = ProdStockNames;
    bool shown = true;
    switch (column.when) {
    case When::Always: break;
    case When::Never: shown = false; break;
    case When::ProductCodes: shown = main.m_bIsProdCode; break;
    case When::CostsRight: shown = main.HasRight(PS::kRightCosts); break;
    case When::DeleteRight: shown = main.HasRight(PS::kRightDelete); break;
    case When::EditRight: shown = main.HasRight(PS::kRightEdit); break;
    }
    // A share of -1 passes through unchanged when the column shows; hidden gives 0.0 in either
    // case.
    return shown ? column.share : 0.0;
}

ExportColumns ExportOf(const Column* table, std::size_t count)
{
    QStringList titles;
    QStringList fields;
    // Titles and fields grow together, so the nth title belongs to the nth field; a comma inside a
    // title would shift that pairing.
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].source.exportTitle) {
            titles << QString::fromUtf8(table[i].source.exportTitle);
            fields << QString::fromLatin1(table[i].source.field);
        }
    return {titles.join(u','), fields.join(u',')};
}

}  // namespace ProductGridColumns
