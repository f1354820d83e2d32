// An .xls whose workbook stream is a shared-string table going on in
// CONTINUE records past anything a sheet of the program can need, or whose
// file is larger than such a stream can make it, is refused before FreeXL
// or our own walk reads its records, with the message of a file that
// cannot be read.
#include "TempProgramFolder.h"
#include "WorkbookLimits.h"
#include "WorkbookReader.h"
#include "XlsStoredCells.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kSector = 4096;
// Marks an unused sector, and in directory entries also the absence of a sibling or child.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kListSector = 0xFFFFFFFC;
// Table sectors beyond this many no longer fit in the header and need list sectors.
constexpr std::uint32_t kHeaderFatIds = 109;
constexpr std::uint32_t kIdsPerSector = kSector / 4;

std::string Le16(std::uint16_t v)
{
    std::string b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

std::string Le32(std::uint32_t v)
{
    std::string b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The length field has 16 bits, so data must stay below 65536 bytes; the largest record here holds
// 8224.
std::string Rec(std::uint16_t type, const std::string& data) { return Le16(type) + Le16(std::uint16_t(data.size())) + data; }

std::string Bof(std::uint16_t kind) { return Rec(0x0809, Le16(0x0600) + Le16(kind) + std::string(12, '\0')); }

// The workbook stream: the globals with a shared-string table whose
// CONTINUE records hold eight strings of 1025 characters each, `continues`
// of them, and a sheet whose one cell shows the first string.
struct FloodStream {
    std::string head;
    std::string continueRecord;
    std::uint64_t continues = 0;
    std::string tail;

    explicit FloodStream(std::uint64_t count)
        : continues(count)
    {
        std::string strings;
        // Two bytes of length, a zero flag for one byte per character, and 1025 characters make
        // 1028 bytes. Eight of them are 8224, and 8228 with the record header, the figure the
        // flood test divides by.
        for (int i = 0; i < 8; ++i)
            strings += Le16(1025) + '\0' + std::string(1025, 'x');
        continueRecord = Rec(0x003C, strings);
        // "ab" in the table record plus eight strings per CONTINUE record: 17 for two records.
        const std::uint32_t total = std::uint32_t(1 + 8 * continues);
        const std::string name = std::string(1, '\x01') + '\0' + "a";
        const std::string sst = Rec(0x00FC, Le32(total) + Le32(total) + Le16(2) + '\0' + "ab");
        const std::string eof = Rec(0x000A, {});
        const std::size_t boundSheet = 4 + 6 + name.size();
        // The sheet's offset has to be known before the head is built, so it is summed from the
        // parts. The closing eof of the globals counts too, as it stands at the start of tail
        // before the sheet's Bof.
        const std::uint64_t sheetAt = Bof(0x0005).size() + boundSheet + sst.size()
                                      + continues * continueRecord.size() + eof.size();
        head = Bof(0x0005) + Rec(0x0085, Le32(std::uint32_t(sheetAt)) + Le16(0) + name) + sst;
        // The sheet declares one row and one column, and its cell at row 0, column 0 points to
        // string 0, "ab".
        tail = eof + Bof(0x0010) + Rec(0x0200, Le32(0) + Le32(1) + Le16(0) + Le16(1) + Le16(0))
               + Rec(0x00FD, Le16(0) + Le16(0) + Le16(0) + Le32(0)) + eof;
    }

    [[nodiscard]] std::uint64_t size() const { return head.size() + continues * continueRecord.size() + tail.size(); }
};

// A version-4 compound file (4096-byte sectors) holding the stream as
// "Workbook", written in one pass: the header, the directory, the
// allocation table and its list sectors, then the stream.
bool WriteFloodXls(const QString& path, const FloodStream& stream)
{
    const std::uint64_t dataSectors = (stream.size() + kSector - 1) / kSector;
    // The allocation table must also cover its own sectors and the lists, so its size is raised
    // until it suffices. Two CONTINUE records give a stream of 16566 bytes, hence 5 data sectors;
    // with the directory and one table sector that is 7 ids, and one table sector holds 1024.
    std::uint64_t fat = 1;
    std::uint64_t lists = 0;
    for (;;) {
        // The last slot of a list sector links to the next one, leaving 1023 ids, and the division
        // rounds up: 110 table sectors need one list, 1133 need two.
        lists = fat > kHeaderFatIds ? (fat - kHeaderFatIds + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        const std::uint64_t need = (1 + fat + lists + dataSectors + kIdsPerSector - 1) / kIdsPerSector;
        if (need <= fat)
            break;
        fat = need;
    }
    // Ids count from the sector after the header: the directory is 0, then come table, lists and
    // data. The writes below must keep this order.
    const std::uint32_t firstFat = 1;
    const std::uint32_t firstList = std::uint32_t(1 + fat);
    const std::uint32_t firstData = std::uint32_t(1 + fat + lists);

    // The file is closed on every return, so its buffered bytes are written out before the caller
    // reads it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(QFile::encodeName(path).constData(), "wb"), std::fclose);
    if (!f)
        return false;
    const auto put = [&](const std::string& bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size(); };

    std::string header(kSector, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.replace(0x18, 2, Le16(0x3E));
    header.replace(0x1A, 2, Le16(4));
    header.replace(0x1C, 2, Le16(0xFFFE));
    header.replace(0x1E, 2, Le16(12));
    header.replace(0x20, 2, Le16(6));
    header.replace(0x28, 4, Le32(1));
    header.replace(0x2C, 4, Le32(std::uint32_t(fat)));
    header.replace(0x30, 4, Le32(0));
    // Streams shorter than this would belong in the small-sector storage, which this file does not
    // have. Even the small test stream, at 16566 bytes, is above it.
    header.replace(0x38, 4, Le32(kSector));
    header.replace(0x3C, 4, Le32(kEnd));
    header.replace(0x44, 4, Le32(lists ? firstList : kEnd));
    header.replace(0x48, 4, Le32(std::uint32_t(lists)));
    for (std::uint32_t i = 0; i < kHeaderFatIds; ++i)
        header.replace(0x4C + 4 * i, 4, Le32(i < fat ? firstFat + i : kFree));

    const auto entry = [](const char* name, std::uint8_t type, std::uint32_t child, std::uint32_t start, std::uint64_t size) {
        std::string e(128, '\0');
        std::size_t n = 0;
        for (; name[n]; ++n)
            e.replace(2 * n, 2, Le16(std::uint8_t(name[n])));
        // The name length is in bytes and includes the two-byte terminator: "Workbook" gives 18.
        e.replace(0x40, 2, Le16(std::uint16_t(2 * n + 2)));
        e[0x42] = char(type);
        e[0x43] = 1;
        e.replace(0x44, 4, Le32(kFree));
        e.replace(0x48, 4, Le32(kFree));
        e.replace(0x4C, 4, Le32(child));
        e.replace(0x74, 4, Le32(start));
        e.replace(0x78, 4, Le32(std::uint32_t(size)));
        e.replace(0x7C, 4, Le32(std::uint32_t(size >> 32)));
        return e;
    };
    // The root's child is 1, the index of the Workbook entry, so the order of the two matters.
    std::string directory = entry("Root Entry", 5, 1, kEnd, 0) + entry("Workbook", 2, kFree, firstData, stream.size());
    directory.resize(kSector, '\0');
    // The other 30 entries stay zero except for their links, because 0 would name the root entry.
    for (std::size_t at = 256; at < kSector; at += 128) {
        directory.replace(at + 0x44, 4, Le32(kFree));
        directory.replace(at + 0x48, 4, Le32(kFree));
        directory.replace(at + 0x4C, 4, Le32(kFree));
    }
    if (!put(header) || !put(directory))
        return false;

    // The table, one sector at a time.
    const std::uint64_t used = firstData + dataSectors;
    // Data sectors chain each to the next id, the last to kEnd. With 5 data sectors from id 2, ids
    // 2 to 5 point to 3 to 6, 6 ends the chain, and the rest are free.
    for (std::uint64_t s = 0; s < fat; ++s) {
        std::string table;
        table.reserve(kSector);
        for (std::uint64_t id = s * kIdsPerSector; id < (s + 1) * kIdsPerSector; ++id) {
            std::uint32_t next = kFree;
            if (id == 0)
                next = kEnd;
            else if (id < firstList)
                next = kFatSector;
            else if (id < firstData)
                next = kListSector;
            else if (id < used)
                next = id + 1 == used ? kEnd : std::uint32_t(id + 1);
            table += Le32(next);
        }
        if (!put(table))
            return false;
    }
    for (std::uint64_t l = 0; l < lists; ++l) {
        std::string list;
        for (std::uint64_t i = 0; i + 1 < kIdsPerSector; ++i) {
            // Continues where the header's ids stop: the first list starts at table sector 109,
            // the second at 1132.
            const std::uint64_t n = kHeaderFatIds + l * (kIdsPerSector - 1) + i;
            list += Le32(n < fat ? std::uint32_t(firstFat + n) : kFree);
        }
        list += Le32(l + 1 < lists ? std::uint32_t(firstList + l + 1) : kEnd);
        if (!put(list))
            return false;
    }

    // The stream, its CONTINUE records gathered in blocks.
    if (!put(stream.head))
        return false;
    // 128 records make about 1 MB per write; the remainder follows singly, so the bytes are the
    // same as with single writes.
    std::string block;
    for (int i = 0; i < 128; ++i)
        block += stream.continueRecord;
    std::uint64_t left = stream.continues;
    for (; left >= 128; left -= 128)
        if (!put(block))
            return false;
    for (; left > 0; --left)
        if (!put(stream.continueRecord))
            return false;
    // Fills the last sector: 5 sectors less 16566 bytes leave 3914.
    const std::uint64_t padding = dataSectors * kSector - stream.size();
    return put(stream.tail) && put(std::string(std::size_t(padding), '\0'));
}

}  // namespace

namespace {

// Both readers must refuse the file, ReadWorkbook with its exact message and an empty sheet, and
// the stored-cell reader when asked for the sheet "a" that the stream really names.
void ExpectRefused(const QString& path)
{
    WorkbookSheet sheet;
    QString error;
    EXPECT_FALSE(ReadWorkbook(path, &sheet, &error));
    EXPECT_EQ(error, QStringLiteral("无法读取该Excel文件。"));
    EXPECT_EQ(sheet.cellCount(), 0);
    std::vector<XlsStoredCell> cells;
    EXPECT_FALSE(ReadXlsStoredCellsFromFile(QFile::encodeName(path).constData(), "a", &cells));
}

}  // namespace

TEST(XlsFlood, AWorkbookOfContinueRecordsPastTheBoundsIsRefused)
{
    TempProgramFolder folder;
    // The same shape, small, reads.
    const QString small = folder.file("small.xls");
    // Shows that the layout itself is valid, so the refusals below come from size and not from a
    // malformed file.
    ASSERT_TRUE(WriteFloodXls(small, FloodStream(2)));
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(small, &sheet, &error)) << error.toStdString();
    EXPECT_EQ(sheet.cellCount(), 1);
    EXPECT_EQ(sheet.cell(1, 1).text, QStringLiteral("ab"));
    std::vector<XlsStoredCell> cells;
    EXPECT_TRUE(ReadXlsStoredCellsFromFile(QFile::encodeName(small).constData(), "a", &cells));

    {
        SCOPED_TRACE("a workbook stream one CONTINUE record past its bound");
        // Rounding down and adding one record puts the CONTINUE records alone past the bound.
        const FloodStream flood(WorkbookLimits::kMaxXlsWorkbookBytes / 8228 + 1);
        ASSERT_GT(flood.size(), WorkbookLimits::kMaxXlsWorkbookBytes);
        const QString path = folder.file("flood.xls");
        ASSERT_TRUE(WriteFloodXls(path, flood));
        ExpectRefused(path);
        // Frees the disk space at once instead of holding it until the folder goes.
        QFile::remove(path);
    }
    {
        // Sparse: the small workbook with unused sectors after it.
        SCOPED_TRACE("a file past its bound around a small workbook");
        // The directory still gives the old stream size, so the length of the file is all that
        // differs from the one read above.
        QFile file(small);
        ASSERT_TRUE(file.resize(qint64(WorkbookLimits::kMaxXlsFileBytes) + kSector));
        file.close();
        ExpectRefused(small);
    }
}
