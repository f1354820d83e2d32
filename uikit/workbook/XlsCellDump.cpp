#include "XlsCellDump.h"

#include "WorkbookLimits.h"
#include "XlsCellFormat.h"
#include "XlsStoredCells.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <freexl.h>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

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

namespace {

// The cells of the sheet, one record each, counted against the bound.
class CellWriter {
public:
    explicit CellWriter(StreamWriter& out)
        : m_out(out)
    {
    }

    bool number(unsigned row, unsigned col, double v)
    {
        if (!head(row, col, XlsCellFormat::kNumber))
            return false;
        m_out.f64(v);
        return m_out.flush(false);
    }
    bool boolean(unsigned row, unsigned col, bool v)
    {
        if (!head(row, col, XlsCellFormat::kBoolean))
            return false;
        m_out.byte(v ? 1 : 0);
        return m_out.flush(false);
    }
    bool text(unsigned row, unsigned col, unsigned char kind, const char* text)
    {
        const std::size_t size = ::strnlen(text ? text : "", WorkbookLimits::kMaxXlsTextBytes + 1);
        if (size > WorkbookLimits::kMaxXlsTextBytes)
            return m_out.fail(XlsCellFormat::kUnreadable);
        if (!head(row, col, kind))
            return false;
        m_out.u32(std::uint32_t(size));
        m_out.bytes(text ? text : "", size);
        return m_out.flush(false);
    }
    // A cell whose value FreeXL leaves out, as our own read of the records
    // found it.
    bool stored(const XlsStoredCell& c)
    {
        using Kind = XlsStoredCell::Kind;
        switch (c.kind) {
        case Kind::Number:
            return number(c.row, c.col, c.number);
        case Kind::Boolean:
            return boolean(c.row, c.col, c.number != 0.0);
        case Kind::Text:
            return text(c.row, c.col, XlsCellFormat::kText, c.text.c_str());
        case Kind::Error:
            return text(c.row, c.col, XlsCellFormat::kError, c.text.c_str());
        case Kind::Unreadable:
            return text(c.row, c.col, XlsCellFormat::kError, "");
        }
        return false;
    }
    bool end()
    {
        m_out.byte(XlsCellFormat::kEnd);
        m_out.u32(m_count);
        return m_out.flush(true);
    }

private:
    bool head(unsigned row, unsigned col, unsigned char kind)
    {
        if (++m_count > std::uint32_t(WorkbookLimits::kMaxCells))
            return m_out.fail(XlsCellFormat::kTooManyCells);
        m_out.byte(XlsCellFormat::kCell);
        m_out.u32(row + 1);
        m_out.u16(std::uint16_t(col + 1));
        m_out.byte(kind);
        return true;
    }

    StreamWriter& m_out;
    std::uint32_t m_count = 0;
};

bool Before(const XlsStoredCell& a, unsigned row, unsigned col)
{
    return a.row < row || (a.row == row && a.col < col);
}

}  // namespace

bool DumpXlsCells(const char* path, const XlsStreamSink& write)
{
    using namespace XlsCellFormat;
    StreamWriter out(write);
    // Our own read of the file comes first: FreeXL reads every record of
    // whatever stream it is given, a file past the bounds included, before
    // it answers.
    std::string workbook;
    try {
        if (!ReadXlsWorkbookStream(path, &workbook))
            return out.fail(kUnreadable);
    } catch (const std::bad_alloc&) {
        return out.fail(kUnreadable);
    }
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
    const char* sheetName = nullptr;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK
        || rows > unsigned(WorkbookLimits::kMaxRow) || cols > WorkbookLimits::kMaxColumn
        || freexl_get_worksheet_name(handle, 0, &sheetName) != FREEXL_OK || !sheetName)
        return out.fail(kUnreadable);
    // FreeXL gives no value for a formula: the results the workbook stored
    // come from our own read of the same sheet, with the boolean and error
    // cells. Without them a formula would pass for an empty cell, so a
    // sheet they cannot be read from is not read at all.
    std::vector<XlsStoredCell> stored;
    try {
        if (!ReadXlsStoredCells(workbook, sheetName, &stored))
            return out.fail(kUnreadable);
    } catch (const std::bad_alloc&) {
        return out.fail(kUnreadable);
    }
    std::stable_sort(stored.begin(), stored.end(),
                     [](const XlsStoredCell& a, const XlsStoredCell& b) { return Before(a, b.row, b.col); });
    CellWriter cells(out);
    auto next = stored.begin();
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            while (next != stored.end() && Before(*next, r, c))
                ++next;
            // Ours wins: FreeXL has no formula results, and turns a
            // boolean or an error constant into the number 1 or 0.
            if (next != stored.end() && next->row == r && next->col == c) {
                if (!cells.stored(*next))
                    return false;
                continue;
            }
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                continue;
            bool ok = true;
            switch (v.type) {
            case FREEXL_CELL_INT:
                ok = cells.number(r, c, double(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                ok = cells.number(r, c, v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                ok = cells.text(r, c, kText, v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                ok = cells.text(r, c, kDate, v.value.text_value);
                break;
            default:
                break;
            }
            if (!ok)
                return false;
        }
    // A formula outside the range the sheet claims is a value all the same.
    for (const XlsStoredCell& s : stored)
        if ((s.row >= rows || s.col >= cols) && !cells.stored(s))
            return false;
    return cells.end();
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
