#pragma once
#include "XlsCellDecoder.h"

#include <functional>

// The parent side of the .xls helper: forks, runs `child` in the new
// process with the write end of a pipe, and decodes the cell stream the
// child writes into `sheet` as it comes. A child still running past
// `timeoutMs`, or sending more or other than the stream allows, is killed;
// a child that dies or exits with a failure reads as Unreadable unless it
// sent a failure record first. `child` runs between fork and exec of a
// process that may have threads: async-signal-safe calls only, and it must
// not return normally (it ends in exec or _exit).
XlsCellDecoder::State RunXlsChild(const std::function<void(int writeFd)>& child, int timeoutMs, WorkbookSheet* sheet);
