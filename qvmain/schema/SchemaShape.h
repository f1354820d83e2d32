#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

struct sqlite3;

// The tables of a database and the columns of each, as PRAGMA table_info
// lists them; names compare as SQLite compares them (case ignored), the
// engine's own sqlite_* tables are left out. A restore holds a file's
// shape against the one a new shop gets. Reading a schema that cannot be
// read throws CppSQLite3Exception.
class SchemaShape {
public:
    // What a shape lacks of an expected one: the first missing table
    // (column empty) or column, in the order of the table names.
    struct Gap {
        QString table;  // empty: nothing is missing
        QString column;
        int count = 0;  // every missing table and column
    };

    [[nodiscard]] static SchemaShape Of(sqlite3* db);
    // The file opened read-only.
    [[nodiscard]] static SchemaShape OfFile(const QString& path);
    // The shape of a new shop's data.db: the start-up's creators run on new
    // files made in scratchFolder (an existing folder ending in "/"), which
    // keeps them.
    [[nodiscard]] static SchemaShape Fresh(const QString& scratchFolder);

    [[nodiscard]] Gap MissingOf(const SchemaShape& expected) const;
    [[nodiscard]] bool isEmpty() const { return m_tables.isEmpty(); }

private:
    struct Table {
        QString name;
        QStringList columns;  // in table_info order
        QStringList folded;   // the same, case folded
    };
    QMap<QString, Table> m_tables;  // by the folded name
};
