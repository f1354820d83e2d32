#include "XlsCellDump.h"

#include "WorkbookLimits.h"
#include "XlsCellFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <freexl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Collects the stream and hands it on in blocks.
class StreamWriter {
public:
    explicit StreamWriter(const XlsStreamSink& sink)
        : m_sink(sink)
    {
        m_buffer.append(XlsCellFormat::kMagic, sizeof XlsCellFormat::kMagic);
    }

    void byte(unsigned char b) { m_buffer.push_back(char(b)); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void f64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        little(bits, 8);
    }
    void bytes(const char* data, std::size_t size) { m_buffer.append(data, size); }

    // Hands on what has gathered once a block is full (or always, at the end).
    bool flush(bool always)
    {
        if (!m_ok || (!always && m_buffer.size() < kBlock))
            return m_ok;
        m_ok = m_sink(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return m_ok;
    }

    bool fail(XlsCellFormat::Failure why)
    {
        byte(XlsCellFormat::kFailure);
        byte(why);
        flush(true);
        return false;
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;

    void little(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_buffer.push_back(char((v >> (8 * i)) & 0xFF));
    }

    const XlsStreamSink& m_sink;
    std::string m_buffer;
    bool m_ok = true;
};

}  // namespace

bool DumpXlsCells(const char* path, const XlsStreamSink& write)
{
    using namespace XlsCellFormat;
    StreamWriter out(write);
    const void* handle = nullptr;
    if (freexl_open(path, &handle) != FREEXL_OK || !handle) {
        if (handle)
            freexl_close(handle);
        return out.fail(kUnreadable);
    }
    std::unique_ptr<const void, void (*)(const void*)> guard(handle, [](const void* h) { freexl_close(h); });
    unsigned int protectedByPassword = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protectedByPassword) == FREEXL_OK
        && protectedByPassword == FREEXL_BIFF_OBFUSCATED)
        return out.fail(kPassword);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK
        || rows > unsigned(WorkbookLimits::kMaxRow) || cols > WorkbookLimits::kMaxColumn)
        return out.fail(kUnreadable);
    std::uint32_t count = 0;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                continue;
            unsigned char kind = 0;
            switch (v.type) {
            case FREEXL_CELL_INT:
            case FREEXL_CELL_DOUBLE:
                kind = kNumber;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                kind = kText;
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                kind = kDate;
                break;
            default:
                continue;
            }
            if (++count > std::uint32_t(WorkbookLimits::kMaxCells))
                return out.fail(kTooManyCells);
            out.byte(kCell);
            out.u32(r + 1);
            out.u16(std::uint16_t(c + 1));
            out.byte(kind);
            if (kind == kNumber) {
                out.f64(v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value);
            } else {
                const char* text = v.value.text_value ? v.value.text_value : "";
                const std::size_t size = ::strnlen(text, WorkbookLimits::kMaxXlsTextBytes + 1);
                if (size > WorkbookLimits::kMaxXlsTextBytes)
                    return out.fail(kUnreadable);
                out.u32(std::uint32_t(size));
                out.bytes(text, size);
            }
            if (!out.flush(false))
                return false;
        }
    out.byte(kEnd);
    out.u32(count);
    return out.flush(true);
}

XlsStreamSink FdSink(int fd)
{
    return [fd](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    };
}
