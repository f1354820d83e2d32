/*
 * Keeps the tabs of a picture strip in two lists, those on the strip and those waiting, and moves
 * tabs between them as tabs come and go, the strip is resized or the user scrolls. Which tab is
 * selected is held as a flag in the tab itself, so it survives these moves, while the current and
 * hover indexes refer to strip positions and are worked out again after a removal or reflow.
 * Selection runs through SetCurSel or ActivateTab, which tell the pages by event and the parent by
 * signal. Both arrive synchronously, so a receiver runs in the middle of these methods and may
 * change the lists.
 */
#include "CMarluneSkinTab.h"

#include "InputMethodPlace.h"
#include "SkinDraw.h"

#include <QCoreApplication>

#include <algorithm>

CMarluneSkinTab::CMarluneSkinTab(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the hover pictures would
    // not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // strip itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pages it shows place the input method at their focused field.
    InputMethodPlace::Watch();
}

// The pages belong to their owner; only the tabs go.
CMarluneSkinTab::~CMarluneSkinTab() = default;

QEvent::Type CMarluneSkinTab::PageActivatedEvent()
{
    // Each registerEventType call hands out a new number. The static keeps the first one, so the
    // sender and a page comparing types see the same value.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type CMarluneSkinTab::PageDeactivatedEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void CMarluneSkinTab::SetTabSize(int orientation, const QSize& size, int spacing)
{
    // Any value other than Vertical counts as Horizontal. Only the size along the strip gets a
    // minimum; the other one is taken as given.
    m_orientation = orientation == Vertical ? Vertical : Horizontal;
    m_tabWidth = size.width();
    m_tabHeight = size.height();
    m_spacing = spacing;
    if (m_orientation == Horizontal)
        m_tabWidth = qMax(m_tabWidth, 80);
    else
        m_tabHeight = qMax(m_tabHeight, 120);
    Layout();
}

void CMarluneSkinTab::SetBackBitmap(const QString& path)
{
    m_back = SkinDraw::LoadBitmapFile(path);
    update();
}

void CMarluneSkinTab::SetTabBitmaps(const QString& normal, const QString& hover, const QString& selected,
                                    const QString& close, const QString& closeHover)
{
    m_tab[0] = SkinDraw::LoadBitmapFile(normal);
    m_tab[1] = SkinDraw::LoadBitmapFile(hover);
    m_tab[2] = SkinDraw::LoadBitmapFile(selected);
    // An empty close path leaves the close pictures of an earlier call in place.
    if (!close.isEmpty()) {
        m_close[0] = SkinDraw::LoadBitmapFile(close);
        m_close[1] = SkinDraw::LoadBitmapFile(closeHover);
    }
    update();
}

void CMarluneSkinTab::SetRightArrowBitmaps(const QString& state0, const QString& state1, const QString& state2)
{
    m_rightArrow[0] = SkinDraw::LoadBitmapFile(state0);
    m_rightArrow[1] = SkinDraw::LoadBitmapFile(state1);
    m_rightArrow[2] = SkinDraw::LoadBitmapFile(state2);
    update();
}

void CMarluneSkinTab::SetLeftArrowBitmaps(const QString& state0, const QString& state1, const QString& state2)
{
    m_leftArrow[0] = SkinDraw::LoadBitmapFile(state0);
    m_leftArrow[1] = SkinDraw::LoadBitmapFile(state1);
    m_leftArrow[2] = SkinDraw::LoadBitmapFile(state2);
    update();
}

// Distance from the start of one tab to the start of the next, along the strip.
int CMarluneSkinTab::Step() const
{
    return (m_orientation == Horizontal ? m_tabWidth : m_tabHeight) + m_spacing;
}

int CMarluneSkinTab::Length() const
{
    return m_orientation == Horizontal ? width() : height();
}

bool CMarluneSkinTab::Fits(int count) const
{
    // The first tab always stays in the strip, so position 0 is never empty.
    if (count <= 1)
        return true;
    // One step more than the tabs need must remain, which leaves room at the end. With a step of
    // 100 and a length of 500, three tabs fit (400 < 500) but four do not (500 is not below 500).
    return count <= kMaxVisible && (count + 1) * Step() < Length();
}

int CMarluneSkinTab::IndexOf(const Tabs& tabs, const QString& title) const
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]->title == title)
            return int(i);
    return -1;
}

