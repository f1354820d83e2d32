/*
 * Opens the two databases, creates and seeds missing tables and starts the upgrade scripts when
 * the program is newer than the data. RunStartup drives this order; each creator is framed by
 * inUnitOfWork, and createIfMissing does the work for a table through exec and seed. These share
 * m_lastSql, which holds the statement in hand so that a failure can be logged with it. A
 * creator's database error ends in a log line and false, while one from opening a file or from the
 * version step ends RunStartup with ok set to false.
 */
#include "SchemaCreator.h"

#include "CSuperLog.h"
#include "CUtil.h"
#include "CompareVersion.h"
#include "IniFile.h"
#include "ScopedTransaction.h"
#include "SchemaTables.h"
#include "SeedTable.h"

#include <QFile>

namespace {
// Where the web tools of the application catalogue live.
const QString kIniName = QStringLiteral("QVMain.ini");
const QString kServerSection = QStringLiteral("Server");
const QString kWebHostKey = QStringLiteral("WebHost");
const QString kDefaultWebHost = QStringLiteral("http://www.junhengbu.invalid");

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }
}  // namespace

SchemaCreator::SchemaCreator(CppSQLite3DB& db, CppSQLite3DB& statsDb, QString programFolder)
    : m_db(db), m_statsDb(statsDb), m_programFolder(std::move(programFolder)),
      m_programVersion(CUtil::GetFileVersion()), m_startDate(CSysBLL::GetSysStartDate())
{
    // Reads the member because the parameter was moved from in the initializer list. The file name
    // is appended directly, so the folder has to end in a slash.
    QString host = IniFile::readString(m_programFolder + kIniName, kServerSection, kWebHostKey, kDefaultWebHost);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    m_webHost = host;
}

SchemaStartResult SchemaCreator::RunStartup()
{
    SchemaStartResult result;
    // Scripts of two retired versions that must never run.
    for (const char* retired : {"3.0.0.1.1.sql", "3.0.0.0.1.sql"}) {
        // This comes before any script is run, since UpdateByScripts works from the same folder.
        const QString path = scriptFolder() + QLatin1String(retired);
        if (QFile::exists(path))
            QFile::remove(path);
    }
    QString opening;
    try {
        opening = m_programFolder + QStringLiteral("data.db");
        m_db.open(opening);
        opening = m_programFolder + QStringLiteral("syscfg");
        m_statsDb.open(opening);
        // Cleared once both files are open, so a later error leaves failedFile empty and is not
        // blamed on a file.
        opening.clear();

        CreateAll();

        // Read after the creators, because a new data.db has no tables before they run.
        const QString dbVersion = m_sysBll.GetAppVersion(m_db);
        if (IsNewerVersion(m_programVersion, dbVersion)) {
            UpdateByScripts(dbVersion);
            result.scriptsRan = true;
        }
    } catch (const CppSQLite3Exception& e) {
        log(e.errorMessage());
        result.ok = false;
        result.errorMessage = e.errorMessage();
        result.failedFile = opening;
    }
    return result;
}

bool SchemaCreator::CreateAll()
{
    bool ok = CreateTable();
    // The call stands left of &&, so it runs even when ok is already false; the other way round
    // one failure would skip the remaining creators.
    ok = CreatProjectTable() && ok;
    ok = CreatPrintTestTable() && ok;
    ok = CreatPrintTable() && ok;
    return CreatProdTypeTable() && ok;
}

bool SchemaCreator::inUnitOfWork(const QString& creator, const std::function<void()>& work)
{
    // Begun outside the try block, so a failure to begin is not caught here.
    ScopedTransaction tx(m_db);
    m_lastSql.clear();
    try {
        work();
        // Emptied before the commit, so that a failing commit is not logged with a statement that
        // had succeeded.
        m_lastSql.clear();
        tx.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        tx.rollback();
        log(QStringLiteral("%1 Err:\r\n%2,\r\n%3").arg(creator, m_lastSql, e.errorMessage()));
        return false;
    }
}

void SchemaCreator::exec(const QString& sql)
{
    // Noted before it runs, as an exception leaves no later chance.
    m_lastSql = sql;
    m_db.execDML(sql);
}

void SchemaCreator::createIfMissing(const TableDefinition& table)
{
    // An existing table is left as it is, even an empty one: seed rows go only into a table made
    // here.
    if (m_db.tableExists(table.name))
        return;
    exec(table.create);
    for (const QString& index : table.indexes)
        exec(index);
    if (!table.alter.isEmpty())
        exec(table.alter);
    if (!table.seed.isEmpty())
        seed(table.name, table.seed);
}

void SchemaCreator::seed(const QString& table, const QString& seedName)
{
    const SeedTable rows = SeedTable::load(seedName);
    // The insert does not pass through exec, so its text is noted by hand for the log.
    m_lastSql = rows.insertStatement(table);
    CppSQLite3Statement insert = m_db.compileStatement(m_lastSql);
    for (const QStringList& row : rows.rows()) {
        // SQLite counts parameters from 1, the row's cells from 0.
        for (qsizetype i = 0; i < row.size(); ++i)
            insert.bind(int(i + 1), substitute(row[i], rows.columns(), row));
        insert.execDML();
    }
}

QString SchemaCreator::substitute(const QString& value, const QStringList& columns, const QStringList& row) const
{
    if (!value.contains(QLatin1Char('{')))
        return value;
    QString out = value;
    out.replace(QStringLiteral("{StartDate}"), m_startDate);
    // Taken anew for each cell, unlike the start date and program version, which were read once in
    // the constructor.
    out.replace(QStringLiteral("{Now}"), CSysBLL::GetTimeNowLong());
    out.replace(QStringLiteral("{FileVersion}"), m_programVersion);
    out.replace(QStringLiteral("{WebHost}"), m_webHost);
    const QString pinyin = QStringLiteral("{FirstPY:");
    // This mark must fill the whole cell. "{FirstPY:Name}" gives the column "Name", and the
    // initials come from that cell of the same row as it stands in the seed, before any
    // replacement; an unknown column gives an empty text.
    if (out.startsWith(pinyin) && out.endsWith(QLatin1Char('}'))) {
        const QString column = out.mid(pinyin.size(), out.size() - pinyin.size() - 1);
        const qsizetype at = columns.indexOf(column);
        QString initials;
        if (at >= 0)
            CSysBLL::GetFirstPY(row[at], initials);
        out = initials;
    }
    return out;
}
