// The print template dialog on a computer without a printer: every kind's
// preview shows its pages, a print saves the bill as a PDF where the user
// chooses; with a printer the PDF export stands beside print and preview.
#include "TemplateDlgKit.h"

#include "NoteTestKit.h"
#include "PrintDesignerIds.h"
#include "PrintDesignerToolbar.h"
#include "PrintNames.h"

#include <CSkinBtn.h>
#include <CSkinMenu.h>
#include <CSysBLL.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

namespace Ids = PrintDesignerIds;

using TemplateDlgNoPrinter = TemplateDlgFixture;

// Opens the print template dialog with the printer flag off or on and checks what comes out: the
// PDF files, the request the save dialog recorded, the message boxes and the enabled commands. In
// preview and print mode the whole job runs inside OnInitDialog, which then returns false. In mode
// 1 it returns true and the tests go on with OnCommand or button clicks. The table of kinds feeds
// the preview loop and, by index, the test of the save dialog's title. Tests that search a PDF for
// words are skipped without poppler.
struct PrintKind {
    const char* kind;
    const char* file;
};

// Every kind the program's pages print.
const PrintKind kKinds[] = {
    {"销售单", "SaleBill.ndf"},           {"进货单", "PurBill.ndf"},
    {"销售单列表", "SaleBillList.ndf"},   {"进货单列表", "PurBillList.ndf"},
    {"收支单", "AccBill.ndf"},            {"资金流水", "AccItemBill.ndf"},
    {"资金统计报告", "AccReportBill.ndf"}, {"资金统计明细", "AccReportItemBill.ndf"},
    {"库存流水", "StockFlow.ndf"},        {"货品库存", "ProdStockBill.ndf"},
    {"库存统计报告", "CostList.ndf"},     {"库存统计明细", "CostListItem.ndf"},
    {"应收欠款", "CustListBill.ndf"},     {"应付欠款", "SupListBill.ndf"},
    {"应收欠款报告", "RecBill.ndf"},      {"应收欠款明细", "RecItemBill.ndf"},
    {"应付欠款报告", "PayBill.ndf"},      {"应付欠款明细", "PayItemBill.ndf"},
    {"客户利润报告", "CustProfitBill.ndf"}, {"货品利润报告", "ProdProfitBill.ndf"},
    {"客户利润明细", "CustProfitItemBill.ndf"}, {"货品利润明细", "ProdProfitItemBill.ndf"},
};

TEST_F(TemplateDlgNoPrinter, EveryKindsPreviewShowsItsPages)
{
    const QString preview = out.filePath(QStringLiteral("preview.pdf"));
    for (const PrintKind& k : kKinds) {
        const QString kind = QString::fromUtf8(k.kind);
        SCOPED_TRACE(k.kind);
        // All kinds write to the same preview path, so the old file has to go first. Otherwise a
        // kind that wrote nothing would pass on the PDF of the kind before it.
        QFile::remove(preview);
        actions.clear();
        boxes.shown.clear();
        CPrintTemplateDlg& d = Make(kind, QString::fromUtf8(k.file), PrintTemplateRequest::kModePreview, false);
        // False here means there is no dialog left to work in: the preview has run and closed
        // before OnInitDialog returns.
        EXPECT_FALSE(d.OnInitDialog());
        EXPECT_TRUE(d.IsEnded());
        // The list was emptied at the start of the round, so one entry with this word means
        // exactly one preview for this kind.
        EXPECT_EQ(actions.filter(QStringLiteral("preview")).size(), 1) << actions.join(u';').toStdString();
        EXPECT_TRUE(boxes.shown.isEmpty()) << Texts().join(u';').toStdString();
        // The page count needs poppler. Without it the test settles for a file with content;
        // QFileInfo gives size 0 for a missing file, so that case fails too.
        if (NoteTestKit::HavePoppler())
            EXPECT_GE(NoteTestKit::PdfPages(preview), 1);
        else
            EXPECT_GT(QFileInfo(preview).size(), 0);
    }
}

