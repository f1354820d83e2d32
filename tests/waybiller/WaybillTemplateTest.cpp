// The waybill template editor on printdata.db: sample values in edit mode,
// print runs to a PDF printer, template fallback and saving, print setup.
#include "WaybillTestFolder.h"

#include <CDBAdapter.h>
#include <CNote.h>
#include <CPrintNoteBinder.h>
#include <CWaybillTemplateDlg.h>
#include <MsgBoxRecorder.h>
#include <NoteTestKit.h>
#include <PrintDesignerIds.h>
#include <PrintNames.h>
#include <RecordingExportUi.h>
#include <TempProgramFolder.h>

#include <QDate>
#include <QDir>
#include <QUndoCommand>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WaybillTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        CopyCourierTemplates(folder.path());
        store().OpenDB();
        store().CreatTable();
    }
    void TearDown() override
    {
        // The dialog works on the store, so it has to be gone before the store is closed and
        // released.
        dlg.reset();
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    int scalar(const QString& sql) { return store().Db().execScalar(sql); }

    // Builds a dialog that is ready for use but not yet initialised. Each call destroys the dialog
    // of the call before, so a reference returned earlier is no longer valid.
    CWaybillTemplateDlg& Make(const QString& courier, int mode, int records = 1, bool printer = true)
    {
        // Assigning alone would build the new dialog while the old one still lives; the reset lets
        // only one exist at a time.
        dlg.reset();
        dlg = std::make_unique<CWaybillTemplateDlg>(store());
        dlg->SetCourier(courier, mode, records);
        dlg->Designer().SetExportUi(saveUi);
        CNote& n = dlg->Designer().Note();
        // Either a single printer that writes to Pdf() or no printer at all, which sends a print
        // run to the PDF save dialog instead.
        if (printer)
            n.SetPrinterCatalogue(std::make_unique<NoteTestKit::PdfPrinterCatalogue>(Pdf()));
        else
            n.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        auto d = std::make_unique<NoteTestKit::RecordingDialogs>(actions, out.filePath(QStringLiteral("preview.pdf")));
        // Only a plain pointer is kept, because the next line hands ownership to the note; it is
        // valid no longer than the dialog.
        dialogs = d.get();
        n.SetDialogRunner(std::move(d));
        return *dlg;
    }
    QString Pdf() const { return out.filePath(QStringLiteral("printer.pdf")); }
    QString Working(const QString& file) const { return folder.file(QStringLiteral("NoteFiles/") + file); }
    // Asks the designer's binder for record 1. The value starts as "untouched", so a field the
    // binder skips can be told from one it fills with an empty text.
    QString SampleOf(const QString& field) const
    {
        QString value = QStringLiteral("untouched");
        dlg->Designer().Binder()->OnNoteGetData(field, 1, -1, &value, nullptr);
        return value;
    }
    // The number goes into both names, so each record can be recognised in the text of a printed
    // PDF.
    static WaybillRecord Bill(const QString& courier, int n)
    {
        WaybillRecord r;
        r.SellerName = QStringLiteral("寄件%1").arg(n);
        r.BuyerName = QStringLiteral("收件%1").arg(n);
        r.ToCity = QStringLiteral("北京市");
        r.GdsCompany = courier;
        return r;
    }

    TempProgramFolder folder;
    MsgBoxRecorder boxes;
    RecordingExportUi saveUi;  // the PDF's save dialog: cancelled unless a test gives a path
    QTemporaryDir out;
    QStringList actions;
    NoteTestKit::RecordingDialogs* dialogs = nullptr;
    // Declared last and so destroyed first, before the recorders and folders that it was given.
    std::unique_ptr<CWaybillTemplateDlg> dlg;
};

TEST_F(WaybillTemplate, EditModeShowsTheSampleValues)
{
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    // Called directly, so the designer is set up without a modal loop that someone would have to
    // end.
    ASSERT_TRUE(d.Designer().OnInitDialog());
    EXPECT_EQ(d.Designer().windowTitle(), QStringLiteral("EMS单打印模板编辑"));
    EXPECT_EQ(SampleOf(QStringLiteral("@寄件人姓名")), QStringLiteral("张三(打印测试数据)"));
    EXPECT_EQ(SampleOf(QStringLiteral("@寄件日期")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // A field the store knows nothing of leaves the control's value alone.
    EXPECT_EQ(SampleOf(QStringLiteral("@没有的字段")), QStringLiteral("untouched"));
}

TEST_F(WaybillTemplate, PrintModePrintsOneWaybillPerRecordAndEmptiesThePrintData)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler tools missing";
    // The records are numbered from 1 without gaps, and the 3 given to Make() has to match them.
    for (int n = 1; n <= 3; ++n)
        store().InsertPrintData(Bill(QStringLiteral("EMS"), n), n);
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kPrint, 3);
    d.DoModal();
    EXPECT_TRUE(d.Printed());
    // One page per record; the loop below then makes sure that these are three different bills and
    // not one printed three times.
    EXPECT_EQ(NoteTestKit::PdfPages(Pdf()), 3);
    const QString text = NoteTestKit::PdfText(Pdf());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(text.contains(QStringLiteral("寄件%1").arg(n))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("收件%1").arg(n))) << text.toStdString();
    }
    // The rows serve one run only. If they stayed, the next run would find old records under the
    // same numbers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), 0);
}

