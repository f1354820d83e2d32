#pragma once
#include "CppSQLite3Exception.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement shared by a CppSQLite3Statement and the queries it
// hands out, so a query stays valid whichever of them goes first; the last
// holder finalizes it. run counts the executions, so a query only resets
// the statement while no later execution has taken it over. Bound texts are kept here (a shared QString costs no copy) and handed to
// the engine without copying, so they live exactly as long as the engine
// may read them.
struct SqliteStatementHandle {
    explicit SqliteStatementHandle(sqlite3_stmt* s);
    ~SqliteStatementHandle();
    SqliteStatementHandle(const SqliteStatementHandle&) = delete;
    SqliteStatementHandle& operator=(const SqliteStatementHandle&) = delete;

    sqlite3_stmt* stmt;
    unsigned run = 0;
    std::vector<QString> texts;  // by parameter index - 1
};
using SharedStatement = std::shared_ptr<SqliteStatementHandle>;

// A result cursor, positioned on its current row. Move-only: moving hands the
// open result over and leaves the source empty, so the result is released
// exactly once, by its last holder. An empty query (no result) is at eof().
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    [[nodiscard]] bool isNull() const noexcept { return m_stmt == nullptr; }
    // Also true once the statement that made this query has been run again.
    [[nodiscard]] bool eof() const noexcept { return !m_stmt || m_eof || superseded(); }
    void nextRow();
    void finalize() noexcept;

    [[nodiscard]] int numFields() const;
    [[nodiscard]] QString fieldName(int col) const;
    [[nodiscard]] int fieldIndex(const QString& name) const;  // throws when the result lacks it

    // Text of the value; SQL NULL reads as an empty text.
    [[nodiscard]] QString fieldValue(int col) const;
    [[nodiscard]] QString fieldValue(const QString& name) const;
    [[nodiscard]] bool fieldIsNull(int col) const;
    [[nodiscard]] bool fieldIsNull(const QString& name) const;

    // Typed reads; the default is returned for SQL NULL.
    [[nodiscard]] int getIntField(int col, int nullValue = 0) const;
    [[nodiscard]] int getIntField(const QString& name, int nullValue = 0) const;
    [[nodiscard]] std::int64_t getInt64Field(const QString& name, std::int64_t nullValue = 0) const;
    [[nodiscard]] double getFloatField(int col, double nullValue = 0.0) const;
    [[nodiscard]] double getFloatField(const QString& name, double nullValue = 0.0) const;
    [[nodiscard]] QString getStringField(int col, const QString& nullValue = {}) const;
    [[nodiscard]] QString getStringField(const QString& name, const QString& nullValue = {}) const;

private:
    friend class CppSQLite3DB;
    friend class CppSQLite3Statement;
    // fromStatement: the statement belongs to a CppSQLite3Statement that
    // will run it again, so this query resets it when done with it.
    CppSQLite3Query(sqlite3* db, SharedStatement stmt, bool eof, bool fromStatement);
    void checkRow(int col) const;
    [[nodiscard]] bool superseded() const noexcept { return m_fromStatement && m_stmt->run != m_run; }
    [[nodiscard]] sqlite3_stmt* raw() const noexcept { return m_stmt->stmt; }

    sqlite3* m_db = nullptr;
    SharedStatement m_stmt;
    unsigned m_run = 0;
    bool m_eof = true;
    bool m_fromStatement = false;
};
