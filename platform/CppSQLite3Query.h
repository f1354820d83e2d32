#pragma once
#include "CppSQLite3Exception.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class StatementCache;

// What a connection knows about the transaction its owner opened, shared
// by the connection and its statements. After a failure the engine may end
// the transaction by itself (disk full, I/O error, out of memory,
// interrupt) while the owner still works in it; until the owner rolls back,
// every statement is refused, so no later statement of the unit runs
// outside the transaction and commits part of it.
struct SqliteConnectionState {
    bool lost = false;
    QString cause;  // the engine's text of the failure that ended it
    // The connection's kept statements, dropped by every schema change run
    // on it, so they are prepared anew.
    std::weak_ptr<StatementCache> statements;
    // What every refused statement says.
    [[nodiscard]] QString lostText() const;
};

// A prepared statement shared by a CppSQLite3Statement and the queries it
// hands out, so a query stays valid whichever of them goes first; the last
// holder gives it back to the connection's StatementCache (or finalizes it
// when the cache does not keep it). run counts the executions, so a query
// only resets the statement while no later execution has taken it over.
// Bound texts are kept here (a shared QString costs no copy) and handed to
// the engine without copying, so they live exactly as long as the engine
// may read them.
struct SqliteStatementHandle {
    // How a statement bears on the owner's transaction.
    enum class Kind { Other, Ends, RollsBack };

    SqliteStatementHandle(sqlite3_stmt* s, std::shared_ptr<SqliteConnectionState> connection, Kind kind);
    ~SqliteStatementHandle();
    SqliteStatementHandle(const SqliteStatementHandle&) = delete;
    SqliteStatementHandle& operator=(const SqliteStatementHandle&) = delete;

    // One step of the statement; firstStep for a new run. Throws when the
    // connection's transaction was lost; notes a failure that loses it.
    // A rollback on a lost transaction only clears the mark (SQLITE_DONE).
    int step(sqlite3* db, bool firstStep);

    sqlite3_stmt* stmt;
    std::shared_ptr<SqliteConnectionState> connection;
    Kind kind;
    unsigned run = 0;
    std::vector<QString> texts;  // by parameter index - 1
    bool changesSchema = false;  // CREATE, DROP, ALTER and the like
    bool stale = false;          // the engine could not prepare it anew: not kept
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
