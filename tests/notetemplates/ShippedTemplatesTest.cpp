// The templates the build writes into the program folder: each loads and
// saves to the same bytes, binds only its kind's fields and carries every
// list field, every file the pages print with is there, and each fits the
// printer's reach with its texts inside their boxes.
#include "CNote.h"
#include "NoteRenderer.h"
#include "PrintKinds.h"
#include "SchemaFixture.h"
#include "SkinFont.h"
#include "TemplateKit.h"
#include "WaybillCouriers.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace TemplateKit;

namespace {

// Lists the shipped files afresh for each test, together with the schema database that tells their
// kinds and fields.
class ShippedTemplates : public SchemaFixture {
protected:
    void SetUp() override
    {
        // The base class comes first, because ShippedFiles() queries its database. An empty list
        // has to stop the test here, or the loops over the files would pass without checking
        // anything.
        SchemaFixture::SetUp();
        files = ShippedFiles(db);
        ASSERT_FALSE(files.isEmpty()) << "no templates under " << ProgramFolder().toStdString();
    }
    // Returns the document by value, so it outlives the note that read it. A failed open is
    // recorded but does not stop the caller, which then goes on with whatever document the note
    // holds.
    NdfDocument Load(const Shipped& file)
    {
        CNote note;
        EXPECT_EQ(note.OpenFile(QDir(ProgramFolder()).filePath(file.path)), Ndf::kOpened) << file.path.toStdString();
        return note.document();
    }
    QList<Shipped> files;
};

TEST_F(ShippedTemplates, EachLoadsAndSavesToTheSameBytes)
{
    QTemporaryDir dir;
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        CNote note;
        const QString path = QDir(ProgramFolder()).filePath(file.path);
        ASSERT_EQ(note.OpenFile(path), Ndf::kOpened);
        // One copy is reused, so each round overwrites the file of the round before.
        const QString copy = dir.filePath(QStringLiteral("copy.ndf"));
        ASSERT_TRUE(note.SaveFile(copy));
        QFile a(path), b(copy);
        // An ASSERT ends the whole test at the first file that cannot be read, while the
        // comparison below only records a difference and goes on to the next file.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}

TEST_F(ShippedTemplates, EachBindsOnlyItsKindsFieldsAndListsEveryListField)
{
    // These fields belong to the clothing layouts. Below, the standard bills are excused from
    // showing them and the clothing layouts are required to.
    const QStringList clothing = {QStringLiteral("@款型"), QStringLiteral("@颜色"), QStringLiteral("@尺码")};
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        ASSERT_FALSE(file.kind.isEmpty()) << "a file of no print kind";
        const QList<Field> fields = FieldsOf(db, file);
        ASSERT_FALSE(fields.isEmpty());
        QStringList names;
        for (const Field& f : fields)
            names << f.name;
        const NdfDocument doc = Load(file);
        // One direction of the check: a template may not ask for a field its kind does not have.
        // The other direction, list fields that no column shows, follows further down.
        for (const QString& bound : BoundFields(doc)) {
            EXPECT_TRUE(names.contains(bound)) << bound.toStdString();
        }
        // Collects the columns of all objects in drawing order, so that the first entry can be
        // checked for the product code layouts.
        QStringList columns;
        for (const NdfObject& o : doc.objects)
            for (const NdfColumn& c : o.columns) {
                columns << c.field;
                // A caption is the field's name without its leading sign, so \"@金额\" has to be
                // headed \"金额\".
                EXPECT_EQ(c.caption, c.field.mid(1));
                EXPECT_TRUE(c.format.isEmpty()) << "the designer formats the values";
            }
        for (const NdfObject& o : doc.objects)
            EXPECT_TRUE(o.format.isEmpty()) << "the designer formats the values";
        // A waybill has no list, so the column rules do not apply to it. Instead it must bind each
        // of the cited waybill names.
        if (file.courier) {
            EXPECT_TRUE(columns.isEmpty()) << "a waybill has no table";
            for (const QString& name : names) {
                EXPECT_TRUE(BoundFields(doc).contains(name)) << name.toStdString();
            }
            continue;
        }
        // The receipt is the short form of a sale bill by design.
        if (file.path.startsWith(QLatin1String("SamllNoteFiles/")))
            continue;
        // The clothing layouts share their kind with the standard sale and purchase bills, so
        // FieldsOf() gives the same fields for both. The standard file may therefore lack the
        // three clothing columns without failing.
        const bool standardBill = (file.kind == QStringLiteral("销售单") || file.kind == QStringLiteral("进货单")) &&
                                  !file.path.contains(QLatin1String("Clo.ndf"));
        for (const Field& f : fields)
            if (f.inEntry && !(standardBill && clothing.contains(f.name))) {
                EXPECT_TRUE(columns.contains(f.name)) << "list field without a column: " << f.name.toStdString();
            }
        if (file.path.startsWith(QLatin1String("ProdcodeNoteFiles/"))) {
            // value(0) gives an empty string when there are no columns, so a template without a
            // table fails here instead of reading past the list.
            EXPECT_EQ(columns.value(0), QStringLiteral("@货品代码"));
        }
        if (file.path.contains(QLatin1String("Clo.ndf")))
            for (const QString& c : clothing) {
                EXPECT_TRUE(columns.contains(c)) << c.toStdString();
            }
    }
}

TEST_F(ShippedTemplates, EveryFileThePagesPrintWithIsShipped)
{
    // Each print of the pages, its kind's alternative layouts (product code
    // first, the clothing trade's bills, the sale bill's receipt) and the
    // couriers of the waybill program.
    QStringList expected;
    // Builds the expected names from the program's own tables, so a print or courier added there
    // makes this test ask for its file.
    for (const PrintKind* print : PrintKinds::kAll) {
        expected << QStringLiteral("BackupNoteFiles/") + print->File();
        if (print->productCodeLayout)
            expected << QStringLiteral("ProdcodeNoteFiles/") + print->File();
    }
    for (const PrintKind* bill : {&PrintKinds::kSaleBill, &PrintKinds::kPurBill})
        expected << QStringLiteral("BackupNoteFiles/") + PrintKinds::ClothingFile(bill->File());
    expected << QStringLiteral("SamllNoteFiles/") + PrintKinds::kSaleBill.File();
    for (const WaybillCouriers::Courier& courier : WaybillCouriers::kAll)
        expected << QStringLiteral("BackupNoteFiles/") + QString::fromUtf8(courier.file);
    QStringList shipped;
    for (const Shipped& f : files)
        shipped << f.path;
    // Checks in one direction only: a file that is shipped but not expected does not fail here.
    for (const QString& name : expected) {
        EXPECT_TRUE(shipped.contains(name)) << name.toStdString();
    }
    // Every kind the schema seeds has its file, and NoteFiles ships empty.
    for (CppSQLite3Query q = db.execQuery(QStringLiteral("select FNoteFileName from NoteType")); !q.eof(); q.nextRow()) {
        EXPECT_TRUE(shipped.contains(QStringLiteral("BackupNoteFiles/") + q.fieldValue(0))) << q.fieldValue(0).toStdString();
    }
    const QDir working(QDir(ProgramFolder()).filePath(QStringLiteral("NoteFiles")));
    // A folder that is missing would also list no files, so its existence is checked separately.
    EXPECT_TRUE(working.exists());
    EXPECT_TRUE(working.entryList(QDir::Files).isEmpty());
}

TEST_F(ShippedTemplates, PaperAndOrientationFollowTheKind)
{
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        // Lengths are in tenths of a millimetre. The printed size is used for waybills and
        // receipts, while the A4 check below takes the page's stored width and height along with
        // the orientation.
        const QSize printed(doc.page.printedWidth(), doc.page.printedHeight());
        if (file.courier) {
            // A waybill is 230 by 127 mm as printed.
            EXPECT_EQ(printed, QSize(2300, 1270));
        } else if (file.path.startsWith(QLatin1String("SamllNoteFiles/"))) {
            // Only the width of the 80 mm roll is fixed; the height is left open.
            EXPECT_EQ(printed.width(), 800);
        } else {
            // A4, upright for the two bill lists (30 rows), turned otherwise.
            EXPECT_EQ(QSize(doc.page.width, doc.page.height), QSize(2100, 2970));
            // RowsOf() gives 30 for the two bill lists alone, so it serves here as the test for a
            // list.
            EXPECT_EQ(doc.page.orientation, RowsOf(file.kind) == 30 ? Ndf::Orientation::Portrait
                                                                    : Ndf::Orientation::Landscape);
        }
        // The host's orientation for the kind is 2 but for the lists, so a
        // template keeps its look when the host sets it.
        EXPECT_EQ(doc.page.orientation == Ndf::Orientation::Portrait, RowsOf(file.kind) == 30);
    }
}