// Must run after every change to the order of the visible tabs, since painting and hit tests use
// the stored rectangles. The corners are inclusive and the first 2 pixels of each place stay free:
// at width 100 and spacing 0, tab 1 covers x 102 to 199. Waiting tabs keep their old rectangles,
// which are not used.
void CMarluneSkinTab::Layout()
{
    const int step = Step();
    for (size_t i = 0; i < m_visible.size(); ++i) {
        const int at = int(i) * step;
        m_visible[i]->rect = m_orientation == Horizontal
                                 ? QRect(QPoint(2 + at, 0), QPoint(m_tabWidth + at - 1, m_tabHeight - 1))
                                 : QRect(QPoint(0, 2 + at), QPoint(m_tabWidth - 1, m_tabHeight + at - 1));
    }
}

void CMarluneSkinTab::Redraw()
{
    Layout();
    update();
}

void CMarluneSkinTab::SendToPage(QWidget* page, QEvent::Type type)
{
    if (!page)
        return;
    // The event lives on the stack, which sendEvent allows because it returns only after the page
    // has handled it; postEvent would need a heap object.
    QEvent e(type);
    QCoreApplication::sendEvent(page, &e);
}

int CMarluneSkinTab::AddTab(const QString& title, const QString& tooltip, QWidget* page, bool closable,
                            bool activate)
{
    // Cut before the lookup so that it is compared in the form it is stored in. Two long titles
    // with the same first 31 characters therefore count as one tab.
    const QString name = title.left(SkinTabItem::kMaxTitle);
    if (HasTab(name)) {
        ActivateTab(name);
        return -1;
    }
    auto item = std::make_unique<SkinTabItem>();
    item->title = name;
    item->tooltip = tooltip.left(SkinTabItem::kMaxTooltip);
    item->closable = closable;
    item->page = page;
    // The number is used up even when no place is found below. Gaps do no harm, as SelectStep only
    // compares the numbers.
    item->added = m_added++;
    if (Fits(VisibleCount() + 1)) {
        m_visible.push_back(std::move(item));
        Layout();
    } else if (OverflowCount() < kMaxOverflow) {
        m_overflow.push_back(std::move(item));
    } else {
        return 0;
    }
    if (activate)
        ActivateTab(name);
    update();
    return 1;
}

int CMarluneSkinTab::RemoveTab(const QString& title)
{
    const int i = IndexOf(m_visible, title);
    if (i < 0) {
        // A tab waiting in the overflow list goes too, so a closed page
        // never leaves a tab behind that would block opening it again.
        const int k = IndexOf(m_overflow, title);
        if (k < 0)
            return 0;
        m_overflow.erase(m_overflow.begin() + k);
        return 1;
    }
    const int last = VisibleCount() - 1;
    // The successor is the next tab on the strip, else the first waiting tab, which moves into the
    // freed place below, else the tab before. Only the flag is set: no page event and no
    // TabSelected go out from here.
    if (m_visible[size_t(i)]->selected) {
        if (i < last)
            m_visible[size_t(i) + 1]->selected = true;
        else if (!m_overflow.empty())
            m_overflow.front()->selected = true;
        else if (i > 0)
            m_visible[size_t(i) - 1]->selected = true;
    }
    m_visible.erase(m_visible.begin() + i);
    // One tab left the strip, so one waiting tab takes its place at the end.
    if (!m_overflow.empty()) {
        m_visible.push_back(std::move(m_overflow.front()));
        m_overflow.erase(m_overflow.begin());
    }
    if (m_hover >= VisibleCount())
        m_hover = -1;
    m_current = SelectedIndex();
    Redraw();
    return 1;
}

void CMarluneSkinTab::RemoveAllTabs()
{
    // The pages are deleted while the items still hold their pointers; the lists are cleared only
    // afterwards. A tab without a page is fine, as deleting null does nothing.
    for (Tabs* tabs : {&m_visible, &m_overflow})
        for (const auto& item : *tabs)
            delete item->page.data();
    m_visible.clear();
    m_overflow.clear();
    m_current = -1;
    m_hover = -1;
    update();
}

