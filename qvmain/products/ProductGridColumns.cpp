#include "ProductGridColumns.h"

#include "ProdStockNames.h"

#include <CQVMainServices.h>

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
    return shown ? column.share : 0.0;
}

}  // namespace ProductGridColumns
