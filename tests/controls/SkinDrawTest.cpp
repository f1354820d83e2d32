#include "SkinDraw.h"

#include "TempProgramFolder.h"

#include <QFile>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

QImage Canvas(int w, int h, QRgb fill = 0xFFFFFF)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill | 0xFF000000u);
    return img;
}

}  // namespace

TEST(SkinDraw, GradientBandsStepByOnePerBand)
{
    QImage img = Canvas(10, 256);
    {
        QPainter p(&img);
        SkinDraw::DrawGradient(p, true, QRect(0, 0, 10, 256), 0x000000, 0x808080);
    }
    // The first band is black and two pixels high.
    EXPECT_EQ(Pixel(img, 5, 0), 0x000000u);
    EXPECT_EQ(Pixel(img, 5, 1), 0x000000u);
    EXPECT_EQ(Pixel(img, 5, 2), 0x010101u);
    // Band i covers rows 2i and 2i + 1 with i in every channel; the last
    // visible one is 0x7F, so the end colour itself is never shown.
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(Pixel(img, 0, 2 * i), QRgb(i * 0x010101)) << i;
        ASSERT_EQ(Pixel(img, 9, 2 * i + 1), QRgb(i * 0x010101)) << i;
    }
}

TEST(SkinDraw, HorizontalGradientAtAnOffset)
{
    QImage img = Canvas(300, 4, 0x123456);
    {
        QPainter p(&img);
        SkinDraw::DrawGradient(p, false, QRect(44, 1, 256, 2), 0x0000FF, 0x008000);
    }
    EXPECT_EQ(Pixel(img, 43, 1), 0x123456u);  // left of the rectangle untouched
    EXPECT_EQ(Pixel(img, 44, 1), 0xFF0000u);  // red first (COLORREF 0x0000FF)
    EXPECT_EQ(Pixel(img, 44, 0), 0x123456u);  // above it untouched
    // Band 64: red 255 - 64 × 255/128, green 64 × 128/128.
    EXPECT_EQ(Pixel(img, 44 + 128, 2), QRgb((127 << 16) | (64 << 8)));
}

TEST(SkinDraw, BlendColor)
{
    struct Case {
        COLORREF a, b;
        int w;
        COLORREF expected;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {0x123456, 0xFFFFFF, 0, 0x123456},
        {0xB2B2B2, 0xFFC757, 255, SkinColor::Rgb(87, 198, 254)},  // the edge border's last fade step
        {0x000000, 0xFFFFFF, 256 + 128, 0x7F7F7F},  // only the low byte counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinDraw::BlendColor(c.a, c.b, c.w), c.expected) << std::hex << c.a << " " << c.b << " " << c.w;
}

TEST(SkinDraw, TransparentKeyAndAlpha)
{
    QImage pic = Canvas(2, 1, 0xFF00FF);
    pic.setPixel(1, 0, 0xFF0000FFu);  // blue
    QImage img = Canvas(4, 2, 0x00FF00);
    {
        QPainter p(&img);
        SkinDraw::DrawTransBitmap(p, pic, QRect(0, 0, 4, 2), SkinColor::kMagenta, 255);
    }
    // Stretched by pixel replication: the key half shows the ground.
    EXPECT_EQ(Pixel(img, 0, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 1, 1), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 2, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(img, 3, 1), 0x0000FFu);

    QImage half = Canvas(2, 1, 0x000000);
    {
        QPainter p(&half);
        SkinDraw::DrawTransBitmap(p, Canvas(2, 1, 0xFFFFFF), QRect(0, 0, 2, 1), SkinColor::kMagenta, 128);
    }
    EXPECT_NEAR(qRed(half.pixel(0, 0)), 128, 2);
}

TEST(SkinDraw, StretchHKeepsTheEdges)
{
    // 30 x 1: red edge, green middle, blue edge, 10 pixels each.
    QImage pic = Canvas(30, 1);
    for (int x = 0; x < 30; ++x)
        pic.setPixel(x, 0, x < 10 ? 0xFFFF0000u : (x < 20 ? 0xFF00FF00u : 0xFF0000FFu));
    QImage img = Canvas(100, 3);
    {
        QPainter p(&img);
        SkinDraw::DrawStretchH(p, pic, QRect(0, 0, 100, 3), SkinColor::kMagenta, 255, 10);
    }
    EXPECT_EQ(Pixel(img, 9, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 10, 1), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 89, 2), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 90, 0), 0x0000FFu);

    // Narrower than two edges: each edge takes half.
    QImage small = Canvas(12, 1);
    {
        QPainter p(&small);
        SkinDraw::DrawStretchH(p, pic, QRect(0, 0, 12, 1), SkinColor::kMagenta, 255, 10);
    }
    EXPECT_EQ(Pixel(small, 5, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(small, 6, 0), 0x0000FFu);
}

TEST(SkinDraw, StretchVKeepsTheEdges)
{
    QImage pic = Canvas(1, 9);
    for (int y = 0; y < 9; ++y)
        pic.setPixel(0, y, y < 3 ? 0xFFFF0000u : (y < 6 ? 0xFF00FF00u : 0xFF0000FFu));
    QImage img = Canvas(2, 40);
    {
        QPainter p(&img);
        SkinDraw::DrawStretchV(p, pic, QRect(0, 0, 2, 40), SkinColor::kMagenta, 255, 3);
    }
    EXPECT_EQ(Pixel(img, 1, 2), 0xFF0000u);
    EXPECT_EQ(Pixel(img, 1, 3), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 0, 36), 0x00FF00u);
    EXPECT_EQ(Pixel(img, 0, 37), 0x0000FFu);
}

