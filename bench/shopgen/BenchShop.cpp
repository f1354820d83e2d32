/*
 * Builds one generated shop in a temporary folder and gives out its path, copies of its files or
 * one shared connection. File does the building on its first call, and both CopyTo and Connection
 * go through it.
 */
#include "BenchShop.h"

#include "SchemaCreator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace BenchShop {

QString File(const ShopGenerator::Size& size)
{
    static QTemporaryDir folder;
    static QString path;
    // Only the first call builds, so its size holds for the whole process.
    if (!path.isEmpty())
        return path;
    path = folder.filePath(QStringLiteral("data.db"));
    CppSQLite3DB db;
    CppSQLite3DB stats;
    db.open(path);
    stats.open(folder.filePath(QStringLiteral("syscfg")));
    SchemaCreator(db, stats, folder.path() + QLatin1Char('/')).CreateTable();
    ShopGenerator::Build(db, size);
    return path;
}

void CopyTo(const ShopGenerator::Size& size, const QString& folder)
{
    const QString from = QFileInfo(File(size)).absolutePath() + QLatin1Char('/');
    // QFile::copy does not overwrite, so files of these names already in folder stay as they are.
    for (const char* name : {"data.db", "syscfg"})
        QFile::copy(from + QLatin1String(name), QDir(folder).filePath(QLatin1String(name)));
}

CppSQLite3DB& Connection(const ShopGenerator::Size& size)
{
    static CppSQLite3DB db;
    if (!db.isOpen())
        db.open(File(size));
    return db;
}

}  // namespace BenchShop
