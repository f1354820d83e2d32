#pragma once
// The cell stream the .xls helper process writes to its parent, all
// numbers little-endian:
//   magic "QVX1", then records, each a tag byte:
//   'c' u32 row, u16 column (both from 1), u8 kind, then
//       kNumber: f64 value; kBoolean: u8 0 or 1;
//       kText, kDate, kError: u32 length, that many UTF-8 bytes (an error
//       as the sheet shows it, "#DIV/0!"; empty for a formula whose result
//       the workbook does not hold)
//   'e' u32 number of 'c' records before it: the sheet is complete
//   'x' u8 failure: the helper could not read the sheet
// Nothing follows 'e' or 'x'. The parent trusts none of it (XlsCellDecoder).
namespace XlsCellFormat {

inline constexpr char kMagic[4] = {'Q', 'V', 'X', '1'};

enum Record : unsigned char { kCell = 'c', kEnd = 'e', kFailure = 'x' };
enum Kind : unsigned char { kNumber = 1, kText = 2, kDate = 3, kBoolean = 4, kError = 5 };
enum Failure : unsigned char { kUnreadable = 1, kPassword = 2, kTooManyCells = 3 };

}  // namespace XlsCellFormat
