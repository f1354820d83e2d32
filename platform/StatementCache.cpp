/*
 * Lends out prepared statements by SQL text and takes them back through the deleter of the shared
 * pointer. m_entries holds the order of use, m_index finds an entry by its text, and both must
 * change together. A caller tries Lend first and passes a newly prepared statement to Keep.
 */
#include "StatementCache.h"

#include <sqlite3.h>

SharedStatement StatementCache::Lend(const QString& sql)
{
    const auto found = m_index.constFind(sql);
    if (found == m_index.cend() || !(*found)->idle)
        return nullptr;
    return LendEntry(*found);
}

SharedStatement StatementCache::Keep(const QString& sql, std::unique_ptr<SqliteStatementHandle> handle)
{
    if (m_index.contains(sql))
        return SharedStatement(std::move(handle));
    m_entries.push_front(Entry{sql, std::move(handle), nullptr});
    m_index.insert(sql, m_entries.begin());
    DropOldest();
    return LendEntry(m_entries.begin());
}

SharedStatement StatementCache::LendEntry(Entries::iterator it)
{
    // splice moves the node without invalidating iterators, so the one stored in m_index stays
    // good.
    m_entries.splice(m_entries.begin(), m_entries, it);
    SqliteStatementHandle* handle = it->idle.release();
    it->out = handle;
    // The weak pointer lets a statement outlive the cache: its last holder then deletes it
    // directly.
    return SharedStatement(handle, [cache = weak_from_this(), sql = it->sql](SqliteStatementHandle* h) {
        if (const std::shared_ptr<StatementCache> owner = cache.lock())
            owner->GiveBack(sql, h);
        else
            delete h;
    });
}

void StatementCache::GiveBack(const QString& sql, SqliteStatementHandle* handle) noexcept
{
    const auto found = m_index.constFind(sql);
    // The text may have been dropped and kept again meanwhile; comparing the handle stops an old
    // statement from taking the new entry's place.
    if (found == m_index.cend() || (*found)->out != handle) {
        delete handle;  // dropped while it was out
        return;
    }
    const Entries::iterator entry = *found;
    if (handle->stale) {
        m_index.erase(found);
        m_entries.erase(entry);
        delete handle;
        return;
    }
    // A query given up half-way would otherwise keep its read lock.
    sqlite3_reset(handle->stmt);
    sqlite3_clear_bindings(handle->stmt);
    for (QString& text : handle->texts)
        text = QString();
    entry->out = nullptr;
    entry->idle.reset(handle);
}

void StatementCache::DropOldest() noexcept
{
    while (m_index.size() > qsizetype(m_capacity) && !m_entries.empty()) {
        // The index goes first, because its key is read from the entry about to be destroyed.
        m_index.remove(m_entries.back().sql);
        m_entries.pop_back();  // finalizes an idle one; one that is out goes when it comes back
    }
}

void StatementCache::Clear() noexcept
{
    m_index.clear();
    m_entries.clear();
}
