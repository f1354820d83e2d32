#pragma once
#include <QMap>
#include <QSet>
#include <QString>

// The project's own targets and what each links, read from the
// CMakeLists.txt files of a source tree (tests, benchmarks, fuzz targets and
// build folders left out: the map does not describe them target by target).
struct CMakeLinks {
    QSet<QString> targets;
    QMap<QString, QSet<QString>> links;  // target -> the project's targets it links

    [[nodiscard]] static CMakeLinks Read(const QString& sourceDir);
};

// The rows of the map's table of deliverables: the targets a row names in
// its second column and the project targets its last column names.
struct MapRow {
    int line = 0;
    QString folder;
    QSet<QString> targets;
    QSet<QString> mayUse;
    bool open = false;  // "everything above" or "anything": not a list to compare
};

[[nodiscard]] QList<MapRow> ReadMapRows(const QString& markdown, const QSet<QString>& knownTargets);
