#include "CppSQLite3Statement.h"

#include <sqlite3.h>

#include <utility>

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, SharedStatement stmt) : m_db(db), m_stmt(std::move(stmt)) {}

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::move(other.m_stmt))
{
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::move(other.m_stmt);
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() { finalize(); }

// A query still walking the result keeps the statement until it is done.
void CppSQLite3Statement::finalize() noexcept { m_stmt.reset(); }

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

sqlite3_stmt* CppSQLite3Statement::raw() const
{
    requireStatement();
    return m_stmt->stmt;
}

void CppSQLite3Statement::bind(int param, const QString& value)
{
    sqlite3_stmt* stmt = raw();
    std::vector<QString>& texts = m_stmt->texts;
    if (param < 1 || size_t(param) > texts.size()) {
        check(sqlite3_bind_text16(stmt, param, u"", 0, SQLITE_STATIC));  // the engine's range error
        return;
    }
    // The handle keeps a shared copy until the parameter is bound anew or
    // the statement goes, so the engine may use the text where it is.
    QString& kept = texts[size_t(param) - 1];
    kept = value;
    const void* data = kept.isNull() ? static_cast<const void*>(u"") : static_cast<const void*>(kept.constData());
    check(sqlite3_bind_text16(stmt, param, data, int(kept.size() * 2), SQLITE_STATIC));
}

void CppSQLite3Statement::bind(int param, int value) { check(sqlite3_bind_int(raw(), param, value)); }

void CppSQLite3Statement::bind(int param, long long value) { check(sqlite3_bind_int64(raw(), param, value)); }

void CppSQLite3Statement::bind(int param, double value) { check(sqlite3_bind_double(raw(), param, value)); }

void CppSQLite3Statement::bindNull(int param) { check(sqlite3_bind_null(raw(), param)); }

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

// Takes the statement over from any query still open on it, which then
// reads as ended.
sqlite3_stmt* CppSQLite3Statement::beginRun()
{
    sqlite3_stmt* stmt = raw();
    ++m_stmt->run;
    if (sqlite3_stmt_busy(stmt))
        sqlite3_reset(stmt);
    return stmt;
}

int CppSQLite3Statement::execDML()
{
    sqlite3_stmt* stmt = beginRun();
    const int rc = m_stmt->step(m_db, true);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        throw CppSQLite3Exception(rc, msg);
    }
    const int changed = sqlite3_changes(m_db);
    sqlite3_reset(stmt);
    return changed;
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    sqlite3_stmt* stmt = beginRun();
    const int rc = m_stmt->step(m_db, true);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return CppSQLite3Query(m_db, m_stmt, rc == SQLITE_DONE, true);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(stmt);
    throw CppSQLite3Exception(rc, msg);
}

CppSQLite3Query CppSQLite3Statement::takeQuery()
{
    requireStatement();
    const int rc = m_stmt->step(m_db, true);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        CppSQLite3Query q(m_db, std::move(m_stmt), rc == SQLITE_DONE, false);
        return q;
    }
    throw CppSQLite3Exception(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void CppSQLite3Statement::reset()
{
    sqlite3_stmt* stmt = beginRun();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (QString& t : m_stmt->texts)
        t = QString();
}
