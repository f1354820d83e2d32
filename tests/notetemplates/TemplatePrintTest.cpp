// Each shipped template printed to PDF on its kind's sample rows, answered
// as the designer answers (CSysBLL::GetQueryData) or, for a courier, as
// the waybill program does: no printable-area warning under the default
// setup, and every sample value in the PDF's text.
#include "CNote.h"
#include "NoteTestKit.h"
#include "SchemaFixture.h"
#include "TemplateKit.h"

#include <QDir>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TemplateKit;

namespace {

// Prints templates to PDF through a real CNote, with SampleHost giving the answers, so that the
// tests can search the text that comes out.
class TemplatePrint : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        files = ShippedFiles(db);
        ASSERT_FALSE(files.isEmpty());
        // The PDFs go into this folder unless keep names another, and it is removed together with
        // the fixture.
        ASSERT_TRUE(out.isValid());
        // QV_TEMPLATE_PDF names a folder that keeps the PDFs for a look.
        keep = qEnvironmentVariable("QV_TEMPLATE_PDF");
    }
    // Prints one file as the designer does (rows per page of its kind, one
    // note of the sample's one entry); the PDF's path, empty on failure.
    QString Print(const Shipped& file, SampleHost*& host, CNote& note, const QString& suffix = QString())
    {
        note.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
        // Connected before the file is opened, so it also records notices raised while opening.
        // The note becomes its parent and deletes it, so the caller may use host only while the
        // note lives.
        host = new SampleHost(note, db, file);
        host->setParent(&note);
        if (note.OpenFile(QDir(ProgramFolder()).filePath(file.path)) != Ndf::kOpened)
            return {};
        note.SetNoteCount(1);
        note.SetEntrysPerNote(short(RowsOf(file.kind)));
        note.EntryCount(1, 1);
        note.SetMoneyFormat(QStringLiteral("##,##0.00"));
        QString name = file.path;
        // The folder stays in the name, because several folders hold a file of the same name. With
        // the suffix \"-values\", \"BackupNoteFiles/SaleBill.ndf\" becomes
        // \"BackupNoteFiles-SaleBill-values.pdf\".
        name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QStringLiteral(".ndf"), suffix + QStringLiteral(".pdf"));
        const QString pdf = keep.isEmpty() ? out.filePath(name) : QDir(keep).filePath(name);
        // An empty path is the only sign of failure, so callers check it before they read the PDF.
        return note.ExportPdf(pdf) ? pdf : QString();
    }
    QList<Shipped> files;
    QTemporaryDir out;
    QString keep;
};

TEST_F(TemplatePrint, EveryFilePrintsItsSampleValuesWithoutAWarning)
{
    // The text is read back from the PDF with poppler's tools, so without them there is nothing to
    // compare.
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        CNote note;
        SampleHost* host = nullptr;
        const QString pdf = Print(file, host, note);
        ASSERT_FALSE(pdf.isEmpty());
        // The list has to match exactly, so any further notice, such as a warning about the
        // printable area, fails the test. The space after \"PrePrint\" comes from its empty
        // argument.
        EXPECT_EQ(host->notices, (QStringList{QStringLiteral("PrePrint "), QStringLiteral("EndPrint 1")}));
        EXPECT_EQ(NoteTestKit::PdfPages(pdf), 1);
        const QString text = NoteTestKit::PdfText(pdf);
        const QStringList bound = BoundFields(note.document());
        const QHash<QString, QString> samples = SampleValues(db, file);
        // The receipt, the product code layouts and the clothing bills may leave out fields of
        // their kind, so they are only held to the values they do bind.
        const bool alternative = !file.path.startsWith(QLatin1String("BackupNoteFiles/")) ||
                                 file.path.contains(QLatin1String("Clo.ndf"));
        for (auto it = samples.begin(); it != samples.end(); ++it) {
            // The standard layouts show every value their kind's samples give.
            if (!alternative || file.courier) {
                EXPECT_TRUE(bound.contains(it.key())) << "sample field not printed: " << it.key().toStdString();
            }
            // An empty value is skipped because its pattern would match any text and prove
            // nothing.
            if (bound.contains(it.key()) && !it.value().isEmpty()) {
                EXPECT_TRUE(text.contains(Loosely(it.value())))
                    << it.key().toStdString() << " = " << it.value().toStdString();
            }
        }
        // The title under the shop name.
        if (!file.courier) {
            // The title is the kind's name except for the journal summary, which runs under
            // another print's kind and so has a title of its own.
            EXPECT_TRUE(text.contains(Loosely(file.path.endsWith(QLatin1String("/AccBill.ndf")) ? QStringLiteral("收支单")
                                                                                               : file.kind)));
        }
    }
}

