#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells of an .xls worksheet whose values FreeXL leaves out: every
// formula with the result the workbook stored when it was last computed (a
// number, a text, a boolean or an error), and the boolean and error
// constants. Read by our own walk of the BIFF records (BIFF8, and BIFF5/7 of
// the older Excels), trusting no length or count in them. No Qt: it runs in
// the .xls helper process.
struct XlsStoredCell {
    // Unreadable: a formula whose result the workbook does not hold in a
    // form known here (a text result without its string, say).
    enum class Kind { Number, Text, Boolean, Error, Unreadable };
    std::uint32_t row = 0;  // from 0
    std::uint16_t col = 0;  // from 0
    Kind kind = Kind::Unreadable;
    double number = 0.0;  // Number; Boolean 1 or 0
    std::string text;     // Text in UTF-8; Error as a sheet shows it ("#DIV/0!")
};

// The cells of the worksheet named sheetName (UTF-8) in the workbook stream,
// in record order; false when the stream is damaged or encrypted, has no
// such sheet or more cells than WorkbookLimits::kMaxCells.
bool ReadXlsStoredCells(std::string_view workbook, std::string_view sheetName, std::vector<XlsStoredCell>* cells);

// The same from the .xls file at path: its compound file's "Workbook"
// stream, or the "Book" stream of BIFF5.
bool ReadXlsStoredCellsFromFile(const char* path, std::string_view sheetName, std::vector<XlsStoredCell>* cells);
