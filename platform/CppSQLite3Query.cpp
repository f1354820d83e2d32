#include "CppSQLite3Query.h"

#include <sqlite3.h>

#include <utility>

namespace {
QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no connection");
}
}  // namespace

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_owns(ownsStatement)
{
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_eof(std::exchange(other.m_eof, true)),
      m_owns(std::exchange(other.m_owns, true))
{
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_eof = std::exchange(other.m_eof, true);
        m_owns = std::exchange(other.m_owns, true);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() { finalize(); }

void CppSQLite3Query::finalize() noexcept
{
    if (m_stmt) {
        if (m_owns)
            sqlite3_finalize(m_stmt);
        else
            sqlite3_reset(m_stmt);
    }
    m_stmt = nullptr;
    m_eof = true;
}

void CppSQLite3Query::nextRow()
{
    if (!m_stmt)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Null Virtual Machine pointer"));
    const int rc = sqlite3_step(m_stmt);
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
    return sqlite3_column_count(m_stmt);
}

QString CppSQLite3Query::fieldName(int col) const
{
    if (!m_stmt || col < 0 || col >= sqlite3_column_count(m_stmt))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Invalid field index requested"));
    return QString::fromUtf8(sqlite3_column_name(m_stmt, col));
}

int CppSQLite3Query::fieldIndex(const QString& name) const
{
    if (m_stmt) {
        const int n = sqlite3_column_count(m_stmt);
        for (int i = 0; i < n; ++i) {
            if (name.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                              QStringLiteral("Invalid field name requested: %1").arg(name));
}

void CppSQLite3Query::checkRow(int col) const
{
    if (!m_stmt || m_eof)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("No current row"));
    if (col < 0 || col >= sqlite3_column_count(m_stmt))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Invalid field index requested"));
}

QString CppSQLite3Query::fieldValue(int col) const
{
    checkRow(col);
    const void* text = sqlite3_column_text16(m_stmt, col);
    if (!text)
        return {};
    const int bytes = sqlite3_column_bytes16(m_stmt, col);
    return QString(reinterpret_cast<const QChar*>(text), bytes / 2);
}

QString CppSQLite3Query::fieldValue(const QString& name) const { return fieldValue(fieldIndex(name)); }

bool CppSQLite3Query::fieldIsNull(int col) const
{
    checkRow(col);
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const QString& name) const { return fieldIsNull(fieldIndex(name)); }

int CppSQLite3Query::getIntField(int col, int nullValue) const
{
    return fieldIsNull(col) ? nullValue : sqlite3_column_int(m_stmt, col);
}

int CppSQLite3Query::getIntField(const QString& name, int nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

std::int64_t CppSQLite3Query::getInt64Field(const QString& name, std::int64_t nullValue) const
{
    const int col = fieldIndex(name);
    return fieldIsNull(col) ? nullValue : sqlite3_column_int64(m_stmt, col);
}

double CppSQLite3Query::getFloatField(int col, double nullValue) const
{
    return fieldIsNull(col) ? nullValue : sqlite3_column_double(m_stmt, col);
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
