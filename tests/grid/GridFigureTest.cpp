// Figures in cells too narrow for them: drawn smaller or as "###", never cut.
#include "CSpreadGrid.h"
#include "GridFigure.h"
#include "GridView.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

GridCellType Kind(CellKind kind)
{
    GridCellType t;
    t.kind = kind;
    return t;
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

    // Text that is no figure is clipped as before.
    EXPECT_EQ(GridFigure::Fit(figure, font, whole / 2, false).text, figure);
}

// The grid draws it so: a figure with no room even in the smallest font is
// drawn exactly as the text "###" would be, not as its last digits.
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
}
