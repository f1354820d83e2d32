#pragma once
#include "CppSQLite3Query.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <list>
#include <memory>

// The prepared statements of one connection, kept by their SQL text so that
// a text run again is bound and stepped without being parsed again. A kept
// statement is lent to one user at a time; while it is out (a query still
// reading its rows), the same text gets a statement of its own that is
// finalized after use. A statement comes back reset, its bindings cleared.
// The least recently used ones go when more than the capacity are kept; a
// schema change run on the connection drops them all. Owned by the
// connection, used on its thread only; statements still out when it goes
// are finalized by their last holder.
class StatementCache : public std::enable_shared_from_this<StatementCache> {
public:
    static constexpr std::size_t kCapacity = 100;

    explicit StatementCache(std::size_t capacity = kCapacity) : m_capacity(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() = default;

    // The idle statement kept for sql, now lent out; null when there is none.
    [[nodiscard]] SharedStatement Lend(const QString& sql);
    // A statement just prepared for sql: kept and lent out, unless the one
    // kept for sql is out (then it is the caller's alone).
    [[nodiscard]] SharedStatement Keep(const QString& sql, std::unique_ptr<SqliteStatementHandle> handle);
    // Finalizes the idle statements and forgets those that are out.
    void Clear() noexcept;
    [[nodiscard]] std::size_t size() const noexcept { return std::size_t(m_index.size()); }

private:
    struct Entry {
        QString sql;
        std::unique_ptr<SqliteStatementHandle> idle;  // null while lent out
        const SqliteStatementHandle* out = nullptr;
    };
    using Entries = std::list<Entry>;  // most recently used first

    [[nodiscard]] SharedStatement LendEntry(Entries::iterator it);
    void GiveBack(const QString& sql, SqliteStatementHandle* handle) noexcept;
    void DropOldest() noexcept;

    std::size_t m_capacity;
    Entries m_entries;
    QHash<QString, Entries::iterator> m_index;
};
