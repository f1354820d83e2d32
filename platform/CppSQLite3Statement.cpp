#include "CppSQLite3Statement.h"

#include <sqlite3.h>

#include <utility>

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() { finalize(); }

void CppSQLite3Statement::finalize() noexcept
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void CppSQLite3Statement::requireStatement() const
{
    if (!m_stmt)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Null Virtual Machine pointer"));
}

void CppSQLite3Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw CppSQLite3Exception(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void CppSQLite3Statement::bind(int param, const QString& value)
{
    requireStatement();
    // SQLITE_TRANSIENT: the engine copies, the QString may go away.
    check(sqlite3_bind_text16(m_stmt, param, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT));
}

void CppSQLite3Statement::bind(int param, int value)
{
    requireStatement();
    check(sqlite3_bind_int(m_stmt, param, value));
}

void CppSQLite3Statement::bind(int param, long long value)
{
    requireStatement();
    check(sqlite3_bind_int64(m_stmt, param, value));
}

void CppSQLite3Statement::bind(int param, double value)
{
    requireStatement();
    check(sqlite3_bind_double(m_stmt, param, value));
}

void CppSQLite3Statement::bindNull(int param)
{
    requireStatement();
    check(sqlite3_bind_null(m_stmt, param));
}

void CppSQLite3Statement::bind(int param, const SqlValue& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                bindNull(param);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                bind(param, static_cast<long long>(v));
            else
                bind(param, v);
        },
        value.storage());
}

void CppSQLite3Statement::bindAll(const SqlParams& params)
{
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(int(i) + 1, params[i]);
}

int CppSQLite3Statement::execDML()
{
    requireStatement();
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw CppSQLite3Exception(rc, msg);
    }
    const int changed = sqlite3_changes(m_db);
    sqlite3_reset(m_stmt);
    return changed;
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    requireStatement();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return CppSQLite3Query(m_db, m_stmt, rc == SQLITE_DONE, false);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    throw CppSQLite3Exception(rc, msg);
}

void CppSQLite3Statement::reset()
{
    requireStatement();
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}
