#include "ShopCopy.h"

#include "CppSQLite3DB.h"
#include "SchemaTables.h"

#include <QFileInfo>

namespace ShopCopy {

QStringList DataTables()
{
    return {QStringLiteral("SaleBills"), QStringLiteral("PurBills"), QStringLiteral("Products"),
            QStringLiteral("SystemInfo")};
}

void Write(const QString& path, int saleBills, const QStringList& tables)
{
    CppSQLite3DB db;
    db.open(path);
    for (const QString& table : tables)
        if (!db.tableExists(table))
            db.execDML(SchemaTables::get(table).create);
    for (int i = 0; i < saleBills; ++i)
        db.execDML(QStringLiteral("INSERT INTO SaleBills (BillCode) VALUES (?)"), {QStringLiteral("XS%1").arg(i)});
}

int SaleBills(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return -1;
    try {
        CppSQLite3DB db;
        db.open(path);
        return db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills"));
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

}  // namespace ShopCopy
