#include "SchemaCreator.h"

#include "CSuperLog.h"
#include "CUtil.h"
#include "CompareVersion.h"
#include "ScopedTransaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <array>
#include <sqlite3.h>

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

// A script line is Base64 text, optionally ended by a carriage return. Any
// other line cannot be decoded and is dropped.
bool isBase64Line(QStringView line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'+' || u == u'/' || u == u'=' || u == u'\r' || u == u' ' || u == u'\t';
        if (!ok)
            return false;
    }
    return true;
}

// Cuts the text after every ";" that ends a whole statement, so a ";" inside
// a quoted text, a quoted name, a comment or a trigger body stays where it is.
// The text after the last such ";" is the last piece.
QStringList splitStatements(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(';'))
            continue;
        const QString candidate = text.mid(start, i - start + 1);
        if (sqlite3_complete16(candidate.utf16()) != 0) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    return pieces;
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
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        log(QStringLiteral("CQVMainDlg::ExecSrciptFile FileError %1").arg(path));
        return;
    }
    qsizetype pos = 0;
    if (bytes.size() >= 2 && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) ||
                              (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF)))
        pos = 2;
    const qsizetype units = (bytes.size() - pos) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(uchar(bytes[pos + 2 * i]) | (uchar(bytes[pos + 2 * i + 1]) << 8)));

    // Lines end at a line feed; a carriage return stays with the line and
    // goes to the decoder, which ignores it.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ScopedTransaction script(m_db);
    for (const QString& line : lines) {
        if (!isBase64Line(line))
            continue;
        const QString decoded = CUtil::Base64DecodeString(line, int(line.size()));
        for (const QString& piece : splitStatements(decoded))
            execScriptStatement(QStringLiteral("%1;").arg(piece).trimmed());
    }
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
