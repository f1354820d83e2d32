#pragma once
#include "ExportRows.h"

#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>

#include <QString>
#include <QStringList>
#include <vector>

// Runs a list's query on the connection it is given, the count of its rows
// written back.
using QueryOpener = std::function<CppSQLite3Query(CppSQLite3DB& db, long& count)>;

// A query's rows under a row of titles. Titles and fields are
// comma-separated lists; formats has one item per field, "-1" for a text
// column (kept as text, as a leading apostrophe keeps it in Excel) or the
// decimals of a number column. A field the query lacks leaves its column
// empty.
class QueryExportRows final : public ExportRows {
public:
    QueryExportRows(CppSQLite3Query query, long count, const QString& titles, const QString& fields,
                    const QString& formats);
    // The query run by open on a connection of the rows' own to dbPath,
    // where the worker that writes them made them.
    QueryExportRows(const QString& dbPath, const QueryOpener& open, const QString& titles, const QString& fields,
                    const QString& formats);
    ~QueryExportRows() override;

    qint64 WriteHead(WorkbookWriter& book) override;
    bool WriteNext(WorkbookWriter& book) override;

private:
    void Prepare(const QString& titles, const QString& fields, const QString& formats);

    CppSQLite3DB m_db;  // the rows' own connection, when they opened one
    CppSQLite3Query m_query;
    long m_count = 0;
    QStringList m_titles;
    std::vector<int> m_index;     // the query's field of each column, -1 none
    std::vector<int> m_decimals;  // of each number column, -1 text
    int m_row = 0;
};