TEST_F(TemplateDlgNoPrinter, ASaleBillsPrintIsSavedAsAPdfWithItsTexts)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // The helper sets the number of lines through the reference and returns the bill's code, which
    // is looked for below in both the proposed file name and the PDF's text.
    long lines = 0;
    const QString code = PutSaleBillRows(lines);
    // A fatal assertion inside a helper leaves only the helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFailure());

    const QString pdf = out.filePath(QStringLiteral("chosen"));  // the suffix comes by itself
    saveUi.path = pdf;
    // The same answer goes to the question that follows the saving, and OK counts as yes there,
    // which is why the viewer gets the file below.
    boxes.answer = MsgBox::ResultOk;  // open it now
    CPrintTemplateDlg& d = Make(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), PrintTemplateRequest::kModePrint, false);
    d.m_nEntryCount = int(lines);
    EXPECT_FALSE(d.OnInitDialog());

    ASSERT_EQ(saveUi.dialogs.size(), 1);
    // The recorded request is title, proposed path and filter joined by a bar. The proposed name
    // is the kind, an underscore and the bill's code, in the user's home folder.
    EXPECT_EQ(saveUi.dialogs[0], PrintNames::SavePdfTitle(QStringLiteral("销售单")) + u'|' +
                                     QDir::home().filePath(QStringLiteral("销售单_") + code + QStringLiteral(".pdf")) +
                                     u'|' + PrintNames::kPdfFilter);
    // The path was chosen without a suffix. The viewer, the message and the file read back must
    // all use the completed name, not the one typed.
    const QString written = pdf + QStringLiteral(".pdf");
    EXPECT_EQ(opened, QStringList{written});
    EXPECT_EQ(Texts(), QStringList{PrintNames::kPdfSavedAs + written + PrintNames::kPdfOpenNow});
    EXPECT_EQ(d.m_nNotesPrinted, 1);  // without a printer the file is the print
    const QString text = NoteTestKit::PdfText(written);
    // The amounts 16.50 and 12.00 add up to 28.50, and the sum is expected twice: in figures and
    // in the wording Double2RMB gives for it.
    for (const QString& want : {code, QStringLiteral("老王"), QStringLiteral("绿茶"), QStringLiteral("牙刷"),
                                QStringLiteral("16.50"), QStringLiteral("12.00"), QStringLiteral("28.50"),
                                CSysBLL::Double2RMB(28.5)})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    // Saving as a PDF uses up the print rows just as a print does.
    EXPECT_EQ(PrintRows(), 0);
}

TEST_F(TemplateDlgNoPrinter, AListIsNamedByTheDay)
{
    CPrintTemplateDlg& d = Make(QStringLiteral("销售单列表"), QStringLiteral("SaleBillList.ndf"), 1, false);
    ASSERT_TRUE(d.OnInitDialog());
    // saveUi.path is not set, so the save dialog is cancelled; its request is recorded all the
    // same, and that is all this test needs.
    d.OnCommand(Ids::kPrint);
    ASSERT_EQ(saveUi.dialogs.size(), 1);
    // The second field of the request is the proposed path. The fixed clock's 2013-01-02 becomes
    // 20130102 in place of a bill's code.
    EXPECT_EQ(saveUi.dialogs[0].section(u'|', 1, 1), QDir::home().filePath(QStringLiteral("销售单列表_20130102.pdf")));
}

TEST_F(TemplateDlgNoPrinter, TheSaveDialogNamesWhatIsPrinted)
{
    // Indexes 0, 2 and 10 are 销售单, 销售单列表 and 库存统计报告: a bill, a list and a report. Reordering the
    // table changes what is covered here.
    for (const PrintKind& k : {kKinds[0], kKinds[2], kKinds[10]}) {
        const QString kind = QString::fromUtf8(k.kind);
        SCOPED_TRACE(k.kind);
        saveUi.dialogs.clear();
        CPrintTemplateDlg& d = Make(kind, QString::fromUtf8(k.file), 1, false);
        ASSERT_TRUE(d.OnInitDialog());
        d.OnCommand(Ids::kPrint);
        ASSERT_EQ(saveUi.dialogs.size(), 1);
        // The title is spelled out instead of taken from PrintNames, so a change of its wording
        // shows up here.
        EXPECT_EQ(saveUi.dialogs[0].section(u'|', 0, 0), QStringLiteral("没有打印机，将%1另存为PDF").arg(kind));
    }
}

TEST_F(TemplateDlgNoPrinter, WithAPrinterTheExportStandsBesidePrintAndPreview)
{
    // With a setup already stored for the kind, the opening does not ask for one.
    CSysBLL().UpdatePrintSetup(main->m_db, QStringLiteral("0"), 18, QStringLiteral("销售单"), 0, 0,
                               QStringLiteral("1|1|1|0|0|2"));
    boxes.answer = MsgBox::ResultCancel;
    CPrintTemplateDlg& d = Make(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), 1);
    ASSERT_TRUE(d.OnInitDialog());
    const QList<int> order = d.Toolbar().Ids();
    ASSERT_TRUE(order.contains(Ids::kExportPdf));
    // The export has to follow the preview directly; being somewhere in the row is not enough.
    EXPECT_EQ(order.indexOf(Ids::kExportPdf), order.indexOf(Ids::kPreview) + 1);
    CSkinBtn* button = d.Toolbar().Button(Ids::kExportPdf);
    EXPECT_EQ(button->text(), PrintNames::kExportPdf);
    button->click();
    EXPECT_GT(QFileInfo(PdfName(QStringLiteral("销售单"))).size(), 0);
    // With a printer the export picks its own file name, so the save dialog must not have been
    // asked.
    EXPECT_TRUE(saveUi.dialogs.isEmpty());

    const std::unique_ptr<CSkinMenu> menu = d.MakeMenu(Ids::kMenuFile);
    const QAction* entry = menu->ActionOfCommand(Ids::kExportPdf);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), PrintNames::kExportPdf);
    // Stands in for the popup and answers with the export at once, so that the file menu's command
    // runs through to the command chosen in it.
    d.runMenu = [](CSkinMenu&, const QPoint&) { return Ids::kExportPdf; };
    // The clock stands still, so both exports get the same name. Without removing the first file,
    // the last check would pass even if the menu wrote nothing.
    QFile::remove(PdfName(QStringLiteral("销售单")));
    d.OnCommand(Ids::kMenuFile);
    EXPECT_GT(QFileInfo(PdfName(QStringLiteral("销售单"))).size(), 0);
}

