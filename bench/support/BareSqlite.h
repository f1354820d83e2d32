#pragma once
// The floors of the benchmarks write through the bare SQLite C API; a
// failure there ends the benchmark at once.
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace BareSqlite {

inline void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// One prepared statement, run and reset.
struct Statement {
    Statement(sqlite3* db, const char* sql) { check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void run(sqlite3* db)
    {
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    void text(int i, const std::string& v) { sqlite3_bind_text(stmt, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }
    void text(int i, const char* v) { text(i, std::string(v)); }
    void text(int i, const QString& v) { text(i, v.toStdString()); }
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace BareSqlite
