/*
 * Shows borrowed application records as a grid of tiles and turns mouse, keyboard and timer events
 * into signals or into edits of those records. SetIconList takes the records and prepares one
 * picture for each, so an index means the same tile in both lists and in the geometry. Painting,
 * hit testing and partial repaints share the rectangles of GridLayout. Mouse releases and keys
 * meet in Activate, where m_manage decides between opening a function and switching a record on or
 * off. Toggles stay in memory until OnButtonSave writes them or OnButtonCancel resets them.
 */
#include "CAppGroupDlg.h"

#include "AppTypes.h"
#include "CAppInfo.h"
#include "CQVMainServices.h"
#include "FunIconPainter.h"
#include "MainWndNames.h"
#include "QtTimerBackend.h"

#include <CSkinBtn.h>
#include <SkinFont.h>

#include <CSysBLL.h>

#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace MN = MainWndNames;

CAppGroupDlg::CAppGroupDlg(int kind, QWidget* parent, CQVMainServices* main)
    : QWidget(parent), m_kind(kind), m_main(main), m_pictures(FunIconGrid::Pictures::Load()),
      m_cursor([] { return QCursor::pos(); })
{
    // Without tracking, Qt reports moves only while a button is held, and neither the hover frame
    // nor the hover poll would start.
    setMouseTracking(true);
    // Tab brings the keyboard here; a click opens a tile without framing it.
    setFocusPolicy(Qt::TabFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle before it
    // may return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_btnCancel = MakeButton(MN::kGroupCancel);
    m_btnSave = MakeButton(MN::kGroupSave);
    m_btnManage = MakeButton(MN::kGroupManage);
    m_btnAdd = MakeButton(MN::kGroupAdd);
    connect(m_btnAdd, &QPushButton::clicked, this, &CAppGroupDlg::OnButtonAdd);
    connect(m_btnManage, &QPushButton::clicked, this, &CAppGroupDlg::OnButtonManage);
    connect(m_btnSave, &QPushButton::clicked, this, &CAppGroupDlg::OnButtonSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAppGroupDlg::OnButtonCancel);
    SetTimers(std::make_unique<QtTimerBackend>());
}

CAppGroupDlg::~CAppGroupDlg() = default;

CSkinBtn* CAppGroupDlg::MakeButton(const QString& text)
{
    // Link-like captions on the group's own background, hidden until the
    // mouse comes over the group.
    auto* button = new CSkinBtn(text, this);
    button->SetTextColors(SkinColor::Rgb(0x1E, 0x5E, 0xB0), SkinColor::Rgb(0xE8, 0x6A, 0x10));
    button->hide();
    return button;
}

QString CAppGroupDlg::GroupTitle(int kind) { return AppTypes::GroupTitle(kind); }

// The records are borrowed and must outlive their stay in m_items. Hover and press are dropped
// because their indices may now mean other tiles; the keyboard's tile is kept where it still
// exists: tile 7 becomes 4 when five records come, and -1 when none do.
void CAppGroupDlg::SetIconList(int kind, std::vector<CAppInfo*> items)
{
    m_kind = kind;
    m_items = std::move(items);
    m_itemPictures.clear();
    for (const CAppInfo* item : m_items) {
        // The greying is done once here, not on each paint, so a change of availability needs a
        // new pass through this method.
        FunIconGrid::RecordPictures pictures = FunIconGrid::RecordPictures::Of(*item);
        if (!IsAvailable(*item))
            pictures.icon = FunIconPainter::Greyed(pictures.icon);
        m_itemPictures.push_back(std::move(pictures));
    }
    m_hovered = -1;
    m_pressed = -1;
    if (m_focused >= int(m_items.size()))
        m_focused = m_items.empty() ? -1 : int(m_items.size()) - 1;
    update();
}

void CAppGroupDlg::SetAvailability(std::function<bool(const CAppInfo&)> available)
{
    m_available = std::move(available);
    // The list is passed by value: m_items is copied before SetIconList moves the copy back into
    // it.
    SetIconList(m_kind, m_items);
}

// With no test set, all functions count as available.
bool CAppGroupDlg::IsAvailable(const CAppInfo& item) const { return !m_available || m_available(item); }

void CAppGroupDlg::SetRowsShown(int itemsPerRow, bool expanded)
{
    // At least 1, since the keyboard methods divide by it to find rows and columns.
    m_itemsPerRow = std::max(1, itemsPerRow);
    m_expanded = expanded;
    // A collapse keeps the frame on a tile that is still drawn.
    if (m_focused >= ItemsShown())
        m_focused = ItemsShown() - 1;
    update();
}

void CAppGroupDlg::SetTimers(std::unique_ptr<ITimerBackend> timers)
{
    m_timers = std::move(timers);
    m_timers->SetTickHandler([this](int id) { OnTimer(id); });
    // The next mouse move then starts the hover poll on the new backend.
    m_hoverTimer = false;
}

void CAppGroupDlg::SetCursorSource(std::function<QPoint()> cursor) { m_cursor = std::move(cursor); }

// Hit testing, painting and the arrows stop at this count, so tiles hidden by a collapse cannot be
// reached: 20 records at 8 per row give 8 while collapsed.
int CAppGroupDlg::ItemsShown() const
{
    const int count = int(m_items.size());
    return m_expanded ? count : std::min(count, m_itemsPerRow);
}

FunIconGrid::Layout CAppGroupDlg::GridLayout() const
{
    // The first icon starts at x 10 + 16 = 26 and y 10 + 25 + 16 = 51, below the title.
    return {QPoint(kTitleLeft + kIconGap, kTitleTop + kTitleHeight + kIconGap), m_itemsPerRow, kRowHeight};
}

QRect CAppGroupDlg::IconRect(int index) const { return GridLayout().IconRect(index); }

QRect CAppGroupDlg::ItemRect(int index) const { return GridLayout().CellRect(index); }

QRect CAppGroupDlg::TileRect(int index) const { return FunIconGrid::TileRect(IconRect(index)); }

QRect CAppGroupDlg::BadgeRect(int index) const { return FunIconGrid::BadgeRect(IconRect(index)); }

// The add tile is told from the others by its name alone. The index must be a valid one; nothing
// checks it here.
bool CAppGroupDlg::HasBadge(int index) const { return m_items[size_t(index)]->FuncName != MN::kAddAppTile; }

bool CAppGroupDlg::IsOnlyAddTile() const { return m_items.size() == 1 && !HasBadge(0); }

int CAppGroupDlg::HitTest(const QPoint& pos) const
{
    if (!m_manage)
        return GridLayout().HitTest(pos, ItemsShown());
    // In the manage mode a click chooses with the badge it lands on; the
    // add tile, which has none, takes its whole cell.
    for (int i = 0; i < ItemsShown(); ++i)
        if ((HasBadge(i) ? BadgeRect(i) : ItemRect(i)).contains(pos))
            return i;
    return -1;
}

// Mouse moves arrive in quick succession, so an unchanged index returns at once and a changed one
// repaints just the old and the new tile. The badge is joined to the frame because it may reach
// outside it.
void CAppGroupDlg::SetHovered(int index)
{
    if (index == m_hovered)
        return;
    if (m_hovered >= 0)
        update(FunIconGrid::FrameRect(IconRect(m_hovered)).united(BadgeRect(m_hovered)));
    m_hovered = index;
    if (m_hovered >= 0)
        update(FunIconGrid::FrameRect(IconRect(m_hovered)).united(BadgeRect(m_hovered)));
}

void CAppGroupDlg::ShowNormalButtons()
{
    m_btnAdd->show();
    m_btnManage->show();
    m_btnSave->hide();
    m_btnCancel->hide();
}

void CAppGroupDlg::OnButtonAdd() { emit OpenRequested(m_kind, MN::kAppCenterTab, 1); }

// The use is recorded even when there is nothing to manage and the mode does not start.
void CAppGroupDlg::OnButtonManage()
{
    if (m_main)
        m_main->AddOperateInfo(MN::kOpManageApps);
    if (m_items.empty() || IsOnlyAddTile())
        return;
    m_manage = true;
    m_manageTicks = 0;
    m_timers->SetTimer(kManageTimer, kManageTickMs);
    // The poll would bring back or hide the normal buttons under the manage mode. It stays off
    // until a mouse move after the mode has ended, as mouseMoveEvent does not start it while
    // m_manage is set.
    m_timers->KillTimer(kHoverTimer);
    m_hoverTimer = false;
    m_btnAdd->hide();
    m_btnManage->hide();
    m_btnSave->show();
    m_btnCancel->show();
    update();
}

// Writes the records that Activate marked with workState 1, also one toggled twice and so back at
// its old value. The signal comes after the loop because its receiver may replace the records, and
// it is sent even when nothing was marked.
void CAppGroupDlg::OnButtonSave()
{
    ShowNormalButtons();
    m_timers->KillTimer(kManageTimer);
    m_manage = false;
    if (m_main) {
        for (const CAppInfo* item : m_items) {
            if (item->workState != 1)
                continue;
            // A failed write is not told: the refresh shows what is stored.
            (void)CSysBLL().UpdateAppUse(m_main->m_db, item->FuncCode, item->IsUse);
            // The bit is added to those already waiting in the mask, so refreshes asked for
            // earlier are kept; the flag below is then true for them too.
            m_main->m_nAppGroupMask.fetch_or(AppTypes::RefreshBit(item->FuncType));
        }
        m_main->m_bAppDataChanged = m_main->m_nAppGroupMask.load() != 0;
    }
    // The main window replaces this group's records here.
    emit AppDataChanged();
    update();
}

// Serves the button, the timeout and a click on the add tile in the manage mode. Clearing
// workState keeps a later save from writing the dropped toggles.
void CAppGroupDlg::OnButtonCancel()
{
    ShowNormalButtons();
    m_timers->KillTimer(kManageTimer);
    m_manage = false;
    m_manageTicks = 0;
    // The home lists hold only shown applications: all of them are on.
    for (CAppInfo* item : m_items) {
        item->workState = 0;
        item->IsUse = 1;
    }
    update();
}

void CAppGroupDlg::OnTimer(int id)
{
    if (id == kManageTimer) {
        // Tick 180 still keeps the mode and tick 181 ends it. The count starts with the mode, and
        // clicks on badges do not restart it.
        if (++m_manageTicks > kManageTimeoutTicks)
            OnButtonCancel();
    } else if (id == kHoverTimer) {
        CheckHover();
    }
}

// Compares the mouse with the group in screen coordinates at each poll. With a height of 150 and
// the slack of 20, y 169 is still inside and y 170 is out. Leaving stops the poll, which the next
// mouse move over the group starts again.
void CAppGroupDlg::CheckHover()
{
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    if (!window.adjusted(0, 0, 0, kHoverSlack).contains(m_cursor())) {
        m_pressed = -1;
        m_timers->KillTimer(kHoverTimer);
        m_hoverTimer = false;
        m_inside = false;
        m_btnAdd->hide();
        m_btnManage->hide();
        update();
        return;
    }
    // The part below runs once per stay, so the panel is not asked to expand at every tick.
    if (m_inside)
        return;
    if (int(m_items.size()) > m_itemsPerRow)
        emit ExpandButtonWanted(m_kind);
    m_btnAdd->show();
    m_btnManage->show();
    m_inside = true;
    update();
}

// The tip follows HitTest, so in the manage mode it appears over a badge and not over the rest of
// the tile. Passing the cell to showText makes Qt hide the tip once the mouse leaves that cell.
bool CAppGroupDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = HitTest(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const CAppInfo& item = *m_items[size_t(i)];
        QString text = item.Desc.isEmpty() ? item.FuncName : item.Desc;
        if (!IsAvailable(item))
            text += QStringLiteral("\n") + MN::kTileNotReady;
        QToolTip::showText(help->globalPos(), text, this, ItemRect(i));
        return true;
    }
    return QWidget::event(event);
}