// An index outside the strip is ignored. Selecting the tab that is already selected sends no
// deactivation, but its page still gets the activation event and the signal still goes out.
// Showing and hiding pages is left to ShowPage.
void CMarluneSkinTab::SetCurSel(int index)
{
    if (index < 0 || index >= VisibleCount())
        return;
    m_current = index;
    QWidget* lost = nullptr;
    for (int i = 0; i < VisibleCount(); ++i) {
        SkinTabItem& tab = *m_visible[size_t(i)];
        const bool now = i == index;
        if (tab.selected && !now && tab.page)
            lost = tab.page;
        tab.selected = now;
    }
    for (const auto& tab : m_overflow) {
        if (tab->selected && tab->page)
            lost = tab->page;
        tab->selected = false;
    }
    // Sent only once all flags are set, so a handler that asks for the selection already sees the
    // new one. The losing page hears before the winning one.
    SendToPage(lost, PageDeactivatedEvent());
    if (QWidget* page = m_visible[size_t(index)]->page) {
        SendToPage(page, PageActivatedEvent());
        page->setFocus();
    }
    emit TabSelected(index);
    update();
}

void CMarluneSkinTab::ActivateTab(const QString& title)
{
    if (!HasTab(title))
        return;
    // The flags change in both lists first, so a waiting tab is already marked as selected when it
    // is scrolled in below. Unlike SetCurSel, this also hides the page that loses the selection.
    for (Tabs* tabs : {&m_visible, &m_overflow}) {
        for (const auto& tab : *tabs) {
            const bool now = tab->title == title;
            if (tab->selected && !now && tab->page) {
                SendToPage(tab->page, PageDeactivatedEvent());
                // The event may have taken the page away.
                if (tab->page)
                    tab->page->hide();
            }
            tab->selected = now;
        }
    }
    const int i = IndexOf(m_visible, title);
    if (i >= 0) {
        m_current = i;
        // The parent takes the focus first, so the page its handler shows
        // keeps it.
        if (QWidget* p = parentWidget())
            p->setFocus();
        emit TabSelected(i);
        update();
        return;
    }
    // Scrolling left k + 2 times leaves the tab second from the end; a
    // strip with a single scrolling place needs one time less.
    const int k = IndexOf(m_overflow, title);
    // With H, A, B, C on the strip and D, E waiting, E has k = 1 and needs 3 scrolls: H B C D,
    // then H C D E, then H D E A. With only H and A on the strip, 2 scrolls give H E.
    const int times = k + qMin(2, VisibleCount() - 1);
    for (int n = 0; n < times; ++n)
        ScrollLeft();
    Redraw();
}

void CMarluneSkinTab::SelectAsClicked(int index)
{
    m_current = index;
    SetCurSel(index);
    update();
    emit TabSelected(m_current);
    if (QWidget* page = GetActivePage())
        page->setFocus();
    else if (QWidget* p = parentWidget())
        p->setFocus();
}

void CMarluneSkinTab::SelectStep(int step)
{
    std::vector<const SkinTabItem*> tabs;
    for (const Tabs* list : {&m_visible, &m_overflow})
        for (const auto& tab : *list)
            tabs.push_back(tab.get());
    const int n = int(tabs.size());
    if (n < 2)
        return;
    // The order they were added in, not the strip's: the arrows and the
    // overflow rotate the strip, and a round by key ends where it began.
    std::sort(tabs.begin(), tabs.end(), [](const SkinTabItem* a, const SkinTabItem* b) { return a->added < b->added; });
    const auto selected = std::find_if(tabs.begin(), tabs.end(), [](const SkinTabItem* t) { return t->selected; });
    const int from = selected == tabs.end() ? 0 : int(selected - tabs.begin());
    // The % operator keeps the sign of a negative left side, hence the added n. With 5 tabs, from
    // 0 and step -1 give -1, then 4, the last tab. The title is copied because handlers run below.
    const QString title = tabs[size_t(((from + step) % n + n) % n)]->title;
    if (IndexOf(m_visible, title) < 0)
        ActivateTab(title);
    // Looked up again because the scrolling has moved the tab to a new position.
    const int index = IndexOf(m_visible, title);
    if (index >= 0)
        SelectAsClicked(index);
}

void CMarluneSkinTab::RequestCloseSelected()
{
    const int index = SelectedIndex();
    if (index < 0 || !m_visible[size_t(index)]->closable)
        return;
    // A copy, because the receiver may remove the tab while the signal is still being delivered.
    const QString title = m_visible[size_t(index)]->title;
    emit CloseRequested(title);
}

// An index that matches no visible tab hides all pages, those of waiting tabs included.
void CMarluneSkinTab::ShowPage(int index)
{
    for (int i = 0; i < VisibleCount(); ++i) {
        QWidget* page = m_visible[size_t(i)]->page;
        if (!page)
            continue;
        if (i == index) {
            page->show();
            page->setFocus();
        } else {
            page->hide();
        }
    }
    for (const auto& tab : m_overflow)
        if (tab->page)
            tab->page->hide();
}

