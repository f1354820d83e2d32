// What the renderer draws, read back from an image: blank rows skipped,
// print overrides of lines and fixed texts, and that none of it is saved.
#include "NotePageView.h"
#include "NoteTestKit.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace NoteTestKit;

namespace {

// 127 dpi: one pixel is 0.2 mm, two template units.
constexpr int kDotsPerMeter = 5000;

// Renders one note with 5 entries in a table of 18 rows and counts dark pixels at known places.
// The recorder answers the requests for data that drawing makes.
class NoteRaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = Write(BillTemplate(), dir);
        ASSERT_EQ(note.OpenFile(path), Ndf::kOpened);
        note.SetNoteCount(1);
        note.SetEntrysPerNote(18);
        note.EntryCount(1, 5);
    }
    QImage Render()
    {
        // At 5 pixels per millimetre this is 210 by 297 mm, an A4 page.
        QImage image(1050, 1485, QImage::Format_RGB32);
        // The painter takes its resolution from these values, so they must be set before it is
        // opened on the image.
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        // A new QImage holds undefined pixels, which could otherwise be counted as dark.
        image.fill(Qt::white);
        QPainter p(&image);
        note.RenderPage(p, 1, 1);
        return image;
    }
    // Dark pixels in a rectangle given in template units.
    static int Dark(const QImage& image, QRect tenths)
    {
        // Halves the units to pixels and keeps at least one pixel each way, so that a very thin
        // rectangle still covers something.
        const QRect px(tenths.x() / 2, tenths.y() / 2, std::max(1, tenths.width() / 2), std::max(1, tenths.height() / 2));
        int dark = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    }
    QTemporaryDir dir;
    QString path;
    CNote note;
    Recorder rec{note};
};

// The table: x 100..1900, header 400..460, rows of 50 from 460.
TEST_F(NoteRaster, SkipBlankRowsDrawsOnlyTheFilledRows)
{
    // Left of the total, which follows the table's bottom up into this band.
    const QRect afterFifth(100, 460 + 5 * 50 + 6, 1000, 13 * 50 - 12);
    // The line lies at 460 + 900 = 1360. The strip is 900 px long and 2 px high, so a line one
    // pixel thick gives about 900 dark pixels, and text alone would hardly pass the 800 asked for
    // below. The band above it runs from 716 to 1354 and so touches neither the fifth line nor
    // this one.
    const QRect lastRowLine(100, 460 + 18 * 50 - 2, 1800, 4);
    const QRect fifthRowLine(100, 460 + 5 * 50 - 2, 1800, 4);
    struct Case {
        bool skip;
        bool blankBandDark;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.skip ? "skipping" : "not skipping");
        note.SetSkipBlankRows(c.skip);
        const QImage image = Render();
        // The line under the last filled row must be there in both modes.
        EXPECT_GT(Dark(image, fifthRowLine), 800);
        EXPECT_EQ(Dark(image, afterFifth) > 0, c.blankBandDark);
        EXPECT_EQ(Dark(image, lastRowLine) > 800, !c.skip);
    }
    // Five filled rows asked for their cells, the blank ones never.
    EXPECT_EQ(rec.only(QStringLiteral("GetData @行号")).size(), 2 * 5);
}

TEST_F(NoteRaster, WhiteLineColorLeavesNoDarkTablePixel)
{
    const QImage before = Render();
    const QRect leftBorder(96, 396, 8, 60 + 18 * 50 + 8);
    // Shows that the border was drawn to begin with; without this the zero below would prove
    // nothing.
    ASSERT_GT(Dark(before, leftBorder), 200);
    // A property goes to the selected objects, so the selection has to come first. Type 3 picks
    // the table here.
    note.SelectObjects(QStringLiteral("Type"), 3);
    note.ObjectProperty(QStringLiteral("LineColor"), 0xFFFFFF);
    const QImage after = Render();
    EXPECT_EQ(Dark(after, leftBorder), 0);
    // 19 lines from 460 to 1360: the one under the header and one under each of the 18 rows.
    for (int row = 0; row <= 18; ++row)
        EXPECT_EQ(Dark(after, QRect(100, 460 + row * 50 - 2, 1800, 4)), 0) << row;
    EXPECT_EQ(Dark(after, QRect(1900 - 4, 396, 8, 968)), 0);
}

TEST_F(NoteRaster, PrintVisibleZeroHidesFixedTexts)
{
    const QRect title(700, 150, 700, 100);
    ASSERT_GT(Dark(Render(), title), 50);
    // Type 4 picks the fixed texts, among them the title measured above.
    note.SelectObjects(QStringLiteral("Type"), 4);
    note.ObjectProperty(QStringLiteral("PrintVisible"), 0);
    EXPECT_EQ(Dark(Render(), title), 0);
}

