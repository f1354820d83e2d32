#include "XlsStoredCells.h"

#include "CompoundFile.h"
#include "WorkbookLimits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <sys/stat.h>

namespace {

enum RecordType : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kArray = 0x0221,
    kTable = 0x0236,
    kSharedFormula = 0x04BC,
    kBof = 0x0809,
};

std::uint16_t U16(std::string_view d, std::size_t at)
{
    return std::uint16_t(std::uint8_t(d[at]) | std::uint8_t(d[at + 1]) << 8);
}

std::uint32_t U32(std::string_view d, std::size_t at)
{
    return std::uint32_t(U16(d, at)) | std::uint32_t(U16(d, at + 2)) << 16;
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
    std::size_t next = 0;  // where the record after it starts
};

// The record at `at`; false at the end of the stream or when the record
// runs past it.
bool RecordAt(std::string_view stream, std::size_t at, Record* r)
{
    if (at > stream.size() || stream.size() - at < 4)
        return false;
    const std::size_t length = U16(stream, at + 2);
    if (stream.size() - at - 4 < length)
        return false;
    r->type = U16(stream, at);
    r->data = stream.substr(at + 4, length);
    r->next = at + 4 + length;
    return true;
}

void AppendUtf8(char32_t c, std::string* out)
{
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string Utf8FromUtf16(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            AppendUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00), &out);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            AppendUtf8(0xFFFD, &out);
        } else {
            AppendUtf8(u, &out);
        }
    }
    return out;
}

// Takes up to `count` characters of a BIFF8 string body (one byte each, or
// two when wide) from data at *pos.
void TakeChars(std::string_view data, std::size_t* pos, bool wide, std::size_t* count, std::u16string* units)
{
    while (*count > 0 && *pos + (wide ? 2 : 1) <= data.size()) {
        units->push_back(wide ? char16_t(U16(data, *pos)) : char16_t(std::uint8_t(data[*pos])));
        *pos += wide ? 2 : 1;
        --*count;
    }
}

// Text of the old Excels' code page in UTF-8; false when the code page is
// not known here.
bool Utf8FromCodePage(std::string_view bytes, unsigned codePage, std::string* out)
{
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && std::uint8_t(c) < 0x80;
    if (ascii) {
        out->assign(bytes);
        return true;
    }
    char name[16];
    if (codePage == 10000 || codePage == 32768)
        std::snprintf(name, sizeof name, "MACINTOSH");
    else
        std::snprintf(name, sizeof name, "CP%u", codePage == 32769 ? 1252u : codePage);
    const iconv_t cd = ::iconv_open("UTF-8", name);
    if (cd == iconv_t(-1))
        return false;
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, ::iconv_close);
    std::string in(bytes);
    out->assign(in.size() * 4, '\0');
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = out->data();
    std::size_t dstLeft = out->size();
    if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1))
        return false;
    out->resize(out->size() - dstLeft);
    return true;
}

const char* ErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return "";
    }
}

class BiffReader {
public:
    explicit BiffReader(std::string_view stream)
        : m_stream(stream)
    {
    }

    bool read(std::string_view sheetName, std::vector<XlsStoredCell>* cells);

private:
    bool findSheet(std::string_view sheetName, std::size_t* offset);
    bool readSheet(std::size_t offset, std::vector<XlsStoredCell>* cells) const;
    // The text of a STRING record and of the CONTINUE records that carry
    // the rest of it.
    bool stringText(const Record& first, std::string* text) const;
    // The result stored in a FORMULA record. awaitsString: a STRING record
    // may follow with the text; emptyText: the result says the empty text.
    static void setResult(std::string_view result, XlsStoredCell* cell, bool* awaitsString, bool* emptyText);

    std::string_view m_stream;
    bool m_biff8 = true;
    unsigned m_codePage = 1252;
};

bool BiffReader::read(std::string_view sheetName, std::vector<XlsStoredCell>* cells)
{
    cells->clear();
    std::size_t offset = 0;
    return findSheet(sheetName, &offset) && readSheet(offset, cells);
}

