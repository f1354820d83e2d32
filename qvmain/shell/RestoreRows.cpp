#include "RestoreRows.h"

#include <SqliteHandle.h>
#include <TaskProgress.h>

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace RestoreRows {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The engine's bounds on what a backup may ask: no value of a shop comes
// near 64 MiB, and moving a row costs the engine a few instructions per
// byte of it; the budget is counted in groups of kOpsPerCall.
constexpr int kMaxValueBytes = 64 << 20;
constexpr int kOpsPerCall = 1000;
constexpr qint64 kOpsPerByte = 16;
constexpr qint64 kBaseOps = 50'000'000;
// The engine whose quick check parses every record it passes.
constexpr int kWholeRecordsCheckedSince = 3040000;

struct Budget {
    qint64 calls = 0;
    qint64 maxCalls = 0;
    TaskProgress* progress = nullptr;
    bool exceeded = false;
};

int OnProgress(void* data)
{
    auto* budget = static_cast<Budget*>(data);
    if (budget->progress && budget->progress->Cancelled())
        return 1;
    if (++budget->calls > budget->maxCalls) {
        budget->exceeded = true;
        return 1;
    }
    return 0;
}

QString Quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Text(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

int Exec(sqlite3* db, const QString& sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }

// Each row of a query, its first columns as text; SQLITE_DONE when all came.
template <typename Row>
int Each(sqlite3* db, const QString& sql, const QString& bind, Row row)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr);
    const Statement stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK)
        return rc;
    const QByteArray text = bind.toUtf8();
    if (!bind.isNull())
        sqlite3_bind_text(raw, 1, text.constData(), int(text.size()), SQLITE_STATIC);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        row(raw);
    return rc;
}

struct Column {
    QString name;
    bool stored = true;     // not computed from the others
    bool rowidKey = false;  // the table's INTEGER PRIMARY KEY
};

QList<Column> ColumnsOf(sqlite3* db, const QString& schema, const QString& table, int& rc)
{
    QList<Column> columns;
    int keys = 0;
    rc = Each(db, QStringLiteral("SELECT name, hidden, pk, upper(type) FROM pragma_table_xinfo(?, '%1')").arg(schema),
              table, [&](sqlite3_stmt* s) {
                  const int pk = sqlite3_column_int(s, 2);
                  keys += pk > 0 ? 1 : 0;
                  columns.push_back({Text(s, 0), sqlite3_column_int(s, 1) == 0,
                                     pk == 1 && Text(s, 3) == QLatin1String("INTEGER")});
              });
    if (keys != 1) {
        for (Column& c : columns)
            c.rowidKey = false;
    }
    return columns;
}

struct Opened {
    SqliteHandle::Db db;
    Budget budget;
    int rc = SQLITE_OK;
};

// The new shop with the backup attached read-only under the bounds.
void Open(const QString& backup, const QString& shop, TaskProgress* progress, Opened& o)
{
    if ((o.rc = SqliteHandle::Open(shop, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, o.db)) != SQLITE_OK)
        return;
    sqlite3* db = o.db.get();
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 20);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    // The new shop is the restore's own scratch file, dropped whole when
    // anything fails: its journal may stay in memory and nothing need reach
    // the disk before the commit, and a large cache holds the indexes' pages
    // while the rows arrive.
    if ((o.rc = sqlite3_exec(db,
                             "PRAGMA main.journal_mode=MEMORY; PRAGMA main.synchronous=OFF; "
                             "PRAGMA main.cache_size=-262144;",
                             nullptr, nullptr, nullptr)) != SQLITE_OK)
        return;
    o.budget.progress = progress;
    o.budget.maxCalls = (kBaseOps + kOpsPerByte * QFileInfo(backup).size()) / kOpsPerCall;
    sqlite3_progress_handler(db, kOpsPerCall, &OnProgress, &o.budget);
    const QString uri = QStringLiteral("file:") +
                        QString::fromLatin1(QUrl::toPercentEncoding(backup, "/")) + QStringLiteral("?mode=ro");
    sqlite3_stmt* raw = nullptr;
    o.rc = sqlite3_prepare_v2(db, "ATTACH ? AS backup", -1, &raw, nullptr);
    const Statement attach(raw, sqlite3_finalize);
    if (o.rc != SQLITE_OK)
        return;
    const QByteArray name = uri.toUtf8();
    sqlite3_bind_text(raw, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    o.rc = sqlite3_step(raw) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
}

