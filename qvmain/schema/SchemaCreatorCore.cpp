#include "SchemaCreator.h"

#include "SchemaTables.h"

namespace {

// The order in which CreateTable makes the core tables; the two older order
// tables follow the current ones.
const char* const kCoreOrder[] = {
    "AdvancedBaseData", "ActiveNotes", "BillDataImportTemp", "net_tbshop", "net_tbprodjhb", "net_tbprod",
    "net_tbbillmain", "net_tbbillitem", "net_tbcity", "net_tblogst", "net_tbaddress", "net_tbrefund",
    "net_billmain", "net_billitem", "SysSetting", "Func", "OperateInfo", "ProdCache", "UserSelProdType",
    "SysPrintData", "Companies", "SaleBills", "SaleBillItems", "PurBills", "PurBillItems", "CompPrice",
    "Account", "AccountMonth", "BaseData", "Products", "OnlineProducts", "Stocks", "BillCode", "User",
    "Resource", "UserResource", "OnlineUser", "SearchHistory", "SystemInfo",
};

// Lookup indexes the store and clothing tables lack: every item read deletes
// and recounts by item and SKU, every clothing search looks a bill's variant
// lines up by its code, and every product stored with variants (a clothing
// import row) looks its variant stock up by product and SKU, the stock
// recomputation sums it by product. Without them those walks grow with the
// square of the rows. Made on every start, so older shops get them too.
const char* const kLookupIndexes[] = {
    "CREATE INDEX IF NOT EXISTS net_tbprod_item ON net_tbprod(num_iid, sku_id)",
    "CREATE INDEX IF NOT EXISTS net_tbprodjhb_item ON net_tbprodjhb(num_iid, sku_id)",
    "CREATE INDEX IF NOT EXISTS ClthSKUBillItems_bill ON ClthSKUBillItems(BillType, BillCode)",
    "CREATE INDEX IF NOT EXISTS ProdStyleStock_prod ON ProdStyleStock(ProdID, SKUID)",
    // The bill lists of a range name these date indexes: a shop whose tables
    // came without them must still open its lists.
    "CREATE INDEX IF NOT EXISTS SaleBills_INDEX_Date ON SaleBills(BillDate)",
    "CREATE INDEX IF NOT EXISTS PurBills_Date ON PurBills(BillDate)",
    // The profit reports read the sale rows of the ledger in a range of
    // dates; only sale rows are indexed, so goods in pay nothing for it.
    "CREATE INDEX IF NOT EXISTS Stocks_sale_date ON Stocks(BillDate) WHERE BillType='出货'",
    // The journal's lists and the fund report read one range of its dates.
    "CREATE INDEX IF NOT EXISTS Account_date ON Account(AccountDate)",
    // The ledger rows changed since their product was last costed: whether a
    // costing run is due, and which products it costs, without a scan.
    "CREATE INDEX IF NOT EXISTS Stocks_changed ON Stocks(ProductID) WHERE IsCale2<>1",
};

}  // namespace

bool SchemaCreator::CreateTable()
{
    // The statistics file first; a failure there only leaves its table
    // missing and must not keep data.db from being made.
    try {
        const TableDefinition& usage = SchemaTables::get(u"OperateInfo");
        if (!m_statsDb.tableExists(usage.name))
            m_statsDb.execDML(usage.create);
    } catch (const CppSQLite3Exception&) {
    }

    return inUnitOfWork(QStringLiteral("CreateTable"), [this] {
        for (const char* name : kCoreOrder)
            createIfMissing(SchemaTables::get(QString::fromLatin1(name)));
        CreateClothingTables();
        for (const char* index : kLookupIndexes)
            exec(QString::fromUtf8(index));
    });
}

bool SchemaCreator::CreatProjectTable()
{
    return inUnitOfWork(QStringLiteral("CreatProjectTable"),
                        [this] { createIfMissing(SchemaTables::get(u"Project")); });
}

void SchemaCreator::CreateClothingTables()
{
    for (const char* name : {"StyleType", "StyleColor", "StyleData"}) {
        const TableDefinition& t = SchemaTables::get(QString::fromLatin1(name));
        if (!m_db.tableExists(t.name))
            exec(t.create);
    }
    const TableDefinition& sizes = SchemaTables::get(u"StyleTypeSizeRel");
    if (!m_db.tableExists(sizes.name)) {
        exec(sizes.create);
        SeedClothingData();
    }
    for (const char* name : {"ProdStyleStock", "ClthSKUBillItems", "StyleSize"}) {
        const TableDefinition& t = SchemaTables::get(QString::fromLatin1(name));
        if (!m_db.tableExists(t.name))
            exec(t.create);
    }
}

void SchemaCreator::SeedClothingData()
{
    // A new size table brings the seed colours and style types with it,
    // replacing whatever was there.
    exec(QStringLiteral("delete from StyleColor;"));
    exec(QStringLiteral("delete from StyleType;"));
    exec(QStringLiteral("delete from StyleTypeSizeRel;"));
    seed(QStringLiteral("StyleColor"), QStringLiteral("StyleColor"));
    seed(QStringLiteral("StyleType"), QStringLiteral("StyleType"));
    seed(QStringLiteral("StyleTypeSizeRel"), QStringLiteral("StyleTypeSizeRel"));
}