TEST(SkinDraw, CornerRegionCutsOnlyKeyPixelsOfTheCorners)
{
    QImage pic = Canvas(100, 80);
    // Magenta in the top-left and bottom-right corners, and one in the
    // middle that must stay.
    pic.setPixel(0, 0, 0xFFFF00FFu);
    pic.setPixel(1, 0, 0xFFFF00FFu);
    pic.setPixel(99, 79, 0xFFFF00FFu);
    pic.setPixel(50, 40, 0xFFFF00FFu);
    pic.setPixel(40, 3, 0xFFFF00FFu);  // outside the 36-pixel squares
    const QRegion r = SkinDraw::CornerRegion(pic, SkinColor::kMagenta, 0);
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
    EXPECT_FALSE(r.contains(QPoint(1, 0)));
    EXPECT_TRUE(r.contains(QPoint(2, 0)));
    EXPECT_FALSE(r.contains(QPoint(99, 79)));
    EXPECT_TRUE(r.contains(QPoint(50, 40)));
    EXPECT_TRUE(r.contains(QPoint(40, 3)));

    // With size 3 a key pixel at (5, 0) stays.
    pic.setPixel(5, 0, 0xFFFF00FFu);
    EXPECT_TRUE(SkinDraw::CornerRegion(pic, SkinColor::kMagenta, 3).contains(QPoint(5, 0)));
    EXPECT_FALSE(SkinDraw::CornerRegion(pic, SkinColor::kMagenta, 0).contains(QPoint(5, 0)));

    // No key pixel: the whole rectangle, set as the window's mask.
    QWidget w;
    w.resize(100, 80);
    const QRegion whole = SkinDraw::SetCornerRegion(&w, Canvas(100, 80), SkinColor::kMagenta, 0);
    EXPECT_EQ(whole, QRegion(0, 0, 100, 80));
    EXPECT_EQ(w.mask(), whole);
}

TEST(SkinDraw, SaveBitmapFileWrites32BitRowsBottomUp)
{
    TempProgramFolder home;
    QImage rgb(2, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));
    rgb.setPixel(1, 0, qRgb(0x44, 0x55, 0x66));
    const QString file = home.file(QStringLiteral("two.bmp"));
    ASSERT_EQ(SkinDraw::SaveBitmapFile(rgb, file), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 54 + 8);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(bytes.mid(2, 4), QByteArray(4, '\0'));
    EXPECT_EQ(uchar(bytes[10]), 54);
    EXPECT_EQ(uchar(bytes[14]), 40);
    EXPECT_EQ(uchar(bytes[18]), 2);   // width
    EXPECT_EQ(uchar(bytes[22]), 1);   // height, positive
    EXPECT_EQ(uchar(bytes[26]), 1);   // planes
    EXPECT_EQ(uchar(bytes[28]), 32);  // bits per pixel
    EXPECT_EQ(bytes.mid(30, 24), QByteArray(24, '\0'));
    EXPECT_EQ(bytes.mid(54), QByteArray::fromHex("3322110066554400"));

    // Two rows: the bottom row is written first; the file reads back.
    QImage two = Canvas(1, 2, 0xFF0000);
    two.setPixel(0, 1, 0xFF0000FFu);
    ASSERT_EQ(SkinDraw::SaveBitmapFile(two, file), 0);
    const QImage back(file);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(Pixel(back, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(back, 0, 1), 0x0000FFu);

    EXPECT_EQ(SkinDraw::SaveBitmapFile(two, home.file(QStringLiteral("no/such/folder/x.bmp"))), 1);
}

TEST(SkinDraw, CopiesAndWindowEffects)
{
    EXPECT_TRUE(SkinDraw::CopyDCToBitmap(Canvas(10, 10), QRect(3, 3, 0, 5)).isNull());
    EXPECT_EQ(SkinDraw::CopyDCToBitmap(Canvas(10, 10, 0x00AA00), QRect(3, 3, 4, 5)).size(), QSize(4, 5));
    EXPECT_TRUE(SkinDraw::CreateParentBkBitmap(nullptr).isNull());
    QWidget orphan;
    EXPECT_TRUE(SkinDraw::CreateParentBkBitmap(&orphan).isNull());

    QWidget parent;
    parent.resize(100, 100);
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    EXPECT_EQ(SkinDraw::CreateParentBkBitmap(&child).size(), QSize(30, 40));
    EXPECT_EQ(SkinDraw::CreateParentBkBitmapRect(&child, 0, 0, 5, 6).size(), QSize(5, 6));

    EXPECT_TRUE(SkinDraw::SetWindowAlpha(&parent, 100));
    EXPECT_TRUE(SkinDraw::SetWindowAlpha(&parent, 200));
    EXPECT_NEAR(parent.windowOpacity(), 200 / 255.0, 0.01);
    EXPECT_FALSE(SkinDraw::SetWindowAlpha(nullptr, 10));
    EXPECT_EQ(SkinDraw::AnimateWindow(nullptr, 100, SkinDraw::kAnimateBlend), 0);
}
