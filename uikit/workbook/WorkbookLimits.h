#pragma once
#include <cstdint>

// What a workbook may hold before reading it stops. An import file is a
// list of products, partners or bill lines: far below every bound. The
// bounds keep a small hostile file (a zip or shared-string bomb, millions of
// cells, a garbled .xls) from taking the program's memory and time.
namespace WorkbookLimits {

// Unpacked size of one part of an .xlsx (a worksheet, the shared strings).
inline constexpr std::uint64_t kMaxPartBytes = 128ull * 1024 * 1024;
// Cells holding a value in the sheet read.
inline constexpr int kMaxCells = 1'000'000;
// Entries of the shared-string table and their characters all together.
inline constexpr int kMaxSharedStrings = 1'000'000;
inline constexpr std::int64_t kMaxSharedStringChars = 32ll * 1024 * 1024;

// The .xls helper process: its address space, its run time, and the bytes
// of one cell text and of the whole cell stream it sends back.
inline constexpr std::uint64_t kXlsHelperMemoryBytes = 1024ull * 1024 * 1024;
inline constexpr int kXlsHelperSeconds = 30;
inline constexpr std::uint32_t kMaxXlsTextBytes = 256 * 1024;
inline constexpr std::uint64_t kMaxXlsStreamBytes = 128ull * 1024 * 1024;

// The workbook stream of an .xls, and the whole file around it. The stream
// holds the sheet and its shared strings: BIFF records are smaller than the
// XML of an .xlsx, so what the two parts of an .xlsx may hold fits in two
// parts' bytes. A larger stream (a table of strings going on in CONTINUE
// records, say) is refused before anything reads its records.
inline constexpr std::uint64_t kMaxXlsWorkbookBytes = 2 * kMaxPartBytes;
inline constexpr std::uint64_t kMaxXlsFileBytes = 2 * kMaxXlsWorkbookBytes;

// The largest sheet any Excel writes.
inline constexpr int kMaxRow = 1'048'576;
inline constexpr int kMaxColumn = 16'384;

}  // namespace WorkbookLimits
