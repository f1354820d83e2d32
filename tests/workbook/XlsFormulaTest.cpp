// Formulas in .xls workbooks read as the result the workbook stored, as
// LibreOffice and Gnumeric wrote them (data/formulas, made by
// data/make_formula_workbooks.py), or as unreadable where python-xlwt
// stored none (made by data/make_xlwt_workbooks.py), and the walk of the
// BIFF records that finds them trusts no length or count.
#include "ExcelCellText.h"
#include "TempProgramFolder.h"
#include "WorkbookReader.h"
#include "XlsStoredCells.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks how formula cells and constants in .xls workbooks come out, first through ReadWorkbook on
// real files and then through ReadXlsStoredCells on streams assembled byte by byte. The file tests
// turn cells into short strings with Describe and compare those. The record test builds its input
// from small little-endian helpers, which Stream joins into one workbook with one sheet, and
// compares the cells found through Summary. Sheet cells count rows and columns from 1, stored
// cells from 0.
const QString kFormulas = QStringLiteral(QV_WORKBOOK_DATA "/formulas/");

// Gives a cell's type and value as one string, so a single comparison checks both. An unreadable
// formula shows as "error ''", an error cell with no text, which keeps it apart from the empty
// text result "text ''".
QString Described(const WorkbookCell& c)
{
    switch (c.type) {
    case WorkbookCell::Type::Empty:
        return QStringLiteral("empty");
    case WorkbookCell::Type::Number:
        return QStringLiteral("number %1").arg(c.number);
    case WorkbookCell::Type::Text:
        return QStringLiteral("text '%1'").arg(c.text);
    case WorkbookCell::Type::Boolean:
        return QStringLiteral("boolean %1").arg(c.number);
    case WorkbookCell::Type::Date:
        return QStringLiteral("date %1").arg(c.text);
    case WorkbookCell::Type::Error:
        return QStringLiteral("error '%1'").arg(c.text);
    }
    return {};
}

// A std::string, because gtest prints one as readable text when a comparison fails.
std::string Describe(const WorkbookCell& c) { return Described(c).toStdString(); }

}  // namespace

