#pragma once
#include <QRect>
#include <QString>

#include <array>

// The paging state of the price search under its result table: ten
// numbered page buttons that show a window of ten pages, with a
// previous-group and a next-group button. The window slides by one page
// when the first or the last numbered button is used and jumps by ten with
// the group buttons. The page owns the buttons; this object says what they
// show, which are visible, where they go, and what a click turns to.
//
// Slots of the twelve buttons: 0 "<<", 1 to 10 the numbered buttons,
// 11 ">>".
class CPricePager {
public:
    static constexpr int kButtons = 12;
    static constexpr int kPrev = 0;
    static constexpr int kNext = 11;
    static constexpr int kButtonWidth = 25;
    static constexpr int kButtonStep = 30;

    struct Layout {
        std::array<QString, kButtons> captions;
        std::array<bool, kButtons> shown{};
        std::array<QRect, kButtons> rects;
        int shownCount = 0;
    };

    // Page 1 of group 1: the numbered buttons stand for pages 1 to 10.
    void Reset();
    // base - 10 + k is the page of numbered button k.
    [[nodiscard]] int Base() const { return m_group * 10 + m_shift; }

    // Captions, visibility and places for a page of client size w x h;
    // also takes the group count from the page count. Without result rows
    // nothing is shown.
    Layout Update(bool hasRows, int w, int h);

    // The clicks; each sets the page to query and the button to mark.
    void OnPageButton(int k);
    void OnPrevGroup();
    void OnNextGroup();
    // Slot 0, 1..10 or 11.
    void OnButton(int slot);

    // The page to show; the query clamps it and writes it back.
    long currentPage = 1;
    long pageCount = 1;
    long total = 0;
    [[nodiscard]] int Group() const { return m_group; }
    [[nodiscard]] int Shift() const { return m_shift; }
    [[nodiscard]] int GroupCount() const { return m_groupCount; }
    // The numbered button shown as the current one (1 to 10).
    [[nodiscard]] int Marked() const { return m_marked; }
    void Mark(int k) { m_marked = k; }

private:
    int m_group = 1;
    int m_shift = 0;
    int m_groupCount = 1;
    int m_marked = 1;
};
