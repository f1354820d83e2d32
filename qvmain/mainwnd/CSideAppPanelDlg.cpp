/*
 * Stacks three groups of tiles on one tall child widget and scrolls by moving that widget up
 * behind the panel's visible area. ComputeLayout() turns the width, the tile counts and the expand
 * mask into row counts and the highest position, StackGroups() places the widgets by those row
 * counts, and ClampScroll() fits the bar and the position to the result, so they run in that
 * order. Scrolling by the bar, the wheel or a focused tile ends in ScrollTo(), which keeps
 * content, bar and m_position in step. The groups report back through signals wired in the
 * constructor.
 */
#include "CSideAppPanelDlg.h"

#include "CAppGroupDlg.h"
#include "MainWndNames.h"

#include <CSkinBtn.h>
#include <CSkinScrollBar.h>
#include <SkinScrollTarget.h>

#include <QKeyEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>

namespace MN = MainWndNames;

namespace {

// The kind in each slot, from top to bottom. Each is a single bit, so the same number also picks
// the group in m_expandMask and in the bits given to RefreshGroups(): bits 5 repaint slots 0 and
// 2.
constexpr int kKinds[3] = {4, 2, 1};

const QString& ExpandTip(int slot)
{
    static const QString* const tips[3] = {&MN::kExpandTipShops, &MN::kExpandTipReports, &MN::kExpandTipTools};
    return *tips[slot];
}

}  // namespace

CSideAppPanelDlg::CSideAppPanelDlg(QWidget* parent, CQVMainServices* main) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    m_content->setPalette(pal);
    for (int i = 0; i < 3; ++i) {
        auto* group = new CAppGroupDlg(kKinds[i], m_content, main);
        m_groups[i] = group;
        connect(group, &CAppGroupDlg::OpenRequested, this, &CSideAppPanelDlg::OpenRequested);
        connect(group, &CAppGroupDlg::AppDataChanged, this, &CSideAppPanelDlg::AppDataChanged);
        connect(group, &CAppGroupDlg::ArrowPastEdge, this,
                [this, i](int key, int column) { CrossFrom(i, key, column); });
        connect(group, &CAppGroupDlg::TileFocused, this,
                [this, group](int index) { ScrollIntoView(group, group->TileRect(index)); });
        connect(group, &CAppGroupDlg::ExpandButtonWanted, this, [this](int kind) {
            if (CSkinBtn* button = ExpandButton(kind))
                button->show();
        });
        auto* button = new CSkinBtn(m_content);
        button->SetToolTipText(ExpandTip(i));
        button->hide();
        m_expandButtons[i] = button;
        SetButtonPictures(i);
        connect(button, &QPushButton::clicked, this, [this, i] { ToggleExpand(kKinds[i]); });
    }
    // A child of the panel and not of m_content, so the bar stays put while the content moves.
    m_scrollBar = new CSkinScrollBar(Qt::Vertical, this);
    m_scrollBar->SetPage(kPageStep);
    m_scrollBar->hide();
    connect(m_scrollBar, &CSkinScrollBar::scrolled, this, [this](int action, int pos) {
        if (const auto target = SkinScrollTarget(action, pos, m_position, kLineStep, kPageStep))
            ScrollTo(*target);
    });
}

CSideAppPanelDlg::~CSideAppPanelDlg() = default;

int CSideAppPanelDlg::Slot(int kind)
{
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

CAppGroupDlg* CSideAppPanelDlg::Group(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? nullptr : m_groups[i];
}

CSkinBtn* CSideAppPanelDlg::ExpandButton(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? nullptr : m_expandButtons[i];
}

int CSideAppPanelDlg::Rows(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? 0 : m_rows[i];
}

// The floor of 1 keeps the divisions in ComputeLayout() from dividing by zero. Width 800 gives 700
// / 85 = 8; width 150 gives 50 / 85 = 0, raised to 1.
int CSideAppPanelDlg::ItemsPerRowFor(int width) { return std::max(1, (width - kSideMargin) / kItemWidth); }

// Lays nothing out itself: call RefreshGroups() afterwards so that rows, buttons and scroll range
// follow the new list. A kind without a slot is ignored.
void CSideAppPanelDlg::SetGroup(int kind, std::vector<CAppInfo*> items)
{
    if (CAppGroupDlg* group = Group(kind))
        group->SetIconList(kind, std::move(items));
}

void CSideAppPanelDlg::SetAvailability(std::function<bool(const CAppInfo&)> available)
{
    for (CAppGroupDlg* group : m_groups)
        group->SetAvailability(available);
}

void CSideAppPanelDlg::RefreshGroups(int bits)
{
    // A list that grew or shrank changes the rows, so the whole stack is
    // laid out again, not only the groups of the bits.
    LayoutAll();
    for (int i = 0; i < 3; ++i)
        if (bits == 0 || (bits & kKinds[i]) != 0)
            m_groups[i]->update();
}

void CSideAppPanelDlg::SetButtonPictures(int slot)
{
    const bool expanded = (m_expandMask & kKinds[slot]) != 0;
    const QString stem = expanded ? QStringLiteral("\\Skin2\\expand_up_") : QStringLiteral("\\Skin2\\expand_down_");
    const QString normal = stem + QStringLiteral("normal.bmp");
    const QString on = stem + QStringLiteral("on.bmp");
    m_expandButtons[slot]->SetBitmaps(normal, on, on, normal);
    m_expandButtons[slot]->update();
}

void CSideAppPanelDlg::ComputeLayout()
{
    // Icons per row leave 100 pixels of the width free: the buttons and the
    // skinned bar lie in that margin, so showing the bar changes no row.
    m_itemsPerRow = ItemsPerRowFor(width());
    int rows = 0;
    for (int i = 0; i < 3; ++i) {
        CAppGroupDlg* group = m_groups[i];
        const int count = int(group->Items().size());
        m_expandButtons[i]->setVisible(count > m_itemsPerRow);
        // Rounds up: 17 tiles at 8 per row make (17 + 7) / 8 = 3 rows. An empty group still counts
        // as one row, so it keeps its place in the stack.
        const int allRows = std::max(1, (count + m_itemsPerRow - 1) / m_itemsPerRow);
        m_rows[i] = (m_expandMask & kKinds[i]) != 0 ? allRows : 1;
        group->SetRowsShown(m_itemsPerRow, m_rows[i] > 1);
        rows += m_rows[i];
    }
    // kGroupHeight already covers a group's first row, so only further rows add kRowHeight: rows
    // of 1, 1 and 3 add two. StackGroups() must come to the same sum, or the last scroll position
    // would miss the content's end.
    const int total = 3 * CAppGroupDlg::kGroupHeight + (rows - 3) * CAppGroupDlg::kRowHeight + kBottomMargin;
    m_highest = std::max(0, total - height());
}

void CSideAppPanelDlg::StackGroups()
{
    const int groupWidth = std::max(0, width() - kRightMargin);
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        const int height = CAppGroupDlg::kGroupHeight + (m_rows[i] - 1) * CAppGroupDlg::kRowHeight;
        m_groups[i]->setGeometry(0, top, groupWidth, height);
        m_expandButtons[i]->setGeometry(width() - kRightMargin, top + 10, kExpandButtonSize, kExpandButtonSize);
        m_expandButtons[i]->raise();
        top += height;
    }
    m_content->resize(width(), top + kBottomMargin);
}

