/*
 * Checks the small controls through what they paint and the state they report. Painted checks grab
 * a widget into an image, or paint on an image directly, and compare single pixels with fixed
 * colours. Hover and click checks send Qt events to the control and then read its state, its
 * colours or a recorded call. Pixel positions are worked out from the size each test gives its
 * control, so a changed size needs new positions. The tests share no objects with one another.
 */
#include "CMemDC.h"
#include "CSkinComboBox.h"
#include "CSkinLabel.h"
#include "CSkinLink.h"

#include "TempProgramFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Drops the alpha byte, so opaque white, 0xFFFFFFFF, compares equal to 0xFFFFFF. Positions are
// image pixels and match widget positions only at a device pixel ratio of 1.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
}  // namespace

TEST(SkinLabel, ProgressBlockCounts)
{
    // lastStart and lastEnd are the pair expected for the last block. They are not looked at when
    // blocks is 0.
    struct Case {
        int width;
        int progress;
        int blocks;
        int lastStart;
        int lastEnd;
    };
    // 306 wide: inner 300, 25 blocks fit; 200 wide: inner 194, 16 fit and
    // the single-precision step gives 7 + 1 at 50%.
    const Case cases[] = {
        {306, 50, 13, 3 + 12 * 12, 3 + 12 * 12 + 10},
        {306, 100, 26, 303, 303},  // the 26th starts at the inner right edge: empty
        {200, 50, 8, 3 + 7 * 12, 3 + 7 * 12 + 10},
        {200, 100, 16, 3 + 15 * 12, 3 + 15 * 12 + 10},
        {306, 0, 0, 0, 0},
    };
    // Blocks repeat every 12 pixels from x 3 and end 10 further on. The 13th of the first case
    // thus runs from 3 + 144 = 147 to 157.
    for (const Case& c : cases) {
        const auto blocks = CSkinLabel::ProgressBlocks(c.width, 22, c.progress);
        ASSERT_EQ(blocks.size(), c.blocks) << c.width << " at " << c.progress;
        // last() must not be called on an empty list, which is what a progress of 0 gives.
        if (c.blocks > 0) {
            EXPECT_EQ(blocks.last().first, c.lastStart);
            EXPECT_EQ(blocks.last().second, c.lastEnd);
        }
    }
}

