#pragma once
#include "CppSQLite3Exception.h"
#include "CppSQLite3Query.h"

// Runs a look-up into q: true when it gave a first row. A database failure
// counts as no row, for the pages that treat a failed look-up as "not
// found".
template <typename Run>
bool QueryFirstRow(CppSQLite3Query& q, Run&& run)
{
    try {
        q = run();
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    return !q.isNull() && !q.eof();
}
