// Another program's data behind the same seam: an in-memory binding with
// one record per note.
#include "CPrintNoteBinder.h"
#include "NoteTestKit.h"
#include "PrintTestKit.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Answers the binder's questions from a plain string list, with no database. Note numbers start at
// 1, so note n reads records[n - 1]; amount and item name are derived from the note number, which
// makes each printed note recognisable.
class RecordsBinding : public PrintBinding {
public:
    QStringList records;
    // A set, so repeated questions about the same note count once and their order does not matter.
    QSet<long> notesAsked;

    QList<NoteKeyWord> KeyWords(const QString&, QString&) override
    {
        // @金额合计 is not listed here although Values answers it; the test expects two keywords and
        // still looks for the amount in the print.
        return {{QStringLiteral("@单据编号"), false, false}, {QStringLiteral("@品名规格"), true, false}};
    }
    QList<PrintValueRow> Values(const QString&, const QString& field, long note, long entry, int,
                                QString&) override
    {
        // Recorded before the range check, so a question about note 0 or 4 would also land in the
        // set and fail the final comparison.
        notesAsked.insert(note);
        if (note < 1 || note > records.size())
            return {};
        if (field == QStringLiteral("@单据编号"))
            return {{records[note - 1], QStringLiteral("varchar")}};
        // Note 2 answers "2.5" typed as money, and the test looks for "2.50": the second decimal
        // comes from formatting, not from this binding.
        if (field == QStringLiteral("@金额合计"))
            return {{QStringLiteral("%1.5").arg(note), QStringLiteral("varMoneyfloat")}};
        // Only entry 1 has an item, matching the one entry per note the test sets.
        if (field == QStringLiteral("@品名规格") && entry == 1)
            return {{QStringLiteral("件-%1").arg(note), QStringLiteral("varchar")}};
        return {};
    }
    PrintNumberFormats Formats(const QString&, bool& moneyAsFour) override
    {
        moneyAsFour = false;
        return {};
    }
    bool HasPrintSetup(const QString&) override { return false; }
    std::optional<PrintSetupRecord> ReadPrintSetup(const QString&) override { return std::nullopt; }
    int WritePrintSetup(const QString&, const PrintSetupRecord&) override { return 0; }
    // With no records left, Values finds each note out of range and answers nothing.
    void ClearPrintData() override { records.clear(); }
    int MarkEdited(const QString&, int) override { return 0; }
    void SetIndustryNote(const QString&, bool) override {}
    QList<PrintTemplateChoice> TemplateMenu(const QString&, const QString&) override { return {}; }
};

TEST(MemoryBindingTest, ThreeRecordsPrintThreeNotes)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    MsgBoxRecorder boxes;
    CNote note;
    RecordsBinding binding;
    binding.records = {QStringLiteral("YD-001"), QStringLiteral("YD-002"), QStringLiteral("YD-003")};
    FakeDesignerHost host;
    // Built last of the four objects it works with, so it is destroyed before the note, binding
    // and host it was given.
    CPrintNoteBinder binder(note, binding, host, QStringLiteral("快递单"));
    ASSERT_TRUE(binder.LoadKeyWords());
    EXPECT_EQ(note.keyWords().size(), 2);
    QTemporaryDir dir;
    ASSERT_EQ(note.OpenFile(NoteTestKit::Write(NoteTestKit::BillTemplate(), dir)), Ndf::kOpened);
    note.SetNoteCount(3);
    // Entry counts are kept per note, so each of the three needs its own.
    for (int n = 1; n <= 3; ++n)
        note.EntryCount(n, 1);
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(note.ExportPdf(pdf));
    EXPECT_EQ(NoteTestKit::PdfPages(pdf), 3);
    const QString text = NoteTestKit::PdfText(pdf);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(text.contains(QStringLiteral("YD-00%1").arg(n))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("件-%1").arg(n))) << n;
        EXPECT_TRUE(text.contains(QStringLiteral("%1.50").arg(n))) << n;
    }
    // Equality, not inclusion: all three notes must be asked for, and no other number.
    EXPECT_EQ(binding.notesAsked, (QSet<long>{1, 2, 3}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