bool BiffReader::findSheet(std::string_view sheetName, std::size_t* offset)
{
    Record r;
    if (!RecordAt(m_stream, 0, &r) || r.type != kBof || r.data.size() < 4)
        return false;
    const std::uint16_t version = U16(r.data, 0);
    if (version != 0x0600 && version != 0x0500)
        return false;
    m_biff8 = version == 0x0600;
    struct Sheet {
        std::size_t offset;
        std::string_view name;  // as stored
        bool wide;
    };
    std::vector<Sheet> sheets;
    for (;;) {
        if (!RecordAt(m_stream, r.next, &r))
            return false;
        if (r.type == kEof)
            break;
        if (r.type == kFilePass)
            return false;
        if (r.type == kCodePage && r.data.size() >= 2)
            m_codePage = U16(r.data, 0);
        if (r.type != kBoundSheet || r.data.size() < 7)
            continue;
        const std::size_t chars = std::uint8_t(r.data[6]);
        const bool wide = m_biff8 && r.data.size() >= 8 && (r.data[7] & 1);
        const std::size_t start = m_biff8 ? 8 : 7;
        const std::size_t bytes = chars * (wide ? 2 : 1);
        if (r.data.size() >= start && r.data.size() - start >= bytes)
            sheets.push_back({U32(r.data, 0), r.data.substr(start, bytes), wide});
    }
    for (const Sheet& s : sheets) {
        std::string name;
        if (m_biff8) {
            std::u16string units;
            std::size_t pos = 0;
            std::size_t count = s.wide ? s.name.size() / 2 : s.name.size();
            TakeChars(s.name, &pos, s.wide, &count, &units);
            name = Utf8FromUtf16(units);
        } else if (!Utf8FromCodePage(s.name, m_codePage, &name)) {
            continue;
        }
        if (name == sheetName) {
            *offset = s.offset;
            return true;
        }
    }
    return false;
}

void BiffReader::setResult(std::string_view result, XlsStoredCell* cell, bool* awaitsString, bool* emptyText)
{
    *awaitsString = false;
    *emptyText = false;
    using Kind = XlsStoredCell::Kind;
    if (U16(result, 6) != 0xFFFF) {
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | std::uint8_t(result[std::size_t(i)]);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) {
            cell->kind = Kind::Number;
            cell->number = v;
        }
        return;
    }
    switch (std::uint8_t(result[0])) {
    case 0:
        *awaitsString = true;  // the STRING record after it holds the text
        break;
    case 1:
        cell->kind = Kind::Boolean;
        cell->number = result[2] != 0 ? 1.0 : 0.0;
        break;
    case 2:
        cell->kind = Kind::Error;
        cell->text = ErrorText(std::uint8_t(result[2]));
        break;
    case 3:
        // The empty text, or what a writer that computes nothing puts in
        // every formula (python-xlwt): the walk decides once the sheet is
        // read. A STRING record after it holds a real text.
        *emptyText = true;
        *awaitsString = true;
        break;
    default:
        break;
    }
}

