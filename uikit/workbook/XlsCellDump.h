#pragma once
#include <cstddef>
#include <functional>

// The reading half of the .xls helper process (no Qt): opens the workbook
// at `path` with FreeXL and writes the cells of its first worksheet as the
// stream of XlsCellFormat.h through `write`, ending with the end record or
// a failure record. `write` returns false when the bytes cannot go out;
// the read stops then and the result is false.
using XlsStreamSink = std::function<bool(const char* data, std::size_t size)>;
bool DumpXlsCells(const char* path, const XlsStreamSink& write);

// A sink that writes everything to the file descriptor (a pipe), retrying
// short and interrupted writes.
[[nodiscard]] XlsStreamSink FdSink(int fd);
