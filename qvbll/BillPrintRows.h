#pragma once
#include "CppSQLite3DB.h"

#include <QString>

// The print rows of one sale or purchase bill and of the bill lists, shared
// by CSaleBLL and CPurBLL. Internal to the library.
namespace BillPrintRows {

enum class Layout {
    Plain,    // the bill's own lines
    BySize,   // a clothing line per size variant
    ByColour  // a clothing line per style and colour, sizes added together
};

// The rows of the bill; lines receives the number of lines written. 0, or
// -1 with "SalePrintErr:" / "PurPrintErr:" and the message in errText (logged).
int Bill(CppSQLite3DB& db, bool sale, Layout layout, QString billCode, long& lines, QString& errText);

// The rows of the bill list of the dates and keyword. 0, or -1 as above.
int List(CppSQLite3DB& db, bool sale, QString startDate, QString endDate, QString keyword, long& rows,
         QString& errText);

}  // namespace BillPrintRows
