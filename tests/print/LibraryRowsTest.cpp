// Prints of rows the business library writes itself, into the shipped
// templates, read back from the PDF.
#include "PrintTestKit.h"

#include "NoteTestKit.h"


#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Tests write their rows first, then call PrintInto, which binds the kind, loads its keywords,
// opens the template, sets the counts and exports. The returned text is the single thing they
// compare, so a wrong value shows up as a missing string.
class LibraryRowsTest : public PrintFixture {
protected:
    // Prints the kind's rows into a shipped template; the PDF's text.
    QString PrintInto(const QString& kind, const QString& file, long entries)
    {
        // SetUp has already bound 销售单; binding again is what lets the same helper print 资金流水.
        Bind(kind);
        note->SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        EXPECT_TRUE(binder->LoadKeyWords());
        const QString path = ShippedTemplate(file);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(note->OpenFile(path), Ndf::kOpened);
        note->SetNoteCount(1);
        note->EntryCount(1, entries);
        // The callers pass two or three entries, well under 30, so one note holds them all.
        note->SetEntrysPerNote(30);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        EXPECT_TRUE(note->ExportPdf(pdf));
        return NoteTestKit::PdfText(pdf);
    }
    QTemporaryDir dir;
};

TEST_F(LibraryRowsTest, SaleBillShowsItsLinesInTheShopsDecimals)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // Set before the rows are written and the binder is made. Three price decimals turn 8.25 into
    // 8.250 and one count decimal turns 2 into 2.0, while amounts keep two: 2 × 8.25 = 16.50, 3 ×
    // 4 = 12.00, together 28.50.
    Setting(QStringLiteral("PriceDecimalDot"), QStringLiteral("3"));
    Setting(QStringLiteral("CountDecimalDot"), QStringLiteral("1"));
    long lines = 0;
    const QString code = PutSaleBillRows(lines);
    // The row helper checks with EXPECT, which does not stop the test, so a failed setup is caught
    // here before anything is printed.
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(lines, 2);
    const QString text = PrintInto(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), lines);
    for (const QString& want : {code, QStringLiteral("老王"), QStringLiteral("绿茶"), QStringLiteral("牙刷"),
                                QStringLiteral("8.250"), QStringLiteral("2.0"), QStringLiteral("3.0"),
                                QStringLiteral("16.50"), QStringLiteral("12.00"), QStringLiteral("28.50")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LibraryRowsTest, JournalSummaryShowsPartnersItemsAndTotals)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    const long count = PutJournalRows();
    ASSERT_FALSE(HasFailure());
    // Two journal records give three rows, and 期初结存 is among the texts expected below. The balance
    // is 320.50 - 1500.00 = -1179.50.
    ASSERT_EQ(count, 3);
    const QString text = PrintInto(QStringLiteral("资金流水"), QStringLiteral("AccBill.ndf"), count);
    for (const QString& want : {QStringLiteral("期初结存"), QStringLiteral("房租"), QStringLiteral("销售收入"),
                                QStringLiteral("老李"), QStringLiteral("1500.00"), QStringLiteral("320.50"),
                                QStringLiteral("-1179.50")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
