#include "CppSQLite3Query.h"

#include "StatementCache.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {
QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}
}  // namespace

SqliteStatementHandle::SqliteStatementHandle(sqlite3_stmt* s, std::shared_ptr<SqliteConnectionState> c, Kind k)
    : stmt(s), connection(std::move(c)), kind(k), texts(size_t(std::max(0, sqlite3_bind_parameter_count(s))))
{
}

QString SqliteConnectionState::lostText() const
{
    return QStringLiteral("写入失败，数据库已撤销本次操作，没有保存任何内容：%1").arg(cause);
}

int SqliteStatementHandle::step(sqlite3* db, bool firstStep)
{
    SqliteConnectionState* state = connection.get();
    if (state && state->lost && firstStep) {
        if (kind != Kind::RollsBack)
            throw CppSQLite3Exception(CppSQLite3Exception::kTransactionLost, state->lostText());
        // The owner's rollback: the engine has nothing left to undo.
        if (sqlite3_get_autocommit(db)) {
            state->lost = false;
            state->cause.clear();
            return SQLITE_DONE;
        }
    }
    const bool wasInTransaction = sqlite3_get_autocommit(db) == 0;
    const int rc = sqlite3_step(stmt);
    if (!state)
        return rc;
    if (rc == SQLITE_SCHEMA)
        stale = true;
    if (rc == SQLITE_DONE && changesSchema) {
        if (const std::shared_ptr<StatementCache> kept = state->statements.lock())
            kept->Clear();
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        if (kind == Kind::RollsBack) {
            state->lost = false;
            state->cause.clear();
        }
    } else if (wasInTransaction && sqlite3_get_autocommit(db) && kind == Kind::Other && !state->lost) {
        // A failed commit or rollback ends the unit anyway; any other
        // statement leaves its owner in a transaction that is gone.
        state->lost = true;
        state->cause = lastError(db);
    }
    return rc;
}

SqliteStatementHandle::~SqliteStatementHandle() { sqlite3_finalize(stmt); }

CppSQLite3Query::CppSQLite3Query(sqlite3* db, SharedStatement stmt, bool eof, bool fromStatement)
    : m_db(db), m_stmt(std::move(stmt)), m_run(m_stmt->run), m_eof(eof), m_fromStatement(fromStatement)
{
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::move(other.m_stmt)),
      m_run(other.m_run),
      m_eof(std::exchange(other.m_eof, true)),
      m_fromStatement(std::exchange(other.m_fromStatement, false))
{
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::move(other.m_stmt);
        m_run = other.m_run;
        m_eof = std::exchange(other.m_eof, true);
        m_fromStatement = std::exchange(other.m_fromStatement, false);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() { finalize(); }

void CppSQLite3Query::finalize() noexcept
{
    if (m_stmt && m_fromStatement && m_stmt->run == m_run)
        sqlite3_reset(m_stmt->stmt);
    m_stmt.reset();  // finalizes when this query was the last holder
    m_eof = true;
    m_fromStatement = false;
}

void CppSQLite3Query::nextRow()
{
    if (!m_stmt)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Null Virtual Machine pointer"));
    if (superseded()) {
        m_eof = true;
        return;
    }
    const int rc = m_stmt->step(m_db, false);
    if (rc == SQLITE_ROW) {
        m_eof = false;
    } else if (rc == SQLITE_DONE) {
        m_eof = true;
    } else {
        const QString msg = lastError(m_db);
        finalize();
        throw CppSQLite3Exception(rc, msg);
    }
}

int CppSQLite3Query::numFields() const
{
    if (!m_stmt)
        return 0;
    return sqlite3_column_count(raw());
}

QString CppSQLite3Query::fieldName(int col) const
{
    if (!m_stmt || col < 0 || col >= sqlite3_column_count(raw()))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Invalid field index requested"));
    return QString::fromUtf8(sqlite3_column_name(raw(), col));
}

int CppSQLite3Query::fieldIndex(const QString& name) const
{
    if (m_stmt) {
        // The names as the engine keeps them in UTF-16: a row read field by
        // field makes no text for every name it passes.
        const int n = sqlite3_column_count(raw());
        for (int i = 0; i < n; ++i) {
            const auto* column = static_cast<const char16_t*>(sqlite3_column_name16(raw(), i));
            if (column && name.compare(QStringView(column), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                              QStringLiteral("Invalid field name requested: %1").arg(name));
}

void CppSQLite3Query::checkRow(int col) const
{
    if (eof())
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("No current row"));
    if (col < 0 || col >= sqlite3_column_count(raw()))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Invalid field index requested"));
}

QString CppSQLite3Query::fieldValue(int col) const
{
    checkRow(col);
    const void* text = sqlite3_column_text16(raw(), col);
    if (!text)
        return {};
    const int bytes = sqlite3_column_bytes16(raw(), col);
    return QString(reinterpret_cast<const QChar*>(text), bytes / 2);
}

QString CppSQLite3Query::fieldValue(const QString& name) const { return fieldValue(fieldIndex(name)); }

bool CppSQLite3Query::fieldIsNull(int col) const
{
    checkRow(col);
    return sqlite3_column_type(raw(), col) == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const QString& name) const { return fieldIsNull(fieldIndex(name)); }

int CppSQLite3Query::getIntField(int col, int nullValue) const
{
    return fieldIsNull(col) ? nullValue : sqlite3_column_int(raw(), col);
}

int CppSQLite3Query::getIntField(const QString& name, int nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

std::int64_t CppSQLite3Query::getInt64Field(const QString& name, std::int64_t nullValue) const
{
    const int col = fieldIndex(name);
    return fieldIsNull(col) ? nullValue : sqlite3_column_int64(raw(), col);
}

double CppSQLite3Query::getFloatField(int col, double nullValue) const
{
    return fieldIsNull(col) ? nullValue : sqlite3_column_double(raw(), col);
}

double CppSQLite3Query::getFloatField(const QString& name, double nullValue) const
{
    return getFloatField(fieldIndex(name), nullValue);
}

QString CppSQLite3Query::getStringField(int col, const QString& nullValue) const
{
    return fieldIsNull(col) ? nullValue : fieldValue(col);
}

QString CppSQLite3Query::getStringField(const QString& name, const QString& nullValue) const
{
    return getStringField(fieldIndex(name), nullValue);
}
