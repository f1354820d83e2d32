// The print template chooser's layout: items per row by the width, the two
// grids' heights by their rows, the scroll range, and the pixel scrolling.
#include "CPrintFuncIconDlg.h"
#include "CPrintTemplateSelDlg.h"
#include "ChooserLayout.h"
#include "PrintTestKit.h"

#include <CSkinScrollBar.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

TEST(ChooserLayout, RowsHeightsAndRange)
{
    const struct {
        int width, height, count1, count2;
        int perRow, grid1, grid2, range;
    } cases[] = {
        {500, 400, 12, 9, 5, 350, 250, 225},
        {60, 400, 3, 0, 1, 350, 0, 0},      // narrower than one item: still one per row
        {84, 400, 1, 1, 1, 150, 150, 0},
        {850, 400, 10, 11, 9, 250, 250, 125},  // a tenth tile would end at 858
        {1278, 400, 21, 0, 14, 250, 0, 0},
        {500, 400, 0, 9, 5, 0, 250, 0},     // an empty list has no grid
        {500, 10, 0, 0, 5, 0, 0, 0},        // nothing at all scrolls nowhere
    };
    for (const auto& c : cases) {
        const ChooserLayout l = ChooserLayout::Compute(c.width, c.height, c.count1, c.count2);
        EXPECT_EQ(l.itemsPerRow, c.perRow) << c.width << " " << c.count1;
        EXPECT_EQ(l.grid1Height, c.grid1) << c.width << " " << c.count1;
        EXPECT_EQ(l.grid2Height, c.grid2) << c.width << " " << c.count1;
        EXPECT_EQ(l.range, c.range) << c.width << " " << c.count1;
    }
    // However wide: every tile of a row whole inside the width, and no room
    // left for one more.
    for (int width = ChooserLayout::kFirstTileRight; width <= 2000; width += 7) {
        const int perRow = ChooserLayout::Compute(width, 400, 21, 0).itemsPerRow;
        const int lastRight = ChooserLayout::kFirstTileRight + (perRow - 1) * FunIconGrid::kPitch;
        EXPECT_LE(lastRight, width) << width;
        EXPECT_GT(lastRight + FunIconGrid::kPitch, width) << width;
    }
}

// The chooser on the seeded kinds: 21 in use, none edited.
class ChooserLayoutTest : public PrintFixture {
protected:
    // The last kinds of the order marked edited.
    void MarkEdited(int count)
    {
        main->m_db.execDML(QStringLiteral("update NoteType set FIsEdited = 1 where FCode in (select FCode from NoteType "
                                          "order by FOrderNO desc limit ?)"),
                           {count});
    }
    std::unique_ptr<CPrintTemplateSelDlg> Chooser(int width, int height)
    {
        auto chooser = std::make_unique<CPrintTemplateSelDlg>(*main);
        chooser->resize(width, height);
        chooser->show();
        QApplication::processEvents();
        return chooser;
    }
};

TEST_F(ChooserLayoutTest, TwelveAndNineKindsOnFiveHundredPixels)
{
    MarkEdited(9);
    auto chooser = Chooser(500, 400);
    EXPECT_EQ(chooser->Grid1()->Items().size(), 12u);
    EXPECT_EQ(chooser->Grid2()->Items().size(), 9u);
    EXPECT_EQ(chooser->Layout().itemsPerRow, 5);
    EXPECT_EQ(chooser->Grid1()->ItemsPerRow(), 5);
    EXPECT_EQ(chooser->Layout().range, 225);
    ASSERT_TRUE(chooser->ScrollBar()->isVisible());
    const int gridWidth = 500 - CSkinScrollBar::kArrow;
    EXPECT_EQ(chooser->Grid1()->geometry(), QRect(0, 0, gridWidth, 350));
    EXPECT_EQ(chooser->Grid2()->geometry(), QRect(0, 350, gridWidth, 250));
    EXPECT_EQ(chooser->ScrollBar()->geometry(), QRect(gridWidth, 0, CSkinScrollBar::kArrow, 400));
    // The sixth kind starts the second row.
    EXPECT_EQ(chooser->Grid1()->IconRect(5), QRect(20, 150, 48, 48));
    EXPECT_EQ(chooser->Grid1()->IconRect(4), QRect(20 + 4 * 86, 50, 48, 48));
}

TEST_F(ChooserLayoutTest, ScrollingMovesByPixelsWithinTheRange)
{
    MarkEdited(9);
    auto chooser = Chooser(500, 400);
    CSkinScrollBar* bar = chooser->ScrollBar();
    const auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(100, 100), chooser->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chooser.get(), &e);
    };
    wheel(120);  // up at the top: stays
    EXPECT_EQ(chooser->Position(), 0);
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(chooser->Position(), 2);
    emit bar->scrolled(CSkinScrollBar::PageDown, bar->Pos());
    EXPECT_EQ(chooser->Position(), 27);
    emit bar->scrolled(CSkinScrollBar::LineUp, bar->Pos());
    EXPECT_EQ(chooser->Position(), 26);
    EXPECT_EQ(bar->Pos(), 26);
    EXPECT_EQ(chooser->Grid1()->y(), -26);
    EXPECT_EQ(chooser->Grid2()->y(), 350 - 26);
    emit bar->scrolled(CSkinScrollBar::ThumbTrack, 1000);
    EXPECT_EQ(chooser->Position(), 225);
    EXPECT_EQ(bar->Pos(), 225);
    emit bar->scrolled(CSkinScrollBar::PageDown, bar->Pos());
    EXPECT_EQ(chooser->Position(), 225);
    EXPECT_EQ(chooser->Grid2()->geometry().bottom() + 1, 400 - 25);

    // Taller than the content: back to the top, nothing to scroll.
    chooser->resize(500, 700);
    QApplication::processEvents();
    EXPECT_EQ(chooser->Layout().range, 0);
    EXPECT_EQ(chooser->Position(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(chooser->Grid1()->width(), 500);
}

TEST_F(ChooserLayoutTest, NarrowAndEmptyChoosers)
{
    {
        auto chooser = Chooser(60, 400);
        EXPECT_EQ(chooser->Layout().itemsPerRow, 1);
        EXPECT_EQ(chooser->Grid1()->height(), 21 * 100 + 50);
        EXPECT_EQ(chooser->Grid2()->height(), 0);
        EXPECT_EQ(chooser->Grid1()->IconRect(1), QRect(20, 150, 48, 48));
    }
    main->m_db.execDML(QStringLiteral("update NoteType set FInUse = 0"));
    auto chooser = Chooser(500, 10);
    EXPECT_TRUE(chooser->Grid1()->Items().empty());
    EXPECT_EQ(chooser->Grid1()->height(), 0);
    EXPECT_EQ(chooser->Grid2()->height(), 0);
    EXPECT_EQ(chooser->Layout().range, 0);
    EXPECT_FALSE(chooser->ScrollBar()->isVisible());
    chooser->ScrollBy(50);
    EXPECT_EQ(chooser->Position(), 0);
}

// Records the keys that reach it.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST_F(ChooserLayoutTest, EscStopsAtTheChooser)
{
    KeyRecorder parent;
    auto* chooser = new CPrintTemplateSelDlg(*main, &parent);
    parent.resize(500, 400);
    chooser->resize(500, 400);
    parent.show();
    QTest::keyClick(chooser, Qt::Key_Escape);
    QTest::keyClick(chooser, Qt::Key_A);
    EXPECT_EQ(parent.keys, QList<int>{Qt::Key_A});
}

}  // namespace
