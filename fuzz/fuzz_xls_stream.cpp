// The parent's decoder of the .xls helper's cell stream: whatever a helper
// sends, fed whole or in pieces as a pipe may deliver it, decodes the same.
#include "WorkbookLimits.h"
#include "XlsCellDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 17;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    WorkbookSheet whole;
    XlsCellDecoder a(&whole);
    a.feed(bytes, length);

    WorkbookSheet pieces;
    XlsCellDecoder b(&pieces);
    for (std::size_t at = 0; at < length; at += piece)
        b.feed(bytes + at, std::min(piece, length - at));

    if (a.state() != b.state() || whole.cellCount() != pieces.cellCount()
        || whole.cellCount() > WorkbookLimits::kMaxCells)
        std::abort();
    return 0;
}
