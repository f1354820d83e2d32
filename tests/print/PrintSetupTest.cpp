// A kind's print setup in its NoteType row, the control's notices and the
// other settings, on the real control.
#include "PrintTestKit.h"

#include "CPrintOtherSetDlg.h"
#include "NoteTestKit.h"

#include <CSysBLL.h>

#include <QTemporaryDir>

namespace {

// The parts of a stored setup the tests compare. A kind without a row leaves both texts empty and
// rows at 0.
struct StoredSetup {
    QString setup;
    int rows = 0;
    QString other;
};

// Tests put a row in with Store or change the binder's options, let the binder load, save or
// handle an event, and then compare the row, the note's job and the calls the host recorded.
class PrintSetupTest : public PrintFixture {
protected:
    StoredSetup Stored(const QString& kind)
    {
        // Columns 0, 1 and 4 are the setup text, the rows per page and the options text; 2 and 3
        // are passed over.
        CppSQLite3Query q = CSysBLL().GetPrintSetup(main->m_db, kind);
        StoredSetup s;
        if (!q.eof())
            s = {q.getStringField(0), q.getIntField(1), q.getStringField(4)};
        return s;
    }
    void Store(const QString& setup, const QString& other)
    {
        // Writes to 销售单, the kind SetUp binds. The fixed 12, 5 and 6 come back after a load as
        // rowsPerPage, left and top.
        CSysBLL().UpdatePrintSetup(main->m_db, setup, 12, QStringLiteral("销售单"), 5, 6, other);
    }
    void OpenBill()
    {
        ASSERT_EQ(note->OpenFile(NoteTestKit::Write(NoteTestKit::BillTemplate(), dir)), Ndf::kOpened);
    }
    // Gives the position in the document's object list, which is also the key for the note's
    // overrides, or -1 when there is no such object.
    int FirstOfType(Ndf::ObjectType type) const
    {
        const auto& objects = note->document().objects;
        for (qsizetype i = 0; i < objects.size(); ++i)
            if (objects[i].type == type)
                return int(i);
        return -1;
    }
    QTemporaryDir dir;
};

TEST_F(PrintSetupTest, SavesTheBytesAndTheSixOptions)
{
    binder->LoadPrintSetup();  // the seeded row holds no setup: the defaults
    // Set after the load, which hands the note a setup of its own and would replace these bytes.
    // The explicit length keeps the zero byte in the middle, and 0xff has to be stored as 255, not
    // as a negative number.
    note->SetPrintSetup(QByteArray("\x01\x00\xff", 3));
    ASSERT_TRUE(binder->SavePrintSetup());
    const StoredSetup s = Stored(QStringLiteral("销售单"));
    EXPECT_EQ(s.setup, QStringLiteral("1|0|255"));
    EXPECT_EQ(s.other, QStringLiteral("1|1|1|0|0|2"));
    // True now that the row holds a setup text; with an empty one the answer is false, as a later
    // test shows.
    EXPECT_TRUE(binding->HasPrintSetup(QStringLiteral("销售单")));
}

TEST_F(PrintSetupTest, LoadingAShortOtherTextChangesOnlyItsOptions)
{
    // Two of the six options: they set printFixedText and printTable, and the missing four must
    // leave the current values alone.
    Store(QStringLiteral("7|8"), QStringLiteral("0|0"));
    // Warn and text colour get values other than their defaults, so a load that reset the missing
    // options would be noticed.
    binder->Options().warn = 1;
    binder->Options().textColor = 255;
    binder->LoadPrintSetup();
    const PrintOptions& o = binder->Options();
    EXPECT_EQ(o.printFixedText, 0);
    EXPECT_EQ(o.printTable, 0);
    EXPECT_EQ(o.skipBlankRows, 1);
    EXPECT_EQ(o.warn, 1);
    EXPECT_EQ(o.textColor, 255);
    EXPECT_EQ(o.orientation, 2);
    // Rows, left and top have columns of their own and are loaded however short the options text
    // is.
    EXPECT_EQ(o.rowsPerPage, 12);
    EXPECT_EQ(o.left, 5);
    EXPECT_EQ(o.top, 6);
    EXPECT_EQ(note->GetPrintSetup(), QByteArray("\x07\x08", 2));
    EXPECT_EQ(binder->LoadedSetup(), note->GetPrintSetup());
}

TEST_F(PrintSetupTest, AnEmptySetupHandsOverOneZeroByte)
{
    Store(QString(), QString());
    // Old bytes are put in first to show that loading an empty setup replaces them instead of
    // skipping the note.
    note->SetPrintSetup(QByteArray("\x05\x06", 2));
    binder->LoadPrintSetup();
    EXPECT_EQ(note->GetPrintSetup(), QByteArray(1, '\0'));
    // The zero byte is only what the note receives; the stored text is still empty, so the kind
    // counts as having no setup.
    EXPECT_FALSE(binding->HasPrintSetup(QStringLiteral("销售单")));
}

TEST_F(PrintSetupTest, AKindWithoutItsRowLoadsNothingAndWritesNothing)
{
    const QString kind = QStringLiteral("收支单");
    Bind(kind);
    // A marker value: without a row the options stay as they are, while the note's setup is still
    // replaced by the single zero byte.
    binder->Options().rowsPerPage = 9;
    note->SetPrintSetup(QByteArray("\x05\x06", 2));
    binder->LoadPrintSetup();
    EXPECT_EQ(note->GetPrintSetup(), QByteArray(1, '\0'));
    EXPECT_EQ(binder->Options().rowsPerPage, 9);
    const int before = main->m_db.execScalar(QStringLiteral("select count(*) from NoteType"));
    // Saving reports success although nothing is written, so true does not prove that a row
    // exists. The two counts check that none was added, in total or for this kind.
    EXPECT_TRUE(binder->SavePrintSetup());
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from NoteType")), before);
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("select count(*) from NoteType where FNoteTypeName = ?"), {kind}),
              0);
}