TEST(SkinLabel, ProgressPaintingAndCaption)
{
    TempProgramFolder home;
    CSkinLabel bar;
    bar.resize(200, 22);
    bar.SetMode(CSkinLabel::ModeProgress, QStringLiteral("下载进度"));
    bar.SetProgress(45);
    EXPECT_EQ(bar.ProgressText(), QStringLiteral("下载进度 45%"));
    // Values outside 0 to 100 are ignored, not clamped: clamping would leave 100 or 0 here instead
    // of 45.
    bar.SetProgress(101);
    bar.SetProgress(-1);
    EXPECT_EQ(bar.GetProgress(), 45);

    // The green blocks lie where ProgressBlocks says; the text can be off.
    bar.SetShowPercent(false);
    const QImage img = bar.grab().toImage();
    // Red, green, blue order, as Pixel returns it. The first block covers x 3 to 12, so its end
    // value 13 is exclusive, and the next starts at 15.
    const QRgb green = 0x00FF0Au;
    EXPECT_EQ(Pixel(img, 3, 11), green);
    EXPECT_EQ(Pixel(img, 12, 11), green);
    EXPECT_NE(Pixel(img, 13, 11), green);  // the gap
    EXPECT_EQ(Pixel(img, 15, 11), green);
    // Aims two pixels into the first block that must not be drawn. With 7 blocks, for example,
    // that is x 89, in the place from 87 to 96.
    const int n = int(CSkinLabel::ProgressBlocks(200, 22, 45).size());
    EXPECT_NE(Pixel(img, 3 + n * 12 + 2, 11), green);

    // At 100 the caption becomes "完成" for good.
    bar.SetProgress(100);
    EXPECT_EQ(bar.ProgressText(), QStringLiteral("完成 100%"));
    bar.SetProgress(30);
    EXPECT_EQ(bar.ProgressText(), QStringLiteral("完成 30%"));
    bar.SetProgress(0);
    EXPECT_EQ(bar.ProgressText(), QStringLiteral("完成 0%"));

    // A plain label's clicks reach its owner.
    CSkinLabel label(QStringLiteral("点击设置心情"));
    label.resize(100, 20);
    label.show();
    QSignalSpy clicked(&label, &CSkinLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(SkinComboBox, ChevronAndHoverCorners)
{
    TempProgramFolder home;
    QWidget window;
    auto* combo = new CSkinComboBox(&window);
    combo->setGeometry(0, 0, 120, 22);
    // AddString returns the row of the new item. The values 7 and 9 differ from the rows, so a
    // mix-up of the two would show.
    EXPECT_EQ(combo->AddString(QStringLiteral("零售客户"), 7), 0);
    EXPECT_EQ(combo->AddString(QStringLiteral("张记"), 9), 1);
    EXPECT_EQ(combo->GetItemValue(1), 9);
    // The dialogs' arrow pictures have no stand-in: the chevron is drawn.
    combo->SetArrowBitmaps(QStringLiteral("\\Skin2\\dropdown.bmp"), QStringLiteral("\\Skin2\\dropdown_on.bmp"),
                           0xB2B2B2);
    window.show();
    QImage img = combo->grab().toImage();
    const int x = 120 - 12;
    const int y = 11;
    EXPECT_EQ(Pixel(img, x, y), 0x4A6184u);          // chevron tip row of the third line
    EXPECT_EQ(Pixel(img, 0, 0), 0xB2B2B2u);          // border
    // The arrow area begins 20 pixels before the inner right edge, at x 98. A COLORREF keeps blue
    // in its high byte, so its digits are swapped in pairs here.
    EXPECT_EQ(Pixel(img, 120 - 2 - 20, 2), 0xE7EFFFu);  // corner of the arrow area, COLORREF 0xFFEFE7
    // sendEvent delivers the event before it returns, so the next grab already shows the hover
    // colours and the real pointer is not needed.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(combo, &enter);
    img = combo->grab().toImage();
    EXPECT_TRUE(combo->IsTracking());
    EXPECT_EQ(Pixel(img, 0, 0), 0x57C7FFu);
    EXPECT_EQ(Pixel(img, 120 - 2 - 20, 2), 0xCEDBEFu);
    QTest::mouseMove(combo, QPoint(110, 10));
    EXPECT_TRUE(combo->IsOverArrow());
    // Moving from the arrow to the text part ends only the arrow's hover. The control as a whole
    // is still tracked.
    QTest::mouseMove(combo, QPoint(20, 10));
    EXPECT_FALSE(combo->IsOverArrow());
    EXPECT_TRUE(combo->IsTracking());
}

TEST(SkinLink, HoverColourAndClick)
{
    // Records the address in place of opening it, so the clicks below start no browser.
    struct OpeningLink : CSkinLink {
        using CSkinLink::CSkinLink;
        QStringList opened;
        void OpenURL(const QString& url) override { opened << url; }
    };
    OpeningLink link(QStringLiteral("访问网站"));
    link.resize(100, 18);
    link.show();
    QFont underlined = link.PaintFont();
    underlined.setUnderline(true);
    // Both fonts are underlined, so an underline would show whichever of them PaintFont starts
    // from.
    link.SetFonts(underlined, underlined);
    EXPECT_FALSE(link.PaintFont().underline());  // never underlined over the parent
    // The second round shows that leaving resets the link fully and a new enter works again.
    for (int round = 0; round < 2; ++round) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&link, &enter);
        EXPECT_EQ(link.PaintColor(), 0xFF0000u);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&link, &leave);
        EXPECT_EQ(link.PaintColor(), 0x000000u);
    }
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(link.opened.isEmpty());  // no address, nothing opened
    link.SetURL(QStringLiteral("http://127.0.0.1/jhb"));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(link.opened, QStringList{QStringLiteral("http://127.0.0.1/jhb")});
}

TEST(MemDC, CopiesBackToTheSamePlaceUnlessDiscarded)
{
    QImage target(50, 60, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The painter's block ends before the pixels are read, and each buffer's inner block ends
        // while the painter is still active, because the buffer copies back through it on
        // destruction.
        QPainter p(&target);
        {
            CMemDC mem(QRect(10, 40, 20, 10), &p);
            // Drawing uses the target's coordinates, not ones starting at 0, 0 in the buffer.
            mem->fillRect(QRect(10, 40, 20, 10), Qt::red);
        }
        {
            CMemDC mem(QRect(0, 0, 20, 10), &p);
            mem->fillRect(QRect(0, 0, 20, 10), Qt::blue);
            mem.Discard();
        }
    }
    // The rectangle covers x 10 to 29 and y 40 to 49. Its first and last pixels are read, then the
    // neighbours to the left and above, to catch a shift by one.
    EXPECT_EQ(Pixel(target, 10, 40), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 29, 49), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 9, 40), 0xFFFFFFu);
    EXPECT_EQ(Pixel(target, 10, 39), 0xFFFFFFu);
    EXPECT_EQ(Pixel(target, 5, 5), 0xFFFFFFu);  // discarded
}