// The setups that need a printer are disabled without one, in the toolbar
// and in the file menu; with a printer they are there to use.
TEST_F(TemplateDlgNoPrinter, TheSetupsNeedingAPrinterAreDisabledWithoutOne)
{
    for (const bool printer : {false, true}) {
        SCOPED_TRACE(printer);
        CPrintTemplateDlg& d = Make(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), 1, printer);
        ASSERT_TRUE(d.OnInitDialog());
        // The toolbar and the file menu have different ids for the same two setups, so each is
        // checked with its own pair.
        for (const int id : {Ids::kPrinterSetup, Ids::kPageSetup})
            EXPECT_EQ(d.Toolbar().Button(id)->isEnabled(), printer) << id;
        const std::unique_ptr<CSkinMenu> menu = d.MakeMenu(Ids::kMenuFile);
        for (const int id : {Ids::kMenuPrinterSetup, Ids::kMenuPageSetup})
            EXPECT_EQ(menu->ActionOfCommand(id)->isEnabled(), printer) << id;
        // These do not depend on a printer and must stay enabled in both rounds; without a
        // printer, printing still leads to a PDF.
        for (const int id : {Ids::kPrint, Ids::kPreview, Ids::kOtherSettings, Ids::kChooseMenu})
            EXPECT_TRUE(d.Toolbar().Button(id)->isEnabled()) << id;
        EXPECT_TRUE(menu->ActionOfCommand(Ids::kMenuPrint)->isEnabled());
    }
}

}  // namespace

// Every way a bill becomes a PDF: pdftotext reads the bill's own words.
TEST_F(TemplateDlgNoPrinter, EveryPrintKindsPdfTextIsTheBillsText)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    enum class Kind { NoPrinter, ExportPdf, PrinterFile, Queue, Preview };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {{"saved without a printer", Kind::NoPrinter},
                          {"导出PDF", Kind::ExportPdf},
                          {"a printer's own file", Kind::PrinterFile},
                          {"the printer queue", Kind::Queue},
                          {"the preview", Kind::Preview}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A print uses up the bill's print rows.
        long lines = 0;
        const QString code = PutSaleBillRows(lines);
        ASSERT_GT(lines, 0);
        boxes.answer = MsgBox::ResultCancel;  // do not open it
        // The export needs a dialog that stays open to take the command, hence mode 1. The other
        // four do their work while opening.
        const int mode = c.kind == Kind::Preview ? PrintTemplateRequest::kModePreview
                         : c.kind == Kind::ExportPdf ? 1
                                                     : PrintTemplateRequest::kModePrint;
        CPrintTemplateDlg& d = Make(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), mode,
                                    c.kind != Kind::NoPrinter);
        d.m_nEntryCount = int(lines);
        QString pdf = out.filePath(QStringLiteral("printer.pdf"));
        // The catalogue has to be in place before OnInitDialog, because the print happens inside
        // it.
        if (c.kind == Kind::Queue)
            d.Note().SetPrinterCatalogue(std::make_unique<NoteTestKit::PdfPrinterCatalogue>(pdf, true));
        // One path serves twice: as the save dialog's answer and as the file read back below.
        if (c.kind == Kind::NoPrinter)
            saveUi.path = pdf = out.filePath(QStringLiteral("saved.pdf"));
        if (c.kind == Kind::Preview)
            pdf = out.filePath(QStringLiteral("preview.pdf"));
        // The printer's own file and the queue share printer.pdf, so a file left by the first
        // would hide a queue that wrote nothing.
        QFile::remove(pdf);
        if (c.kind == Kind::ExportPdf) {
            ASSERT_TRUE(d.OnInitDialog());
            d.OnCommand(Ids::kExportPdf);
            // The export names its file itself, so the path set above is replaced before reading.
            pdf = PdfName(QStringLiteral("销售单"));
        } else {
            EXPECT_FALSE(d.OnInitDialog());
        }
        const QString text = NoteTestKit::PdfText(pdf);
        QStringList words = {QStringLiteral("客户"), QStringLiteral("日期"), QStringLiteral("金额"),
                             QStringLiteral("欠款"), QStringLiteral("第1页")};
        // The designer's export prints the template without the bill's rows.
        if (c.kind != Kind::ExportPdf)
            words << QStringLiteral("老王") << code;
        for (const QString& want : words)
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
        // U+2E80 to U+2FDF holds the CJK radical forms, which look like ordinary characters but
        // are other code points, so searching the PDF for the real word would miss them. U+2F00
        // fails here, while its lookalike U+4E00 passes.
        for (const QChar ch : text)
            EXPECT_FALSE(ch.unicode() >= 0x2E80 && ch.unicode() <= 0x2FDF)
                << QString(ch).toStdString() << " in\n" << text.toStdString();
    }
}