// Save lies on the place of add, and cancel on that of manage, since the two pairs are shown in
// turn. The corners are inclusive, which makes a button 49 pixels wide and leaves one pixel
// between neighbours after the shift by 50.
void CAppGroupDlg::resizeEvent(QResizeEvent*)
{
    const QRect add(QPoint(width() - 100, 10), QPoint(width() - 52, 24));
    m_btnAdd->setGeometry(add);
    m_btnSave->setGeometry(add);
    m_btnManage->setGeometry(add.translated(50, 0));
    m_btnCancel->setGeometry(add.translated(50, 0));
}

void CAppGroupDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    if (m_inside || m_kind == 2) {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, m_inside ? QColor(236, 246, 255) : QColor(249, 253, 255));
        g.setColorAt(1, Qt::white);
        p.fillRect(r, g);
    } else {
        p.fillRect(r, Qt::white);
    }
    if (m_kind != 4) {
        QLinearGradient line(0, 0, r.width(), 0);
        line.setColorAt(0, QColor(188, 209, 230));
        line.setColorAt(1, QColor(253, 255, 255));
        p.fillRect(QRect(0, 0, r.width(), 1), line);
    }
    const QString title = GroupTitle(m_kind);
    // The background is already painted here; a group without a title or records shows nothing
    // more.
    if (title.isEmpty() || m_items.empty())
        return;
    QFont bold = SkinFont::PointFont(QStringLiteral("宋体"), 100);
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(56, 56, 56));
    const QRect titleRect(kTitleLeft, kTitleTop, std::max(0, r.width() - 60 - kTitleLeft), kTitleHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(title, Qt::ElideRight, titleRect.width()));
    for (int i = 0; i < ItemsShown(); ++i)
        PaintItem(p, i);
}