TEST_F(PrintSetupTest, PrePrintWhitensTheTableLinesWhenTablesAreOff)
{
    OpenBill();
    const int table = FirstOfType(Ndf::ObjectType::Table);
    ASSERT_GE(table, 0);
    QVariant result;
    // First pass with tables on: the black passed to lineColor comes back unchanged, so no
    // override is in force.
    binder->OnNoteEvent(QStringLiteral("PrePrint"), {}, {}, &result);
    EXPECT_EQ(note->overrides().lineColor(table, Qt::black), QColor(Qt::black));
    // Switching tables off keeps the table object and only turns its lines white. The left offset
    // set here also reaches the note during PrePrint, not before.
    binder->Options().printTable = 0;
    binder->Options().left = 7;
    binder->OnNoteEvent(QStringLiteral("PrePrint"), {}, {}, &result);
    EXPECT_EQ(note->overrides().lineColor(table, Qt::black), QColor(Qt::white));
    EXPECT_EQ(note->GetPrintLeft(), 7);
    EXPECT_TRUE(note->job().skipBlankRows);
}

TEST_F(PrintSetupTest, PrintInitErrorAsksOnlyWithTheWarnOption)
{
    const QString question = QStringLiteral("可打印幅面太小，请调整打印页面或页边距及纸张方向！现在调整吗？");
    QVariant result;
    // Code 1 with the warn option still off: no question and no call to the host.
    binder->OnNoteEvent(QStringLiteral("PrintInitError"), QVariant::fromValue<long>(1), {}, &result);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());

    binder->Options().warn = 1;
    // With direct printing on, the sequence runs to the end: page setup, then saving, then
    // printing again. The order matters, because the new print should follow the adjusted and
    // saved page.
    host.directPrint = true;
    binder->OnNoteEvent(QStringLiteral("PrintInitError"), QVariant::fromValue<long>(1), {}, &result);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, question);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("打印"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconQuestion);
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsYesNo);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("RunPageSetup"), QStringLiteral("SaveTemplate"),
                                       QStringLiteral("PrintAgain")}));
    EXPECT_EQ(result.toInt(), 1);

    // Another code asks nothing.
    binder->OnNoteEvent(QStringLiteral("PrintInitError"), QVariant::fromValue<long>(2), {}, &result);
    // The recorder keeps the earlier box, so a count still at 1 means no new question.
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(PrintSetupTest, UndoRedoChangeKeepsTheTwoFlags)
{
    struct Step {
        QString name;
        long value;
        bool changedBefore;
        bool modifiedAfter;
        bool changedAfter;
    };
    // Value 1 marks the template changed. Value 0 clears modified only if changed was not already
    // set, so undoing back to the start does not hide a change made by other means. EndPrint, even
    // with value 1, clears modified in the same way.
    const Step steps[] = {
        {QStringLiteral("UndoRedoChange"), 1, false, true, true},
        {QStringLiteral("UndoRedoChange"), 0, false, false, false},
        {QStringLiteral("UndoRedoChange"), 0, true, true, true},
        {QStringLiteral("EndPrint"), 1, false, false, false},
    };
    for (const Step& s : steps) {
        // Each step starts with modified on, so a step that has to clear it cannot pass by doing
        // nothing.
        host.modified = true;
        host.changed = s.changedBefore;
        QVariant result;
        binder->OnNoteEvent(s.name, QVariant::fromValue<long>(s.value), {}, &result);
        EXPECT_EQ(host.modified, s.modifiedAfter) << s.name.toStdString() << ' ' << s.value;
        EXPECT_EQ(host.changed, s.changedAfter) << s.name.toStdString() << ' ' << s.value;
    }
}

