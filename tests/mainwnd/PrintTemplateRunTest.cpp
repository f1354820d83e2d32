// A page's print request through the running main window reaches the print
// template dialog with its members, and the copies come back.
#include "MainWndFixture.h"
#include "NoteTestKit.h"

#include <CNote.h>
#include <CPrintTemplateDlg.h>
#include <PrintTemplateRequest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using MainWndPrint = MainWndFixture;

// Sends a request through the main window while a runner set by the test works the dialog in place
// of a user. The runner sees the dialog after the request has been copied into its members, and
// swaps in a PDF printer and recorded dialogs before any work starts. Results travel back through
// the same request object, which is why the tests read it again after RunPrintTemplate returns.
// Each test first puts the template it needs into the fixture's folder.
TEST_F(MainWndPrint, APrintRequestRunsTheDialogAndHandsTheCopiesBack)
{
    ASSERT_TRUE(Start());
    // QFile::copy does not create folders, so the target folder must exist first.
    QDir().mkpath(folder.file(QStringLiteral("BackupNoteFiles")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles/SaleBill.ndf"),
                            folder.file(QStringLiteral("BackupNoteFiles/SaleBill.ndf"))));
    QTemporaryDir out;
    QStringList actions;
    QStringList seen;
    dlg->SetPrintTemplateRunner([&](CPrintTemplateDlg& d) {
        // The order here is the order of the expected list below; the preview mode arrives as open
        // mode 4.
        seen << d.m_strNoteTypeName << d.m_strNoteFileName << d.m_strCaption << QString::number(d.m_nEntryCount)
             << QString::number(d.m_nCopies) << QString::number(d.m_nOpenMode);
        // Both replacements must be in place before DoModal, which chooses the printer and shows
        // the preview.
        d.Note().SetPrinterCatalogue(
            std::make_unique<NoteTestKit::PdfPrinterCatalogue>(out.filePath(QStringLiteral("printer.pdf"))));
        d.Note().SetDialogRunner(
            std::make_unique<NoteTestKit::RecordingDialogs>(actions, out.filePath(QStringLiteral("preview.pdf"))));
        d.DoModal();
        EXPECT_TRUE(d.IsEnded());
    });
    PrintTemplateRequest request;
    request.type = QStringLiteral("销售单");
    request.templateFile = QStringLiteral("SaleBill.ndf");
    request.caption = QStringLiteral("销售单打印");
    request.entries = 3;
    request.copies = 2;
    request.mode = PrintTemplateRequest::kModePreview;
    dlg->RunPrintTemplate(request);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), QStringLiteral("销售单打印"),
                                 QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4")}));
    // The printer is chosen before the preview is shown, and each happens once.
    EXPECT_EQ(actions, (QStringList{QStringLiteral("choosePrinter"), QStringLiteral("preview")}));
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("preview.pdf"))).size() > 0);
    EXPECT_EQ(request.copies, 2);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char(';')).toStdString();
}

TEST_F(MainWndPrint, AnEditOnSampleDataHandsTheEditedMarkBack)
{
    ASSERT_TRUE(Start());
    QDir().mkpath(folder.file(QStringLiteral("BackupNoteFiles")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_PROGRAM_FOLDER "/BackupNoteFiles/CustListBill.ndf"),
                            folder.file(QStringLiteral("BackupNoteFiles/CustListBill.ndf"))));
    QTemporaryDir out;
    // Neither 0 nor 1, so a runner that was not called can't pass for a result.
    int sample = -1;
    QStringList actions;
    dlg->SetPrintTemplateRunner([&](CPrintTemplateDlg& d) {
        sample = d.m_bSampleData;
        d.Note().SetPrinterCatalogue(
            std::make_unique<NoteTestKit::PdfPrinterCatalogue>(out.filePath(QStringLiteral("printer.pdf"))));
        d.Note().SetDialogRunner(
            std::make_unique<NoteTestKit::RecordingDialogs>(actions, out.filePath(QStringLiteral("preview.pdf"))));
        // Sets the dialog up without running its loop. A failed ASSERT leaves only this lambda,
        // not the whole test; the checks after the run then catch it.
        ASSERT_TRUE(d.OnInitDialog());
        // Nobody edits the note here, so the change mark is set by hand before saving.
        d.SetModified(true);
        EXPECT_EQ(d.SaveNote(), 1);
    });
    PrintTemplateRequest request;
    request.type = QStringLiteral("应收欠款");
    request.templateFile = QStringLiteral("CustListBill.ndf");
    request.caption = QStringLiteral("客户与欠款打印模板编辑");
    request.entries = 1;
    request.mode = PrintTemplateRequest::kModeEdit;
    request.sampleData = 1;
    dlg->RunPrintTemplate(request);
    EXPECT_EQ(sample, 1);
    // The edit shows in three places: the request, the NoteType row of this type, and a saved file
    // in NoteFiles, although the template was supplied in BackupNoteFiles.
    EXPECT_EQ(request.noteEdited, 1);
    EXPECT_EQ(dlg->m_db.execScalar(QStringLiteral("select FIsEdited from NoteType where FNoteTypeName = ?"),
                                   {QStringLiteral("应收欠款")}),
              1);
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("NoteFiles/CustListBill.ndf"))));
}

}  // namespace
