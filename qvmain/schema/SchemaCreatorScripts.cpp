#include "SchemaCreator.h"

#include "CSuperLog.h"
#include "CompareVersion.h"
#include "ScriptDecoder.h"
#include "ScopedTransaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <array>

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Five numbers of a sort version: the first four dotted parts, then the
// text after the fourth dot.
std::array<long long, 5> sortNumbers(const QString& version)
{
    std::array<long long, 5> n{};
    const QStringList parts = version.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        n[size_t(i)] = LeadingNumber(parts[i]);
    qsizetype pos = -1;
    for (int dots = 0; dots < 4; ++dots) {
        pos = version.indexOf(QLatin1Char('.'), pos + 1);
        if (pos < 0)
            break;
    }
    if (pos >= 0)
        n[4] = LeadingNumber(QStringView(version).mid(pos + 1));
    return n;
}

std::array<long long, 5> sortKey(const QString& name)
{
    QString version = SchemaCreator::GetScriptFileName(name);
    version.chop(4);  // ".sql"
    return sortNumbers(version);
}

// A script's own BEGIN, COMMIT, END or ROLLBACK would end the unit the
// script runs in and leave it half applied; the unit does their work.
// ROLLBACK TO a savepoint of the script's own stays.
bool isTransactionControl(const QString& statement)
{
    static const QRegularExpression words(QStringLiteral("[\\s;]+"));
    const QStringList w = statement.toUpper().split(words, Qt::SkipEmptyParts);
    if (w.isEmpty())
        return false;
    if (w[0] == QLatin1String("ROLLBACK"))
        return !w.mid(1, 2).contains(QLatin1String("TO"));
    return w[0] == QLatin1String("BEGIN") || w[0] == QLatin1String("COMMIT") || w[0] == QLatin1String("END");
}

}  // namespace

QString SchemaCreator::GetScriptFileName(QString name)
{
    if (name.isEmpty())
        return {};
    const QStringList pieces = name.split(QLatin1Char('.'));
    if (pieces.size() != 5)
        return name;
    return QStringLiteral("%1.%2.%3.%4.0.sql").arg(pieces[0], pieces[1], pieces[2], pieces[3]);
}

void SchemaCreator::SortScriptFiles(const QStringList& source, QStringList& target)
{
    // Insertion before the first greater version: equal versions keep the
    // order in which they were found.
    for (const QString& name : source) {
        const auto key = sortKey(name);
        qsizetype at = 0;
        while (at < target.size() && !(sortKey(target[at]) > key))
            ++at;
        target.insert(at, name);
    }
}

void SchemaCreator::UpdateByScripts(const QString& dbVersion)
{
    const QString folder = scriptFolder();
    QStringList found;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : files) {
        if (!name.isEmpty() && name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9'))
            found << name;
    }
    QStringList sorted;
    SortScriptFiles(found, sorted);
    // The scripts and the new version are one unit: a run cut short (a kill,
    // a full disk) leaves the database at its old version with none of the
    // scripts' rows, and the next start runs every script whole once.
    ScopedTransaction run(m_db);
    for (const QString& name : sorted) {
        QString version = name;
        version.chop(4);
        if (CompareVersion(version, dbVersion) > 0) {
            log(QStringLiteral("执行脚本：%1").arg(name));
            ExecSrciptFile(folder + name);
        }
    }
    // Raised even when statements failed, so a failed one is not retried.
    m_sysBll.SaveNewAppVersion(m_db, m_programVersion);
    run.commit();
}

void SchemaCreator::ExecSrciptFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("CQVMainDlg::ExecSrciptFile FileError %1").arg(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        log(QStringLiteral("CQVMainDlg::ExecSrciptFile FileError %1").arg(path));
        return;
    }
    const QStringList statements = ScriptDecoder::Statements(bytes);
    ScopedTransaction script(m_db);
    for (const QString& statement : statements)
        execScriptStatement(statement);
    script.commit();
}

void SchemaCreator::execScriptStatement(const QString& statement)
{
    if (statement == QLatin1String(";") || isTransactionControl(statement))
        return;
    // A failing statement is passed over: its own savepoint takes back what
    // it did, the script's unit goes on.
    ScopedTransaction one(m_db);
    try {
        m_db.execDML(statement);
        one.commit();
    } catch (const CppSQLite3Exception& e) {
        one.rollback();
        log(QStringLiteral("CQVMainDlg::ExecSrciptFile SQLError %1\r").arg(e.errorMessage()));
        // The engine itself has rolled the whole unit back (disk full, I/O
        // error): nothing of the run is left to finish.
        if (!m_db.inTransaction())
            throw;
    }
}