// Gathers the tile's state for the grid painter. In the manage mode all tiles carry the frame of
// their on or off state; otherwise just the hovered one does, if it can open. An IsUse other than
// 1 counts as off.
void CAppGroupDlg::PaintItem(QPainter& p, int index) const
{
    const CAppInfo& item = *m_items[size_t(index)];
    const bool available = IsAvailable(item);
    using FunIconGrid::Frame;
    using FunIconGrid::Badge;
    FunIconGrid::Item look;
    const FunIconGrid::RecordPictures& pictures = m_itemPictures[size_t(index)];
    look.icon = &pictures.icon;
    look.name = item.FuncName;
    look.mark = pictures.mark;
    const Frame stateFrame = item.IsUse == 1 ? Frame::Hover : Frame::Off;
    if (m_manage)
        look.frame = stateFrame;
    else if (index == m_hovered && available)
        look.frame = stateFrame;
    if (m_manage && HasBadge(index))
        look.badge = item.IsUse == 1 ? Badge::On : Badge::Off;
    look.pressed = index == m_pressed && index == m_hovered;
    look.dimmed = !available;
    look.focused = index == m_focused && hasFocus();
    FunIconGrid::PaintItem(p, IconRect(index), look, m_pictures);
}

void CAppGroupDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_manage && !m_hoverTimer) {
        m_hoverTimer = true;
        m_timers->SetTimer(kHoverTimer, kHoverTickMs);
    }
    // This compares with the hover of the previous move, so it has to stand before SetHovered.
    if (m_pressed != m_hovered)
        m_pressed = -1;
    const int hit = HitTest(event->position().toPoint());
    SetHovered(hit);
    const bool hand = hit >= 0 && (m_manage || IsAvailable(*m_items[size_t(hit)]));
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CAppGroupDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = HitTest(event->position().toPoint());
    // A press counts when an earlier move has already made the tile the hovered one.
    m_pressed = hit >= 0 && hit == m_hovered ? hit : -1;
    if (m_pressed >= 0)
        update(FunIconGrid::FrameRect(IconRect(m_pressed)));
}

