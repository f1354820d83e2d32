#pragma once
#include "CppSQLite3Query.h"
#include "SqlValue.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement with "?" parameters, bound by 1-based index. Reused
// for many rows: bind, execDML (which resets it), bind again.
class CppSQLite3Statement {
public:
    CppSQLite3Statement() = default;
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    ~CppSQLite3Statement();

    void bind(int param, const QString& value);
    void bind(int param, const char* value) { bind(param, QString::fromUtf8(value)); }
    void bind(int param, int value);
    void bind(int param, long value) { bind(param, static_cast<long long>(value)); }
    void bind(int param, long long value);
    void bind(int param, double value);
    void bind(int param, const SqlValue& value);
    void bindNull(int param);
    void bindAll(const SqlParams& params);  // parameters 1..n in order

    // Runs the statement, resets it for the next binding; rows changed.
    int execDML();
    // The query may outlive this statement. Finalizing or destroying it
    // resets the statement for the next run; running the statement again
    // ends the query (it reads as eof).
    [[nodiscard]] CppSQLite3Query execQuery();
    void reset();
    void finalize() noexcept;
    [[nodiscard]] bool isValid() const noexcept { return m_stmt != nullptr; }

private:
    friend class CppSQLite3DB;
    CppSQLite3Statement(sqlite3* db, SharedStatement stmt);
    void check(int rc) const;
    void requireStatement() const;
    [[nodiscard]] sqlite3_stmt* raw() const;
    [[nodiscard]] sqlite3_stmt* beginRun();
    // Runs once and hands the statement itself to the query (one-off
    // statements of CppSQLite3DB::execQuery).
    [[nodiscard]] CppSQLite3Query takeQuery();

    sqlite3* m_db = nullptr;
    SharedStatement m_stmt;
};
