/*
 * Turns an embedded tab-separated text into column names and rows, and builds the insert that
 * takes them. load reads the resource and hands its text to parse, which takes the first line that
 * is not empty as the header and the others as rows. Every failure leaves through fail as an
 * exception, so a caller never gets a half-read table.
 */
#include "SeedTable.h"

#include "CppSQLite3Exception.h"

#include <QFile>
#include <mutex>

// Outside any namespace, as the resource initialiser must be.
static void initSeedResources()
{
    // Qt may not register resources linked in from a static library by itself; call_once lets
    // several threads load seeds at once.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(seeds); });
}

namespace {
[[noreturn]] void fail(const QString& message)
{
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, message);
}
}  // namespace

SeedTable SeedTable::load(const QString& name)
{
    initSeedResources();
    QFile file(QStringLiteral(":/schema/seeds/%1.tsv").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Seed data %1 missing").arg(name));
    return parse(name, QString::fromUtf8(file.readAll()));
}

SeedTable SeedTable::parse(const QString& name, const QString& text)
{
    SeedTable seed;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        if (seed.m_columns.isEmpty()) {
            seed.m_columns = fields;
            continue;
        }
        // Empty fields between tabs count, so a row ending in an empty value must keep its last
        // tab.
        if (fields.size() != seed.m_columns.size())
            fail(QStringLiteral("Seed data %1: %2 values where %3 columns are named: %4")
                     .arg(name)
                     .arg(fields.size())
                     .arg(seed.m_columns.size())
                     .arg(line));
        seed.m_rows.push_back(std::move(fields));
    }
    if (seed.m_columns.isEmpty())
        fail(QStringLiteral("Seed data %1 is empty").arg(name));
    return seed;
}

// Columns A and B of table T give "INSERT INTO T (A,B) VALUES (?,?)"; the values are bound in
// column order.
QString SeedTable::insertStatement(const QString& table) const
{
    QStringList marks;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}
