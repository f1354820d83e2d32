// The .xlsx reader on any file: it fails or reads, within its bounds.
#include "WorkbookFuzzFile.h"
#include "WorkbookLimits.h"
#include "XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = WorkbookFuzzFile(data, size);
    WorkbookSheet sheet;
    QString error;
    const bool ok = ReadXlsx(QString::fromStdString(path), &sheet, &error);
    if (!ok && error.isEmpty())
        std::abort();
    if (sheet.cellCount() > WorkbookLimits::kMaxCells || (!ok && sheet.cellCount() != 0))
        std::abort();
    return 0;
}
