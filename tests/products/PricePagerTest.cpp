// The result pager of the price search: what its twelve buttons show after
// a search and after each kind of click.
#include "CPricePager.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 400;

// The query clamps the page as the library does.
void Clamp(CPricePager& pager) { pager.currentPage = std::clamp(pager.currentPage, 1L, pager.pageCount); }

struct Case {
    const char* what;
    long pages;
    std::vector<int> clicks;  // slots: 0 "<<", 1..10, 11 ">>"
    long page;
    QStringList captions;  // the shown buttons, left to right
    // This is a slot number, not a page: with captions << and 2 to 11, page 10 stands in slot 9.
    int marked;
    int firstX;
};

QStringList Numbers(int first, int last)
{
    QStringList out;
    // Both ends are included, so Numbers(2, 11) gives ten captions.
    for (int n = first; n <= last; ++n)
        out << QString::number(n);
    return out;
}

}  // namespace

TEST(PricePager, ButtonsAfterSearchesAndClicks)
{
    const int half = kWidth / 2;
    // Shown buttons stand 30 pixels apart and the row is centred, so firstX is half - 15 * shown -
    // 9: eleven buttons give 450 - 174 = 276. Button 10 clicked twice first goes to page 10 and
    // shows 2 to 11; slot 10 then means page 11, and the numbers move on to 3 to 12.
    const Case cases[] = {
        {"25 pages after a search", 25, {}, 1, Numbers(1, 10) << QStringLiteral(">>"), 1, half - 174},
        {"25 pages, button 10", 25, {10}, 10,
         QStringList{QStringLiteral("<<")} << Numbers(2, 11) << QStringLiteral(">>"), 9, half - 189},
        {"25 pages, >> from the first group", 25, {11}, 12,
         QStringList{QStringLiteral("<<")} << Numbers(11, 20) << QStringLiteral(">>"), 2, half - 189},
        {"11 pages, >>", 11, {11}, 11, {QStringLiteral("<<"), QStringLiteral("11")}, 1, half - 39},
        {"a single page", 1, {}, 1, {QStringLiteral("1")}, 1, half - 24},
        {"<< on page 1", 25, {0}, 1, Numbers(1, 10) << QStringLiteral(">>"), 1, half - 174},
        {"button 1 showing page 1", 25, {1}, 1, Numbers(1, 10) << QStringLiteral(">>"), 1, half - 174},
        {"25 pages, button 10 twice", 25, {10, 10}, 11,
         QStringList{QStringLiteral("<<")} << Numbers(3, 12) << QStringLiteral(">>"), 9, half - 189},
        {"25 pages, >> then <<", 25, {11, 0}, 2,
         QStringList{QStringLiteral("<<")} << Numbers(1, 10) << QStringLiteral(">>"), 2, half - 189},
        {"25 pages, >> twice", 25, {11, 11}, 22,
         QStringList{QStringLiteral("<<")} << Numbers(21, 25), 2, half - 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPricePager pager;
        pager.Reset();
        // Every case has at least one page, as std::clamp needs an upper bound that is not below
        // the lower one.
        pager.pageCount = c.pages;
        Clamp(pager);
        (void)pager.Update(true, kWidth, kHeight);
        // Each click is followed by the clamp and an Update(), because the page a slot stands for
        // depends on the numbers shown at that moment.
        for (int slot : c.clicks) {
            pager.OnButton(slot);
            Clamp(pager);
            (void)pager.Update(true, kWidth, kHeight);
        }
        // One more Update() without a click must change nothing: page, mark and captions are all
        // checked after it.
        const CPricePager::Layout layout = pager.Update(true, kWidth, kHeight);
        EXPECT_EQ(pager.currentPage, c.page);
        EXPECT_EQ(pager.Marked(), c.marked);
        QStringList shown;
        int firstX = -1;
        int lastX = -1;
        for (int slot = 0; slot < CPricePager::kButtons; ++slot) {
            if (!layout.shown[slot])
                continue;
            shown << layout.captions[slot];
            if (firstX < 0)
                firstX = layout.rects[slot].x();
            // The distance is taken between neighbours that are shown, so a hidden slot must leave
            // no gap. With a width of 25 the space between buttons is 5.
            if (lastX >= 0) {
                EXPECT_EQ(layout.rects[slot].x() - lastX, 30);
            }
            lastX = layout.rects[slot].x();
            EXPECT_EQ(layout.rects[slot].top(), kHeight - 32);
            EXPECT_EQ(layout.rects[slot].width(), 25);
        }
        EXPECT_EQ(shown, c.captions);
        EXPECT_EQ(layout.shownCount, shown.size());
        EXPECT_EQ(firstX, c.firstX);
    }
}

// With false for the results, not even the button for page 1 may show, unlike a search that gives
// a single page.
TEST(PricePager, NothingShowsWithoutResults)
{
    CPricePager pager;
    pager.Reset();
    const CPricePager::Layout layout = pager.Update(false, kWidth, kHeight);
    EXPECT_EQ(layout.shownCount, 0);
    EXPECT_TRUE(std::none_of(layout.shown.begin(), layout.shown.end(), [](bool s) { return s; }));
}
