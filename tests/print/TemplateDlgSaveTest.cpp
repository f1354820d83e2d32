// Saving, closing and the PDF export of the print template dialog, and the
// journal's summary printed through it.
#include "TemplateDlgKit.h"

#include "PrintDesignerIds.h"
#include "PrintNames.h"

#include <CSysBLL.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

namespace Ids = PrintDesignerIds;

// Works on the sale bill's template through the dialog and checks what saving, closing and
// exporting leave behind: the bytes of the working copy, the edited flag in NoteType, the message
// boxes and the files given to the viewer. The answer in boxes.answer decides the questions asked
// on the way, so tests set it before the command that asks. Tests that go through several steps
// empty boxes.shown in between, so that each check sees only its own messages. The last test
// prints the journal's summary, which is done when OnInitDialog returns.
class TemplateDlgSave : public TemplateDlgFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the setups below are written to the database of main, which the base
        // fixture provides.
        TemplateDlgFixture::SetUp();
        // A stored setup: the opening asks for no printer setup and writes
        // no working copy of its own.
        for (const QString& kind : {QStringLiteral("销售单"), QStringLiteral("资金流水")})
            CSysBLL().UpdatePrintSetup(main->m_db, QStringLiteral("0"), 18, kind, 0, 0, QStringLiteral("1|1|1|0|0|2"));
    }
    CPrintTemplateDlg& OpenSaleBill(int mode = 1)
    {
        CPrintTemplateDlg& d = Make(QStringLiteral("销售单"), QStringLiteral("SaleBill.ndf"), mode);
        // Fatal assertions work only in functions returning void, so a failed opening is reported
        // here but does not stop the test.
        EXPECT_TRUE(d.OnInitDialog());
        return d;
    }
    // A working copy that differs from the shipped one by a last line
    // break, so that a restore saved by mistake shows.
    void MakeWorkingCopy()
    {
        QDir().mkpath(folder.file(QStringLiteral("NoteFiles")));
        // QFile::copy neither makes the target's folder nor replaces an existing file. The folder
        // is therefore made first, and a second call within one test would fail.
        ASSERT_TRUE(QFile::copy(Shipped(QStringLiteral("SaleBill.ndf")), Working(QStringLiteral("SaleBill.ndf"))));
        QFile f(Working(QStringLiteral("SaleBill.ndf")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n");
    }
    int Edited(const QString& kind)
    {
        return main->m_db.execScalar(QStringLiteral("select FIsEdited from NoteType where FNoteTypeName = ?"), {kind});
    }
};

TEST_F(TemplateDlgSave, SavingWritesTheWorkingCopyAndMarksTheKindEdited)
{
    CPrintTemplateDlg& d = OpenSaleBill();
    // Without a working copy the dialog starts on the shipped file. Both checks pin that down, so
    // the new path below can only come from the save.
    ASSERT_EQ(d.CurrentPath(), Shipped(QStringLiteral("SaleBill.ndf")));
    ASSERT_FALSE(QFileInfo::exists(Working(QStringLiteral("SaleBill.ndf"))));
    Edit();
    EXPECT_TRUE(d.IsModified());
    d.OnCommand(Ids::kSave);
    EXPECT_TRUE(QFileInfo(Working(QStringLiteral("SaleBill.ndf"))).size() > 0);
    EXPECT_EQ(d.CurrentPath(), Working(QStringLiteral("SaleBill.ndf")));
    EXPECT_EQ(Edited(QStringLiteral("销售单")), 1);
    EXPECT_EQ(d.m_bNoteEdited, 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, PrintNames::kSaved);
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconNotice);
}

