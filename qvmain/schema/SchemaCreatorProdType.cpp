#include "SchemaCreator.h"

#include "SchemaTables.h"

bool SchemaCreator::CreatProdTypeTable()
{
    const TableDefinition& catalogue = SchemaTables::get(u"SystemProdType");
    // A catalogue without the clothing trade (or one that cannot be counted)
    // is from an older version: drop it and seed the current one. The drop
    // stands on its own; its failure reaches the start-up.
    if (m_sysBll.IsExistNewColthing(m_db) <= 0 && m_db.tableExists(catalogue.name))
        m_db.execDML(QStringLiteral("DROP table SystemProdType"));

    return inUnitOfWork(QStringLiteral("CreatProdTypeTable"), [this, &catalogue] { createIfMissing(catalogue); });
}
