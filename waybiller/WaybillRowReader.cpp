/*
 * Turns the current row of a bill query into a record or single values, using column positions
 * that the constructor resolves from names.
 */
#include "WaybillRowReader.h"

#include <CppSQLite3Query.h>

// Only positions are kept, not the query, so later calls must pass a query with the same column
// order.
WaybillRowReader::WaybillRowReader(const CppSQLite3Query& q)
    : m_id(q.fieldIndex(QStringLiteral("ID"))), m_isPrint(q.fieldIndex(QStringLiteral("IsPrint")))
{
    // One column position per bill field.
    for (std::size_t i = 0; i < WaybillFields::kFields.size(); ++i)
        m_fields[i] = q.fieldIndex(QString::fromUtf8(WaybillFields::kFields[i].column));
}

WaybillRecord WaybillRowReader::Record(const CppSQLite3Query& q) const
{
    WaybillRecord r;
    // Slot i of m_fields pairs with entry i of kFields, which names both the column and the record
    // member it fills.
    for (std::size_t i = 0; i < WaybillFields::kFields.size(); ++i)
        r.*(WaybillFields::kFields[i].member) = q.getStringField(m_fields[i]);
    return r;
}

QString WaybillRowReader::Id(const CppSQLite3Query& q) const { return q.getStringField(m_id); }

int WaybillRowReader::IsPrint(const CppSQLite3Query& q) const { return q.getIntField(m_isPrint); }
