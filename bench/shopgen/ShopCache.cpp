#include "ShopCache.h"

#include "SchemaCreator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// What data.db and syscfg are made of by the program's schema, so that a
// changed schema makes a new shop. Every creator of the start runs, so the
// shop has each table a backup of the program's has (a restore checks).
QByteArray SchemaText()
{
    QTemporaryDir dir;
    QByteArray text;
    {
        CppSQLite3DB db;
        CppSQLite3DB stats;
        db.open(dir.filePath(QStringLiteral("data.db")));
        stats.open(dir.filePath(QStringLiteral("syscfg")));
        SchemaCreator(db, stats, dir.path() + QLatin1Char('/')).CreateAll();
        for (CppSQLite3DB* file : {&db, &stats}) {
            CppSQLite3Query q = file->execQuery(
                QStringLiteral("SELECT ifnull(sql,'') FROM sqlite_master ORDER BY type, name;"));
            for (; !q.eof(); q.nextRow())
                text += q.getStringField(0).toUtf8() + '\n';
        }
    }
    return text;
}

// The size as text, and the generator: a shop is made again when either
// changes.
QByteArray SizeText(const ShopGenerator::Size& size)
{
    // Bump when the generator writes other rows for the same size.
    const QString generator = QStringLiteral("generator 3");
    return QStringLiteral("%1|%2 %3 %4 %5 %6 %7 %8 %9")
        .arg(generator)
        .arg(size.products)
        .arg(size.partners)
        .arg(size.bills)
        .arg(size.linesPerBill)
        .arg(size.years)
        .arg(size.firstDay)
        .arg(size.seed)
        .arg(QStringLiteral("%1 %2").arg(size.returns).arg(size.oversold))
        .toUtf8();
}

QString Key(const QByteArray& sizeText)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(SchemaText());
    hash.addData(sizeText);
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The size a shop was made for, beside it; a shop kept before the size was
// written gets it when it is next used.
void WriteSize(const QString& path, const QByteArray& sizeText)
{
    if (QFile::exists(path))
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(sizeText);
}

// The shops of this size made on an older schema go once a new one is
// made (a large one is most of a gigabyte), and so does what a run that
// stopped half way left a day ago.
void RemoveStale(const QString& root, const QString& keep, const QByteArray& sizeText)
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == keep)
            continue;
        QFile size(entry.filePath() + QStringLiteral("/size"));
        const bool sameSize = size.open(QIODevice::ReadOnly) && size.readAll() == sizeText;
        const bool leftOver = entry.fileName().startsWith(QStringLiteral("making-")) && entry.lastModified() < dayAgo;
        if (sameSize || leftOver)
            QDir(entry.filePath()).removeRecursively();
    }
}

}  // namespace

namespace ShopCache {

QString Folder(const ShopGenerator::Size& size)
{
    const QString root = QDir::tempPath() + QStringLiteral("/qv-bench-shops/");
    const QByteArray sizeText = SizeText(size);
    const QString key = Key(sizeText);
    const QString folder = root + key + QLatin1Char('/');
    if (QFile::exists(folder + QStringLiteral("data.db"))) {
        WriteSize(folder + QStringLiteral("size"), sizeText);
        return folder;
    }
    QDir().mkpath(root);
    QTemporaryDir part(root + QStringLiteral("making-XXXXXX"));
    {
        CppSQLite3DB db;
        CppSQLite3DB stats;
        db.open(part.filePath(QStringLiteral("data.db")));
        stats.open(part.filePath(QStringLiteral("syscfg")));
        SchemaCreator(db, stats, part.path() + QLatin1Char('/')).CreateAll();
        ShopGenerator::Build(db, size);
    }
    WriteSize(part.filePath(QStringLiteral("size")), sizeText);
    // Another run may have made it meanwhile; either copy will do.
    if (QDir().rename(part.path(), folder.chopped(1)))
        part.setAutoRemove(false);
    else if (!QFile::exists(folder + QStringLiteral("data.db")))
        std::fprintf(stderr, "could not keep the shop in %s\n", qPrintable(folder));
    RemoveStale(root, key, sizeText);
    return folder;
}

void CopyTo(const ShopGenerator::Size& size, const QString& folder)
{
    const QString from = Folder(size);
    for (const char* name : {"data.db", "syscfg"}) {
        const QString to = QDir(folder).filePath(QLatin1String(name));
        QFile::remove(to);
        QFile::copy(from + QLatin1String(name), to);
    }
}

}  // namespace ShopCache