TEST_F(NoteRaster, OverridesAreNeverSavedAndResetBeforeEachRun)
{
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // Both overrides are in force when the file is saved, so equal bytes show that neither got
    // into it.
    note.SelectObjects(QStringLiteral("Type"), 3);
    note.ObjectProperty(QStringLiteral("LineColor"), 0xFFFFFF);
    note.SelectObjects(QStringLiteral("Type"), 4);
    note.ObjectProperty(QStringLiteral("PrintVisible"), 0);
    const QString saved = dir.filePath(QStringLiteral("saved.ndf"));
    ASSERT_TRUE(note.SaveFile(saved));
    QFile again(saved);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);

    // A run starts from the template: the lines are back.
    ASSERT_TRUE(note.ExportPdf(dir.filePath(QStringLiteral("out.pdf"))));
    EXPECT_GT(Dark(Render(), QRect(96, 396, 8, 968)), 200);
}

TEST_F(NoteRaster, SelectionByLayerZeroSelectsNothing)
{
    note.SelectObjects(QStringLiteral("Layer"), 0);
    EXPECT_TRUE(note.selection().isEmpty());
    // The notice is sent even when nothing was found, with all six numbers at 0.
    EXPECT_EQ(rec.lines.last(), QStringLiteral("Select 0 0 0 0 0 0"));
    note.SelectObjects(QStringLiteral("Type"), 8);
    EXPECT_EQ(rec.lines.last(), QStringLiteral("Select 2 0 0 2 0 0"));
}

TEST_F(NoteRaster, ObjectsBelowTheTableFollowItsBottom)
{
    // The total lies 40 below the table's box; with 5 of 18 rows drawn the
    // table is 13 rows (650) shorter.
    const QRect designed(1200, 1400, 700, 60);
    const QRect followed(1200, 1400 - 13 * 50, 700, 60);
    note.EntryCount(1, 5);
    note.SetSkipBlankRows(false);
    QImage image = Render();
    EXPECT_GT(Dark(image, designed), 20);
    note.SetSkipBlankRows(true);
    image = Render();
    // The total must have moved and not been drawn twice, so its designed place has to be empty.
    EXPECT_EQ(Dark(image, designed), 0);
    EXPECT_GT(Dark(image, followed), 20);
}

TEST_F(NoteRaster, PrintOriginShiftsThePageInMillimetres)
{
    const QRect border(96, 396, 8, 968);
    // The origin is set in millimetres: 10 to the right is 100 units and 5 down is 50. The shift
    // is far wider than the strip of 8, so the two strips do not overlap.
    const QRect shifted(96 + 100, 396 + 50, 8, 968);
    ASSERT_GT(Dark(Render(), border), 200);
    note.SetPrintLeft(10);
    note.SetPrintTop(5);
    const QImage image = Render();
    EXPECT_EQ(Dark(image, border), 0);
    EXPECT_GT(Dark(image, shifted), 200);
}

TEST_F(NoteRaster, DesignViewShowsAnUnansweredFieldAsItsNameInGrey)
{
    note.resize(1000, 800);
    note.show();
    auto* view = note.findChild<NotePageView*>();
    ASSERT_NE(view, nullptr);
    // The bill number field, 100..1000 x 280..340 in 0.1 mm, on screen.
    const double px = view->logicalDpiX() / 254.0;
    const QRect field(int(100 * px), int(280 * px), int(900 * px), int(60 * px));
    // Grabs the view anew at each call, which makes it paint again and ask the host, so a change
    // of rec.answers shows at the next count.
    auto count = [&](auto&& pick) {
        const QImage image = view->grab().toImage();
        int n = 0;
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = field.left(); x <= field.right(); ++x)
                n += pick(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // Needs equal red, green and blue, and the limits keep out both the white paper and black
    // text.
    auto grey = [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qGray(c) > 90 && qGray(c) < 200; };
    auto dark = [](QRgb c) { return qGray(c) < 60; };
    // The host leaves this one field unanswered, so its name must appear in grey with no dark
    // pixel in the box. Once it answers below, dark text takes that place.
    rec.answers = [](const QString& f) { return f != QStringLiteral("@单据编号"); };
    EXPECT_GT(count(grey), 10);
    EXPECT_EQ(count(dark), 0);
    rec.answers = [](const QString&) { return true; };
    EXPECT_GT(count(dark), 10);
    // The editor shows the page as the first note, and asks with -1 because the field is outside
    // the table.
    EXPECT_FALSE(rec.only(QStringLiteral("GetData @单据编号 1 -1")).isEmpty());
    EXPECT_TRUE(rec.only(QStringLiteral("PrePrint")).isEmpty());  // the editor never prints
}

}  // namespace