// The tile under the release point is activated; m_pressed serves the pressed look. Activate comes
// last because it may replace the records.
void CAppGroupDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed >= 0)
        update(FunIconGrid::FrameRect(IconRect(pressed)));
    const int hit = HitTest(event->position().toPoint());
    if (hit < 0)
        return;
    SetHovered(hit);
    Activate(hit);
}

void CAppGroupDlg::Activate(int index)
{
    CAppInfo& item = *m_items[size_t(index)];
    // The name is copied: opening may rebuild the home lists and with them
    // this record.
    const QString name = item.FuncName;
    if (!m_manage) {
        if (IsAvailable(item))
            emit OpenRequested(m_kind, name, index);
        return;
    }
    // The add tile leaves the manage mode first, which drops unsaved toggles, and then opens.
    if (!HasBadge(index)) {
        OnButtonCancel();
        emit OpenRequested(m_kind, name, index);
        return;
    }
    // Changes the record in memory; workState 1 marks it for OnButtonSave.
    item.IsUse = item.IsUse == 1 ? 0 : 1;
    item.workState = 1;
    update();
}

void CAppGroupDlg::leaveEvent(QEvent*)
{
    // The frame goes with the mouse; the buttons stay until the hover
    // timer finds the mouse away from the group.
    m_pressed = -1;
    SetHovered(-1);
}