TEST(XlsFormulas, StoredResultsReadAsTheProgramsThatWroteThemShowThem)
{
    // The fields hold what differs between the writing programs; the results common to the three
    // files stand in the loop.
    struct Case {
        const char* file;
        QString text;    // B2: ="毛"&"巾"
        QString header;  // A1
        const char* constant;  // A3, TRUE: LibreOffice keeps a number with a format
    } cases[] = {
        {"kinds-libreoffice.xls", QStringLiteral("毛巾"), QStringLiteral("数字"), "number 1"},
        {"kinds-gnumeric.xls", QStringLiteral("毛巾"), QStringLiteral("数字"), "boolean 1"},
        // Excel 95 keeps texts in a code page; Gnumeric writes Latin-1.
        {"kinds-gnumeric-excel95.xls", QStringLiteral("??"), QStringLiteral("??"), "boolean 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorkbookSheet s;
        QString error;
        ASSERT_TRUE(ReadWorkbook(kFormulas + c.file, &s, &error)) << error.toStdString();
        EXPECT_EQ(s.rowCount(), 3);
        EXPECT_EQ(s.columnCount(), 6);
        const QString expected[] = {QStringLiteral("number 48"),         // =40+8
                                    QStringLiteral("text '%1'").arg(c.text),
                                    QStringLiteral("number 4.9"),        // =ROUND(3.5*1.4;2)
                                    QStringLiteral("boolean 1"),         // =1=1
                                    QStringLiteral("error '#DIV/0!'"),   // =1/0
                                    QStringLiteral("text ''")};          // =""
        // Columns count from 1 and the array from 0, hence col - 1: column 4 is compared with
        // expected[3], "boolean 1".
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(Describe(s.cell(2, col)), expected[col - 1].toStdString()) << "column " << col;
        // The cell text of a number carries eight decimals, so 4.9 becomes "4.90000000".
        EXPECT_EQ(GetExcelCellText(s, 2, 1, 0, false).toStdString(), "48.00000000");
        EXPECT_EQ(GetExcelCellText(s, 2, 3, 0, false).toStdString(), "4.90000000");
        // The constants: FreeXL read a boolean or an error as the number 1.
        EXPECT_EQ(Describe(s.cell(3, 1)), c.constant);
        EXPECT_EQ(Describe(s.cell(3, 2)), "error '#N/A'");
        EXPECT_EQ(s.cell(1, 1).text.toStdString(), c.header.toStdString());
    }
}

TEST(XlsFormulas, AFormulaWhoseResultIsMissingReadsAsUnreadable)
{
    // The text result of B2 without the STRING record that holds it (its
    // type made one nobody knows).
    QFile in(kFormulas + "kinds-libreoffice.xls");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray xls = in.readAll();
    // The length 7 is given because the bytes contain zeros, at which a plain C string would end.
    // They are the type 0x0207, the data size 7, the count 2 and the flag 1 for wide characters;
    // the four bytes of text make up the rest of the 7.
    const QByteArray string("\x07\x02\x07\x00\x02\x00\x01", 7);  // STRING, 7 bytes: 2 wide characters
    const qsizetype at = xls.indexOf(string);
    ASSERT_GE(at, 0);
    // The pattern must occur only once, or the change below might hit the string of another cell
    // than B2.
    ASSERT_EQ(xls.indexOf(string, at + 1), -1);
    // Changes the low byte of the type, so 0x0207 becomes 0x02FF. The size after it stays true, so
    // a walk can still step over the record and reach what follows.
    xls[at] = char(0xFF);
    TempProgramFolder folder;
    const QString path = folder.file("cut.xls");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xls);
    // Closing writes out what is buffered before ReadWorkbook opens the same path.
    out.close();
    WorkbookSheet s;
    ASSERT_TRUE(ReadWorkbook(path, &s, nullptr));
    EXPECT_EQ(Describe(s.cell(2, 2)), "error ''");
    // The neighbour still reads, so the missing string costs one cell and not the sheet.
    EXPECT_EQ(Describe(s.cell(2, 1)), "number 48");
}

