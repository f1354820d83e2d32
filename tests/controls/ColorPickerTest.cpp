/*
 * Checks the palette's colour table, hit test and placement as plain functions, then the button
 * and palette together through mouse events. PickerWindow::Open presses the button without
 * releasing it, and each test sends the remaining moves and the release to the palette itself. The
 * outcome is read back from the button only after Settle, because a pick is finished by queued
 * events.
 */
#include "CColorPalette.h"
#include "CColorPickerBtn.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The point of a cell inside the palette (its border included).
QPoint CellPoint(int column, int row) { return QPoint(1 + column * 10 + 4, 1 + row * 10 + 4); }

// The button is a child of window, which is declared first and deletes it.
struct PickerWindow {
    QWidget window;
    CColorPickerBtn* button = new CColorPickerBtn(&window);
    PickerWindow()
    {
        window.resize(200, 100);
        button->setGeometry(20, 20, 44, 24);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    CColorPalette* Open()
    {
        // Only a press: the palette opens on it, and the test decides where the release lands.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        CColorPalette* p = button->Palette();
        // An ASSERT cannot be used in a function that returns a value, so a null palette is
        // reported here and each caller stops on it by its own ASSERT.
        EXPECT_NE(p, nullptr);
        if (p) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        }
        return p;
    }
    // The queued end of a pick.
    void Settle()
    {
        // Handling one event may queue another, so several rounds are run.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

}  // namespace

TEST(ColorPalette, CellColours)
{
    EXPECT_EQ(CColorPalette::CellColor(0), 0xFFFFFFu);
    // Cells are numbered row * 19 + column, so 2 * 19 is column 0 of row 2, and 11 * 19 + 18 = 227
    // is the last cell.
    EXPECT_EQ(CColorPalette::CellColor(2 * 19), SkinColor::Rgb(209, 209, 209));
    EXPECT_EQ(CColorPalette::CellColor(10 * 19), SkinColor::Rgb(23, 23, 23));
    EXPECT_EQ(CColorPalette::CellColor(11 * 19), 0u);
    EXPECT_EQ(CColorPalette::CellColor(1), 0u);                                // column 1, row 0: black
    EXPECT_EQ(CColorPalette::CellColor(18), SkinColor::Rgb(102, 255, 0));      // column 18, row 0
    EXPECT_EQ(CColorPalette::CellColor(11 * 19 + 18), SkinColor::Rgb(255, 255, 255));
    // Cells lie 10 pixels apart after a border of one: x = 24 gives column 2 and y = 14 gives row
    // 1, so the index is 21.
    EXPECT_EQ(CColorPalette::CellAt(QPoint(24, 14)), 19 + 2);
    EXPECT_EQ(CColorPalette::CellAt(QPoint(19, 14)), -1);  // a grid line
    EXPECT_EQ(CColorPalette::CellAt(QPoint(24, 19)), -1);
    // Twelve rows end at y = 121, so 125 is already below them.
    EXPECT_EQ(CColorPalette::CellAt(QPoint(24, 125)), -1);  // the strip
}

TEST(ColorPalette, Placement)
{
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        QRect button;
        QPoint expected;
    };
    // The palette is 191 wide and 150 high. From x = 1000 it would reach 1191, so it moves left to
    // 833; from y = 719 it would reach 869, past 768, so it moves up to 569.
    const Case cases[] = {
        {QRect(100, 100, 40, 20), QPoint(100, 119)},        // under the button, overlapping by one
        {QRect(1000, 100, 20, 20), QPoint(1024 - 191, 119)},  // never past the right edge
        {QRect(-30, 100, 40, 20), QPoint(0, 119)},
        {QRect(100, 700, 40, 20), QPoint(100, 719 - 150)},  // above near the bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorPalette::PalettePosition(c.button, screen), c.expected);
}

TEST(ColorPicker, DragAndReleaseOnACell)
{
    PickerWindow w;
    QSignalSpy clicked(w.button, &QPushButton::clicked);
    CColorPalette* palette = w.Open();
    ASSERT_NE(palette, nullptr);
    QTest::mouseMove(palette, CellPoint(0, 2));
    EXPECT_EQ(palette->CurrentColor(), SkinColor::Rgb(209, 209, 209));
    QTest::mouseRelease(palette, Qt::LeftButton, {}, CellPoint(0, 2));
    w.Settle();
    EXPECT_FALSE(w.button->IsPaletteOpen());
    EXPECT_EQ(w.button->GetColor(), SkinColor::Rgb(209, 209, 209));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ColorPicker, ReleaseWithoutMovingKeepsThePaletteForAClick)
{
    PickerWindow w;
    CColorPalette* palette = w.Open();
    ASSERT_NE(palette, nullptr);
    // The release is sent to the palette but at the spot of the press on the button, as when a
    // user clicks without moving. The position goes through global coordinates because the two
    // widgets have different origins.
    QTest::mouseRelease(palette, Qt::LeftButton, {}, palette->mapFromGlobal(w.button->mapToGlobal(QPoint(10, 10))));
    w.Settle();
    ASSERT_TRUE(w.button->IsPaletteOpen());
    // Over a grid line the last cell's colour stays.
    QTest::mouseMove(palette, CellPoint(7, 3));
    // Five pixels right of x = 75 is 80, on the line between columns 7 and 8.
    QTest::mouseMove(palette, CellPoint(7, 3) + QPoint(5, 0));
    EXPECT_EQ(palette->CurrentColor(), CColorPalette::CellColor(3 * 19 + 7));
    QTest::mouseClick(palette, Qt::LeftButton, {}, CellPoint(7, 3));
    w.Settle();
    EXPECT_FALSE(w.button->IsPaletteOpen());
    EXPECT_EQ(w.button->GetColor(), CColorPalette::CellColor(3 * 19 + 7));
}

TEST(ColorPicker, ReleaseOutsideOrOverTheStripKeepsTheColour)
{
    // The first point is outside the palette altogether; the second is inside it, but at y = 135
    // it is below the cells.
    for (const QPoint& release : {QPoint(300, 300), QPoint(60, 135)}) {
        PickerWindow w;
        w.button->SetColor(0x0000FF);
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        CColorPalette* palette = w.Open();
        ASSERT_NE(palette, nullptr);
        // Passing over a cell first shows that its colour is given up again on leaving the cells,
        // unlike on a grid line, where it stays.
        QTest::mouseMove(palette, CellPoint(5, 5));
        QTest::mouseMove(palette, release);
        EXPECT_EQ(palette->CurrentColor(), 0x0000FFu);
        QTest::mouseRelease(palette, Qt::LeftButton, {}, release);
        w.Settle();
        EXPECT_FALSE(w.button->IsPaletteOpen());
        EXPECT_EQ(w.button->GetColor(), 0x0000FFu);
        // The palette closes in both cases, but without a pick the button sends no clicked signal.
        EXPECT_EQ(clicked.count(), 0);
    }
}
