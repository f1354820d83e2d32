#pragma once
#include "CppSQLite3Query.h"
#include "CppSQLite3Statement.h"
#include "SqlValue.h"
#include "SqliteHandle.h"
#include "StatementCache.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;

// One open database file. Owned by whoever opened it (the main window owns
// the program's two connections); business methods take it by reference.
// A connection is used by one thread at a time. Every statement it runs is
// kept prepared in its StatementCache, so running the same text again
// costs no parse; close() finalizes them.
class CppSQLite3DB {
public:
    // The one busy time-out of the program's connections (SqliteHandle).
    static constexpr int kBusyTimeoutMs = SqliteHandle::kBusyTimeoutMs;

    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    ~CppSQLite3DB();

    // Opens the file, creating it when missing. A new file is made UTF-16le,
    // the program's database encoding (the text order of some reports rests
    // on it), and readable by its owner only (its journal takes the same mode); every connection runs
    // with synchronous=FULL and a busy time-out. Throws when the file cannot
    // be opened or is not a database. vfs names a registered SQLite VFS
    // (empty: the default one).
    void open(const QString& path, const QByteArray& vfs = {});
    void close() noexcept;
    [[nodiscard]] bool isOpen() const noexcept { return m_db != nullptr; }
    [[nodiscard]] const QString& path() const noexcept { return m_path; }

    // Exactly one statement; a text with a second statement is refused.
    // "begin transaction;" starts an immediate transaction, so a writer
    // waits its turn with the busy time-out instead of failing half-way.
    int execDML(const QString& sql);
    int execDML(const QString& sql, const SqlParams& params);
    [[nodiscard]] CppSQLite3Query execQuery(const QString& sql);
    [[nodiscard]] CppSQLite3Query execQuery(const QString& sql, const SqlParams& params);
    // First column of the first row; 0 (or an empty text) when there is no row.
    [[nodiscard]] int execScalar(const QString& sql);
    [[nodiscard]] int execScalar(const QString& sql, const SqlParams& params);
    [[nodiscard]] QString execScalarStr(const QString& sql);
    [[nodiscard]] QString execScalarStr(const QString& sql, const SqlParams& params);
    [[nodiscard]] bool tableExists(const QString& table);
    [[nodiscard]] CppSQLite3Statement compileStatement(const QString& sql);

    [[nodiscard]] std::int64_t lastRowId() const;
    [[nodiscard]] bool inTransaction() const;
    // The engine ended the owner's transaction after a failure: every
    // statement but a rollback is refused until the owner rolls back.
    [[nodiscard]] bool transactionLost() const noexcept { return m_state->lost; }
    // The text the refused statements carry (with the engine's cause).
    [[nodiscard]] QString transactionLostText() const { return m_state->lostText(); }
    void setBusyTimeout(int ms);
    [[nodiscard]] sqlite3* handle() const noexcept { return m_db; }
    // How many prepared statements the connection keeps for reuse.
    [[nodiscard]] std::size_t keptStatements() const noexcept { return m_cache ? m_cache->size() : 0; }

    // Savepoint names for ScopedTransaction; per connection, never shared.
    [[nodiscard]] QString nextSavepointName() { return QStringLiteral("qv_sp_%1").arg(++m_savepointSeq); }

private:
    [[nodiscard]] CppSQLite3Statement prepare(const QString& sql);
    void requireOpen() const;

    sqlite3* m_db = nullptr;
    QString m_path;
    std::shared_ptr<SqliteConnectionState> m_state = std::make_shared<SqliteConnectionState>();
    std::shared_ptr<StatementCache> m_cache;  // shared with the statements it lends, which hold it weakly
    unsigned m_savepointSeq = 0;
};
