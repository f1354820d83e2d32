// Our own walk of an .xls file's records, which reads the formulas' stored
// results in the helper process: the compound file around the workbook
// stream, and the BIFF records of any stream, each bound kept.
#include "CompoundFile.h"
#include "WorkbookLimits.h"
#include "XlsStoredCells.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<XlsStoredCell> cells;
    std::string stream;
    if (ReadCompoundStream(bytes, "Workbook", WorkbookLimits::kMaxXlsWorkbookBytes, &stream) == CompoundRead::Read
        && stream.size() > size)
        std::abort();
    // The stream of a real file, else the bytes themselves as one.
    const std::string_view records = stream.empty() ? bytes : std::string_view(stream);
    // The sheet names of the seeds (the test workbooks), so that their
    // mutations reach the sheet's records.
    for (const char* sheet : {"客户资料", "结果", "货品资料", "单据明细", "批发价", "通讯录", "??"})
        if (ReadXlsStoredCells(records, sheet, &cells) && cells.size() > std::size_t(WorkbookLimits::kMaxCells))
            std::abort();
    return 0;
}
