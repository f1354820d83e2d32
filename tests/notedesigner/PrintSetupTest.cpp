// The printer setup bytes and the printer actions, with printers and
// dialogs injected so no CUPS is needed.
#include "NoteLog.h"
#include "NoteTestKit.h"
#include "PrintDialogRunner.h"
#include "PrintSetupData.h"
#include "QtPrinters.h"

#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace NoteTestKit;

namespace {

// Makes a fixed change to the printer in each dialog, whether or not it is accepted. With accept
// false, a test can therefore tell whether the control drops the edited printer or keeps it.
class ScriptedDialogs : public PrintDialogRunner {
public:
    bool accept = true;
    QString previewPdf;
    // The printer as the preview got it.
    QPrinter::OutputFormat previewFormat = QPrinter::NativeFormat;
    QPageLayout previewLayout;
    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        printer.setPageOrientation(QPageLayout::Landscape);
        return accept;
    }
    bool pageSetup(QPrinter& printer, QWidget*) override
    {
        printer.setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
        return accept;
    }
    void preview(QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& paint) override
    {
        // Both are taken before the printer is switched to PDF below; afterwards the format would
        // read PdfFormat whatever the control had passed.
        previewFormat = printer.outputFormat();
        previewLayout = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewPdf);
        paint(&printer);
    }
};

// A control with one open bill of 40 entries at 18 to a page, which makes 18 + 18 + 4, three
// pages. Printing goes to pdf and the preview to preview.pdf, so a test can tell by the file which
// of the two ran.
class PrintSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        pdf = dir.filePath(QStringLiteral("printer.pdf"));
        note.SetPrinterCatalogue(std::make_unique<PdfPrinterCatalogue>(pdf));
        auto d = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before ownership moves to the note, and is good only while
        // the note keeps this runner.
        dialogs = d.get();
        dialogs->previewPdf = dir.filePath(QStringLiteral("preview.pdf"));
        note.SetDialogRunner(std::move(d));
        ASSERT_EQ(note.OpenFile(Write(BillTemplate(), dir)), Ndf::kOpened);
        note.SetNoteCount(1);
        note.SetEntrysPerNote(18);
        note.EntryCount(1, 40);
    }
    // The order matters: rec is built from note, so it must come after it, and dir comes first so
    // that its files outlast the control.
    QTemporaryDir dir;
    QString pdf;
    CNote note;
    Recorder rec{note};
    ScriptedDialogs* dialogs = nullptr;
};

TEST(PrintSetupData, RoundTrips)
{
    PrintSetupData d;
    d.printer = QStringLiteral("前台打印机");
    d.paper = QStringLiteral("A5");
    d.paperWidthMm = 148;
    d.paperHeightMm = 210;
    d.orientation = 2;
    d.marginsMm = QMarginsF(1, 2, 3, 4);
    d.duplex = QStringLiteral("short");
    d.colour = false;
    d.resolution = 600;
    const QByteArray bytes = d.encode();
    // The explicit length 5 covers the four letters and the byte 1 after them.
    EXPECT_TRUE(bytes.startsWith(QByteArray("NDPS\x01", 5)));
    const auto back = PrintSetupData::Decode(bytes);
    ASSERT_TRUE(back);
    // Encoding again compares every field that encode writes, also those not checked by name
    // below.
    EXPECT_EQ(back->encode(), bytes);
    EXPECT_EQ(back->printer, d.printer);
    EXPECT_EQ(back->marginsMm, d.marginsMm);
}

TEST(PrintSetupData, AppliesPaperOrientationAndMarginsToAPrinter)
{
    struct Case {
        double width, height;
        QPageSize::PageSizeId id;
    };
    // 148 x 210 is recognised as A5, while 100 x 150 matches no standard size and must stay
    // Custom.
    for (const Case c : {Case{148, 210, QPageSize::A5}, Case{100, 150, QPageSize::Custom}}) {
        PrintSetupData d;
        d.paperWidthMm = c.width;
        d.paperHeightMm = c.height;
        d.orientation = 2;
        d.marginsMm = QMarginsF(3, 4, 5, 6);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        d.applyTo(printer);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().id(), c.id) << c.width;
        // The page size is kept unrotated, so the width is still 148 although the layout is
        // landscape.
        EXPECT_NEAR(layout.pageSize().size(QPageSize::Millimeter).width(), c.width, 0.5);
        EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
        EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).top(), 4, 0.01);
        EXPECT_EQ(PrintSetupData::FromPrinter(printer).orientation, 2);
    }
}

