// Pagination, notices and the PDF of a print run, through the control as a
// host drives it, with a host that records every request.
#include "NoteTestKit.h"
#include "QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace NoteTestKit;

namespace {

// Opens the bill template in a control without printers and records its requests. A test calls
// Job() to say what there is to print, exports, and then reads the recorded lines. The recorder is
// declared after the note it listens to, so it is destroyed first.
class NotePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on a
        // loaded template.
        ASSERT_TRUE(dir.isValid());
        // An empty catalogue makes the results independent of the printers installed on the
        // machine.
        note.SetPrinterCatalogue(std::make_unique<EmptyPrinterCatalogue>());
        ASSERT_EQ(note.OpenFile(Write(BillTemplate(), dir)), Ndf::kOpened);
        note.SetMoneyFormat(QStringLiteral("##,##0.00"));
    }
    // Notes are counted from 1, and the entry count is given for each of them; with 0 notes the
    // loop tells nothing.
    void Job(int notes, int entries, int rows)
    {
        note.SetNoteCount(notes);
        note.SetEntrysPerNote(short(rows));
        for (int n = 1; n <= notes; ++n)
            note.EntryCount(n, entries);
    }
    // The list entries asked per page: the bill number is asked once per
    // page, before the table's cells.
    QStringList EntriesByPage() const
    {
        QStringList pages;
        for (const QString& l : rec.only(QStringLiteral("GetData"))) {
            // A line reads GetData, field, note, entry. The bill number of note 1 starts a page as
            // "n1:", and a row number asked for entry 19 adds " 19" to it. The rows rely on the
            // bill number having come before them, since last() needs a page in the list.
            const QStringList parts = l.split(QLatin1Char(' '));
            if (parts[1] == QStringLiteral("@单据编号"))
                pages << QStringLiteral("n%1:").arg(parts[2]);
            else if (parts[1] == QStringLiteral("@行号"))
                pages.last() += QLatin1Char(' ') + parts[3];
        }
        return pages;
    }
    QTemporaryDir dir;
    CNote note;
    Recorder rec{note};
};

// The pages are written in the form EntriesByPage() returns.
struct PageCase {
    int notes, entries, rows;
    QStringList pages;
    const char* endPrint;
};

// Each number has a space before it, so "n1:" and Range(1, 3) join to "n1: 1 2 3". With to below
// from the result is empty.
QString Range(int from, int to)
{
    QString s;
    for (int e = from; e <= to; ++e)
        s += QLatin1Char(' ') + QString::number(e);
    return s;
}

TEST_F(NotePrint, NotesEntriesAndRowsGiveThePages)
{
    // 40 entries at 18 rows make pages of 18, 18 and 4. A note without entries still gets its
    // page, while no notes at all means no file, a false result and yet an EndPrint notice.
    const PageCase cases[] = {
        {1, 40, 18, {"n1:" + Range(1, 18), "n1:" + Range(19, 36), "n1:" + Range(37, 40)}, "EndPrint 1"},
        {2, 5, 18, {"n1:" + Range(1, 5), "n2:" + Range(1, 5)}, "EndPrint 2"},
        {1, 0, 18, {"n1:"}, "EndPrint 1"},
        {0, 5, 18, {}, "EndPrint 0"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notes << " notes, " << c.entries << " entries");
        // Cleared so that the checks below see the requests of this run alone.
        rec.lines.clear();
        Job(c.notes, c.entries, c.rows);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // Without this the file of an earlier case would still be there when the run with 0 notes
        // is checked.
        QFile::remove(pdf);
        EXPECT_EQ(note.ExportPdf(pdf), c.notes > 0);
        EXPECT_EQ(EntriesByPage(), c.pages);
        EXPECT_EQ(rec.only(QStringLiteral("EndPrint")), QStringList{QString::fromLatin1(c.endPrint)});
        EXPECT_EQ(QFile::exists(pdf), c.notes > 0);
    }
}

TEST_F(NotePrint, LastPageObjectsAskOnlyOnTheLastPage)
{
    Job(1, 40, 18);
    ASSERT_TRUE(note.ExportPdf(dir.filePath(QStringLiteral("out.pdf"))));
    const QStringList totals = rec.only(QStringLiteral("GetData @金额合计"));
    // One request in a run of three pages. The entry is -1 because the field stands outside the
    // table.
    EXPECT_EQ(totals, QStringList{QStringLiteral("GetData @金额合计 1 -1")});
    // Asked on page 3: after the last row of page 2.
    EXPECT_GT(rec.lines.indexOf(totals.first()), rec.lines.indexOf(QStringLiteral("GetData @行号 1 36")));
}