// Also called with the unchanged index when the focus comes or goes, because PaintItem draws the
// frame by hasFocus. TileFocused is held back while the group lacks the focus.
void CAppGroupDlg::SetFocused(int index)
{
    if (m_focused >= 0 && m_focused < ItemsShown())
        update(FunIconGrid::FrameRect(IconRect(m_focused)));
    m_focused = index;
    if (m_focused < 0)
        return;
    update(FunIconGrid::FrameRect(IconRect(m_focused)));
    if (hasFocus())
        emit TileFocused(m_focused);
}

void CAppGroupDlg::ForgetFocusedTile()
{
    if (hasFocus())
        return;
    SetFocused(-1);
}

// With 20 tiles at 8 per row the last row starts at 19 / 8 * 8 = 16. Up at column 5 would give 21
// and is cut to tile 19; Down at column 5 gives tile 5. The index is set before setFocus so that
// focusInEvent finds a valid tile and keeps it.
bool CAppGroupDlg::EnterByArrow(int key, int column)
{
    const int shown = ItemsShown();
    if (shown == 0)
        return false;
    const int lastRowStart = (shown - 1) / m_itemsPerRow * m_itemsPerRow;
    switch (key) {
    case Qt::Key_Down:
        m_focused = std::min(column, std::min(m_itemsPerRow, shown) - 1);
        break;
    case Qt::Key_Up:
        m_focused = std::min(lastRowStart + column, shown - 1);
        break;
    case Qt::Key_Left:
        m_focused = shown - 1;
        break;
    default:
        m_focused = 0;
        break;
    }
    // focusInEvent frames the tile.
    setFocus(Qt::OtherFocusReason);
    return hasFocus();
}

// Needs a framed tile, which keyPressEvent checks. Left and Right run on across rows: at 8 per
// row, Right on tile 7 leads to 8. With 20 tiles, Down from 13 aims at 21 and lands on 19, while
// Down from 17 gives -1.
int CAppGroupDlg::ArrowTarget(int key) const
{
    const int shown = ItemsShown();
    const int row = m_focused / m_itemsPerRow;
    switch (key) {
    case Qt::Key_Left:
        return m_focused > 0 ? m_focused - 1 : -1;
    case Qt::Key_Right:
        return m_focused < shown - 1 ? m_focused + 1 : -1;
    case Qt::Key_Up:
        return row > 0 ? m_focused - m_itemsPerRow : -1;
    case Qt::Key_Down:
        // From the row above a short last row: its last tile.
        return row < (shown - 1) / m_itemsPerRow ? std::min(shown - 1, m_focused + m_itemsPerRow) : -1;
    default:
        return -1;
    }
}

void CAppGroupDlg::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const int shown = ItemsShown();
    if (shown == 0)
        return;
    // A tile remembered from the last visit is framed again; the direction of Tab counts when
    // there is none.
    if (m_focused < 0 || m_focused >= shown)
        SetFocused(event->reason() == Qt::BacktabFocusReason ? shown - 1 : 0);
    else
        SetFocused(m_focused);
}

void CAppGroupDlg::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The index is kept for the next visit; this call just repaints the tile without its frame.
    SetFocused(m_focused);
}

void CAppGroupDlg::keyPressEvent(QKeyEvent* event)
{
    const int shown = ItemsShown();
    if (shown == 0 || m_focused < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    int next = m_focused;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        next = ArrowTarget(event->key());
        if (next < 0) {
            // Accepted although the frame stays, so that the key does not also travel to the
            // parent widget. The column lets the receiver go on in line: tile 19 at 8 per row
            // reports 3.
            event->accept();
            emit ArrowPastEdge(event->key(), m_focused % m_itemsPerRow);
            return;
        }
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = shown - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        // In the manage mode this toggles the framed tile without any test of its badge.
        Activate(m_focused);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    SetFocused(next);
}
