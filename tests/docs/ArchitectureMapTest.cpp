// The map of the code says what the build does: each row's "may use" names
// exactly the project's libraries that the row's targets link.
#include "CMakeLinks.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString readMap()
{
    QFile file(QStringLiteral(QV_SOURCE_DIR "/docs/ARCHITECTURE.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

std::string sorted(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QStringLiteral(", ")).toStdString();
}

// Tests, benchmarks and fuzz targets are described by folder, not by link.
bool describedByFolder(const MapRow& row)
{
    for (const char* folder : {"`tests/", "`bench/", "`fuzz/"})
        if (row.folder.startsWith(QLatin1String(folder)))
            return true;
    return false;
}

}  // namespace

TEST(ArchitectureMap, MayUseIsWhatTheTargetsLink)
{
    const CMakeLinks build = CMakeLinks::Read(QStringLiteral(QV_SOURCE_DIR));
    ASSERT_TRUE(build.targets.contains(QStringLiteral("QVBLL")));
    const QList<MapRow> rows = ReadMapRows(readMap(), build.targets);
    ASSERT_GT(rows.size(), 20);
    for (const MapRow& row : rows) {
        if (row.open || describedByFolder(row))
            continue;
        QSet<QString> linked;
        for (const QString& target : row.targets)
            linked.unite(build.links.value(target));
        linked.subtract(row.targets);
        EXPECT_EQ(sorted(row.mayUse), sorted(linked))
            << "docs/ARCHITECTURE.md:" << row.line << " (" << row.folder.toStdString()
            << "): the first list is the map's, the second the link lines'";
    }
}

TEST(ArchitectureMap, NoLineOver400Characters)
{
    const QStringList lines = readMap().split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n)
        EXPECT_LE(lines[n].size(), 400) << "docs/ARCHITECTURE.md:" << n + 1;
}
