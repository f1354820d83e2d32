/*
 * Reads the schema of a database into a shape and compares two shapes in both directions. OfFile
 * opens a file and Fresh builds a new database, and both hand the connection to Of, which fills
 * the column map and the object list. MissingOf looks for expected tables and columns in the
 * file's map. BeyondOf and TableAsExpected take the file's objects one by one and ask the expected
 * shape's Expects about them, so the shape before the dot matters.
 */
#include "SchemaShape.h"

#include "CppSQLite3DB.h"
#include "CppSQLite3Exception.h"
#include "SchemaCreator.h"
#include "SchemaStatement.h"
#include "SqliteHandle.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

QString Fold(const QString& name) { return name.toLower(); }

QString Text(sqlite3_stmt* stmt, int column)
{
    // Copied at once: SQLite's pointer holds only until the next step or the finalize.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

[[noreturn]] void Fail(sqlite3* db)
{
    // Code and message belong to the connection's latest call, so no other call on it may come
    // between the failure and this.
    throw CppSQLite3Exception(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

Statement Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        Fail(db);
    return {raw, sqlite3_finalize};
}

const QString kTable = QStringLiteral("table");
const QString kIndex = QStringLiteral("index");

// The order in which what a file holds beyond the program's schema is
// named: what runs by itself first.
int Rank(const QString& type)
{
    static const QStringList order = {QStringLiteral("trigger"), QStringLiteral("view"), kIndex, kTable};
    // Triggers rank 0, views 1, indexes 2, tables 3 and a type not listed 4.
    const qsizetype at = order.indexOf(type);
    return at < 0 ? int(order.size()) : int(at);
}

}  // namespace

SchemaShape SchemaShape::Of(sqlite3* db)
{
    // One row for each column. The underscore is escaped because LIKE would take a bare one for
    // any character and also drop a table named sqliteX1.
    static const char* const kColumns =
        "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, c.cid";
    const Statement stmt = Prepare(db, kColumns);
    SchemaShape shape;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const QString table = Text(stmt.get(), 0);
        Table& t = shape.m_tables[Fold(table)];
        t.name = table;
        t.columns << Text(stmt.get(), 1);
        // Both lists grow together; MissingOf uses one index for the two.
        t.folded << Fold(t.columns.last());
    }
    // The loop also ends on an error, and a shape cut short there would look like a smaller
    // schema.
    if (rc != SQLITE_DONE)
        Fail(db);
    const Statement objects = Prepare(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        // Expects knows the engine's own key indexes by a null sql, so NULL has to stay apart from
        // an empty text.
        const bool noSql = sqlite3_column_type(objects.get(), 3) == SQLITE_NULL;
        shape.m_objects.push_back({Text(objects.get(), 0), Text(objects.get(), 1), Text(objects.get(), 2),
                                   noSql ? QString() : Text(objects.get(), 3)});
    }
    if (rc != SQLITE_DONE)
        Fail(db);
    return shape;
}

SchemaShape SchemaShape::OfFile(const QString& path)
{
    SqliteHandle::Db db;
    const int rc = SqliteHandle::Open(path, SQLITE_OPEN_READONLY, db);
    // A failed open can still leave a handle, whose message says more than the bare code.
    if (rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, QString::fromUtf8(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc)));
    return Of(db.get());
}

SchemaShape SchemaShape::Fresh(const QString& scratchFolder)
{
    CppSQLite3DB db;
    CppSQLite3DB statsDb;
    db.open(scratchFolder + QStringLiteral("data.db"));
    statsDb.open(scratchFolder + QStringLiteral("syscfg"));
    SchemaCreator creator(db, statsDb, scratchFolder);
    // A creator that fails here would make the expected shape too small
    // and let an incomplete file pass.
    if (!creator.CreateAll())
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("无法建立本程序的数据表"));
    // Only data.db is read back; the statistics file is there for the creator.
    return Of(db.handle());
}