TEST_F(ShippedTemplates, HeadOnEveryPageFootOnTheLast)
{
    for (const Shipped& file : files) {
        if (file.courier)
            continue;
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        // -1 means that no table was found, which the ASSERT below rejects, since head and foot
        // can only be told apart by the table's position.
        int tableTop = -1;
        for (const NdfObject& o : doc.objects)
            if (o.type == Ndf::ObjectType::Table)
                tableTop = o.geometry.top();
        ASSERT_GE(tableTop, 0);
        for (const NdfObject& o : doc.objects) {
            if (o.type == Ndf::ObjectType::Table)
                continue;
            // An object counts as foot when its top lies below the table's top edge. Everything
            // else that is not a table is head and has to repeat on every page.
            const bool foot = o.geometry.top() > tableTop;
            EXPECT_EQ(o.pages, foot ? Ndf::PageSet::Last : Ndf::PageSet::All)
                << o.field.toStdString() << o.text.toStdString();
        }
        // Totals and the capital amount close the bill.
        for (const NdfObject& o : doc.objects)
            if (o.field.endsWith(QStringLiteral("合计")) || o.field == QStringLiteral("@单据金额大写")) {
                // Without this, a total placed above the table would pass the check before it as a
                // head object printed on all pages.
                EXPECT_GT(o.geometry.top(), tableTop) << o.field.toStdString();
            }
    }
}

