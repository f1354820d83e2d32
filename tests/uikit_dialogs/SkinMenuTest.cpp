/*
 * Checks the skinned popup menu in three respects: measured geometry, the rules for adding and
 * finding commands, and the painted pixels. Geometry and painting need popup() first, as the
 * layout is read from the shown menu. Pixels are read from a grab and compared through Near, which
 * takes the expected colour as a COLORREF. The choice of a command is tested through
 * TrackPopupMenu, which blocks, so its keys are queued beforehand.
 */
#include "CSkinMenu.h"
#include "SkinStyle.h"

#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Within a few steps of a colour (gradients are sampled off their ends).
::testing::AssertionResult Near(QRgb px, COLORREF expect, int tolerance)
{
    // QRgb and COLORREF keep red and blue in opposite places, so the colours are compared channel
    // by channel and not as numbers. The pixel must also be fully opaque, which makes a shadow
    // pixel fail whatever its colour.
    const int dr = qAbs(qRed(px) - SkinColor::Red(expect));
    const int dg = qAbs(qGreen(px) - SkinColor::Green(expect));
    const int db = qAbs(qBlue(px) - SkinColor::Blue(expect));
    if (dr <= tolerance && dg <= tolerance && db <= tolerance && qAlpha(px) == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << std::hex << px << " expected ~" << expect;
}

// Fills the menu with an item, a separator and a greyed item, in the order the geometry and
// painting tests index them. The tab in the last text divides the label from its accelerator.
void FillMenu(CSkinMenu& menu)
{
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 1001, QStringLiteral("新增货品"));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString(), -1);
    menu.AppendMenu(CSkinMenu::MfGrayed, 1002, QStringLiteral("删除\tDel"));
}

TEST(SkinMenuTest, ItemGeometryHoldsWithAndWithoutTheApplicationSheet)
{
    for (const QString& sheet : {QString(), SkinStyle::ApplicationStyleSheet()}) {
        SCOPED_TRACE(sheet.isEmpty() ? "no sheet" : "application sheet");
        // The sheet applies to the whole application, so it is cleared again after the loop to
        // keep it out of the other tests.
        qApp->setStyleSheet(sheet);
        CSkinMenu menu;
        FillMenu(menu);
        menu.popup(QPoint(100, 100));
        const QList<QAction*> items = menu.actions();
        // The 7 pixels off the width are 2 at the left and 5 at the right, where the frame line
        // and the 4 pixels of shadow lie. The height adds up the same way: 2 + 22 + 3 + 22 + 6 =
        // 55.
        EXPECT_EQ(menu.actionGeometry(items[0]), QRect(2, 2, menu.width() - 7, 22));
        EXPECT_EQ(menu.actionGeometry(items[1]).height(), 3);
        EXPECT_EQ(menu.actionGeometry(items[2]).height(), 22);
        EXPECT_EQ(menu.height(), 2 + 22 + 3 + 22 + 6);
        // Label and accelerator fit the text area (icon column + 4 at the
        // left, 15 at the right).
        const QFontMetrics fm(menu.font());
        const int needed = 24 + 4 + fm.horizontalAdvance(QStringLiteral("删除")) + 15;
        EXPECT_GE(menu.actionGeometry(items[2]).width(), needed);
        menu.close();
    }
    qApp->setStyleSheet(QString());
}

