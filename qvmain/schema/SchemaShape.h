#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct sqlite3;

// The tables of a database and the columns of each, as PRAGMA table_info
// lists them, and every object of its sqlite_master with its definition;
// names compare as SQLite compares them (case ignored), the engine's own
// sqlite_* tables are left out of the tables. A restore holds a file's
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

    // What a shape holds beyond an expected one: the first object (a
    // trigger before a view, an index, then a table) whose definition the
    // expected shape lacks.
    struct Extra {
        QString type;   // "trigger", "view", "index" or "table"; empty: nothing
        QString name;
        QString detail; // for the log: the declaration or rule not expected
        int count = 0;  // every such object
    };

    [[nodiscard]] Gap MissingOf(const SchemaShape& expected) const;
    // An object counts as expected only as the expected shape defines it:
    // the same type, name, table and statement (SchemaStatement). A table
    // of an expected name may lack declarations (an older file, which the
    // upgrade completes), but every column declaration and table rule it
    // has, its head and its tail, are the expected table's. A plain table
    // of a name the expected shape does not know is no extra: a restore
    // leaves its rows behind (TablesBeyond); the engine's own objects count only as the expected
    // shape has them, but for the indexes of a table's own keys.
    [[nodiscard]] Extra BeyondOf(const SchemaShape& expected) const;
    // Whether the table is declared as the expected shape declares it (see
    // BeyondOf); false too when it is missing.
    [[nodiscard]] bool TableAsExpected(const QString& table, const SchemaShape& expected) const;
    // The tables of names the expected shape does not know, in
    // sqlite_master order.
    [[nodiscard]] QStringList TablesBeyond(const SchemaShape& expected) const;
    [[nodiscard]] bool isEmpty() const { return m_tables.isEmpty(); }

private:
    struct Object {
        QString type;
        QString name;
        QString table;
        QString sql;  // null for the indexes of a table's own keys
    };
    // Whether the object is one of the expected shape; detail says what is not.
    [[nodiscard]] bool Expects(const Object& object, QString& detail) const;

    struct Table {
        QString name;
        QStringList columns;  // in table_info order
        QStringList folded;   // the same, case folded
    };
    QMap<QString, Table> m_tables;  // by the folded name
    QList<Object> m_objects;        // in sqlite_master order
};