TEST_F(ShippedTemplates, NamesGetTheWidestColumnAndTheJournalSummaryBindsAllOfItsKind)
{
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        for (const NdfObject& o : doc.objects) {
            // Found in a first pass over the columns, because the name may stand anywhere in the
            // table. It stays 0 for an object without that column, and the comparison is then
            // skipped.
            int nameWidth = 0;
            for (const NdfColumn& c : o.columns)
                if (c.field == QStringLiteral("@品名规格"))
                    nameWidth = c.width;
            for (const NdfColumn& c : o.columns)
                if (nameWidth > 0) {
                    // Equal widths pass; only a column wider than the name fails.
                    EXPECT_LE(c.width, nameWidth) << c.field.toStdString();
                }
        }
        if (file.path == QLatin1String("BackupNoteFiles/AccBill.ndf")) {
            const QStringList bound = BoundFields(doc);
            const QList<Field> fields = FieldsOf(db, file);
            // The count is pinned, so a field added to or dropped from this kind fails here until
            // the template and the number are brought into line.
            EXPECT_EQ(fields.size(), 17);
            for (const Field& f : fields)
                EXPECT_TRUE(bound.contains(f.name)) << f.name.toStdString();
        }
    }
}

// Leaves each value as it was passed in, so the area measured in the next test comes from the
// template and not from sample data.
class NoAnswers : public NoteDataSource {
public:
    void getData(const QString&, int, int, QString&) override {}
};

