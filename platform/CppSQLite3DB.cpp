#include "CppSQLite3DB.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {
// True when the text after the first statement holds more than blanks,
// semicolons and comments (a second statement, or something that is none).
bool hasFurtherStatement(sqlite3* db, const QString& sql, const void* tail)
{
    if (!tail)
        return false;
    const auto* p = static_cast<const char16_t*>(tail);
    const auto* end = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size();
    for (;;) {
        while (p < end && (QChar::isSpace(*p) || *p == u';'))
            ++p;
        if (p >= end)
            return false;
        // Only the engine knows where a comment ends.
        sqlite3_stmt* next = nullptr;
        const void* rest = nullptr;
        const int rc = sqlite3_prepare16_v2(db, p, int((end - p) * 2), &next, &rest);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr || !rest || static_cast<const char16_t*>(rest) <= p)
            return true;
        p = static_cast<const char16_t*>(rest);
    }
}
using Kind = SqliteStatementHandle::Kind;

// Transaction statements are short; longer texts are never looked at.
constexpr qsizetype kLongestTransactionStatement = 40;

QString transactionWords(const QString& sql)
{
    if (sql.size() > kLongestTransactionStatement)
        return {};
    QString words = sql.simplified().toUpper();
    while (words.endsWith(u';') || words.endsWith(u' '))
        words.chop(1);
    return words;
}

Kind kindOf(const QString& words)
{
    if (words == u"ROLLBACK" || words == u"ROLLBACK TRANSACTION")
        return Kind::RollsBack;
    if (words == u"COMMIT" || words == u"COMMIT TRANSACTION" || words == u"END" || words == u"END TRANSACTION")
        return Kind::Ends;
    return Kind::Other;
}

bool isPlainBegin(const QString& words) { return words == u"BEGIN" || words == u"BEGIN TRANSACTION"; }

// Whether a statement is kept for reuse, by its first word.
enum class Reuse { Kept, Once, ChangesSchema };

Reuse reuseOf(const QString& sql, Kind kind)
{
    qsizetype from = 0;
    while (from < sql.size() && sql.at(from).isSpace())
        ++from;
    qsizetype to = from;
    while (to < sql.size() && sql.at(to).unicode() < 128 && sql.at(to).isLetter())
        ++to;
    const QStringView verb = QStringView(sql).mid(from, to - from);
    auto is = [&verb](const char* word) { return verb.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    for (const char* word : {"CREATE", "DROP", "ALTER", "ATTACH", "DETACH", "VACUUM", "REINDEX", "ANALYZE"}) {
        if (is(word))
            return Reuse::ChangesSchema;
    }
    // Every unit's savepoint has a name of its own: kept, these texts would
    // only push out the statements worth keeping.
    if (is("SAVEPOINT") || is("RELEASE") || (is("ROLLBACK") && kind != Kind::RollsBack))
        return Reuse::Once;
    return Reuse::Kept;
}

// A missing database file is made here, owner-only, before the engine opens
// it; the engine would make it readable by everyone.
void createOwnerOnly(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

CppSQLite3DB::~CppSQLite3DB() { close(); }

void CppSQLite3DB::requireOpen() const
{
    if (!m_db)
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Database not open"));
}

void CppSQLite3DB::open(const QString& path, const QByteArray& vfs)
{
    close();
    const QFileInfo info(path);
    const bool isNew = !info.exists() || info.size() == 0;
    if (!info.exists())
        createOwnerOnly(path);
    SqliteHandle::Db db;
    const int rc = SqliteHandle::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, kBusyTimeoutMs,
                                      SqliteHandle::Poll::Engine, vfs.isEmpty() ? nullptr : vfs.constData());
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(
            rc, db ? QString::fromUtf8(sqlite3_errmsg(db.get())) : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    m_db = db.release();
    m_path = path;
    m_state = std::make_shared<SqliteConnectionState>();
    m_cache = std::make_shared<StatementCache>();
    m_state->statements = m_cache;
    try {
        if (isNew)
            execDML(QStringLiteral("PRAGMA encoding='UTF-16le';"));
        execDML(QStringLiteral("PRAGMA synchronous=FULL;"));
        // Reading the schema makes a file that is no database fail here,
        // not at the first page that touches it.
        (void)execScalar(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (...) {
        close();
        throw;
    }
}

void CppSQLite3DB::close() noexcept
{
    // The kept statements go with the cache; statements still held by
    // queries are finalized by their last holder, and the engine closes the
    // file then.
    m_cache.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

CppSQLite3Statement CppSQLite3DB::prepare(const QString& given)
{
    requireOpen();
    const QString words = transactionWords(given);
    const QString sql = isPlainBegin(words) ? QStringLiteral("BEGIN IMMEDIATE;") : given;
    const Kind kind = kindOf(words);
    const Reuse reuse = reuseOf(sql, kind);
    if (reuse == Reuse::Kept) {
        if (SharedStatement kept = m_cache->Lend(sql))
            return CppSQLite3Statement(m_db, std::move(kept));
    }
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v3(m_db, sql.utf16(), int(sql.size() * 2),
                                        reuse == Reuse::Kept ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    if (!stmt)  // blank text, a lone ";" or only a comment
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("Empty statement"));
    auto handle = std::make_unique<SqliteStatementHandle>(stmt, m_state, kind);
    handle->changesSchema = reuse == Reuse::ChangesSchema;
    if (hasFurtherStatement(m_db, sql, tail))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  QStringLiteral("More than one statement in: %1").arg(sql));
    SharedStatement shared =
        reuse == Reuse::Kept ? m_cache->Keep(sql, std::move(handle)) : SharedStatement(std::move(handle));
    return CppSQLite3Statement(m_db, std::move(shared));
}

int CppSQLite3DB::execDML(const QString& sql) { return execDML(sql, {}); }

int CppSQLite3DB::execDML(const QString& sql, const SqlParams& params)
{
    CppSQLite3Statement stmt = prepare(sql);
    stmt.bindAll(params);
    return stmt.execDML();
}

CppSQLite3Query CppSQLite3DB::execQuery(const QString& sql) { return execQuery(sql, {}); }

CppSQLite3Query CppSQLite3DB::execQuery(const QString& sql, const SqlParams& params)
{
    CppSQLite3Statement stmt = prepare(sql);
    stmt.bindAll(params);
    return stmt.takeQuery();
}

int CppSQLite3DB::execScalar(const QString& sql) { return execScalar(sql, {}); }

int CppSQLite3DB::execScalar(const QString& sql, const SqlParams& params)
{
    const CppSQLite3Query q = execQuery(sql, params);
    if (q.eof() || q.numFields() < 1)
        return 0;
    return q.getIntField(0, 0);
}

QString CppSQLite3DB::execScalarStr(const QString& sql) { return execScalarStr(sql, {}); }

QString CppSQLite3DB::execScalarStr(const QString& sql, const SqlParams& params)
{
    const CppSQLite3Query q = execQuery(sql, params);
    if (q.eof() || q.numFields() < 1)
        return {};
    return q.fieldValue(0);
}

bool CppSQLite3DB::tableExists(const QString& table)
{
    return execScalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;"),
                      {table}) > 0;
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const QString& sql) { return prepare(sql); }

std::int64_t CppSQLite3DB::lastRowId() const
{
    requireOpen();
    return sqlite3_last_insert_rowid(m_db);
}

bool CppSQLite3DB::inTransaction() const
{
    requireOpen();
    return sqlite3_get_autocommit(m_db) == 0;
}

void CppSQLite3DB::setBusyTimeout(int ms)
{
    requireOpen();
    SqliteHandle::SetBusyWait(m_db, ms);
}