TEST_F(NotePrint, NoticesComeInOrder)
{
    Job(1, 3, 18);
    ASSERT_TRUE(note.ExportPdf(dir.filePath(QStringLiteral("out.pdf"))));
    // Makes sure that first() and last() have lines to read and that the loop has at least one
    // between them.
    ASSERT_GE(rec.lines.size(), 3);
    EXPECT_EQ(rec.lines.first(), QStringLiteral("PrePrint"));
    EXPECT_EQ(rec.lines.last(), QStringLiteral("EndPrint 1"));
    for (qsizetype i = 1; i + 1 < rec.lines.size(); ++i)
        EXPECT_TRUE(rec.lines[i].startsWith(QStringLiteral("GetData"))) << rec.lines[i].toStdString();
}

TEST_F(NotePrint, ATableTooTallForThePageRaisesInitErrorAndOneCancels)
{
    ASSERT_EQ(note.OpenFile(Write(BillTemplate(200), dir, QStringLiteral("tall.ndf"))), Ndf::kOpened);
    Job(1, 40, 18);
    rec.initErrorResult = 1;
    const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
    EXPECT_FALSE(note.ExportPdf(pdf));
    // The check comes after PrePrint but before any data is asked for, so a cancelled run has no
    // GetData line and ends with a count of 0.
    EXPECT_EQ(rec.lines, (QStringList{QStringLiteral("PrePrint"), QStringLiteral("PrintInitError 1"),
                                      QStringLiteral("EndPrint 0")}));
    EXPECT_FALSE(QFile::exists(pdf));

    // Any other answer prints, clipped.
    rec.lines.clear();
    rec.initErrorResult = 0;
    EXPECT_TRUE(note.ExportPdf(pdf));
    EXPECT_EQ(rec.lines[1], QStringLiteral("PrintInitError 1"));
    EXPECT_EQ(rec.lines.last(), QStringLiteral("EndPrint 1"));
}

TEST_F(NotePrint, FittingTableRaisesNoInitError)
{
    Job(1, 40, 18);
    ASSERT_TRUE(note.ExportPdf(dir.filePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(rec.only(QStringLiteral("PrintInitError")).isEmpty());
}

TEST_F(NotePrint, PdfHoldsEveryAnswerAndPageNumber)
{
    // No printer is selected, so the export below has to manage without one.
    EXPECT_EQ(note.GetPrinterName(), QString());
    Job(1, 40, 18);
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    ASSERT_TRUE(note.ExportPdf(pdf));
    EXPECT_EQ(PdfPages(pdf), 3);
    // Placed after the page count, so that part is still tested where the text tools are missing.
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext) are not installed: the text was not read back";
    const QString text = PdfText(pdf);
    for (int e = 1; e <= 40; ++e) {
        EXPECT_TRUE(text.contains(Answer(QStringLiteral("@品名规格"), 1, e))) << e;
        // Money through the pattern: "<e>234.5" becomes "<e>,234.50".
        EXPECT_TRUE(text.contains(QStringLiteral("%1,234.50").arg(e))) << e;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("99,999.13")));
    EXPECT_TRUE(text.contains(Answer(QStringLiteral("@单据编号"), 1, -1)));
    // The PDF's text layer maps a glyph that Chinese shares with a radical
    // (页 and ⻚) to the radical, so that character is left open here.
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("第%1.\\/共3.").arg(p)))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("销售单")));
}

TEST_F(NotePrint, PlaceholderStaysWhenTheHostDoesNotAnswer)
{
    NdfDocument doc = BillTemplate();
    // objects[1] has to be the bill number field, as that is the field whose value is read below.
    doc.objects[1].placeholder = QStringLiteral("（空）");
    ASSERT_EQ(note.OpenFile(Write(doc, dir, QStringLiteral("ph.ndf"))), Ndf::kOpened);
    rec.answers = [](const QString& field) { return field != QStringLiteral("@单据编号"); };
    QString seen;
    // Slots run in the order they were connected. The recorder was there before, so this one sees
    // what it left in the value: the placeholder that was filled in before the host was asked.
    QObject::connect(&note, &CNote::GetData, &note, [&](const QString& field, long, long, QString* value, long*) {
        if (field == QStringLiteral("@单据编号"))
            seen = *value;
    });
    Job(1, 1, 18);
    ASSERT_TRUE(note.ExportPdf(dir.filePath(QStringLiteral("ph.pdf"))));
    EXPECT_EQ(seen, QStringLiteral("（空）"));
}

}  // namespace
