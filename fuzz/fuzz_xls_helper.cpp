// The .xls helper's reading code (FreeXL) on any file, run as the program
// runs it: in a child process that hands the cells back over a pipe to the
// parent's decoder. FreeXL may die on a file (fuzz/regressions keeps such
// files); the child dies then, and this process must go on.
#include "WorkbookFuzzFile.h"
#include "WorkbookLimits.h"
#include "XlsCellDump.h"
#include "XlsChildProcess.h"

#include <fcntl.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WorkbookFuzzFile(data, size);
    const auto child = [&](int fd) {
        // A fault FreeXL makes is expected here: no reports of it.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDERR_FILENO);
        DumpXlsCells(path.c_str(), FdSink(fd));
        ::_exit(0);
    };
    WorkbookSheet sheet;
    const XlsCellDecoder::State state = RunXlsChild(child, 5000, &sheet);
    if (state == XlsCellDecoder::State::Reading || sheet.cellCount() > WorkbookLimits::kMaxCells)
        std::abort();
    return 0;
}