TEST_F(PrintSetup, ForeignBytesMeanDefaultsAndComeBackUnchanged)
{
    QByteArray random(64, '\0');
    for (char& c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    // One byte, noise, a right start with a broken body, and a fifth byte other than 1: each must
    // fail to decode. The noise differs from run to run.
    const QByteArray cases[] = {QByteArray(1, '\0'), random, QByteArray("NDPS\x01{broken", 12),
                                QByteArray("NDPS\x09{}", 7)};
    for (const QByteArray& bytes : cases) {
        note.SetPrintSetup(bytes);
        EXPECT_FALSE(PrintSetupData::Decode(bytes).has_value());
        EXPECT_EQ(note.GetPrinterName(), QStringLiteral("PDF测试"));
        // Printing with such a setup must work on the default printer and must not write a new
        // setup over the caller's bytes.
        note.SetAction(3);
        EXPECT_EQ(note.GetPrintSetup(), bytes);
    }
    // The recorder is never cleared, so the four cases leave four lines, one for each print.
    EXPECT_EQ(rec.only(QStringLiteral("EndPrint")),
              QStringList(4, QStringLiteral("EndPrint 1")));
}

TEST_F(PrintSetup, PrintGoesToTheInjectedPrinter)
{
    note.SetAction(3);
    ASSERT_TRUE(QFile::exists(pdf));
    // The 1 is not a page count: the same job has three pages.
    EXPECT_EQ(rec.lines.last(), QStringLiteral("EndPrint 1"));
    EXPECT_EQ(PdfPages(pdf), 3);
}

TEST_F(PrintSetup, PrinterDialogReplacesTheSetupOnlyWhenAccepted)
{
    // These bytes do not decode, so a setup that decodes later can only have come from the dialog.
    const QByteArray zero(1, '\0');
    note.SetPrintSetup(zero);
    // The dialog still turns the printer to landscape before it refuses; the old bytes must
    // survive that.
    dialogs->accept = false;
    note.SetAction(1);
    EXPECT_EQ(note.GetPrintSetup(), zero);
    EXPECT_FALSE(QFile::exists(pdf));  // choosing never prints

    dialogs->accept = true;
    note.SetAction(1);
    const auto chosen = PrintSetupData::Decode(note.GetPrintSetup());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->printer, QStringLiteral("PDF测试"));
    EXPECT_EQ(chosen->orientation, 2);
    EXPECT_EQ(note.GetOrientation(), 2);
    EXPECT_FALSE(QFile::exists(pdf));

    // Action 5 opens the page setup, whose margins are 5, 6, 7 and 8 for left, top, right and
    // bottom. Checking the first and last would show a swapped order.
    note.SetAction(5);
    const auto paged = PrintSetupData::Decode(note.GetPrintSetup());
    ASSERT_TRUE(paged);
    EXPECT_NEAR(paged->marginsMm.left(), 5, 0.01);
    EXPECT_NEAR(paged->marginsMm.bottom(), 8, 0.01);
}

// A preview sends PrePrint and EndPrint like a print, but ends with 0 although three pages were
// drawn.
TEST_F(PrintSetup, PreviewDrawsEveryPageAndCountsNothingPrinted)
{
    note.SetAction(4);
    EXPECT_EQ(rec.lines.first(), QStringLiteral("PrePrint"));
    EXPECT_EQ(rec.lines.last(), QStringLiteral("EndPrint 0"));
    EXPECT_EQ(PdfPages(dialogs->previewPdf), 3);
}

TEST(PrintSetupNoPrinter, NameIsEmptyAndPrintReportsNothingPrinted)
{
    QTemporaryDir dir;
    CNote note;
    Recorder rec(note);
    note.SetPrinterCatalogue(std::make_unique<EmptyPrinterCatalogue>());
    ASSERT_EQ(note.OpenFile(Write(BillTemplate(), dir)), Ndf::kOpened);
    EXPECT_EQ(note.GetPrinterName(), QString());
    QStringList log;
    // The hook holds a reference to the local log and is set for the whole process, so it must be
    // cleared before the test returns.
    NoteLog::SetHook([&](const QString& l) { log << l; });
    note.SetAction(3);
    NoteLog::SetHook({});
    // The whole list is compared: without a printer there must be no PrePrint and no GetData, only
    // the closing notice.
    EXPECT_EQ(rec.lines, QStringList{QStringLiteral("EndPrint 0")});
    EXPECT_EQ(log.size(), 1);
}

// With no printer to ask, paper and orientation can only come from the template, so it is set to
// landscape here to show in the layout.
TEST(PrintSetupNoPrinter, PreviewDrawsOnAPdfWriterInTheTemplatesPaper)
{
    QTemporaryDir dir;
    CNote note;
    note.SetPrinterCatalogue(std::make_unique<EmptyPrinterCatalogue>());
    auto d = std::make_unique<ScriptedDialogs>();
    // Taken before the move below; the note owns the runner from then on, and the reference is
    // used while the note lives.
    ScriptedDialogs& dialogs = *d;
    dialogs.previewPdf = dir.filePath(QStringLiteral("preview.pdf"));
    note.SetDialogRunner(std::move(d));
    NdfDocument doc = BillTemplate();
    doc.page.orientation = Ndf::Orientation::Landscape;
    ASSERT_EQ(note.OpenFile(Write(doc, dir)), Ndf::kOpened);
    note.SetNoteCount(1);
    note.SetEntrysPerNote(18);
    note.EntryCount(1, 40);
    note.SetAction(4);
    EXPECT_EQ(dialogs.previewFormat, QPrinter::PdfFormat);
    EXPECT_EQ(dialogs.previewLayout.orientation(), QPageLayout::Landscape);
    const QSizeF paper = dialogs.previewLayout.pageSize().size(QPageSize::Millimeter);
    // The template counts in 0.1 mm, hence the division by 10.
    EXPECT_NEAR(paper.width(), doc.page.width / 10.0, 0.5);
    EXPECT_NEAR(paper.height(), doc.page.height / 10.0, 0.5);
    EXPECT_EQ(PdfPages(dialogs.previewPdf), 3);
}

}  // namespace
