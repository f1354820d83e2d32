// Texts in cells too narrow for them: drawn smaller, a figure as "###" and
// any other text with "…", never cut at the cell's edges; a cut text's tip
// is its whole text.
#include "CSpreadGrid.h"
#include "GridFigure.h"
#include "GridView.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

GridCellType Kind(CellKind kind)
{
    GridCellType t;
    t.kind = kind;
    return t;
}

// What the grid's tip says after a hover over the cell: empty when no tip
// shows.
QString TipOver(GridView& view, int row, int col)
{
    const QPoint centre = view.cellRect(row, col).center();
    QWidget* viewport = view.childAt(centre);
    if (!viewport)
        return QStringLiteral("(no pane)");
    QHelpEvent hover(QEvent::ToolTip, viewport->mapFrom(&view, centre), view.mapToGlobal(centre));
    QApplication::sendEvent(viewport, &hover);
    for (QLabel* tip : view.findChildren<QLabel*>())
        if (tip->windowFlags().testFlag(Qt::ToolTip))
            return tip->isVisible() ? tip->text() : QString();
    return QStringLiteral("(no tip label)");
}

// Whether a column of pixels inside the rectangle holds ink of the text
// colour rather than the cell's back colour.
bool InkIn(const QImage& image, const QRect& strip, QRgb back)
{
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (image.pixel(x, y) != back)
                return true;
    return false;
}

}  // namespace

TEST(GridFigure, WhatCountsAsAFigure)
{
    struct Case {
        QString text;
        CellKind kind;
        Qt::Alignment align;
        bool figure;
    };
    const Case cases[] = {
        {QStringLiteral("-￥19,775.51"), CellKind::Currency, Qt::AlignRight, true},
        {QStringLiteral("1.5"), CellKind::Number, Qt::AlignLeft, true},   // a number cell, however aligned
        {QStringLiteral("-8982.00"), CellKind::Static, Qt::AlignRight, true},
        {QStringLiteral("12.5%"), CellKind::Static, Qt::AlignRight, true},
        {QStringLiteral("9006.00"), CellKind::Static, Qt::AlignLeft, false},  // codes and phones lean left
        {QStringLiteral("***"), CellKind::Static, Qt::AlignRight, false},
        {QStringLiteral("2026-12-01"), CellKind::Static, Qt::AlignRight, false},
        {QStringLiteral("可口可乐"), CellKind::Static, Qt::AlignRight, false},
        {QStringLiteral("100"), CellKind::Button, Qt::AlignRight, false},
        {QString(), CellKind::Currency, Qt::AlignRight, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridFigure::IsFigure(c.text, Kind(c.kind), c.align), c.figure) << c.text.toStdString();
}

TEST(GridFigure, ATooWideFigureTakesASmallerFontThenHashes)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    const QString figure = QStringLiteral("-￥19,775.51");
    const int whole = QFontMetrics(font).horizontalAdvance(figure);

    const GridFigure::Shown roomy = GridFigure::Fit(figure, font, whole, true);
    EXPECT_EQ(roomy.text, figure);
    EXPECT_EQ(roomy.font.pixelSize(), 12);

    const GridFigure::Shown tight = GridFigure::Fit(figure, font, whole - 6, true);
    EXPECT_EQ(tight.text, figure);
    EXPECT_LT(tight.font.pixelSize(), 12);
    EXPECT_GE(tight.font.pixelSize(), 8);
    EXPECT_LE(QFontMetrics(tight.font).horizontalAdvance(figure), whole - 6);

    const GridFigure::Shown none = GridFigure::Fit(figure, font, whole / 2, true);
    EXPECT_EQ(none.text, QStringLiteral("###"));
    EXPECT_EQ(none.font.pixelSize(), 12);

}

TEST(GridFigure, ATooWideTextTakesASmallerFontThenEndsInAnEllipsis)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    const QString name = QStringLiteral("金龙鱼粮油（青岛）");
    const int whole = QFontMetrics(font).horizontalAdvance(name);
    struct Case {
        int room;
        bool smaller;  // else cut with "…"
    };
    for (const Case& c : {Case{whole - 8, true}, Case{whole / 2, false}, Case{40, false}}) {
        SCOPED_TRACE(c.room);
        const GridFigure::Shown shown = GridFigure::Fit(name, font, c.room, false);
        EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), c.room);
        if (c.smaller) {
            EXPECT_EQ(shown.text, name);
            EXPECT_LT(shown.font.pixelSize(), 12);
            EXPECT_GE(shown.font.pixelSize(), 8);
        } else {
            ASSERT_TRUE(shown.text.endsWith(QChar(0x2026))) << shown.text.toStdString();
            EXPECT_TRUE(name.startsWith(shown.text.chopped(1)));
            EXPECT_EQ(shown.font.pixelSize(), 12);
        }
    }
}

