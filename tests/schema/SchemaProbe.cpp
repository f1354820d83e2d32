/*
 * Turns a SQLite database into plain texts, lists and counts that a test can compare. The table
 * and index lists come from sqlite_master in name order, and tableInfo() and dump() build on the
 * table list, so equal databases give equal texts. The functions keep no state and only run
 * queries on the caller's open connection.
 */
#include "SchemaProbe.h"

QStringList SchemaProbe::tables(CppSQLite3DB& db)
{
    QStringList names;
    CppSQLite3Query q = db.execQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (; !q.eof(); q.nextRow())
        names << q.fieldValue(0);
    return names;
}

QStringList SchemaProbe::indexes(CppSQLite3DB& db)
{
    QStringList names;
    // SQLite keeps no sql text for the indexes it makes itself for UNIQUE and PRIMARY KEY, so this
    // condition leaves them out.
    CppSQLite3Query q = db.execQuery(QStringLiteral(
        "SELECT name || ' ON ' || tbl_name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name"));
    for (; !q.eof(); q.nextRow())
        names << q.fieldValue(0);
    return names;
}

QString SchemaProbe::tableInfo(CppSQLite3DB& db)
{
    QString out;
    for (const QString& table : tables(db)) {
        if (table == QLatin1String("sqlite_sequence"))
            continue;
        out += table + QLatin1Char('\n');
        // Table names come from sqlite_master, never from outside.
        CppSQLite3Query q = db.execQuery(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        for (; !q.eof(); q.nextRow()) {
            // Field 4 is the column's default, null when none is declared. One arg() call fills
            // all six places at once, so a percent sign inside a value is not taken for a place.
            out += QStringLiteral("  %1|%2|%3|%4|%5|%6\n")
                       .arg(q.fieldValue(0), q.fieldValue(1), q.fieldValue(2), q.fieldValue(3),
                            q.fieldIsNull(4) ? QStringLiteral("NULL") : q.fieldValue(4), q.fieldValue(5));
        }
    }
    for (const QString& index : indexes(db))
        out += QStringLiteral("index %1\n").arg(index);
    return out;
}

QString SchemaProbe::dump(CppSQLite3DB& db)
{
    QString out;
    CppSQLite3Query s = db.execQuery(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (; !s.eof(); s.nextRow())
        out += s.fieldValue(0) + QLatin1Char(' ') + s.fieldValue(1) + QLatin1Char(' ') + s.fieldValue(2) + QLatin1Char('\n');
    for (const QString& table : tables(db)) {
        QStringList cols;
        CppSQLite3Query c = db.execQuery(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        // quote() writes a null as the word NULL; a bare null would make the whole joined row
        // null. A row of 1, null and 'a' reads 1|NULL|'a', and the number 1 stays distinct from
        // the text '1'.
        for (; !c.eof(); c.nextRow())
            cols << QStringLiteral("quote(\"%1\")").arg(c.fieldValue(1));
        CppSQLite3Query rows =
            db.execQuery(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(cols.join(QStringLiteral("||'|'||")), table));
        for (; !rows.eof(); rows.nextRow())
            out += table + QLatin1Char(':') + rows.fieldValue(0) + QLatin1Char('\n');
    }
    return out;
}

int SchemaProbe::count(CppSQLite3DB& db, const QString& table)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
}

int SchemaProbe::logLines(const QString& log, const QString& prefix)
{
    int n = 0;
    // The search resumes one character after each hit and ends at -1, so a log without the prefix
    // gives 0.
    for (qsizetype at = log.indexOf(prefix); at >= 0; at = log.indexOf(prefix, at + 1))
        ++n;
    return n;
}
