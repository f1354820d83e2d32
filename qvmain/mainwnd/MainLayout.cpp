/*
 * Works out the main window's rectangles from its client size, keeping no state between calls.
 * Left-hand controls have fixed places, right-hand ones are measured back from the width, and only
 * the panels' bottoms follow the height. The badge flag moves the forum button, and the badge and
 * online-users field follow it.
 */
#include "MainLayout.h"

namespace {
// The rectangles are given as left, top, right, bottom (right and bottom
// outside), as the window system measures them.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
}  // namespace

bool MainLayout::BadgeShown(const QString& msgCount)
{
    return !msgCount.isEmpty() && msgCount != QLatin1String("(0)") && msgCount != QLatin1String("0");
}

MainLayout MainLayout::Compute(const QSize& client, bool badgeShown)
{
    const int w = client.width();
    const int h = client.height();
    MainLayout l;
    l.head = Ltrb(9, 9, 51, 51);
    l.mood = Ltrb(61, 34, 391, 54);
    l.tabStrip = Ltrb(6, 57, w - 1, 84);
    l.tabFiller = Ltrb(1, 57, 6, 84);
    l.close = Ltrb(w - 36, 0, w, 24);
    l.maximize = Ltrb(w - 63, 0, w - 36, 24);
    l.minimize = Ltrb(w - 90, 0, w - 63, 24);
    l.settings = Ltrb(w - 150, 5, w - 102, 25);
    l.help = Ltrb(w - 210, 5, w - 162, 25);
    l.question = Ltrb(w - 270, 5, w - 222, 25);
    l.forum = badgeShown ? Ltrb(w - 352, 5, w - 304, 25) : Ltrb(w - 330, 5, w - 282, 25);
    // QRect::right() is the last pixel inside, hence the + 1: at width 820 with a badge, forum
    // ends at 516 and the badge spans 516 to 550.
    const int forumRight = l.forum.right() + 1;
    l.badge = Ltrb(forumRight, 5, l.question.left(), 25);
    l.onlineUsers = Ltrb(forumRight - 230, 5, forumRight - 50, 25);
    l.priceSearch = Ltrb(w - 35, 32, w - 10, 52);
    l.priceBox = Ltrb(w - 255, 34, w - 37, 50);
    l.homePanel = Ltrb(1, 84, w - 1, h - 24);
    l.lockPanel = Ltrb(1, 56, w - 1, h - 24);
    l.page = l.homePanel;
    return l;
}
