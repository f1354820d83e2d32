#include "ShopCopy.h"

#include "CppSQLite3DB.h"
#include "SchemaTables.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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
    for (const QString& table : tables) {
        if (db.tableExists(table))
            continue;
        db.execDML(SchemaTables::get(table).create);
        // Every shop has its one row of system information.
        if (table == QLatin1String("SystemInfo"))
            db.execDML(QStringLiteral("INSERT INTO SystemInfo DEFAULT VALUES"));
    }
    for (int i = 0; i < saleBills; ++i)
        db.execDML(QStringLiteral("INSERT INTO SaleBills (BillCode) VALUES (?)"), {QStringLiteral("XS%1").arg(i)});
}

void DamageTable(const QString& path, const QString& table)
{
    CppSQLite3DB db;
    db.open(path);
    const int page = db.execScalar(QStringLiteral("select rootpage from sqlite_master where name=?"), {table});
    const int pageSize = db.execScalar(QStringLiteral("pragma page_size"));
    db.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(page - 1) * pageSize);
    f.write(QByteArray(12, '\x7f'));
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
