// Hostile workbooks, made here (bombs are generated, never committed): each
// is refused with its message, or read to its true small extent, in bounded
// memory; a .xls that breaks FreeXL fails the read while this process goes on.
#include "TempProgramFolder.h"
#include "WorkbookLimits.h"
#include "WorkbookReader.h"
#include "XlsCellDecoder.h"
#include "XlsCellFormat.h"
#include "XlsReader.h"

#include <QFile>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

using namespace WorkbookLimits;

const QString kUnreadable = QStringLiteral("无法读取该Excel文件。");

// The process's peak resident size so far, in MB.
long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KB. The value is a high-water mark and does not fall when memory is
    // freed.
    return usage.ru_maxrss / 1024;
}

// The resident size now, in MB.
long RssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line looks like "VmRSS:   123456 kB": the text after the label is trimmed and its first
    // word is the size in KB. A result of 0 for a file that cannot be read makes the growth look
    // larger, not smaller.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return 0;
}

// What one read of a workbook gave, and how much memory it took at most.
struct Outcome {
    // The defaults describe a failed read, so a broken pipe or a child that died cannot pass for
    // success.
    bool ok = false;
    QString error;
    int cells = 0;
    int firstRow = 0;
    int firstColumn = 0;
    int rows = 0;
    int columns = 0;
    // The child's peak less the size of this process just before the fork, in MB.
    long peakGrowthMb = 0;
};

// Reads the workbook in a child process of this one, so that its peak
// resident size (getrusage of the child) belongs to this read alone.
Outcome ReadMeasured(const QString& path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    // The child begins with this process's pages, and its peak includes them. They are measured
    // before the fork so that they can be taken off again.
    const long before = RssMb();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        WorkbookSheet sheet;
        QString error;
        const bool ok = ReadWorkbook(path, &sheet, &error);
        // Six numbers, one to a line, and the message last, because it is the one field that may
        // hold line breaks itself.
        const QByteArray report = QByteArray::number(ok) + '\n' + QByteArray::number(sheet.cellCount()) + '\n'
                                  + QByteArray::number(sheet.firstRow()) + '\n' + QByteArray::number(sheet.firstColumn())
                                  + '\n' + QByteArray::number(sheet.rowCount()) + '\n'
                                  + QByteArray::number(sheet.columnCount()) + '\n' + error.toUtf8();
        // The report is sent before _exit, which leaves without running exit handlers or flushing
        // output buffers copied from the parent; a plain exit could print test output twice.
        ssize_t ignored = ::write(fds[1], report.constData(), std::size_t(report.size()));
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[4096];
    ssize_t n = 0;
    // The loop ends when no writer is left, which is why the parent has closed its own writing
    // end. Reading comes before waiting, so a child cannot hang on a full pipe.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    // wait4 reports the usage of this one child, whereas getrusage for children would give the
    // largest of those waited for so far.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const QList<QByteArray> fields = report.split('\n');
    Outcome o;
    // A whole report has at least seven fields. With fewer the child ended early, and the empty
    // message then fails the comparison.
    if (fields.size() < 7)
        return o;
    o.ok = fields[0] == "1";
    o.cells = fields[1].toInt();
    o.firstRow = fields[2].toInt();
    o.firstColumn = fields[3].toInt();
    o.rows = fields[4].toInt();
    o.columns = fields[5].toInt();
    // Cut from the report and not from the split fields, which would lose what follows a line
    // break in the message. The 6 stands for the six separators: six numbers of one digit each put
    // the start at 12.
    o.error = QString::fromUtf8(report.mid(fields[0].size() + fields[1].size() + fields[2].size() + fields[3].size()
                                           + fields[4].size() + fields[5].size() + 6));
    o.peakGrowthMb = usage.ru_maxrss / 1024 - before;
    return o;
}

// Unbounded, the bombs below took gigabytes (2.25 GB for 17.5 M cells). The
// bound leaves room for the sanitizers of the test build (their redzones and
// the quarantine of freed memory).
constexpr long kMemoryBoundMb = 768;

// Writes one part in pieces, so that even a bomb is never held whole here.
using PartWriter = std::function<void(const std::function<void(const std::string&)>& put)>;

// One entry of a zip file: its path inside and the function that writes its content while the
// entry is open.
struct Part {
    const char* name;
    PartWriter write;
};