TEST_F(TemplateDlgSave, ASavedTemplateIsNoLongerModifiedUntilTheNextEdit)
{
    // The second round opens the working copy the first one saved, since both share the test's
    // program folder.
    for (const bool editAgain : {false, true}) {
        SCOPED_TRACE(editAgain ? "edited after saving" : "saved last");
        boxes.shown.clear();
        // Declines the question in the second round, so the edit made after saving is dropped.
        boxes.answer = MsgBox::ResultCancel;
        CPrintTemplateDlg& d = OpenSaleBill();
        Edit();
        d.OnCommand(Ids::kSave);
        EXPECT_FALSE(d.IsModified());
        if (editAgain)
            Edit();
        d.OnCommand(Ids::kClose);
        QStringList want{PrintNames::kSaved};
        if (editAgain)
            want << PrintNames::kAskSaveEdited;
        EXPECT_EQ(Texts(), want);
        for (const MsgBoxRequest& box : boxes.shown)
            EXPECT_EQ(box.caption, PrintNames::kTitle);
        // Still 1 in both rounds: the save set it, and declining the later edit does not take it
        // back.
        EXPECT_EQ(Edited(QStringLiteral("销售单")), 1);
    }
}

TEST_F(TemplateDlgSave, ClosingEmptiesThePrintDataOfEveryKind)
{
    // Rows of two kinds, though only the sale bill's dialog is opened: closing has to empty the
    // print data of both.
    Put(QStringLiteral("销售单"), 1, QStringLiteral("001"), QStringLiteral("a"), QStringLiteral("varchar"));
    Put(QStringLiteral("进货单"), 1, QStringLiteral("001"), QStringLiteral("b"), QStringLiteral("varchar"));
    CPrintTemplateDlg& d = OpenSaleBill();
    d.OnCommand(Ids::kMenuClose);
    EXPECT_TRUE(d.IsEnded());
    EXPECT_EQ(PrintRows(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The flags say what is done before closing, and the question is the text then expected. When both
// are set the edit wins: restored and edited asks about the change, not about the restore.
struct CloseCase {
    const char* name;
    bool edit;
    bool restore;
    const char* question;  // null: none asked
};

TEST_F(TemplateDlgSave, ClosingAsksByTheFlagsAndNoLeavesTheFileAlone)
{
    const CloseCase cases[] = {{"untouched", false, false, nullptr},
                               {"edited", true, false, "模板已修改，是否保存？"},
                               {"restored", false, true, "模板已恢复为初始模板，是否保存？"},
                               {"restored and edited", true, true, "模板已修改，是否保存？"}};
    // Made once for all cases. Each round answers no, so the bytes read here must hold to the end.
    MakeWorkingCopy();
    const QByteArray before = Bytes(Working(QStringLiteral("SaleBill.ndf")));
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        boxes.answer = MsgBox::ResultCancel;
        CPrintTemplateDlg& d = OpenSaleBill();
        // The restore comes before the edit, so the last case edits the restored layout.
        if (c.restore)
            d.OnCommand(Ids::kChooseStandard);
        if (c.edit)
            Edit();
        d.OnCommand(Ids::kClose);
        EXPECT_TRUE(d.IsEnded());
        if (c.question) {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.question));
            EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconQuestion);
            EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);
        } else {
            EXPECT_TRUE(boxes.shown.isEmpty());
        }
        // The restored layout lacks the extra line break of the working copy, so even an unwanted
        // save of an unedited restore changes the bytes.
        EXPECT_EQ(Bytes(Working(QStringLiteral("SaleBill.ndf"))), before);
        EXPECT_EQ(d.m_bNoteEdited, 0);
    }
}

TEST_F(TemplateDlgSave, YesAfterARestoreWritesTheShippedLayout)
{
    MakeWorkingCopy();
    const QByteArray before = Bytes(Working(QStringLiteral("SaleBill.ndf")));
    // boxes.answer keeps its default in this test, and that default counts as yes.
    CPrintTemplateDlg& d = OpenSaleBill();
    d.OnCommand(Ids::kChooseStandard);
    EXPECT_TRUE(d.IsSwitched());
    d.OnCommand(Ids::kClose);
    EXPECT_EQ(Texts(), QStringList{PrintNames::kAskSaveRestored});
    EXPECT_NE(Bytes(Working(QStringLiteral("SaleBill.ndf"))), before);
    // Saving the standard layout also records that the sale bill does not use the industry layout.
    EXPECT_EQ(main->m_db.execScalarStr(
                  QStringLiteral("select SettingVal from SysSetting where SettingType = 'IsSaleBillUseIndustryNote'")),
              QStringLiteral("0"));
}