TEST_F(PrintSetupTest, NoCopiesMeansNoEntryCounts)
{
    OpenBill();
    note->EntryCount(1, 5);
    // The callback takes the place of the modal dialog: it edits the members directly, and its
    // return value says whether the user accepted.
    binder->runOtherSetDlg = [](CPrintOtherSetDlg& dlg) {
        dlg.m_strCopies = QStringLiteral("0");
        return true;
    };
    binder->OnButtonPrintSet();
    EXPECT_EQ(note->job().noteCount, 0);
    // With zero copies no note receives a new entry count, so the 5 set earlier for note 1
    // remains.
    EXPECT_EQ(note->job().entryCount(1), 5);
}

TEST_F(PrintSetupTest, OtherSettingsAreAppliedAndSaved)
{
    OpenBill();
    // The fake host only logs SaveTemplate and runs this hook. Without it the setup would not
    // reach the database, and the stored rows could not become 10.
    host.onSave = [this] { binder->SavePrintSetup(); };
    CPrintOtherSetDlg* seen = nullptr;
    binder->runOtherSetDlg = [&seen](CPrintOtherSetDlg& dlg) {
        // Kept just to prove that the callback ran; the pointer is compared with null and not
        // followed after the dialog call returns.
        seen = &dlg;
        EXPECT_EQ(dlg.m_strCopies, QStringLiteral("1"));
        EXPECT_EQ(dlg.m_strRowsPerPage, QStringLiteral("18"));
        dlg.m_strCopies = QStringLiteral("2");
        dlg.m_strRowsPerPage = QStringLiteral("10");
        dlg.m_strLeft = QStringLiteral("3");
        dlg.m_strTop = QStringLiteral("4");
        return true;
    };
    binder->OnButtonPrintSet();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(note->job().noteCount, 2);
    EXPECT_EQ(note->job().entrysPerNote, 10);
    EXPECT_EQ(note->job().entryCount(1), 2);
    // Raising the copies from 1 to 2 must give the added note an entry count too, the same 2 as
    // the first note.
    EXPECT_EQ(note->job().entryCount(2), 2);
    EXPECT_EQ(note->GetPrintLeft(), 3);
    EXPECT_EQ(note->GetPrintTop(), 4);
    EXPECT_EQ(Stored(QStringLiteral("销售单")).rows, 10);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("设置成功"));
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconNotice);

    // A failed save says nothing.
    host.saveResult = 0;
    // Accepted with no edits, so the failing save result is what differs. The count includes the
    // notice from the first run; staying at 1 means no second one.
    binder->runOtherSetDlg = [](CPrintOtherSetDlg&) { return true; };
    binder->OnButtonPrintSet();
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(PrintSetupTest, ACancelledDialogChangesNothing)
{
    OpenBill();
    binder->runOtherSetDlg = [](CPrintOtherSetDlg& dlg) {
        // The edit reaches only the dialog's member. Because the callback returns false, the job
        // keeps its one note and nothing is saved.
        dlg.m_strCopies = QStringLiteral("5");
        return false;
    };
    binder->OnButtonPrintSet();
    EXPECT_EQ(note->job().noteCount, 1);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
