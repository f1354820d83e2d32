#pragma once
// What a waybill program folder of the tests and pictures holds besides
// printdata.db: the shipped courier templates of the build (the editor
// opens them from BackupNoteFiles) and a small area.db.
#include <CppSQLite3DB.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <array>
#include <vector>

inline void CopyCourierTemplates(const QString& programFolder)
{
    const QDir from(QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles"));
    const QString to = QDir(programFolder).filePath(QStringLiteral("BackupNoteFiles"));
    QDir().mkpath(to);
    for (const QString& name : from.entryList({QStringLiteral("*Bill.ndf")}, QDir::Files))
        QFile::copy(from.filePath(name), to + QLatin1Char('/') + name);
}

// area.db: 广东省 with 深圳市 (南山区, 福田区) and 东莞市 (no districts),
// 北京 with 北京市 (朝阳区), and the extra rows (id, name, parent id).
inline void WriteTestAreas(const QString& programFolder, const std::vector<std::array<const char*, 3>>& extra = {})
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("area.db"));
    QFile::remove(file);
    CppSQLite3DB area;
    area.open(file);
    area.execDML(QStringLiteral("CREATE TABLE net_tbcity (id TEXT, name TEXT, parent_id TEXT, type TEXT);"));
    std::vector<std::array<const char*, 3>> rows = {
        {"2", "广东省", "1"},  {"3", "北京", "1"},      {"20", "深圳市", "2"},   {"21", "东莞市", "2"},
        {"30", "北京市", "3"}, {"200", "南山区", "20"}, {"201", "福田区", "20"}, {"300", "朝阳区", "30"},
    };
    rows.insert(rows.end(), extra.begin(), extra.end());
    for (const auto& r : rows)
        area.execDML(QStringLiteral("INSERT INTO net_tbcity VALUES (?, ?, ?, '');"), {r[0], r[1], r[2]});
}
