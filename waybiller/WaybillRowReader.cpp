#include "WaybillRowReader.h"

#include "WaybillNames.h"

#include <CppSQLite3Query.h>

WaybillRowReader::WaybillRowReader(const CppSQLite3Query& q)
    : m_id(q.fieldIndex(QStringLiteral("ID"))), m_isPrint(q.fieldIndex(QStringLiteral("IsPrint")))
{
    // One column position per bill field.
    static_assert(std::tuple_size_v<decltype(m_fields)> == std::tuple_size_v<decltype(WaybillNames::kBillFields)>);
    for (std::size_t i = 0; i < WaybillNames::kBillFields.size(); ++i)
        m_fields[i] = q.fieldIndex(QString::fromUtf8(WaybillNames::kBillFields[i].name));
}

WaybillRecord WaybillRowReader::Record(const CppSQLite3Query& q) const
{
    WaybillRecord r;
    for (std::size_t i = 0; i < WaybillNames::kBillFields.size(); ++i)
        r.*(WaybillNames::kBillFields[i].field) = q.getStringField(m_fields[i]);
    return r;
}

QString WaybillRowReader::Id(const CppSQLite3Query& q) const { return q.getStringField(m_id); }

int WaybillRowReader::IsPrint(const CppSQLite3Query& q) const { return q.getIntField(m_isPrint); }
