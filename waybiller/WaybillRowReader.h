#pragma once
#include "WaybillFields.h"
#include "WaybillRecord.h"

#include <array>

class CppSQLite3Query;

// Reads ExpressBill rows of a "SELECT *" into records. The column positions
// are looked up once per query, as a list reads thousands of rows.
class WaybillRowReader {
public:
    // Throws CppSQLite3Exception when the result lacks a bill column.
    explicit WaybillRowReader(const CppSQLite3Query& q);

    [[nodiscard]] WaybillRecord Record(const CppSQLite3Query& q) const;
    [[nodiscard]] QString Id(const CppSQLite3Query& q) const;
    [[nodiscard]] int IsPrint(const CppSQLite3Query& q) const;

private:
    std::array<int, WaybillFields::kFields.size()> m_fields{};
    int m_id = 0;
    int m_isPrint = 0;
};
