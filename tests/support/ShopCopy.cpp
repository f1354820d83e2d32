/*
 * Builds small or whole shop databases, damages them and counts their bills. WriteWhole copies a
 * shop made once per process and then lets Write add the bills; DamageTable works on the raw file
 * after asking the engine where the table lies.
 */
#include "ShopCopy.h"

#include "CppSQLite3DB.h"
#include "SchemaFixture.h"
#include "SchemaTables.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
        // A table already there is left alone, so a second call adds bills but no second
        // SystemInfo row.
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

void WriteWhole(const QString& path, int saleBills)
{
    // Made once per process and copied: the creators take a while.
    static QTemporaryDir dir;
    // The connection closes when the lambda returns, so the file is at rest before it is copied.
    static const QString shop = [] {
        const QString folder = dir.path() + QLatin1Char('/');
        SchemaFixture::CreateFiles(folder);
        CppSQLite3DB db;
        db.open(folder + QStringLiteral("data.db"));
        db.execDML(QStringLiteral("DELETE FROM SystemInfo"));
        db.execDML(QStringLiteral("INSERT INTO SystemInfo DEFAULT VALUES"));
        return folder + QStringLiteral("data.db");
    }();
    ASSERT_TRUE(QFile::copy(shop, path)) << path.toStdString();
    // The tables exist by now, so this adds just the bills.
    Write(path, saleBills);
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
    // Pages count from 1: with 4096-byte pages, page 5 starts at byte 16384.
    f.seek(qint64(page - 1) * pageSize);
    f.write(QByteArray(12, '\x7f'));
}

int SaleBills(const QString& path)
{
    // Opening a missing file would create it, as Write relies on, so a missing file is answered
    // first.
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