SchemaShape::Gap SchemaShape::MissingOf(const SchemaShape& expected) const
{
    Gap gap;
    const auto note = [&gap](const QString& table, const QString& column) {
        if (gap.count++ == 0) {
            gap.table = table;
            gap.column = column;
        }
    };
    // The map is sorted by folded name, which decides the gap named first. A missing table counts
    // once, whatever its columns: with A absent and B lacking z, the gap names A with an empty
    // column and a count of 2.
    for (auto want = expected.m_tables.cbegin(); want != expected.m_tables.cend(); ++want) {
        const auto have = m_tables.constFind(want.key());
        if (have == m_tables.cend()) {
            note(want->name, QString());
            continue;
        }
        for (qsizetype i = 0; i < want->columns.size(); ++i) {
            if (!have->folded.contains(want->folded[i]))
                note(want->name, want->columns[i]);
        }
    }
    return gap;
}

SchemaShape::Extra SchemaShape::BeyondOf(const SchemaShape& expected) const
{
    Extra extra;
    // Starts at 5, above the highest rank of 4, so the first extra is taken whatever its type.
    int rank = Rank(QString()) + 1;
    for (const Object& object : m_objects) {
        QString detail;
        if (expected.Expects(object, detail))
            continue;
        ++extra.count;
        // Strictly lower, so the first of equal rank stays: an index followed by two triggers
        // reports the first trigger, with a count of 3.
        if (Rank(object.type) < rank) {
            rank = Rank(object.type);
            extra.type = object.type;
            extra.name = object.name;
            extra.detail = detail;
        }
    }
    return extra;
}

bool SchemaShape::TableAsExpected(const QString& table, const SchemaShape& expected) const
{
    const QString name = Fold(table);
    const auto it = std::find_if(m_objects.cbegin(), m_objects.cend(),
                                 [&](const Object& o) { return o.type == kTable && Fold(o.name) == name; });
    QString detail;
    // The name is looked up as well, because Expects also accepts a plain table whose name it does
    // not know.
    return it != m_objects.cend() && expected.m_tables.contains(name) && expected.Expects(*it, detail);
}

QStringList SchemaShape::TablesBeyond(const SchemaShape& expected) const
{
    QStringList beyond;
    for (const Object& object : m_objects) {
        if (object.type == kTable && !Fold(object.name).startsWith(QLatin1String("sqlite_")) &&
            !expected.m_tables.contains(Fold(object.name)))
            beyond << object.name;
    }
    return beyond;
}

bool SchemaShape::Expects(const Object& object, QString& detail) const
{
    const QString name = Fold(object.name);
    // The engine's indexes of a table's own keys come with the table's
    // declarations, which are compared.
    if (object.sql.isNull())
        return object.type == kIndex && name.startsWith(QLatin1String("sqlite_autoindex_"));
    const SchemaStatement have(object.sql);
    // The whole statement is the detail until a single declaration can be blamed.
    detail = have.Text();
    const auto want = std::find_if(m_objects.cbegin(), m_objects.cend(), [&](const Object& o) {
        return o.type == object.type && Fold(o.name) == name;
    });
    if (want == m_objects.cend()) {
        // A plain table of the file's own: a restore leaves it behind, and
        // no trigger or view can reach it.
        return object.type == kTable && !name.startsWith(QLatin1String("sqlite_")) && have.IsWhole() &&
               have.Head().startsWith(QLatin1String("CREATE TABLE "));
    }
    if (Fold(want->table) != Fold(object.table))
        return false;
    const SchemaStatement need(want->sql);
    if (!have.IsWhole())
        return false;
    // Only a table may be incomplete; an index, view or trigger must match token for token.
    if (object.type != kTable)
        return have.Text() == need.Text();
    if (have.Head() != need.Head() || have.Tail() != need.Tail())
        return false;
    // Checked in one direction and without regard to order: against A INTEGER and B TEXT, a table
    // with only A INTEGER passes, while A TEXT fails and becomes the detail.
    for (const QString& part : have.Parts()) {
        if (!need.Parts().contains(part)) {
            detail = part;
            return false;
        }
    }
    detail.clear();
    return true;
}
