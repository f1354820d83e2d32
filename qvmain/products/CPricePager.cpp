/*
 * Turns clicks on the page buttons into a page number and a window of ten pages, without touching
 * widgets or the database. Base() ties the parts together: group times ten plus a slide of -9 to
 * 9. After a click the caller queries currentPage, then calls Update with the resulting page
 * count.
 */
#include "CPricePager.h"

#include <algorithm>

void CPricePager::Reset()
{
    currentPage = 1;
    pageCount = 1;
    m_group = 1;
    m_shift = 0;
    m_groupCount = 1;
    m_marked = 1;
}

CPricePager::Layout CPricePager::Update(bool hasRows, int w, int h)
{
    Layout out;
    if (!hasRows)
        return out;
    const long base = Base();
    out.captions[kPrev] = QStringLiteral("<<");
    out.captions[kNext] = QStringLiteral(">>");
    for (int k = 1; k <= 10; ++k)
        out.captions[k] = QString::number(std::min<long>(base - 10 + k, pageCount));
    // Rounds up: 21 pages make (21 + 9) / 10 = 3 groups.
    m_groupCount = int((pageCount + 9) / 10);

    out.shown[kPrev] = m_group > 1 || currentPage != 1;
    out.shown[1] = true;
    for (int k = 2; k <= 9; ++k)
        out.shown[k] = base - 10 + k <= pageCount;
    out.shown[10] = base <= pageCount;
    out.shown[kNext] = m_group < m_groupCount;

    for (bool s : out.shown)
        out.shownCount += s ? 1 : 0;
    int x = w / 2 - 15 * out.shownCount - 9;
    for (int i = 0; i < kButtons; ++i) {
        if (!out.shown[i])
            continue;
        out.rects[i] = QRect(x, h - 32, kButtonWidth, 24);
        x += kButtonStep;
    }
    return out;
}

// With base 10 and 25 pages, button 10 selects page 10 and slides the base to 11, so page 10 now
// sits on button 9 and page 11 is in reach. Button 1 mirrors this. A slide beyond 9 either way
// becomes a whole group, which leaves the base value continuous.
void CPricePager::OnPageButton(int k)
{
    const long base = Base();
    if (k == 1) {
        currentPage = base - 9;
        if (currentPage > 1) {
            --m_shift;
            if (m_shift < -9) {
                --m_group;
                m_shift = 0;
            }
        }
        m_marked = currentPage < 2 ? 1 : 2;
    } else if (k == 10) {
        currentPage = base;
        if (currentPage < pageCount) {
            ++m_shift;
            if (m_shift > 9) {
                ++m_group;
                m_shift = 0;
            }
        }
        m_marked = currentPage < pageCount ? 9 : 10;
    } else if (k >= 2 && k <= 9) {
        currentPage = base - 10 + k;
        m_marked = k;
    }
}

void CPricePager::OnPrevGroup()
{
    // From group 2 without a slide this lands on page 2, button 2; from group 1 the page falls
    // below 1 and the window returns to its start.
    --m_group;
    currentPage = long(m_group - 1) * 10 + m_shift + 2;
    if (currentPage <= 1) {
        m_group = 1;
        currentPage = 1;
        m_shift = 0;
    }
    m_marked = currentPage == 1 ? 1 : 2;
}

void CPricePager::OnNextGroup()
{
    m_group = std::min(m_group + 1, m_groupCount);
    currentPage = std::min<long>(long(m_group - 1) * 10 + m_shift + 2, pageCount);
    m_marked = currentPage == pageCount ? 1 : 2;
}

void CPricePager::OnButton(int slot)
{
    if (slot == kPrev)
        OnPrevGroup();
    else if (slot == kNext)
        OnNextGroup();
    else
        OnPageButton(slot);
}
