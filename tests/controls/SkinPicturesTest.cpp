/*
 * Checks how a picture path becomes an image. A path is first reduced to a key, then a file on
 * disk is looked for without regard to case, and a picture drawn in code is used when there is no
 * readable file. LoadBitmapFile goes through that whole route, while Drawn asks for the drawn
 * picture alone, so the size tables built on Drawn do not depend on files. Most tests with files
 * or full paths set up a temporary program folder first.
 */
#include "SkinDraw.h"
#include "SkinPictures.h"

#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Drops alpha so that colours compare as plain RGB. Transparency has to be read with qAlpha on the
// raw pixel instead.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// The path is written in the backslash form the program uses, and the size is in pixels.
struct SizeCase {
    const char* path;
    QSize size;
};
// Each drawn stand-in at the size its window expects.
void ExpectDrawnSizes(std::initializer_list<SizeCase> cases)
{
    // EXPECT lets the loop go on after a wrong size, so one run reports every bad picture by its
    // path. A missing picture shows up as a wrong size too.
    for (const SizeCase& c : cases)
        EXPECT_EQ(SkinPictures::Drawn(QString::fromLatin1(c.path)).size(), c.size) << c.path;
}
}  // namespace

TEST(SkinPictures, KeysIgnoreCaseSlashesAndTheProgramFolder)
{
    TempProgramFolder home;
    // The common form is lower case with single forward slashes, no leading slash and no program
    // folder. The four spellings below must all reduce to it.
    const QString key = QStringLiteral("skin2/dialog/btn_h_normal.bmp");
    EXPECT_EQ(SkinPictures::Key(QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp")), key);
    EXPECT_EQ(SkinPictures::Key(QStringLiteral("Skin2/Dialog/BTN_H_NORMAL.bmp")), key);
    EXPECT_EQ(SkinPictures::Key(home.path() + QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp")), key);
    EXPECT_EQ(SkinPictures::Key(home.path() + QStringLiteral("Skin2//dialog/btn_h_normal.bmp")), key);
    // An absolute path outside the program folder has no key, so no picture can be matched to it
    // by accident.
    EXPECT_TRUE(SkinPictures::Key(QStringLiteral("/usr/share/pixmaps/x.bmp")).isEmpty());
}

TEST(SkinPictures, DrawnStandInsWithoutASkinFolder)
{
    TempProgramFolder home;
    struct Case {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {"\\Skin2\\dialog\\btn_h_normal.bmp", {75, 22}},   {"\\Skin2\\dialog\\btn_l_disable.bmp", {75, 22}},
        {"\\Skin2\\dialog\\btn_close_on.bmp", {39, 24}},   {"\\Skin2\\btn\\btn_press.bmp", {75, 24}},
        {"\\skin2\\Graph_ChexBox.bmp", {75, 15}},          {"\\skin2\\radio_png\\6.png", {15, 15}},
        {"\\Skin2\\info.bmp", {48, 48}},                   {"\\Skin2\\frame_logo.bmp", {16, 16}},
        {"\\Skin2\\childtitle.bmp", {40, 33}},             {"\\Skin2\\elseoprate.bmp", {40, 55}},
        {"\\Skin2\\main\\btn_close_normal.bmp", {36, 24}}, {"\\Skin2\\main\\bbs_On.bmp", {16, 16}},
    };
    for (const Case& c : cases) {
        // The full path goes in here, with the folder in front, while later calls pass only the
        // part from \Skin2 on. Both forms must work.
        const QImage img = SkinDraw::LoadBitmapFile(home.path() + QLatin1String(c.path));
        ASSERT_FALSE(img.isNull()) << c.path;
        EXPECT_EQ(img.size(), c.size) << c.path;
    }
    // Rounded button corners are magenta, the face is not.
    const QImage btn = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp"));
    // (0, 0) is a corner and (37, 11) the middle of the 75 by 22 picture. Drawing with a magenta
    // key leaves the first out and keeps the second.
    EXPECT_EQ(Pixel(btn, 0, 0), 0xFF00FFu);
    EXPECT_NE(Pixel(btn, 37, 11), 0xFF00FFu);
    // The dialog corners leave magenta for the window region to cut.
    const QImage corner = SkinPictures::Picture(QStringLiteral("\\Skin2\\dialog\\frame_topleft.bmp"));
    EXPECT_EQ(Pixel(corner, 0, 0), 0xFF00FFu);
    EXPECT_NE(Pixel(corner, 20, 15), 0xFF00FFu);
    // A black-keyed edge is clear (black) where the dialog's own ground shows.
    const QImage bottom = SkinPictures::Picture(QStringLiteral("\\Skin2\\dialog\\frame_bottommid.bmp"));
    // This edge uses black as its key, not magenta: row 10 must be pure black to be left out, and
    // row 39 must not be.
    EXPECT_EQ(Pixel(bottom, 5, 10), 0x000000u);
    EXPECT_NE(Pixel(bottom, 5, 39), 0x000000u);
    // Radio pictures carry real transparency.
    EXPECT_EQ(qAlpha(SkinPictures::Picture(QStringLiteral("\\skin2\\radio_png\\1.png")).pixel(0, 0)), 0);

    // Unknown names give nothing; the combo's arrows stay with its chevron.
    EXPECT_TRUE(SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\no_such.bmp")).isNull());
    EXPECT_TRUE(SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\dropdown.bmp")).isNull());
    // An empty path gives a null image, the same answer as an unknown name, so callers have one
    // case to test for.
    EXPECT_TRUE(SkinDraw::LoadBitmapFile(QString()).isNull());
}

TEST(SkinPictures, RealFileWinsFoundWithoutRegardToCase)
{
    TempProgramFolder home;
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("SKIN2/Dialog"))));
    // The size of 7 by 5 cannot be confused with the drawn 75 by 22, and the colour 1, 2, 3 reads
    // back as 0x010203, so the image can only have come from this file.
    QImage own(7, 5, QImage::Format_RGB32);
    own.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(own.save(home.file(QStringLiteral("SKIN2/Dialog/Btn_H_Normal.BMP")), "BMP"));

    const QString path = home.path() + QStringLiteral("\\Skin2\\dialog\\btn_h_normal.bmp");
    // FindFile returns the spelling found on disk, not the one asked for, since a file system that
    // minds case could not open the latter.
    EXPECT_EQ(SkinPictures::FindFile(path), home.file(QStringLiteral("SKIN2/Dialog/Btn_H_Normal.BMP")));
    const QImage img = SkinDraw::LoadBitmapFile(path);
    ASSERT_EQ(img.size(), QSize(7, 5));
    EXPECT_EQ(Pixel(img, 3, 3), 0x010203u);
    // The stand-in itself is still there for review.
    EXPECT_EQ(SkinPictures::Drawn(path).size(), QSize(75, 22));

    // A file that is not a picture falls back to the stand-in.
    QFile junk(home.file(QStringLiteral("SKIN2/Dialog/btn_h_on.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing writes out the buffered bytes, so the loader meets a file with content that cannot
    // be decoded, not an empty one.
    junk.close();
    EXPECT_EQ(SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\dialog\\btn_h_on.bmp")).size(), QSize(75, 22));
}

TEST(SkinPictures, EveryPainterDrawsAPicture)
{
    const QStringList names = SkinPictures::DrawnNames();
    // Without a lower bound an empty list would pass, as the loop below would check nothing.
    EXPECT_GE(names.size(), 80);
    for (const QString& name : names) {
        const QImage img = SkinPictures::Drawn(name);
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        // Listed names must already be in key form. Key leaves them unchanged, so a name with a
        // capital or a backslash fails here.
        EXPECT_EQ(SkinPictures::Key(name), name);
    }
}

TEST(SkinPictures, ThePageToolPicturesHaveStandIns)
{
    // Names must be spelled exactly as the program asks for them, "nomal" included, because a key
    // evens out only case, slashes and folder. The three verbar pieces share a width of 15, so
    // they line up when stacked.
    ExpectDrawnSizes({{"\\Skin2\\btn\\btn_printl_nomal.bmp", {60, 25}}, {"\\Skin2\\btn\\btn_printr_disable.bmp", {40, 25}},
                 {"\\Skin2\\btn_statics_press.bmp", {60, 24}},     {"\\Skin2\\droparrow_on.bmp", {18, 24}},
                 {"\\Skin2\\btn\\droparrow_press.bmp", {18, 24}},
                 {"\\Skin2\\verbar\\verbar_up.bmp", {15, 18}},     {"\\Skin2\\verbar\\verbar.bmp", {15, 40}},
                 {"\\Skin2\\verbar\\verbar_down.bmp", {15, 18}},   {"\\Skin2\\FunIcon\\stockreport_mini.bmp", {35, 35}},
                 {"\\Skin2\\bgline.bmp", {10, 2}},                  {"\\Skin2\\FunIcon\\selected.png", {80, 80}},
                 {"\\Skin2\\FunIcon\\select_gray.bmp", {80, 80}}, {"\\Skin2\\FunIcon\\mng_start.bmp", {22, 22}},
                 {"\\Skin2\\FunIcon\\mng_stop.bmp", {22, 22}},   {"\\Skin2\\expand_up_normal.bmp", {16, 16}},
                 {"\\Skin2\\expand_up_on.bmp", {16, 16}},          {"\\Skin2\\expand_down_normal.bmp", {16, 16}},
                 {"\\Skin2\\expand_down_on.bmp", {16, 16}},        {"\\Skin2\\childtitle.bmp", {40, 33}}});
}

TEST(SkinPictures, TheStorePicturesHaveStandIns)
{
    // Five stems with four states make 20 paths, such as \Skin2\dialog\tbshop_normal.bmp, each
    // expected at 64 by 64. A stem added to the list needs all four states.
    for (const char* stem : {"tbshop", "tbprod", "tbbill", "tbrefund", "tbexp"})
        for (const char* state : {"normal", "on", "press", "disable"})
            EXPECT_EQ(SkinPictures::Drawn(QStringLiteral("\\Skin2\\dialog\\%1_%2.bmp")
                                              .arg(QLatin1String(stem), QLatin1String(state)))
                          .size(),
                      QSize(64, 64))
                << stem << state;
    EXPECT_EQ(SkinPictures::Drawn(QStringLiteral("\\Skin2\\FunIcon\\F3060_S.bmp")).size(), QSize(16, 16));
}

TEST(SkinPictures, TheWelcomeUpdaterCashierAndLinkPicturesFitTheirWindows)
{
    // Formats and sizes vary by window here, so the sizes are literal values. Changing a drawn
    // picture's size means changing its row as well.
    ExpectDrawnSizes({{"\\Skin2\\welcome\\syswel1.bmp", {48, 48}},      {"\\Skin2\\welcome\\syswel5_focus.bmp", {48, 48}},
                 {"\\Skin2\\welcome\\hot.bmp", {16, 16}},          {"\\Skin2\\welcome\\my.bmp", {16, 16}},
                 {"\\Skin2\\welcome\\new.bmp", {22, 12}},          {"\\Skin2\\upgradeleft.jpg", {120, 215}},
                 {"\\Skin2\\alipay\\alipay_title.bmp", {454, 58}}, {"\\Skin2\\alipay\\alipay_title_70.bmp", {168, 41}},
                 {"\\Skin2\\FunIcon\\km_mini.bmp", {35, 35}},      {"\\Skin2\\FunIcon\\color_mini.bmp", {35, 35}},
                 {"\\Skin2\\main\\btn_min_disable.bmp", {27, 24}}, {"\\Skin2\\dialog\\btn_min_on.bmp", {31, 24}},
                 {"\\Skin2\\btn\\btn_big_normal.bmp", {100, 40}},  {"\\Skin2\\checkbox2b.bmp", {15, 15}}});

    // The check pictures: "1" carries the tick, "2" does not; the hover
    // ones differ from the resting ones only in the frame.
    const QImage ticked = SkinPictures::Drawn(QStringLiteral("\\Skin2\\checkbox1b.bmp"));
    // Two pixels are enough to tell the pictures apart: (7, 9) lies near the middle, where the
    // tick passes, and (1, 7) near the left edge, on the frame.
    const QImage empty = SkinPictures::Drawn(QStringLiteral("\\Skin2\\checkbox2b.bmp"));
    EXPECT_NE(Pixel(ticked, 7, 9), Pixel(empty, 7, 9));
    EXPECT_NE(Pixel(ticked, 1, 7), Pixel(SkinPictures::Drawn(QStringLiteral("\\Skin2\\checkbox1a.bmp")), 1, 7));
}