// The grid draws it so: a figure with no room even in the smallest font is
// drawn exactly as the text "###" would be, not as its last digits, and
// hovering it tells the figure.
TEST(GridFigure, TheGridDrawsAFigureWithoutRoomAsHashes)
{
    CSpreadGrid g;
    g.resize(300, 120);
    SSSetMaxCols(&g, 2);
    SSSetMaxRows(&g, 3);
    SpreadCellType money;
    SSSetTypeCurrencyEx(&g, &money, 0, 2, -1e12, 1e12, u'.', u',', true, QString(QChar(0xFFE5)));
    SSSetCellType(&g, 1, 1, &money);
    SpreadCellType right;
    SSSetTypeStaticText(&g, &right, SpreadArg::kTextRight);
    SSSetCellType(&g, 1, 2, &right);
    SSSetText(&g, 1, 1, QStringLiteral("-19775.51"));
    SSSetText(&g, 1, 2, QStringLiteral("###"));
    // Room for "###" (the cells keep 7 pixels free), for the figure in no font.
    const QFont font = g.view().cellFont(g.modelRow(1), 1);
    SSSetColWidthInPixels(&g, 1, QFontMetrics(font).horizontalAdvance(QStringLiteral("###")) + 7 + 6);
    SSSetActiveCell(&g, 2, 3);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();

    const QImage shot = g.view().grab().toImage();
    const QRect figure = g.view().cellRect(g.modelRow(1), 1);
    const QRect hashes = g.view().cellRect(g.modelRow(2), 1);
    ASSERT_FALSE(figure.isEmpty());
    ASSERT_EQ(figure.size(), hashes.size());
    EXPECT_EQ(shot.copy(figure), shot.copy(hashes)) << "the figure is drawn cut";
    const QString whole = g.model().displayText(g.modelRow(1), 1);
    ASSERT_TRUE(whole.contains(QStringLiteral("19,775.51"))) << whole.toStdString();
    EXPECT_EQ(TipOver(g.view(), g.modelRow(1), 1), whole);
    EXPECT_EQ(TipOver(g.view(), g.modelRow(2), 1), QString()) << "the text \"###\" is shown whole";
}

// A size header of the clothing bill in its 40-pixel column: drawn whole in
// a smaller font or cut at its end with "…", never cut at both ends, and
// hovering it tells the whole text when it is cut.
TEST(GridFigure, AHeaderTooWideForItsColumnShowsWholeOrElidedWithItsTip)
{
    const QString size = QStringLiteral("48/170/M");
    for (const bool bigFont : {false, true}) {
        SCOPED_TRACE(bigFont ? "a header font too big for two thirds" : "the grid's font");
        CSpreadGrid g;
        g.resize(300, 120);
        SSSetMaxCols(&g, 3);
        SSSetMaxRows(&g, 2);
        const int head = g.modelRow(0);
        QFont font = g.view().cellFont(head, 1);
        if (bigFont) {
            font.setPixelSize(20);
            SSSetFont(&g, 1, 0, font);
        }
        SSSetText(&g, 1, 0, size);
        SSSetColWidthInPixels(&g, 1, 40);
        SSSetColWidthInPixels(&g, 2, 40);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QApplication::processEvents();
        const QRect cell = g.view().cellRect(head, 1);
        ASSERT_EQ(cell.width(), 40);
        const int room = GridFigure::TextRect(cell).width();
        const GridFigure::Shown shown = GridFigure::InCell(g.model(), head, 1, font, room);
        const bool cut = shown.text != size;
        if (cut) {
            ASSERT_TRUE(shown.text.endsWith(QChar(0x2026))) << shown.text.toStdString();
            EXPECT_TRUE(size.startsWith(shown.text.chopped(1)));
        } else {
            EXPECT_LT(shown.font.pixelSize(), font.pixelSize());
        }
        // Two thirds of 20 px is still too wide; the grid's own font may or
        // may not fit at two thirds.
        if (bigFont) {
            EXPECT_TRUE(cut);
        }
        // The next header holds what the first should show, in its font: it
        // fits, so it is drawn as it is.
        SSSetText(&g, 2, 0, shown.text);
        SSSetFont(&g, 2, 0, shown.font);
        QApplication::processEvents();

        const QImage shot = g.view().grab().toImage();
        EXPECT_EQ(shot.copy(cell), shot.copy(g.view().cellRect(head, 2))) << "the header is not drawn as shown";
        // No ink between the text's room and the cell's lines, where a text
        // cut at the cell's edges would run.
        const QRgb back = shot.pixel(cell.left() + 1, cell.top() + 1);
        const QRect inner = GridFigure::TextRect(cell);
        EXPECT_FALSE(InkIn(shot, QRect(cell.left(), cell.top(), inner.left() - cell.left(), cell.height() - 1), back));
        EXPECT_FALSE(InkIn(shot, QRect(inner.right() + 1, cell.top(), cell.right() - inner.right() - 1, cell.height() - 1),
                           back));
        EXPECT_EQ(TipOver(g.view(), head, 1), cut ? size : QString());
    }
}