TEST(XlsFormulas, TheFormulasOfAWorkbookSavedWithoutResultsReadAsUnreadable)
{
    // python-xlwt stores the empty text as every formula's result: the
    // sheets show 48, 4.48, "香皂", none of which the file holds.
    struct Case {
        const char* file;
        // Counted from 1 as in WorkbookSheet, so {2, 5} is E2.
        std::vector<std::pair<int, int>> formulas;  // (row, column)
        int row, col;                               // a constant beside them
        const char* constant;
    } cases[] = {
        {"products-xlwt.xls", {{2, 5}, {3, 7}, {4, 2}}, 3, 5, "number 10"},
        {"customers-xlwt.xls", {{2, 9}, {3, 1}}, 4, 1, "text '张三'"},
        {"suppliers-xlwt.xls", {{2, 3}, {3, 9}}, 4, 9, "number 100"},
        {"prices-xlwt.xls", {{3, 4}}, 2, 4, "number 3"},
        {"contacts-xlwt.xls", {{2, 3}}, 3, 3, "text '13900139000'"},
        {"bills-xlwt.xls", {{2, 3}, {2, 4}}, 3, 2, "text '牙刷'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorkbookSheet s;
        QString error;
        ASSERT_TRUE(ReadWorkbook(kFormulas + c.file, &s, &error)) << error.toStdString();
        for (const auto& [row, col] : c.formulas)
            EXPECT_EQ(Describe(s.cell(row, col)), "error ''") << CellName(row, col).toStdString();
        // The constant shows that only the formulas are given up, not the sheet around them.
        EXPECT_EQ(Describe(s.cell(c.row, c.col)), c.constant);
    }
}

namespace {

// Writes the low byte first whatever the byte order of the machine, as BIFF stores its numbers.
QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The bare UTF-16 units, low byte first, without count or flag; the caller puts those in front.
// "表" (U+8868) gives the bytes 68 88.
QByteArray Wide(const QString& text)
{
    QByteArray b;
    for (QChar c : text)
        b += Le16(c.unicode());
    return b;
}

// A record is four bytes of header, type and size, and then its data. The size field has 16 bits,
// so the data must stay below 65536 bytes.
QByteArray Rec(quint16 type, const QByteArray& data) { return Le16(type) + Le16(quint16(data.size())) + data; }

// 0x0600 marks BIFF8. The kind is 0x0005 for the workbook's own records, 0x0010 for a sheet and
// 0x0020 for a chart.
QByteArray Bof(quint16 kind) { return Rec(0x0809, Le16(0x0600) + Le16(kind) + QByteArray(12, '\0')); }

const QByteArray kEof = Rec(0x000A, {});

// Row and column count from 0. The 8 bytes of result follow the cell's format index, and the
// formula itself has length 0, since only the stored result matters here. The data comes to 22
// bytes.
QByteArray Formula(quint16 row, quint16 col, const QByteArray& result)
{
    return Rec(0x0006, Le16(row) + Le16(col) + Le16(0) + result + Le16(0) + Le32(0) + Le16(0));
}

QByteArray NumberResult(double v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// FF FF in the last two bytes says the result is no number, and the first byte then tells its
// kind: 0 for a text in a STRING record that follows, 1 boolean, 2 error, 3 the empty text.
const QByteArray kTextResult("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
const QByteArray kEmptyTextResult("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8);

// A workbook stream of one sheet named "表" holding the records given;
// extra goes into the workbook's own records.
std::string Stream(const QByteArray& sheet, const QByteArray& extra = {})
{
    const QByteArray name = QByteArray(1, '\x01') + QByteArray(1, '\x01') + Wide(QStringLiteral("表"));
    const QByteArray head = Bof(0x0005) + extra;
    // The place of the sheet's BOF, counted from the start of the stream: what comes before the
    // sheet entry, the entry's 4 bytes of header, 6 of offset and flags and its name, then the
    // closing EOF. Without extra that is 20 + 4 + 6 + 4 + 4 = 38.
    const quint32 offset = quint32(head.size() + 4 + 6 + name.size() + kEof.size());
    const QByteArray globals = head + Rec(0x0085, Le32(offset) + Le16(0) + name) + kEof;
    const QByteArray all = globals + Bof(0x0010) + sheet + kEof;
    return all.toStdString();
}

QString Summary(const std::vector<XlsStoredCell>& cells)
{
    QStringList parts;
    for (const XlsStoredCell& c : cells) {
        // Indexed by the value of Kind, so the words must keep the order of its enumerators.
        static const char* const kinds[] = {"number", "text", "boolean", "error", "unreadable"};
        QString part = QStringLiteral("%1,%2 %3").arg(c.row).arg(c.col).arg(kinds[int(c.kind)]);
        if (c.kind == XlsStoredCell::Kind::Number || c.kind == XlsStoredCell::Kind::Boolean)
            part += QStringLiteral(" %1").arg(c.number);
        if (c.kind == XlsStoredCell::Kind::Text || c.kind == XlsStoredCell::Kind::Error)
            part += QStringLiteral(" '%1'").arg(QString::fromStdString(c.text));
        parts << part;
    }
    return parts.join(u"; ");
}

// When ok is false, cells is not compared. The sheet asked for defaults to the one Stream writes,
// so a case names one only to ask for another.
struct RecordCase {
    const char* name;
    std::string stream;
    bool ok;
    QString cells;
    const char* sheet = "表";
};

}  // namespace

TEST(XlsFormulas, TheRecordWalkTrustsNoLengthOrCount)
{
    const QByteArray text = Formula(1, 1, kTextResult);
    // A good stream that the cases further down cut short. Its last formula record claims 22 bytes
    // of data; dropping the EOF and 3 bytes more leaves it 19.
    const std::string whole = Stream(Formula(1, 0, NumberResult(2.5)) + text);
    // In the first case the string claims 4 characters: two narrow ones stand in the STRING
    // record, and the CONTINUE record opens with a flag byte of its own that switches to wide for
    // the other two.
    const std::vector<RecordCase> cases = {
        {"a text going on in CONTINUE records, narrow then wide",
         Stream(text + Rec(0x0207, Le16(4) + '\0' + "ab") + Rec(0x003C, "\x01" + Wide(QStringLiteral("长c")))), true,
         "1,1 text 'ab长c'"},
        {"a text result whose string never comes",
         Stream(text + Formula(2, 0, NumberResult(2.5)) + Rec(0x0207, Le16(1) + '\0' + "x")), true,
         "1,1 unreadable; 2,0 number 2.5"},
        {"a string shorter than it says", Stream(text + Rec(0x0207, Le16(9) + '\0' + "ab")), true, "1,1 unreadable"},
        {"the empty text among results computed", Stream(Formula(1, 0, NumberResult(2.5)) + Formula(1, 1, kEmptyTextResult)),
         true, "1,0 number 2.5; 1,1 text ''"},
        {"the empty text in every formula, constants beside them: saved without results",
         Stream(Rec(0x0205, Le16(0) + Le16(0) + Le16(0) + '\x01' + '\0') + Formula(1, 0, kEmptyTextResult) +
                Formula(1, 1, kEmptyTextResult)),
         true, "0,0 boolean 1; 1,0 unreadable; 1,1 unreadable"},
        {"an empty-text result with a string after it holds that string",
         Stream(Formula(1, 0, kEmptyTextResult) + Rec(0x0207, Le16(2) + '\0' + "ab") + Formula(1, 1, kEmptyTextResult)),
         true, "1,0 text 'ab'; 1,1 text ''"},
        {"boolean and error constants and results",
         Stream(Rec(0x0205, Le16(0) + Le16(0) + Le16(0) + '\x01' + '\0') +
                Rec(0x0205, Le16(0) + Le16(1) + Le16(0) + '\x2A' + '\x01') +
                Formula(0, 2, QByteArray("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8)) +
                Formula(0, 3, QByteArray("\x09\x00\x00\x00\x00\x00\xFF\xFF", 8))),
         true, "0,0 boolean 1; 0,1 error '#N/A'; 0,2 error '#DIV/0!'; 0,3 unreadable"},
        {"a chart inside the sheet is not read",
         Stream(Bof(0x0020) + Formula(5, 5, NumberResult(1)) + kEof + Formula(1, 0, NumberResult(3))), true,
         "1,0 number 3"},
        {"an encrypted workbook", Stream(text, Rec(0x002F, Le16(1))), false, ""},
        {"another sheet's name", whole, false, "", "别的"},
        {"the sheet cut off before its end", whole.substr(0, whole.size() - kEof.size()), false, ""},
        {"a record running past the end", whole.substr(0, whole.size() - kEof.size() - 3), false, ""},
        {"a formula record too short to name its cell", Stream(Rec(0x0006, Le16(1) + Le16(1))), false, ""},
        {"no workbook at all", std::string("\x09\x08\x02\x00\x00\x06", 6), false, ""},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<XlsStoredCell> cells;
        EXPECT_EQ(ReadXlsStoredCells(c.stream, c.sheet, &cells), c.ok);
        // After a refusal only the return value counts; what the vector then holds is left open.
        if (c.ok) {
            EXPECT_EQ(Summary(cells).toStdString(), c.cells.toStdString());
        }
    }
}
