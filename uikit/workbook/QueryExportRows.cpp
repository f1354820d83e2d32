/*
 * Writes a query's result into a workbook, one sheet row per call. Prepare() turns the three
 * comma-separated lists into one entry per field, so that each column knows its index in the query
 * and its decimals. WriteHead() puts the titles in row 0; WriteNext() is then called until it
 * returns false, stepping the query and filling the next row. Without a query both write nothing.
 */
#include "QueryExportRows.h"

#include "CppSQLite3Exception.h"
#include "NumberText.h"
#include "SplitString.h"
#include "WorkbookWriter.h"

QueryExportRows::QueryExportRows(CppSQLite3Query query, long count, const QString& titles, const QString& fields,
                                 const QString& formats)
    : m_query(std::move(query)), m_count(count)
{
    Prepare(titles, fields, formats);
}

QueryExportRows::QueryExportRows(const QString& dbPath, const QueryOpener& open, const QString& titles,
                                 const QString& fields, const QString& formats)
{
    m_db.open(dbPath);
    // open() fills m_count through its reference parameter; the count is only reported by
    // WriteHead(), the end of the rows is found by eof().
    m_query = open(m_db, m_count);
    Prepare(titles, fields, formats);
}

QueryExportRows::~QueryExportRows()
{
    // The statement ends before its connection closes.
    m_query.finalize();
}

void QueryExportRows::Prepare(const QString& titles, const QString& fields, const QString& formats)
{
    QStringList fieldList;
    QStringList formatList;
    SplitString(titles, u',', m_titles);
    // The fields decide the number of columns: surplus titles and formats are ignored, a missing
    // title is written empty and a missing format means text.
    const int columns = SplitString(fields, u',', fieldList);
    SplitString(formats, u',', formatList);
    m_index.assign(std::size_t(columns), -1);
    m_decimals.assign(std::size_t(columns), -1);
    for (int i = 0; i < columns; ++i) {
        const QString format = i < formatList.size() ? formatList[i].trimmed() : QStringLiteral("-1");
        if (format != u"-1")
            m_decimals[std::size_t(i)] = format.toInt();
        if (m_query.isNull())
            continue;
        try {
            m_index[std::size_t(i)] = m_query.fieldIndex(fieldList[i].trimmed());
        } catch (const CppSQLite3Exception&) {
            // A field the query lacks leaves its column empty.
        }
    }
}

qint64 QueryExportRows::WriteHead(WorkbookWriter& book)
{
    // No query, no sheet: not even the titles.
    if (m_query.isNull())
        return 0;
    for (int i = 0; i < int(m_index.size()); ++i)
        book.writeText(0, i, i < m_titles.size() ? m_titles[i] : QString());
    return m_count;
}

bool QueryExportRows::WriteNext(WorkbookWriter& book)
{
    if (m_query.isNull() || m_query.eof())
        return false;
    // The query stands on its first row when it is handed over, so the first call must not step,
    // or that row would be lost.
    if (m_row > 0)
        m_query.nextRow();
    if (m_query.eof())
        return false;
    ++m_row;
    for (int i = 0; i < int(m_index.size()); ++i) {
        const int field = m_index[std::size_t(i)];
        const int decimals = m_decimals[std::size_t(i)];
        if (decimals < 0) {
            book.writeText(m_row, i, field >= 0 ? m_query.fieldValue(field) : QString());
            continue;
        }
        // In a number column a null, like a column without a field, counts as 0.
        const double value = field >= 0 && !m_query.fieldIsNull(field) ? m_query.getFloatField(field) : 0.0;
        book.writeNumber(m_row, i, StringToDouble(FormatDecimal(value, decimals)), decimals);
    }
    return true;
}