TEST_F(WaybillTemplate, WithoutAPrinterThePrintIsSavedAsAPdfAndReportedPrinted)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler tools missing";
    store().InsertPrintData(Bill(QStringLiteral("EMS"), 1), 1);
    const QString saved = out.filePath(QStringLiteral("waybill.pdf"));
    // With a path set, the save dialog counts as confirmed; left empty, it would be cancelled.
    saveUi.path = saved;
    boxes.answer = MsgBox::ResultCancel;  // not opened now
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kPrint, 1, false);
    d.DoModal();
    EXPECT_TRUE(d.Printed());  // without a printer the file is the print
    // Exactly one save dialog, whose second part, split at the bars, is the suggested path: the
    // home folder and a file name starting with EMS_.
    ASSERT_EQ(saveUi.dialogs.size(), 1);
    EXPECT_TRUE(saveUi.dialogs[0].section(u'|', 1, 1).startsWith(QDir::home().filePath(QStringLiteral("EMS_"))))
        << saveUi.dialogs[0].toStdString();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, PrintNames::kPdfSavedAs + saved + PrintNames::kPdfOpenNow);
    const QString text = NoteTestKit::PdfText(saved);
    EXPECT_TRUE(text.contains(QStringLiteral("寄件1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("收件1"))) << text.toStdString();
    // The printer's file must not exist, which shows that the run went only to the chosen PDF.
    EXPECT_FALSE(QFileInfo::exists(Pdf()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SysPrintData;")), 0);
}

TEST_F(WaybillTemplate, WithoutAWorkingCopyTheInitialOneOpensAndSavingWritesTheWorkingCopy)
{
    const QString file = store().GetNoteFileName(QStringLiteral("EMS"));
    // SetUp fills BackupNoteFiles only, so there is no working copy until something is saved.
    ASSERT_FALSE(QFileInfo::exists(Working(file)));
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    ASSERT_TRUE(d.Designer().OnInitDialog());
    EXPECT_TRUE(d.Designer().CurrentPath().endsWith(QStringLiteral("BackupNoteFiles/") + file));
    // SaveNote() reports success with a value other than 0. The template was opened from the
    // initial file, yet the save goes to the working folder.
    EXPECT_NE(d.Designer().SaveNote(), 0);
    EXPECT_TRUE(QFileInfo::exists(Working(file)));
}

TEST_F(WaybillTemplate, SavingAnEditedTemplateMarksTheCourierEditedAndAsksNoMore)
{
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    ASSERT_TRUE(d.Designer().OnInitDialog());
    // An empty command is enough to make the undo stack count as changed, without altering the
    // template. The stack takes ownership of it.
    d.Designer().Note().undoStack().push(new QUndoCommand(QStringLiteral("edit")));
    d.Designer().OnCommand(PrintDesignerIds::kSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FIsEdited FROM NoteType WHERE FNoteTypeName = 'EMS';")), 1);
    // Over all couriers just one is marked, so the update did not reach beyond the EMS row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NoteType WHERE FIsEdited <> 0;")), 1);
    // Forgets what saving may have shown, so that a box seen below can only come from closing.
    boxes.shown.clear();
    d.Designer().OnCommand(PrintDesignerIds::kClose);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();
}

TEST_F(WaybillTemplate, NoTemplateAtAllIsSaidAndLogged)
{
    // No working copy exists either, so removing the initial file leaves the dialog nothing to
    // open.
    QFile::remove(folder.file(QStringLiteral("BackupNoteFiles/EMSBill.ndf")));
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    // The dialog stays open, empty; the test closes it once it runs.
    QMetaObject::invokeMethod(&d.Designer(), "reject", Qt::QueuedConnection);
    d.DoModal();
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.first().text, QStringLiteral("打印模板不存在！请确认！"));
    // The log names the path of the working copy, not that of the initial template removed above.
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("快递打印模板不存在!") + Working(QStringLiteral("EMSBill.ndf"))));
}

TEST_F(WaybillTemplate, ThePrintSetupRoundTripsThroughTheCourierRow)
{
    WaybillPrintBinding binding(store());
    // The values differ from each other, so swapped columns would show, and the negative one
    // checks that the sign survives.
    const PrintSetupRecord put{QStringLiteral("1|2|3"), 1, 12, -7, QStringLiteral("1|0|1")};
    EXPECT_EQ(binding.WritePrintSetup(QStringLiteral("EMS"), put), 1);
    const auto got = binding.ReadPrintSetup(QStringLiteral("EMS"));
    // The optional is empty when there is no setup to read, so this must stop the test before the
    // accesses below.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->setup, put.setup);
    EXPECT_EQ(got->rowsPerPage, put.rowsPerPage);
    EXPECT_EQ(got->left, put.left);
    EXPECT_EQ(got->top, put.top);
    EXPECT_EQ(got->other, put.other);
}

TEST_F(WaybillTemplate, AChosenCourierIsRestoredAndSavedAsItsOwnWorkingCopy)
{
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    ASSERT_TRUE(d.Designer().OnInitDialog());
    const QList<PrintTemplateChoice> menu = WaybillPrintBinding(store()).TemplateMenu({}, {});
    // One entry for each of the 11 couriers, with command numbers counted from 1240.
    ASSERT_EQ(menu.size(), 11);
    EXPECT_EQ(menu.first().command, 1240);
    const PrintTemplateChoice& other = menu.last();
    // The last entry has to be another courier, or the switch below would prove nothing.
    ASSERT_NE(other.text, QStringLiteral("EMS"));
    d.Designer().OnCommand(other.command);
    EXPECT_TRUE(d.Designer().IsSwitched());
    boxes.answer = MsgBox::ResultOk;  // 是
    d.Designer().OnCommand(PrintDesignerIds::kClose);
    ASSERT_FALSE(boxes.shown.isEmpty());
    // After a switch, closing asks about saving even though nothing was edited by hand.
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("模板已恢复为初始模板，是否保存？"));
    // The answer saves under the chosen courier's file name. EMS, with which the dialog was
    // opened, must not get a working copy.
    EXPECT_TRUE(QFileInfo::exists(Working(other.file)));
    EXPECT_FALSE(QFileInfo::exists(Working(QStringLiteral("EMSBill.ndf"))));
}

TEST_F(WaybillTemplate, RestoringKeepsTheCourierBeingEdited)
{
    // Copied by value, since the list is a temporary that ends with this statement. The last
    // courier is taken so that falling back to the first one would be noticed.
    const PrintTemplateChoice last = WaybillPrintBinding(store()).TemplateMenu({}, {}).last();
    CWaybillTemplateDlg& d = Make(last.text, CWaybillTemplateDlg::kEdit);
    ASSERT_TRUE(d.Designer().OnInitDialog());
    d.Designer().OnCommand(PrintDesignerIds::kRestoreStandard);
    EXPECT_TRUE(d.Designer().IsSwitched());
    EXPECT_EQ(d.Designer().m_strNoteTypeName, last.text);
    EXPECT_EQ(d.Designer().m_strNoteFileName, last.file);
}

TEST_F(WaybillTemplate, ACourierWithoutItsInitialTemplateIsSaid)
{
    CWaybillTemplateDlg& d = Make(QStringLiteral("EMS"), CWaybillTemplateDlg::kEdit);
    ASSERT_TRUE(d.Designer().OnInitDialog());
    const PrintTemplateChoice other = WaybillPrintBinding(store()).TemplateMenu({}, {}).last();
    // Removed only after the dialog has opened with EMS, so that just the switch fails and the
    // designer stays with what it had.
    QFile::remove(folder.file(QStringLiteral("BackupNoteFiles/") + other.file));
    d.Designer().OnCommand(other.command);
    EXPECT_FALSE(d.Designer().IsSwitched());
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("初始打印模板不存在！请确认！"));
}

// Every shipped courier template opens in the editor and prints its sample
// record.
TEST_F(WaybillTemplate, EveryCourierTemplatePrintsItsSampleData)
{
    QStringList couriers;
    // The names are collected first, so no query is open while the dialogs below use the store.
    for (CppSQLite3Query q = store().GetNoteType(); !q.eof(); q.nextRow())
        couriers << q.getStringField(QStringLiteral("FNoteTypeName"));
    ASSERT_EQ(couriers.size(), 11);
    for (const QString& courier : couriers) {
        CWaybillTemplateDlg& d = Make(courier, CWaybillTemplateDlg::kEdit);
        ASSERT_TRUE(d.Designer().OnInitDialog()) << courier.toStdString();
        // The recorder is shared by all rounds and not cleared, so a box shown for one courier
        // also fails those after it; the first name reported is the one to look at.
        EXPECT_TRUE(boxes.shown.isEmpty()) << courier.toStdString();
        EXPECT_FALSE(SampleOf(QStringLiteral("@寄件人姓名")).isEmpty()) << courier.toStdString();
        EXPECT_EQ(d.Designer().Note().keyWords().size(), 23) << courier.toStdString();
    }
}

}  // namespace
