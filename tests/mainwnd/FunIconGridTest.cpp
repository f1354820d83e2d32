// The shared icon-grid painter: cells and hit test of both grids, and the
// pictures an item is drawn with in each state.
#include "FunIconGrid.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Solid(const QColor& c, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return image;
}

}  // namespace

TEST(FunIconGrid, CellsFollowTheFirstIconInRowsOfThePitch)
{
    // The home group's first icon at (26, 51), eight a row; the chooser's at
    // (20, 50) with one a row in a narrow window.
    const FunIconGrid::Layout group{QPoint(26, 51), 8};
    EXPECT_EQ(group.IconRect(0), QRect(26, 51, 48, 48));
    EXPECT_EQ(group.CellRect(0), QRect(10, 51, 80, 80));
    EXPECT_EQ(group.CellRect(9), QRect(10 + 86, 151, 80, 80));
    EXPECT_EQ(group.HitTest(QPoint(10 + 86 + 5, 160), 10), 9);
    EXPECT_EQ(group.HitTest(QPoint(10 + 86 + 5, 160), 9), -1);  // not an item
    EXPECT_EQ(group.HitTest(QPoint(92, 60), 10), -1);           // the gap between two cells

    const FunIconGrid::Layout narrow{QPoint(20, 50), 0};
    EXPECT_EQ(narrow.IconRect(2), QRect(20, 250, 48, 48));

    const QRect icon(26, 51, 48, 48);
    EXPECT_EQ(FunIconGrid::FrameRect(icon), QRect(QPoint(10, 41), QPoint(89, 120)));
    EXPECT_EQ(FunIconGrid::BadgeRect(icon), QRect(QPoint(54, 49), QPoint(75, 70)));
    EXPECT_EQ(FunIconGrid::NameRect(icon), QRect(QPoint(10, 104), QPoint(89, 128)));
}

TEST(FunIconGrid, SkinPicturesStandInAndAreDrawnByState)
{
    const FunIconGrid::Pictures skin = FunIconGrid::Pictures::Load();
    EXPECT_EQ(skin.hover.size(), QSize(80, 80));
    EXPECT_EQ(skin.off.size(), QSize(80, 80));
    EXPECT_EQ(skin.badgeOn.size(), QSize(22, 22));
    EXPECT_EQ(skin.badgeOff.size(), QSize(22, 22));

    FunIconGrid::Pictures pictures{Solid(Qt::blue, 80), Solid(Qt::gray, 80), Solid(Qt::green, 22),
                                   Solid(Qt::red, 22)};
    const QImage icon = Solid(Qt::yellow, 48);
    const QRect at(26, 51, 48, 48);
    struct Case {
        FunIconGrid::Frame frame;
        FunIconGrid::Badge badge;
        bool pressed;
        QRgb frameCorner;  // just inside the frame's top-left corner
        QRgb badgeCentre;
        QRgb iconCorner;   // the icon's top-left pixel
    };
    const Case cases[] = {
        {FunIconGrid::Frame::None, FunIconGrid::Badge::None, false, qRgb(255, 255, 255), qRgb(255, 255, 0),
         qRgb(255, 255, 0)},
        {FunIconGrid::Frame::Hover, FunIconGrid::Badge::On, false, qRgb(0, 0, 255), qRgb(0, 255, 0),
         qRgb(255, 255, 0)},
        {FunIconGrid::Frame::Off, FunIconGrid::Badge::Off, true, qRgb(160, 160, 164), qRgb(255, 0, 0),
         qRgb(160, 160, 164)},
    };
    for (const Case& c : cases) {
        QImage canvas(200, 200, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            FunIconGrid::Item item;
            item.icon = &icon;
            item.name = QStringLiteral("进货单");
            item.frame = c.frame;
            item.badge = c.badge;
            item.pressed = c.pressed;
            FunIconGrid::PaintItem(p, at, item, pictures);
        }
        const QRect frame = FunIconGrid::FrameRect(at);
        EXPECT_EQ(canvas.pixel(frame.topLeft() + QPoint(1, 1)), c.frameCorner);
        EXPECT_EQ(canvas.pixel(FunIconGrid::BadgeRect(at).center()), c.badgeCentre);
        // Pressed, the icon moves one pixel lower right.
        EXPECT_EQ(canvas.pixel(at.topLeft()), c.iconCorner);
        EXPECT_EQ(canvas.pixel(at.topLeft() + QPoint(1, 1)), qRgb(255, 255, 0));
    }
}