TEST_F(TemplateDlgSave, ExportAsksToOpenThePdfAndHandsItToTheViewer)
{
    Put(QStringLiteral("销售单"), -1, QStringLiteral("001"), QStringLiteral("XS-1"), QStringLiteral("varchar"));
    CPrintTemplateDlg& d = OpenSaleBill();
    d.OnCommand(Ids::kExportPdf);
    const QString pdf = PdfName(QStringLiteral("销售单"));
    // The name is the kind followed by the fixed clock: 2013-01-02 03:04:05 gives 20130102030405.
    EXPECT_EQ(pdf, main->m_strAppFolder + QStringLiteral("销售单20130102030405.pdf"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("另存PDF路径为：%1。是否现在要打开它？").arg(pdf));
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);
    EXPECT_EQ(opened, QStringList{pdf});
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_EQ(d.m_nNotesPrinted, 1);

    boxes.shown.clear();
    // From here the viewer reports failure. The export itself still succeeds, so the question
    // comes first and the notice about the missing viewer second.
    openerResult = false;
    d.OnCommand(Ids::kExportPdf);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, PrintNames::kPdfNoViewer);
}

// Works because the fixed clock makes the export's name known beforehand, so a folder can be put
// in its place.
TEST_F(TemplateDlgSave, AFailedExportSaysSoAndOffersNothing)
{
    // A folder where the file should go: the export cannot write it.
    ASSERT_TRUE(QDir().mkpath(PdfName(QStringLiteral("销售单"))));
    CPrintTemplateDlg& d = OpenSaleBill();
    d.OnCommand(Ids::kExportPdf);
    // The failure message takes the place of the question about opening; a second box would mean
    // the question was asked for a file that does not exist.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, PrintNames::kPdfFailed);
    EXPECT_EQ(boxes.shown[0].caption, PrintNames::kTitle);
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TemplateDlgSave, TheJournalSummaryExportsItsRowsAndKeepsItsSetup)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // SetUp stored a setup for this kind. It is cleared so that the check at the end can only pass
    // if this run stored one itself.
    main->m_db.execDML(QStringLiteral("update NoteType set FPrintSetup = null where FNoteTypeName = '资金流水'"));
    const long count = PutJournalRows();
    ASSERT_FALSE(HasFailure());
    boxes.answer = MsgBox::ResultCancel;
    // The kind and the template file differ on purpose: the journal's rows are printed on
    // AccBill.ndf. The setup must then be stored under the kind, 资金流水, and not under 收支单.
    CPrintTemplateDlg& d = Make(QStringLiteral("资金流水"), QStringLiteral("AccBill.ndf"), 5);
    d.m_strCaption = QStringLiteral("收支单打印");
    d.m_nEntryCount = int(count);
    // Mode 5 exports during the opening and leaves no dialog to work in, so the PDF is already
    // there on the next line.
    EXPECT_FALSE(d.OnInitDialog());
    const QString text = NoteTestKit::PdfText(PdfName(QStringLiteral("资金流水")));
    for (const QString& want : {QStringLiteral("房租"), QStringLiteral("销售收入"), QStringLiteral("1500.00"),
                                QStringLiteral("320.50")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(binding->HasPrintSetup(QStringLiteral("资金流水")));
    EXPECT_FALSE(binding->HasPrintSetup(QStringLiteral("收支单")));
    EXPECT_EQ(PrintRows(), 0);
}

}  // namespace
