#include "SchemaShape.h"

#include "CppSQLite3DB.h"
#include "CppSQLite3Exception.h"
#include "SchemaCreator.h"

#include <QFile>
#include <sqlite3.h>

#include <memory>

namespace {

QString Fold(const QString& name) { return name.toLower(); }

QString Text(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
}

[[noreturn]] void Fail(sqlite3* db)
{
    throw CppSQLite3Exception(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

}  // namespace

SchemaShape SchemaShape::Of(sqlite3* db)
{
    static const char* const kColumns =
        "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, c.cid";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kColumns, -1, &raw, nullptr) != SQLITE_OK)
        Fail(db);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    SchemaShape shape;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const QString table = Text(stmt.get(), 0);
        Table& t = shape.m_tables[Fold(table)];
        t.name = table;
        t.columns << Text(stmt.get(), 1);
        t.folded << Fold(t.columns.last());
    }
    if (rc != SQLITE_DONE)
        Fail(db);
    return shape;
}

SchemaShape SchemaShape::OfFile(const QString& path)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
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