bool BiffReader::readSheet(std::size_t offset, std::vector<XlsStoredCell>* cells) const
{
    Record r;
    if (!RecordAt(m_stream, offset, &r) || r.type != kBof)
        return false;
    // Charts embedded in the sheet are substreams of their own, each from
    // its BOF to its EOF.
    int depth = 1;
    bool awaitsString = false;
    bool emptyText = false;
    // A formula holding a result of its own shows the writer computed the
    // sheet; the empty texts are then results too.
    bool computed = false;
    std::vector<std::size_t> emptyTexts;  // indexes into cells
    while (depth > 0) {
        if (!RecordAt(m_stream, r.next, &r))
            return false;
        switch (r.type) {
        case kBof:
            ++depth;
            continue;
        case kEof:
            --depth;
            continue;
        case kContinue:
        case kArray:
        case kTable:
        case kSharedFormula:
            continue;  // may stand between a formula and its string
        default:
            break;
        }
        if (depth != 1)
            continue;
        if (r.type == kString) {
            if (awaitsString) {
                XlsStoredCell& cell = cells->back();
                if (stringText(r, &cell.text)) {
                    cell.kind = XlsStoredCell::Kind::Text;
                    computed = true;
                } else {
                    cell.text.clear();
                }
                if (emptyText)
                    emptyTexts.pop_back();
            }
            awaitsString = false;
            emptyText = false;
            continue;
        }
        // A formula whose string did not come next stays unreadable.
        awaitsString = false;
        emptyText = false;
        if (r.type != kFormula && r.type != kBoolErr)
            continue;
        if (r.data.size() < (r.type == kFormula ? 14u : 8u))
            return false;
        XlsStoredCell cell;
        cell.row = U16(r.data, 0);
        cell.col = U16(r.data, 2);
        if (r.type == kFormula) {
            setResult(r.data.substr(6, 8), &cell, &awaitsString, &emptyText);
            if (emptyText)
                emptyTexts.push_back(cells->size());
            computed = computed || cell.kind != XlsStoredCell::Kind::Unreadable;
        } else if (r.data[7] != 0) {
            cell.kind = XlsStoredCell::Kind::Error;
            cell.text = ErrorText(std::uint8_t(r.data[6]));
        } else {
            cell.kind = XlsStoredCell::Kind::Boolean;
            cell.number = r.data[6] != 0 ? 1.0 : 0.0;
        }
        if (cells->size() >= std::size_t(WorkbookLimits::kMaxCells))
            return false;
        cells->push_back(std::move(cell));
    }
    // A sheet whose formulas all say the empty text was saved without
    // results: they stay unreadable rather than pass for empty cells.
    if (computed)
        for (const std::size_t i : emptyTexts)
            (*cells)[i].kind = XlsStoredCell::Kind::Text;
    return true;
}

bool BiffReader::stringText(const Record& first, std::string* text) const
{
    std::string_view data = first.data;
    if (!m_biff8) {
        if (data.size() < 2 || data.size() - 2 < U16(data, 0))
            return false;
        return Utf8FromCodePage(data.substr(2, U16(data, 0)), m_codePage, text);
    }
    if (data.size() < 3)
        return false;
    std::size_t count = U16(data, 0);
    bool wide = data[2] & 1;
    std::size_t pos = 3;
    std::u16string units;
    Record r = first;
    for (;;) {
        TakeChars(data, &pos, wide, &count, &units);
        if (count == 0)
            break;
        // The rest goes on in a CONTINUE record that opens with the width
        // of its characters.
        if (!RecordAt(m_stream, r.next, &r) || r.type != kContinue || r.data.empty())
            return false;
        data = r.data;
        wide = data[0] & 1;
        pos = 1;
    }
    *text = Utf8FromUtf16(units);
    return true;
}

}  // namespace

bool ReadXlsStoredCells(std::string_view workbook, std::string_view sheetName, std::vector<XlsStoredCell>* cells)
{
    return BiffReader(workbook).read(sheetName, cells);
}

bool ReadXlsWorkbookStream(const char* path, std::string* stream)
{
    using WorkbookLimits::kMaxXlsFileBytes;
    using WorkbookLimits::kMaxXlsWorkbookBytes;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path, "rb"), std::fclose);
    struct stat st {};
    if (!f || ::fstat(::fileno(f.get()), &st) != 0 || st.st_size < 0 || std::uint64_t(st.st_size) > kMaxXlsFileBytes)
        return false;
    std::string file;
    file.reserve(std::size_t(st.st_size));
    char buffer[64 * 1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0;) {
        if (file.size() + n > kMaxXlsFileBytes)
            return false;  // grew while being read
        file.append(buffer, n);
    }
    if (std::ferror(f.get()))
        return false;
    // A "Workbook" stream refused is the end: FreeXL may read it all the same.
    const CompoundRead read = ReadCompoundStream(file, "Workbook", kMaxXlsWorkbookBytes, stream);
    if (read != CompoundRead::NoSuchStream)
        return read == CompoundRead::Read;
    return ReadCompoundStream(file, "Book", kMaxXlsWorkbookBytes, stream) == CompoundRead::Read;
}

bool ReadXlsStoredCellsFromFile(const char* path, std::string_view sheetName, std::vector<XlsStoredCell>* cells)
{
    std::string stream;
    return ReadXlsWorkbookStream(path, &stream) && ReadXlsStoredCells(stream, sheetName, cells);
}