// The tables of one schema, by name as the engine compares them.
int TablesOf(sqlite3* db, const QString& schema, QStringList& names)
{
    return Each(db,
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                    .arg(schema),
                QString(), [&](sqlite3_stmt* s) { names << Text(s, 0); });
}

bool Holds(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

// Whether the two tables have the same columns in the same order, each
// stored, and the rows keep their ids as the table's INTEGER PRIMARY KEY:
// a row of one is then a row of the other as it lies.
bool SameRows(const QList<Column>& into, const QList<Column>& from)
{
    if (into.size() != from.size())
        return false;
    bool keyed = false;
    for (qsizetype i = 0; i < into.size(); ++i) {
        if (!into[i].stored || !from[i].stored || into[i].name != from[i].name || into[i].rowidKey != from[i].rowidKey)
            return false;
        keyed = keyed || into[i].rowidKey;
    }
    return keyed;
}

// The one table's rows, by the names of the columns both have; the new
// shop's table keeps its seed rows only when the backup lacks the table.
int MoveTable(sqlite3* db, const QString& table, Checked checked)
{
    int rc = SQLITE_OK;
    const QList<Column> into = ColumnsOf(db, QStringLiteral("main"), table, rc);
    if (rc != SQLITE_DONE)
        return rc;
    const QList<Column> from = ColumnsOf(db, QStringLiteral("backup"), table, rc);
    if (rc != SQLITE_DONE)
        return rc;
    if ((rc = Exec(db, QStringLiteral("DELETE FROM main.%1").arg(Quoted(table)))) != SQLITE_OK)
        return rc;
    // A table declared column for column as the new shop's takes the rows
    // whole: the engine copies each record as it lies when the declarations
    // agree (their types, rules and collations; else it moves them value by
    // value). Only of a file the quick check reads, which parses every
    // record's header and checks its NOT NULL and CHECK rules (so from
    // SQLite 3.40 on, as tried): a malformed or unruly record is refused
    // there rather than carried into data.db.
    if (checked == Checked::Quick && sqlite3_libversion_number() >= kWholeRecordsCheckedSince && SameRows(into, from))
        return Exec(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM backup.%1").arg(Quoted(table)));
    QStringList names;
    bool keyed = false;
    for (const Column& c : into) {
        keyed = keyed || c.rowidKey;
        const bool inBackup = std::any_of(from.cbegin(), from.cend(), [&](const Column& f) {
            return f.stored && f.name.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (c.stored && inBackup)
            names << Quoted(c.name);
    }
    // The rows keep their row ids, which some lists order by.
    if (!keyed)
        names.prepend(QStringLiteral("rowid"));
    const QString list = names.join(QStringLiteral(", "));
    return Exec(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM backup.%1").arg(Quoted(table), list));
}

// An id the shop once gave stays given, as its own file kept it: the
// counters of the tables that count their ids, not lower than they came.
int KeepSequences(sqlite3* db)
{
    int both = 0;
    const int rc = Each(db,
                        QStringLiteral("SELECT (SELECT count(*) FROM main.sqlite_master WHERE name = "
                                       "'sqlite_sequence') + (SELECT count(*) FROM backup.sqlite_master WHERE "
                                       "name = 'sqlite_sequence')"),
                        QString(), [&](sqlite3_stmt* s) { both = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_DONE || both != 2)
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    static const QString kTheirs = QStringLiteral(
        "(SELECT max(CAST(b.seq AS INTEGER)) FROM backup.sqlite_sequence b WHERE b.name = %1 COLLATE NOCASE)");
    const int added = Exec(db, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT t.name, %1 FROM "
                                              "main.sqlite_master t WHERE t.type = 'table' AND t.sql LIKE '%AUTOINCREMENT%' AND %1 IS NOT NULL AND NOT "
                                              "EXISTS (SELECT 1 FROM main.sqlite_sequence m WHERE m.name = t.name)")
                                   .arg(kTheirs.arg(QStringLiteral("t.name"))));
    if (added != SQLITE_OK)
        return added;
    return Exec(db, QStringLiteral("UPDATE main.sqlite_sequence SET seq = %1 WHERE %1 > seq")
                        .arg(kTheirs.arg(QStringLiteral("main.sqlite_sequence.name"))));
}

// The new shop's own indexes, which Move drops while the rows arrive and
// makes again after: an index built once over its table sorts its keys in
// one pass, where one kept up row by row seeks a page for every key.
struct OwnIndex {
    QString name;
    QString sql;
};

int IndexesOf(sqlite3* db, std::vector<OwnIndex>& out)
{
    return Each(db,
                QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                               "ORDER BY rowid"),
                QString(), [&](sqlite3_stmt* s) { out.push_back({Text(s, 0), Text(s, 1)}); });
}

Result ResultOf(int rc, const Budget& budget)
{
    if (rc == SQLITE_INTERRUPT)
        return budget.exceeded ? Result::TooCostly : Result::Cancelled;
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Result::Damaged;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return Result::Mismatch;
    case SQLITE_TOOBIG:
        return Result::TooCostly;
    case SQLITE_FULL:
        return Result::Full;
    default:
        return Result::Failed;
    }
}

}  // namespace

Outcome Move(const QString& backup, const QString& shop, TaskProgress* progress, Checked checked)
{
    Outcome out;
    Opened o;
    Open(backup, shop, progress, o);
    sqlite3* db = o.db.get();
    const auto fail = [&](int rc, const QString& table) {
        const int code = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_extended_errcode(db) : rc;
        out.result = ResultOf(code == SQLITE_OK ? rc : code, o.budget);
        out.table = table;
        out.detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (db)
            Exec(db, QStringLiteral("ROLLBACK"));
        return out;
    };
    if (o.rc != SQLITE_OK)
        return fail(o.rc, {});
    QStringList ours;
    QStringList theirs;
    if (int rc = TablesOf(db, QStringLiteral("main"), ours); rc != SQLITE_DONE)
        return fail(rc, {});
    if (int rc = TablesOf(db, QStringLiteral("backup"), theirs); rc != SQLITE_DONE)
        return fail(rc, {});
    if (int rc = Exec(db, QStringLiteral("BEGIN IMMEDIATE")); rc != SQLITE_OK)
        return fail(rc, {});
    std::vector<OwnIndex> indexes;
    if (int rc = IndexesOf(db, indexes); rc != SQLITE_DONE)
        return fail(rc, {});
    for (const OwnIndex& index : indexes) {
        if (const int rc = Exec(db, QStringLiteral("DROP INDEX main.%1").arg(Quoted(index.name))); rc != SQLITE_OK)
            return fail(rc, {});
    }
    if (progress)
        progress->SetTotal(ours.size());
    for (const QString& table : ours) {
        if (Holds(theirs, table)) {
            if (const int rc = MoveTable(db, table, checked); rc != SQLITE_OK)
                return fail(rc, table);
        }
        if (progress)
            progress->Add();
    }
    if (const int rc = KeepSequences(db); rc != SQLITE_OK)
        return fail(rc, QStringLiteral("sqlite_sequence"));
    for (const OwnIndex& index : indexes) {
        if (const int rc = Exec(db, index.sql); rc != SQLITE_OK)
            return fail(rc, index.name);
    }
    if (const int rc = Exec(db, QStringLiteral("COMMIT")); rc != SQLITE_OK)
        return fail(rc, {});

    out.result = Result::Moved;
    return out;
}

QStringList Foreign(const QString& backup, const QString& shop)
{
    Opened o;
    Open(backup, shop, nullptr, o);
    QStringList ours;
    QStringList theirs;
    if (o.rc != SQLITE_OK || TablesOf(o.db.get(), QStringLiteral("main"), ours) != SQLITE_DONE ||
        TablesOf(o.db.get(), QStringLiteral("backup"), theirs) != SQLITE_DONE)
        return {};
    QStringList foreign;
    for (const QString& table : theirs) {
        if (!Holds(ours, table))
            foreign << table;
    }
    return foreign;
}

}  // namespace RestoreRows