void CSideAppPanelDlg::ClampScroll()
{
    m_scrollBar->setGeometry(width() - CSkinScrollBar::kArrow, 0, CSkinScrollBar::kArrow, height());
    // The bar counts pixels: the last position shows the page's end.
    m_scrollBar->SetRange(0, m_highest + kPageStep - 1);
    m_scrollBar->setVisible(m_highest >= 1);
    m_scrollBar->raise();
    // Needed even when nobody scrolled: if m_highest fell from 120 to 40 while the position was
    // 90, this pulls the content and the bar back to 40.
    ScrollTo(m_position);
}

void CSideAppPanelDlg::LayoutAll()
{
    ComputeLayout();
    StackGroups();
    for (int i = 0; i < 3; ++i)
        SetButtonPictures(i);
    ClampScroll();
}

void CSideAppPanelDlg::ToggleExpand(int kind)
{
    const int i = Slot(kind);
    if (i < 0)
        return;
    const int rowsBefore = m_rows[i];
    // Works because a kind is one bit: 1 ^ 4 = 5 expands slot 0 as well, and 5 ^ 4 = 1 collapses
    // it again. The bit stays flipped even when the return below is taken, and shows once the list
    // outgrows one row.
    m_expandMask ^= kind;
    ComputeLayout();
    // A group of one row looks the same either way: nothing moves and its
    // button keeps its picture.
    if (m_rows[i] == rowsBefore)
        return;
    StackGroups();
    for (CAppGroupDlg* group : m_groups)
        group->update();
    SetButtonPictures(i);
    ClampScroll();
}

// Tries the slots outward from the neighbour and stops at the first group whose EnterByArrow()
// answers true: Down from slot 0 tries 1, then 2. When none accepts, nothing happens.
void CSideAppPanelDlg::CrossFrom(int slot, int key, int column)
{
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1;
    for (int i = slot + step; i >= 0 && i < 3; i += step)
        if (m_groups[i]->EnterByArrow(key, column))
            return;
}

// The mapped y already contains the content's offset, so it counts from the panel's visible top
// and m_position is added back to make a target. At height 400 and position 30, a tile ending at
// 450 scrolls to 80.
void CSideAppPanelDlg::ScrollIntoView(const QWidget* child, const QRect& rect)
{
    const int top = child->mapTo(this, rect.topLeft()).y();
    const int bottom = top + rect.height();
    if (top < 0)
        ScrollTo(m_position + top);
    else if (bottom > height())
        ScrollTo(m_position + bottom - height());
}

void CSideAppPanelDlg::ScrollTo(int position)
{
    m_position = std::clamp(position, 0, m_highest);
    m_content->move(0, -m_position);
    m_scrollBar->SetPos(m_position);
}

void CSideAppPanelDlg::Wheel(int delta) { ScrollTo(m_position + (delta > 0 ? -kWheelStep : kWheelStep)); }

void CSideAppPanelDlg::wheelEvent(QWheelEvent* event)
{
    Wheel(event->angleDelta().y());
    event->accept();
}

void CSideAppPanelDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back to the home page, the keyboard starts again at the first
    // tile; the window coming back from minimised (a spontaneous show)
    // keeps the frame where it was.
    if (!event->spontaneous())
        for (CAppGroupDlg* group : m_groups)
            group->ForgetFocusedTile();
}

void CSideAppPanelDlg::resizeEvent(QResizeEvent*)
{
    // Set before LayoutAll(), whose ClampScroll() applies it, so a resize returns to the top.
    m_position = 0;
    LayoutAll();
}

void CSideAppPanelDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc belong to no tile.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // Accepting ends the key here; an ignored one would travel on to the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
