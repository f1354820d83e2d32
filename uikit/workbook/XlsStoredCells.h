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
    // form known here (a text result without its string, say), or every
    // formula of a sheet saved without results (each says the empty text
    // and none holds anything else).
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

// The workbook stream of the .xls file at path: its compound file's
// "Workbook" stream, or the "Book" stream of BIFF5. False when the file
// cannot be read or is no compound file, and at once, before reading it,
// when the file or the stream is larger than WorkbookLimits allows.
bool ReadXlsWorkbookStream(const char* path, std::string* stream);

// ReadXlsStoredCells on the workbook stream of the .xls file at path.
bool ReadXlsStoredCellsFromFile(const char* path, std::string_view sheetName, std::vector<XlsStoredCell>* cells);