TEST_F(TemplatePrint, AWaybillWithoutFixedTextsPrintsTheValuesAlone)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (const Shipped& file : files) {
        if (!file.courier)
            continue;
        SCOPED_TRACE(file.path.toStdString());
        CNote note;
        // What the designer does at "PrePrint" with "打印固定文本" off.
        QObject::connect(&note, &CNote::NoteEvent, &note,
                         [&note](const QString& name, const QVariant&, const QVariant&, QVariant*) {
                             // The handler is connected before Print() is called, because the
                             // notice comes during the export. Other notices are ignored.
                             if (name != QLatin1String("PrePrint"))
                                 return;
                             // ObjectProperty() names no object itself, so the selection has to be
                             // made first.
                             note.SelectObjects(QStringLiteral("Type"), 4);
                             note.ObjectProperty(QStringLiteral("PrintVisible"), QVariant::fromValue<qint8>(0));
                         });
        SampleHost* host = nullptr;
        const QString pdf = Print(file, host, note, QStringLiteral("-values"));
        ASSERT_FALSE(pdf.isEmpty());
        const QString text = NoteTestKit::PdfText(pdf);
        // Each sample value has to be in each courier's PDF, so a template that leaves one out
        // fails as well.
        for (const QString& value : WaybillSamples()) {
            EXPECT_TRUE(text.contains(Loosely(value))) << value.toStdString();
        }
        // The full-width colon stands for a label here, which works only as long as no sample
        // value contains one.
        EXPECT_FALSE(text.contains(QStringLiteral("："))) << "a label printed";
        EXPECT_FALSE(text.contains(Loosely(file.kind))) << "the courier's name printed";
    }
}

TEST_F(TemplatePrint, HeadFieldsAskOutsideTheListAndTotalsOnlyOnTheLastPage)
{
    // A 40-entry sale bill: three pages of 18 rows.
    const auto sale = std::find_if(files.begin(), files.end(), [](const Shipped& f) {
        return f.path == QLatin1String("BackupNoteFiles/SaleBill.ndf");
    });
    // Has to stop the test, since the iterator is dereferenced below.
    ASSERT_NE(sale, files.end());
    CNote note;
    QStringList asks;
    // Only writes down what is asked, as \"field entry\", and leaves the value alone. The
    // SampleHost connected below gets the same signal and gives the answer.
    QObject::connect(&note, &CNote::GetData, &note, [&asks](const QString& field, long, long entry, QString*, long*) {
        asks << QStringLiteral("%1 %2").arg(field).arg(entry);
    });
    note.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
    (new SampleHost(note, db, *sale))->setParent(&note);
    ASSERT_EQ(note.OpenFile(QDir(ProgramFolder()).filePath(sale->path)), Ndf::kOpened);
    note.SetNoteCount(1);
    note.SetEntrysPerNote(18);
    note.EntryCount(1, 40);
    const QString pdf = out.filePath(QStringLiteral("forty.pdf"));
    ASSERT_TRUE(note.ExportPdf(pdf));
    EXPECT_EQ(NoteTestKit::PdfPages(pdf), 3);
    // A foot field is asked for once in the whole print, on the last page, while the bill number
    // in the head is asked for once on each of the three pages.
    EXPECT_EQ(asks.count(QStringLiteral("@金额合计 -1")), 1);
    EXPECT_EQ(asks.count(QStringLiteral("@单据金额大写 -1")), 1);
    EXPECT_EQ(asks.count(QStringLiteral("@单据编号 -1")), 3);
    // Head values stored under the first entry are found all the same.
    bool found = false;
    EXPECT_EQ(DesignerAnswer(db, QStringLiteral("资金流水"), QStringLiteral("@起始日期"), -1, &found),
              QStringLiteral("1970-01-01"));
    EXPECT_TRUE(found);
}

TEST_F(TemplatePrint, AmountsPrintWithTheDecimalsTheDesignerGave)
{
    if (!NoteTestKit::HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The clothing trade's bills give amounts four decimals.
    CNote note;
    note.SetPrinterCatalogue(std::make_unique<NoteTestKit::EmptyPrinterCatalogue>());
    // Answers the amount and its total alike and leaves the other fields without a value, so the
    // text can come from these two places only.
    QObject::connect(&note, &CNote::GetData, &note, [](const QString& field, long, long, QString* value, long*) {
        if (field == QStringLiteral("@金额") || field == QStringLiteral("@金额合计"))
            *value = QStringLiteral("12345.5000");
    });
    ASSERT_EQ(note.OpenFile(QDir(ProgramFolder()).filePath(QStringLiteral("BackupNoteFiles/SaleBillClo.ndf"))),
              Ndf::kOpened);
    // Applied to the number, this format would give 12,345.50. The test expects the text as it was
    // answered, so the format must not touch it.
    note.SetMoneyFormat(QStringLiteral("##,##0.00"));
    note.EntryCount(1, 1);
    const QString pdf = out.filePath(QStringLiteral("clo.pdf"));
    ASSERT_TRUE(note.ExportPdf(pdf));
    // One entry gives one amount in the list, and the total makes the second.
    EXPECT_EQ(NoteTestKit::PdfText(pdf).count(QStringLiteral("12345.5000")), 2);
}

}  // namespace