TEST_F(ShippedTemplates, EachFitsThePrintableAreaOfTheDefaultSetup)
{
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        // 10 mm all round; the receipt roll's printers reach within 4 mm.
        const int margin = file.path.startsWith(QLatin1String("SamllNoteFiles/")) ? 40 : 100;
        // Apart from the rows per page, the job, overrides and money format keep their defaults,
        // which is the setup the test is about.
        NoteJob job;
        job.entrysPerNote = RowsOf(file.kind);
        NoteOverrides overrides;
        MoneyFormat money;
        NoAnswers none;
        const NoteRenderer renderer(doc, job, overrides, money, none);
        const QRectF paper(0, 0, doc.page.printedWidth(), doc.page.printedHeight());
        // Shrinks the paper by the margin on each side. A4 turned is 2970 by 2100, so with a
        // margin of 100 the reach runs from 100 to 2870 across and from 100 to 2000 down.
        const QRectF reach = paper.adjusted(margin, margin, -margin, -margin);
        EXPECT_TRUE(reach.contains(renderer.usedArea()))
            << renderer.usedArea().x() << "," << renderer.usedArea().y() << " " << renderer.usedArea().width()
            << "x" << renderer.usedArea().height();
        if (!doc.headerFooter.footer.isEmpty()) {
            // The page number is centred in the bottom margin.
            const double halfLine = doc.headerFooter.fontSize * 25.4 / 72.0 / 2;
            // Half the bottom margin is the distance from the paper's edge to the middle of the
            // footer line. With that 9 pt footer and a reach of 100, the margin has to be at least
            // 231.75.
            EXPECT_GE(doc.page.bottom / 2.0 - halfLine, margin);
            // The body has to end above the bottom margin, or it would run into the page number.
            EXPECT_LE(renderer.usedArea().bottom(), paper.height() - doc.page.bottom);
        }
    }
}

// The renderer's font for an object.
QFont FontOf(const QString& face, int tenthsOfPoint, bool bold)
{
    // 10.5 pt arrives as 105 and becomes 37 tenths of a millimetre, passed on as a negative size.
    // The lower bound of 1 keeps a tiny or zero size from becoming 0.
    QFont f = SkinFont::Make(face, -std::max(1, qRound(tenthsOfPoint * 25.4 / 72.0)), bold ? 700 : 400);
    // The flag is added to those the font already has, so its other style settings survive.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

// A text fits when it keeps the renderer's 0.5 mm off both sides (a little
// allowance for the printer's finer grid).
void ExpectFits(const QString& text, const QFont& font, qreal width, const QString& what)
{
    // Two per cent for the grid and 5 units for each side: a text 300 wide needs a box of at least
    // 316.
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text) * 1.02 + 10;
    EXPECT_LE(needed, width) << what.toStdString() << " \"" << text.toStdString() << "\" needs " << needed;
}

TEST_F(ShippedTemplates, LabelsCaptionsAndSampleValuesFitTheirBoxes)
{
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        const QHash<QString, QString> samples = SampleValues(db, file);
        for (const NdfObject& o : doc.objects) {
            const QFont font = FontOf(o.font, o.fontSize, o.bold);
            if (o.type == Ndf::ObjectType::FixedText)
                ExpectFits(o.text, font, o.geometry.width(), QStringLiteral("label"));
            // A field without a sample value has nothing to measure and is passed over.
            if (o.type == Ndf::ObjectType::FieldText && samples.contains(o.field))
                ExpectFits(samples.value(o.field), font, o.geometry.width(), o.field);
            // Captions are measured in bold whatever the object's own weight, while the values in
            // the column keep that weight.
            QFont bold = font;
            bold.setBold(true);
            for (const NdfColumn& c : o.columns) {
                ExpectFits(c.caption, bold, c.width, QStringLiteral("caption"));
                if (samples.contains(c.field))
                    ExpectFits(samples.value(c.field), font, c.width, c.field);
            }
        }
    }
}

TEST_F(ShippedTemplates, NothingOverlaps)
{
    for (const Shipped& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const NdfDocument doc = Load(file);
        // Starting j after i compares each pair once and no object with itself. The page set plays
        // no part, so a head box and a foot box have to stay apart too.
        for (qsizetype i = 0; i < doc.objects.size(); ++i)
            for (qsizetype j = i + 1; j < doc.objects.size(); ++j) {
                EXPECT_FALSE(doc.objects[i].geometry.intersects(doc.objects[j].geometry))
                    << i << " and " << j << ": " << doc.objects[i].field.toStdString() << doc.objects[i].text.toStdString()
                    << " / " << doc.objects[j].field.toStdString() << doc.objects[j].text.toStdString();
            }
    }
}

}  // namespace