void CMarluneSkinTab::ShowActivePage()
{
    const int i = SelectedIndex();
    if (i < 0)
        return;
    if (QWidget* page = m_visible[size_t(i)]->page) {
        page->show();
        page->setFocus();
    }
}

// Null can also mean that the tab exists but has no page; HasTab tells the two apart.
QWidget* CMarluneSkinTab::FindTab(const QString& title) const
{
    for (const Tabs* tabs : {&m_visible, &m_overflow}) {
        const int i = IndexOf(*tabs, title);
        if (i >= 0)
            return (*tabs)[size_t(i)]->page;
    }
    return nullptr;
}

bool CMarluneSkinTab::HasTab(const QString& title) const
{
    return IndexOf(m_visible, title) >= 0 || IndexOf(m_overflow, title) >= 0;
}

QWidget* CMarluneSkinTab::GetActivePage() const
{
    for (const Tabs* tabs : {&m_visible, &m_overflow})
        for (const auto& tab : *tabs)
            if (tab->selected && tab->page)
                return tab->page;
    return nullptr;
}

// The strip after position 0 and the waiting list form a ring, turned here by one place. H A B
// with C D waiting becomes H B C with D A waiting.
void CMarluneSkinTab::ScrollLeft()
{
    if (VisibleCount() < 2 || m_overflow.empty())
        return;
    std::unique_ptr<SkinTabItem> leaving = std::move(m_visible[1]);
    m_visible.erase(m_visible.begin() + 1);
    m_visible.push_back(std::move(m_overflow.front()));
    m_overflow.erase(m_overflow.begin());
    m_overflow.push_back(std::move(leaving));
    Redraw();
}

// Turns the ring the other way and so undoes one ScrollLeft: H A B with C D waiting becomes H D A
// with B C waiting.
void CMarluneSkinTab::ScrollRight()
{
    if (VisibleCount() < 2 || m_overflow.empty())
        return;
    std::unique_ptr<SkinTabItem> leaving = std::move(m_visible.back());
    m_visible.pop_back();
    m_visible.insert(m_visible.begin() + 1, std::move(m_overflow.back()));
    m_overflow.pop_back();
    m_overflow.insert(m_overflow.begin(), std::move(leaving));
    Redraw();
}

void CMarluneSkinTab::Reflow()
{
    bool moved = false;
    // Stops when the waiting list is full, even if the strip is still too short. With B selected,
    // H A B and C waiting become H B with C A waiting; otherwise B goes to the front of the
    // waiting list. Both keep the ring order.
    while (VisibleCount() > 1 && !Fits(VisibleCount()) && OverflowCount() < kMaxOverflow) {
        // The tabs keep their round order; the selected tab stays in view.
        if (m_visible.back()->selected && VisibleCount() > 2) {
            m_overflow.push_back(std::move(m_visible[1]));
            m_visible.erase(m_visible.begin() + 1);
        } else {
            m_overflow.insert(m_overflow.begin(), std::move(m_visible.back()));
            m_visible.pop_back();
        }
        moved = true;
    }
    // Cannot undo the loop above, which moves a tab out only when the count before the move did
    // not fit.
    while (!m_overflow.empty() && Fits(VisibleCount() + 1)) {
        m_visible.push_back(std::move(m_overflow.front()));
        m_overflow.erase(m_overflow.begin());
        moved = true;
    }
    if (moved) {
        if (m_hover >= VisibleCount())
            m_hover = -1;
        m_current = SelectedIndex();
        Redraw();
    }
}

QStringList CMarluneSkinTab::VisibleTitles() const
{
    QStringList titles;
    for (const auto& tab : m_visible)
        titles << tab->title;
    return titles;
}

QStringList CMarluneSkinTab::OverflowTitles() const
{
    QStringList titles;
    for (const auto& tab : m_overflow)
        titles << tab->title;
    return titles;
}

// Reads the flags rather than m_current, so it is right after tabs have moved. The result is -1
// while the selected tab waits in the overflow list.
int CMarluneSkinTab::SelectedIndex() const
{
    for (int i = 0; i < VisibleCount(); ++i)
        if (m_visible[size_t(i)]->selected)
            return i;
    return -1;
}

QRect CMarluneSkinTab::TabRect(int index) const
{
    return index >= 0 && index < VisibleCount() ? m_visible[size_t(index)]->rect : QRect();
}