TEST(SkinMenuTest, APlainMenuWithTheStyleMeasuresTheSame)
{
    QMenu menu;
    // The measures have to come from the style alone, so that an ordinary QMenu matches the
    // skinned one. setStyle does not take ownership, so the shared instance outlives this menu.
    menu.setStyle(CMenuStyleBlend::Instance());
    menu.addAction(QStringLiteral("复制"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("粘贴"));
    menu.popup(QPoint(50, 50));
    EXPECT_EQ(menu.actionGeometry(menu.actions()[0]).topLeft(), QPoint(2, 2));
    EXPECT_EQ(menu.actionGeometry(menu.actions()[0]).height(), 22);
    EXPECT_EQ(menu.actionGeometry(menu.actions()[1]).height(), 3);
    menu.close();
}

TEST(SkinMenuTest, AppendingFollowsTheFlagRules)
{
    CSkinMenu menu;
    // An id of 0 is a separator, and keeps no other flag.
    menu.AppendMenu(CSkinMenu::MfSeparator | CSkinMenu::MfGrayed, 0, QString(), -1);
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 5, QStringLiteral("打印"), 0);
    menu.AppendMenu(CSkinMenu::MfGrayed, 6, QStringLiteral("导出"));
    menu.AppendMenu(CSkinMenu::MfChecked, 7, QStringLiteral("显示停用"));
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0]->isSeparator());
    // MfOwnerDraw is added to entries that were appended without it, here and for the greyed item
    // below, so a comparison of flags must include it.
    EXPECT_EQ(CSkinMenu::FlagsOf(items[0]), unsigned(CSkinMenu::MfOwnerDraw | CSkinMenu::MfSeparator));
    EXPECT_EQ(CSkinMenu::CommandOf(items[1]), 5);
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_EQ(menu.IconSize(), QSize(16, 16));
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_EQ(CSkinMenu::FlagsOf(items[2]), unsigned(CSkinMenu::MfOwnerDraw | CSkinMenu::MfGrayed));
    EXPECT_TRUE(items[3]->isChecked());

    // A larger icon grows the icon cell and the items.
    QPixmap big(24, 24);
    big.fill(Qt::red);
    // The icon cell belongs to the whole menu: one icon of 24 makes it 24 x 24, and an item is
    // then 24 + 6 = 30 high, as 16 + 6 gave 22 before.
    menu.AppendODMenu(QStringLiteral("刷新"), 0, 8, QIcon(big));
    EXPECT_EQ(menu.IconSize(), QSize(24, 24));
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(menu.actionGeometry(menu.ActionOfCommand(8)).height(), 30);
    menu.close();

    // The return value is not the colour just set; that one is read back through
    // BitmapBackColor().
    EXPECT_EQ(menu.SetColor(0xBAEBED), 0xFF000000u);
    EXPECT_EQ(menu.BitmapBackColor(), 0xBAEBEDu);
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_TRUE(menu.actions().isEmpty());
    // With nothing left to destroy, a second call reports false and does no harm.
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST(SkinMenuTest, SubMenusShareColoursAndCommandsAreFoundInThem)
{
    CSkinMenu menu;
    // Set before the submenu is attached, so the colour can reach it only through AppendSubMenu.
    menu.SetTextColor(0x123456);
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 1, QStringLiteral("全部"));
    // Made without a parent; attaching makes it a child of the menu, which then deletes it.
    auto* sub = new CSkinMenu;
    sub->AppendMenu(CSkinMenu::MfOwnerDraw, 11, QStringLiteral("左对齐"));
    sub->AppendMenu(CSkinMenu::MfOwnerDraw, 12, QStringLiteral("右对齐"));
    ASSERT_TRUE(menu.AppendSubMenu(sub, QStringLiteral("对齐")));
    EXPECT_EQ(sub->Look().text, 0x123456u);
    EXPECT_EQ(sub->parent(), &menu);

    int position = -1;
    // The position counts within the menu that holds the command: 12 is the second entry of the
    // submenu, so 1. A miss returns null and sets the position to -1, so no old value is left.
    EXPECT_EQ(menu.FindMenuOfCommand(12, &position), sub);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(menu.FindMenuOfCommand(99, &position), nullptr);
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(menu.ReplaceCommandId(12, 13));
    EXPECT_EQ(menu.FindMenuOfCommand(13), sub);
    // Id 12 was replaced by 13 just before, so there is nothing left to replace.
    EXPECT_FALSE(menu.ReplaceCommandId(12, 14));
}

TEST(SkinMenuTest, TrackPopupMenuReturnsTheChosenCommand)
{
    CSkinMenu menu;
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 21, QStringLiteral("修改"));
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 22, QStringLiteral("删除"));
    QSignalSpy chosen(&menu, &CSkinMenu::CommandChosen);
    // Queued first because TrackPopupMenu returns only when the menu closes. The first Down goes
    // to 21, the second passes over the separator to 22.
    QTimer::singleShot(0, &menu, [&menu] {
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(200, 200)), 22);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 22);

    QTimer::singleShot(0, &menu, [&menu] { QTest::keyClick(&menu, Qt::Key_Escape); });
    // Leaving with Esc answers 0, which can't be mistaken for a command because an entry with id 0
    // is a separator.
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(200, 200)), 0);
}