PartWriter Text(std::string text)
{
    // The text is captured as a copy, so the writer stays good after the caller's string is gone.
    return [text](const auto& put) { put(text); };
}

void WriteZip(const QString& path, const std::vector<Part>& parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves this function only; the calling test goes on and then fails at its
    // read.
    ASSERT_NE(zip, nullptr);
    for (const Part& part : parts) {
        zip_fileinfo info{};
        // Compression level 1 keeps the making of the bombs quick, and the last argument allows an
        // entry to grow past 4 GB.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, part.name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1),
                  ZIP_OK);
        // Each piece is compressed as it comes, so the unpacked content is not collected here.
        part.write([&](const std::string& bytes) { zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())); });
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

const char* const kNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

// A one-sheet workbook around the sheet data and shared strings given.
void WriteWorkbook(const QString& path, PartWriter sheet, PartWriter shared = {})
{
    // The reader gets from the sheet's entry to its part by way of rId1, so the id in the workbook
    // and the one in the relationships must agree.
    std::vector<Part> parts = {
        {"xl/workbook.xml",
         Text(std::string("<workbook ") + kNs
              + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)")},
        {"xl/_rels/workbook.xml.rels",
         Text(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)")},
        {"xl/worksheets/sheet1.xml", std::move(sheet)},
    };
    // An empty function counts as false: a workbook made without shared strings has no such part.
    if (shared)
        parts.push_back({"xl/sharedStrings.xml", std::move(shared)});
    WriteZip(path, parts);
}

// <worksheet> around what `rows` writes.
PartWriter Sheet(std::function<void(const std::function<void(const std::string&)>&)> rows,
                 const std::string& before = {})
{
    // What is given as `before` stands ahead of the sheet data, the place where a dimension
    // element belongs.
    return [rows, before](const auto& put) {
        put(std::string("<worksheet ") + kNs + ">" + before + "<sheetData>");
        rows(put);
        put("</sheetData></worksheet>");
    };
}

struct XlsxCase {
    const char* name;
    std::function<void(const QString& path)> make;
    // Empty for a file that reads; else a piece of the refusal.
    QString refusal;
    // The extent expected of a file that reads; it is not looked at for a refused one.
    int rows;
    int columns;
};

}  // namespace

TEST(HostileWorkbook, XlsxBombsAreRefusedAndClaimsReadToTheirCells)
{
    const std::vector<XlsxCase> cases = {
        {"a used range claimed over the whole sheet, three cells",
         [](const QString& path) {
             WriteWorkbook(path, Sheet(
                                     [](const auto& put) {
                                         // Cells with content are in B2, C3 and D4. XFD3 has a
                                         // style but no value and must not count, nor may the
                                         // claimed dimension, so the sheet is 3 x 3 and starts at
                                         // B2.
                                         put(R"(<row r="2"><c r="B2" t="inlineStr"><is><t>x</t></is></c></row>)"
                                             R"(<row r="3"><c r="C3"><v>1</v></c><c r="XFD3" s="1"/></row>)"
                                             R"(<row r="4"><c r="D4" t="b"><v>1</v></c></row>)");
                                     },
                                     R"(<dimension ref="A1:XFD1048576"/>)"));
         },
         {}, 3, 3},
        {"a shared-string table of more entries than allowed",
         [](const QString& path) {
             // The sheet has a single cell that points at string 0; the excess lies in the string
             // table alone.
             WriteWorkbook(path, Sheet([](const auto& put) { put(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"); }),
                           [](const auto& put) {
                               put(std::string("<sst ") + kNs + ">");
                               std::string block;
                               for (int i = 0; i < 1000; ++i)
                                   block += "<si><t>x</t></si>";
                               // Blocks of 1000 entries, and because of <= one block more than
                               // fits into the limit.
                               for (int i = 0; i <= kMaxSharedStrings / 1000; ++i)
                                   put(block);
                               put("</sst>");
                           });
         },
         QStringLiteral("共享文本超过"), 0, 0},
        {"a shared string of more characters than allowed",
         [](const QString& path) {
             WriteWorkbook(path, Sheet([](const auto& put) { put(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"); }),
                           [](const auto& put) {
                               put(std::string("<sst ") + kNs + "><si>");
                               // Each run holds 2^20 letters, which pack to very little, and the
                               // runs stand in one entry. The loop again goes one run past the
                               // limit.
                               const std::string run = "<r><t>" + std::string(1 << 20, 'A') + "</t></r>";
                               for (int i = 0; i <= int(kMaxSharedStringChars >> 20); ++i)
                                   put(run);
                               put("</si></sst>");
                           });
         },
         QStringLiteral("共享文本超过"), 0, 0},
        {"a sheet of more cells than allowed",
         [](const QString& path) {
             WriteWorkbook(path, Sheet([](const auto& put) {
                               // Neither rows nor cells carry an address, so the reader has to
                               // count them itself. One block of 1000 cells more than allowed is
                               // written.
                               std::string row = "<row>";
                               for (int i = 0; i < 1000; ++i)
                                   row += "<c><v>1</v></c>";
                               row += "</row>";
                               for (int i = 0; i <= kMaxCells / 1000; ++i)
                                   put(row);
                           }));
         },
         QStringLiteral("单元格超过"), 0, 0},
        {"a sheet part that unpacks past the bound",
         [](const QString& path) {
             WriteWorkbook(path, Sheet([](const auto& put) {
                               // Blanks hold no cell and no string, so the bound on unpacked bytes
                               // is the one that must stop this part. One piece of 1 MB goes past
                               // it.
                               const std::string blank(1 << 20, ' ');
                               for (quint64 i = 0; i <= (kMaxPartBytes >> 20); ++i)
                                   put(blank);
                           }));
         },
         QStringLiteral("解压后超过"), 0, 0},
    };
    for (const XlsxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that a large file is deleted before the next one is made.
        TempProgramFolder folder;
        const QString path = folder.file("hostile.xlsx");
        c.make(path);
        const Outcome o = ReadMeasured(path);
        // Holds for the file that reads as well: memory spent on the claimed range of 2^34 cells
        // would show here.
        EXPECT_LT(o.peakGrowthMb, kMemoryBoundMb);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(o.ok) << o.error.toStdString();
            // These numbers belong to the one case that reads, whose first cell is B2.
            EXPECT_EQ(o.firstRow, 2);
            EXPECT_EQ(o.firstColumn, 2);
            EXPECT_EQ(o.rows, c.rows);
            EXPECT_EQ(o.columns, c.columns);
            EXPECT_EQ(o.cells, 3);
        } else {
            EXPECT_FALSE(o.ok);
            // The refusal names both the limit and the file, so the user knows which workbook is
            // meant.
            EXPECT_TRUE(o.error.contains(c.refusal) && o.error.contains(path)) << o.error.toStdString();
            // No cells of a half-read sheet may be left in the result.
            EXPECT_EQ(o.cells, 0);
        }
    }
}

namespace {

QByteArray SampleXls()
{
    QFile file(QStringLiteral(QV_WORKBOOK_DATA "/sample.xls"));
    // A file that cannot be opened gives empty bytes, which the test rejects before it changes
    // anything.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The BIFF records of the workbook stream: offset of each record header.
std::vector<qsizetype> BiffRecords(const QByteArray& xls)
{
    std::vector<qsizetype> records;
    // The BOF record of the workbook globals, BIFF8.
    qsizetype pos = xls.indexOf(QByteArray("\x09\x08\x10\x00\x00\x06\x05\x00", 8));
    // A record is a header of 4 bytes, type and length, followed by its data, so the next one
    // starts 4 + length further on. The walk runs over the raw file and relies on the sample's
    // stream lying in one piece. If the first record is not found the list is empty.
    while (pos >= 0 && pos + 4 <= xls.size()) {
        const quint16 type = qFromLittleEndian<quint16>(xls.constData() + pos);
        const quint16 length = qFromLittleEndian<quint16>(xls.constData() + pos + 2);
        if (type == 0 && length == 0)
            break;  // the unused rest of the last sector
        records.push_back(pos);
        pos += 4 + length;
    }
    return records;
}

// Changes the claim only and moves no data, so a reader that believes it looks for the next header
// in the wrong place.
void SetLength(QByteArray* xls, qsizetype record, quint16 length)
{
    qToLittleEndian<quint16>(length, xls->data() + record + 2);
}

struct XlsMutation {
    const char* name;
    std::function<void(QByteArray*)> mutate;
};

}  // namespace

TEST(HostileWorkbook, MutatedXlsFailsWithTheMessageAndTheProgramGoesOn)
{
    const QByteArray sample = SampleXls();
    ASSERT_FALSE(sample.isEmpty());
    // With too few records found the mutations below would hardly change the file and prove
    // nothing.
    ASSERT_GT(BiffRecords(sample).size(), 50u);
    const std::vector<XlsMutation> mutations = {
        // FreeXL 1.0.6 reads far past its buffer on this one and dies.
        {"the text cell record of B2 claiming 190 bytes",
         [](QByteArray* xls) {
             for (qsizetype r : BiffRecords(*xls)) {
                 // After the 4 bytes of the header come the row and the column, two bytes each.
                 // Both count from 0, so 1 and 1 mean B2.
                 const char* p = xls->constData() + r;
                 if (qFromLittleEndian<quint16>(p) == 0x00FD  // LABELSST: row, column from 0
                     && qFromLittleEndian<quint16>(p + 4) == 1 && qFromLittleEndian<quint16>(p + 6) == 1) {
                     SetLength(xls, r, 190);
                     break;
                 }
             }
         }},
        {"every record length at its largest",
         [](QByteArray* xls) {
             // The offsets are collected once, before the first length changes. A walk over the
             // changed lengths would lose its way.
             for (qsizetype r : BiffRecords(*xls))
                 SetLength(xls, r, 0xFFFF);
         }},
        {"every record length 7 bytes long",
         [](QByteArray* xls) {
             const std::vector<qsizetype> records = BiffRecords(*xls);
             // Adds 7 to each length, so 16 becomes 23. The first record is left alone, so that
             // the stream is still recognised and the trouble starts after it.
             for (std::size_t i = 1; i < records.size(); ++i)
                 SetLength(xls, records[i], quint16(qFromLittleEndian<quint16>(xls->constData() + records[i] + 2) + 7));
         }},
        {"a sector chain pointing past the file",
         [](QByteArray* xls) {
             // The header gives the sector size as a power of two, 9 for 512 bytes, and at offset
             // 76 the number of the first sector of the allocation table. The header takes up the
             // first sector's place, so sector n starts at (n + 1) * size.
             const int sector = 1 << qFromLittleEndian<quint16>(xls->constData() + 30);
             const quint32 firstFat = qFromLittleEndian<quint32>(xls->constData() + 76);
             // An entry has 4 bytes, 128 of them in a sector of 512. Each is made to point to a
             // sector far behind the end of the file.
             for (int i = 0; i < sector / 4; ++i)
                 qToLittleEndian<quint32>(0x7FFFFFF0, xls->data() + (firstFat + 1) * sector + 4 * i);
         }},
        {"the second half cut off", [](QByteArray* xls) { xls->truncate(xls->size() / 2); }},
    };
    for (const XlsMutation& m : mutations) {
        SCOPED_TRACE(m.name);
        TempProgramFolder folder;
        QByteArray xls = sample;
        m.mutate(&xls);
        // Catches a mutation that found nothing to change, for which the refusal below would mean
        // nothing.
        ASSERT_NE(xls, sample);
        const QString path = folder.file("mutated.xls");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xls);
        file.close();
        WorkbookSheet sheet;
        QString error;
        EXPECT_FALSE(ReadWorkbook(path, &sheet, &error));
        // However the file is broken, the user gets the same message, and no cells are handed
        // over.
        EXPECT_EQ(error, kUnreadable);
        EXPECT_EQ(sheet.cellCount(), 0);
    }
    // ... and the next good file reads as ever.
    WorkbookSheet sheet;
    // Read in the same process after five failures, so a fault in the reading has left nothing
    // behind. The call also shows that the error may be left out.
    ASSERT_TRUE(ReadWorkbook(QStringLiteral(QV_WORKBOOK_DATA "/sample.xls"), &sheet, nullptr));
    EXPECT_EQ(sheet.rowCount(), 4);
}

namespace {

// A stand-in for the helper program: a shell script.
QString FakeHelper(const TempProgramFolder& folder, const QByteArray& script)
{
    // The name is the same for each script, so a new helper replaces the one before it in that
    // folder.
    const QString path = folder.file("fakehelper");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    // The script needs the right to run. The file is closed before it is started, as Linux refuses
    // to run a file that is open for writing.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A number cell of 16 bytes: the record's kind at 0, the row at 1, the column at 5, the value's
// kind at 7 and a double from 8 on, little-endian. The value 1.5 does not matter to the tests.
QByteArray CellRecord(quint32 row, quint16 col)
{
    QByteArray r(16, '\0');
    r[0] = char(XlsCellFormat::kCell);
    qToLittleEndian<quint32>(row, r.data() + 1);
    qToLittleEndian<quint16>(col, r.data() + 5);
    r[7] = char(XlsCellFormat::kNumber);
    qToLittleEndian<double>(1.5, r.data() + 8);
    return r;
}

struct HelperCase {
    const char* name;
    QByteArray script;
    QString expected;   // the message
    // Long enough for the cases that end by themselves; only the hanging helper gets a shorter
    // time.
    int timeoutMs = 15000;
};

}  // namespace

TEST(HostileWorkbook, TheXlsHelperIsHeldToItsLimits)
{
    TempProgramFolder folder;
    const QString xls = QStringLiteral(QV_WORKBOOK_DATA "/sample.xls");
    // Past the cell bound: the stream of one cell more than allowed.
    {
        QFile flood(folder.file("flood.bin"));
        ASSERT_TRUE(flood.open(QIODevice::WriteOnly));
        // The stream must start with the right magic, or it would be refused for that and not
        // reach the cell bound.
        flood.write(XlsCellFormat::kMagic, 4);
        const QByteArray cells = CellRecord(1, 1).repeated(1000);
        for (int i = 0; i < kMaxCells / 1000; ++i)
            flood.write(cells);
        flood.write(CellRecord(1, 1));
    }
    // The scripts join this to a bare file name, so the folder's path has to end in a slash for
    // the files to be found again below.
    const QByteArray dir = QFile::encodeName(folder.path());
    // exec keeps the shell's process number, so the number written by the first script is that of
    // the sleeping program. The zeros fail as a stream, the two short ones send the magic and
    // nothing complete after it, and an empty script stands for a helper that was not found.
    const std::vector<HelperCase> cases = {
        {"hangs", "echo $$ > " + dir + "pid; exec sleep 60", kUnreadable, 500},
        {"sends zeros without end", "exec cat /dev/zero", kUnreadable},
        {"sends more cells than allowed", "exec cat " + dir + "flood.bin", QStringLiteral("单元格超过")},
        {"dies", "printf QVX1; kill -SEGV $$", kUnreadable},
        {"ends without the end record", "printf QVX1", kUnreadable},
        {"is missing", {}, kUnreadable},
    };
    for (const HelperCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString helper = c.script.isEmpty() ? QString() : FakeHelper(folder, c.script);
        // The peak of this process, since the decoding is done here and not in the helper. It can
        // only rise, so the difference is what this read added to the highest value so far.
        const long before = PeakRssMb();
        WorkbookSheet sheet;
        QString error;
        EXPECT_FALSE(ReadXlsWith(helper, c.timeoutMs, xls, &sheet, &error));
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
        EXPECT_EQ(sheet.cellCount(), 0);
        EXPECT_LT(PeakRssMb() - before, kMemoryBoundMb);
    }
    // The hanging helper was killed and reaped, not left behind.
    QFile pidFile(folder.file("pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    // Guards the next call: for 0, kill would address this process's own group.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. One that ended but was not
    // waited for would still be found, so a failure here shows that it was reaped too.
    EXPECT_NE(::kill(pid, 0), 0);

    // The helper runs with its address-space and time limits.
    const QString helper = FakeHelper(folder, "ulimit -v > " + dir + "as; ulimit -t > " + dir + "cpu; printf 'QVX1e\\0\\0\\0\\0'");
    WorkbookSheet sheet;
    QString error;
    // The script notes its limits and then sends the magic and an end record with a count of 0.
    // That is a complete sheet without cells, so this read succeeds.
    EXPECT_TRUE(ReadXlsWith(helper, 5000, xls, &sheet, &error)) << error.toStdString();
    QFile as(folder.file("as"));
    QFile cpu(folder.file("cpu"));
    ASSERT_TRUE(as.open(QIODevice::ReadOnly) && cpu.open(QIODevice::ReadOnly));
    // The shell reports the address space in units of 1024 bytes, hence the division; the
    // processor time is in seconds as it stands.
    EXPECT_EQ(as.readAll().trimmed().toULongLong(), kXlsHelperMemoryBytes / 1024);
    EXPECT_EQ(cpu.readAll().trimmed().toInt(), kXlsHelperSeconds);
    // The real helper is found beside the running program.
    EXPECT_FALSE(XlsHelperProgram().isEmpty());
}

namespace {

// Puts the magic before the records, so that each case fails at its record and not at the start.
QByteArray Stream(std::initializer_list<QByteArray> records)
{
    QByteArray s(XlsCellFormat::kMagic, 4);
    for (const QByteArray& r : records)
        s += r;
    return s;
}

// Five bytes: the kind and the number of cells sent before it, which the decoder compares with its
// own count.
QByteArray End(quint32 count)
{
    QByteArray r(5, '\0');
    r[0] = char(XlsCellFormat::kEnd);
    qToLittleEndian<quint32>(count, r.data() + 1);
    return r;
}

// The length is given apart from the text so that a case can claim a wrong one. The cell is in row
// 2, column 3, with the length at offset 8 and the text after it.
QByteArray TextRecord(quint32 length, const QByteArray& text)
{
    QByteArray r(12, '\0');
    r[0] = char(XlsCellFormat::kCell);
    qToLittleEndian<quint32>(2, r.data() + 1);
    qToLittleEndian<quint16>(3, r.data() + 5);
    r[7] = char(XlsCellFormat::kText);
    qToLittleEndian<quint32>(length, r.data() + 8);
    return r + text;
}

}  // namespace

TEST(HostileWorkbook, TheCellStreamDecoderTrustsNothing)
{
    using State = XlsCellDecoder::State;
    // `cells` is what the sheet holds when the bytes run out. The decoder leaves cells it has
    // stored even when it then refuses the stream, as the case with the wrong count shows;
    // ReadXlsWith hands over none.
    struct Case {
        const char* name;
        QByteArray stream;
        State state;
        int cells;
    };
    QByteArray badKind = CellRecord(1, 1);
    // Byte 7 is the kind of the value, and 9 is one the decoder does not know.
    badKind[7] = 9;
    // The two characters of the first text take 6 bytes in UTF-8, so its length is true. A stream
    // that merely stops stays at Reading, as more bytes could follow, and a cell whose text is not
    // there in full is not stored. After an end record a further byte makes the stream unreadable.
    const Case cases[] = {
        {"a whole sheet", Stream({CellRecord(1, 1), TextRecord(6, "货品"), End(2)}), State::Complete, 2},
        {"no end record", Stream({CellRecord(1, 1)}), State::Reading, 1},
        {"a wrong magic", "QVX2" + End(0), State::Unreadable, 0},
        {"row 0", Stream({CellRecord(0, 1), End(1)}), State::Unreadable, 0},
        {"a column past the sheet", Stream({CellRecord(1, quint16(kMaxColumn + 1)), End(1)}), State::Unreadable, 0},
        {"an unknown kind", Stream({badKind, End(1)}), State::Unreadable, 0},
        {"a text length past the bound", Stream({TextRecord(kMaxXlsTextBytes + 1, "x"), End(1)}), State::Unreadable, 0},
        {"a text longer than the stream", Stream({TextRecord(1000, "x")}), State::Reading, 0},
        {"a wrong cell count", Stream({CellRecord(1, 1), End(2)}), State::Unreadable, 1},
        {"bytes after the end", Stream({End(0), CellRecord(1, 1)}), State::Unreadable, 0},
        {"a password failure", Stream({QByteArray("x\x02", 2)}), State::Password, 0},
        {"an unknown failure", Stream({QByteArray("x\x09", 2)}), State::Unreadable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole, and a byte at a time as a pipe may deliver it: the same.
        for (const bool bytewise : {false, true}) {
            // A fresh sheet and decoder for each way of feeding, since the decoder keeps its state
            // from call to call.
            WorkbookSheet sheet;
            XlsCellDecoder decoder(&sheet);
            if (bytewise) {
                // One byte at a time cuts through the magic, the numbers and the texts, so the
                // decoder has to hold an unfinished record until the rest arrives.
                for (char b : c.stream)
                    decoder.feed(&b, 1);
            } else {
                decoder.feed(c.stream.constData(), std::size_t(c.stream.size()));
            }
            EXPECT_EQ(decoder.state(), c.state) << (bytewise ? "bytewise" : "whole");
            EXPECT_EQ(sheet.cellCount(), c.cells);
        }
    }
}