TEST(SkinMenuTest, PaintsColumnSelectionSeparatorFrameAndShadow)
{
    CSkinMenu menu;
    FillMenu(menu);
    menu.popup(QPoint(100, 100));
    const QList<QAction*> items = menu.actions();
    // Making the item active paints it as hovered without moving the real pointer.
    menu.setActiveAction(items[0]);
    // The shadow is half transparent, so the grab is turned into a format with plain alpha, where
    // colour and alpha can be read separately.
    QImage img = menu.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int W = img.width();
    const int H = img.height();
    const QRect hovered = menu.actionGeometry(items[0]);
    const QRect separator = menu.actionGeometry(items[1]);
    const QRect greyed = menu.actionGeometry(items[2]);

    // Frame line and shadow (black over what lies behind: alpha 120 next
    // to the frame, fading to 30 at the outer edge).
    EXPECT_TRUE(Near(img.pixel(0, 0), 0x787878, 0));
    EXPECT_TRUE(Near(img.pixel(W - 5, H / 2), 0x787878, 0));
    EXPECT_EQ(qAlpha(img.pixel(W - 4, H / 2)), 120);
    EXPECT_EQ(qAlpha(img.pixel(W - 1, H / 2)), 30);
    EXPECT_EQ(qAlpha(img.pixel(W / 2, H - 1)), 30);
    EXPECT_EQ(qAlpha(img.pixel(W - 1, 0)), 0);
    // Icon column gradient, white text area, the separator line.
    EXPECT_TRUE(Near(img.pixel(greyed.left(), greyed.center().y()), CMenuStyleBlend::kColumnFrom, 3));
    EXPECT_TRUE(Near(img.pixel(greyed.right() - 2, greyed.top() + 1), 0xFFFFFF, 0));
    // One sample lies in the text area and the next, 4 pixels in, within the icon column: the line
    // runs across both.
    EXPECT_TRUE(Near(img.pixel(separator.left() + 40, separator.top() + 1), CMenuStyleBlend::kSeparator, 0));
    EXPECT_TRUE(Near(img.pixel(separator.left() + 4, separator.top() + 1), CMenuStyleBlend::kSeparator, 0));
    // The hovered item: the selection gradient, framed.
    EXPECT_TRUE(Near(img.pixel(hovered.right() - 3, hovered.top() + 2), CMenuStyleBlend::kSelectionTop, 6));
    EXPECT_TRUE(Near(img.pixel(hovered.right() - 3, hovered.bottom() - 2), CMenuStyleBlend::kSelectionBottom, 6));

    // A greyed item under the pointer shows the selection too.
    menu.setActiveAction(items[2]);
    img = menu.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(Near(img.pixel(greyed.right() - 3, greyed.top() + 2), CMenuStyleBlend::kSelectionTop, 6));
    // Only one item is active at a time, so the first row must be white again.
    EXPECT_TRUE(Near(img.pixel(hovered.right() - 3, hovered.top() + 2), 0xFFFFFF, 0));
    menu.close();
}

TEST(SkinMenuTest, CheckedItemGetsTheOrangeBox)
{
    CSkinMenu menu;
    menu.AppendMenu(CSkinMenu::MfChecked, 31, QStringLiteral("显示零库存"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, 32, QStringLiteral("隐藏零库存"));
    menu.popup(QPoint(100, 100));
    const QImage img = menu.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect checked = menu.actionGeometry(menu.actions()[0]);
    const QRect plain = menu.actionGeometry(menu.actions()[1]);
    EXPECT_TRUE(Near(img.pixel(checked.left() + 3, checked.top() + 3), CMenuStyleBlend::kCheck, 0));
    // The outline lies 1 pixel in from the left and the fill begins inside it, so the two samples
    // tell them apart.
    EXPECT_TRUE(Near(img.pixel(checked.left() + 1, checked.top() + 5), MenuColors::Sys::Fixed().highlight, 0));
    // The same spot in the unchecked row must differ clearly, hence the wide tolerance for a check
    // that has to fail.
    EXPECT_FALSE(Near(img.pixel(plain.left() + 3, plain.top() + 3), CMenuStyleBlend::kCheck, 20));
    menu.close();
}

}  // namespace
