/*
 * Builds popup menus from flags and command ids and paints them itself. Each appended item becomes
 * a QAction that carries its id as data and its flags as a property, and the lookups and the
 * chosen command are read back from there. Layout stays with QMenu: the item size measured by the
 * style is written into a style sheet, and the paint handler draws each item into the rectangle
 * QMenu gives it. Icons can enlarge the shared icon cell, which rewrites that sheet.
 */
#include "CSkinMenu.h"

#include "SkinFont.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {
const char* const kFlagsProperty = "skinMenuFlags";
}  // namespace

CSkinMenu::CSkinMenu(QWidget* parent) : QMenu(parent)
{
    setStyle(CMenuStyleBlend::Instance());
    // The font must be set before UpdateGeometrySheet, which measures with it.
    setFont(SkinFont::Default());
    // The shadow is drawn with alpha over what lies behind the menu.
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(CMenuStyleBlend::kFrameMargins);
    UpdateGeometrySheet();
    connect(this, &QMenu::triggered, this, [this](QAction* action) {
        // Actions without data read as 0 and emit nothing.
        if (const int id = CommandOf(action))
            emit CommandChosen(id);
    });
}

CSkinMenu::~CSkinMenu() = default;

bool CSkinMenu::CreatePopupMenu()
{
    // Only clears the mark left by DestroyMenu; items already in the menu stay.
    m_destroyed = false;
    return true;
}

bool CSkinMenu::AppendMenu(unsigned flags, int id, const QString& text, int icon)
{
    Q_UNUSED(icon);
    return AddItem(text, flags, id, QIcon());
}

bool CSkinMenu::AppendODMenu(const QString& text, unsigned flags, int id, const QIcon& icon)
{
    return AddItem(text, flags, id, icon);
}

bool CSkinMenu::AppendSubMenu(CSkinMenu* sub, const QString& text, unsigned flags)
{
    if (!sub || sub == this)
        return false;
    // The colours are copied at this moment, so set them before appending; later changes to this
    // menu do not reach the sub-menu. A colour of 0 leaves the sub-menu's own in place.
    if (m_look.text)
        sub->m_look.text = m_look.text;
    if (m_look.selFill)
        sub->m_look.selFill = m_look.selFill;
    if (m_look.selBorder)
        sub->m_look.selBorder = m_look.selBorder;
    // Passing the window flags keeps the sub-menu a popup, as setParent without them would reset
    // them. Being a child also lets DestroyMenu find it.
    sub->setParent(this, sub->windowFlags());
    sub->setTitle(text);
    QAction* action = addMenu(sub);
    action->setProperty(kFlagsProperty, flags | MfPopup | MfOwnerDraw);
    action->setEnabled(!(flags & (MfGrayed | MfDisabled)));
    m_destroyed = false;
    return true;
}

bool CSkinMenu::AddItem(const QString& text, unsigned flags, int id, const QIcon& icon)
{
    QAction* action = nullptr;
    if (id == 0) {
        action = addSeparator();
        flags = MfOwnerDraw | MfSeparator;
    } else {
        flags |= MfOwnerDraw;
        action = addAction(text);
        action->setData(id);
        action->setEnabled(!(flags & (MfGrayed | MfDisabled)));
        // A check mark needs a checkable action, so only items appended with MfChecked become
        // checkable.
        if (flags & MfChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (!icon.isNull()) {
            action->setIcon(icon);
            // Starts as an invalid size; an icon that lists no sizes leaves it so, and the cell
            // keeps its size. An icon with 16 and 24 pixel pictures grows a 16 × 16 cell to 24 ×
            // 24. The cell never shrinks, not even in DestroyMenu.
            QSize largest;
            for (const QSize& s : icon.availableSizes())
                largest = largest.expandedTo(s);
            const QSize grown = m_look.iconCell.expandedTo(largest);
            if (largest.isValid() && grown != m_look.iconCell) {
                m_look.iconCell = grown;
                UpdateGeometrySheet();
            }
        }
    }
    action->setProperty(kFlagsProperty, flags);
    m_destroyed = false;
    return true;
}

COLORREF CSkinMenu::SetColor(COLORREF back)
{
    const COLORREF previous = m_bitmapBack;
    m_bitmapBack = back;
    return previous;
}

int CSkinMenu::TrackPopupMenu(const QPoint& screenPos)
{
    // Blocks until the menu closes; exec gives null when nothing was chosen, which CommandOf turns
    // into 0. CommandChosen is emitted for the same choice, so a caller should act on one of the
    // two.
    return CommandOf(exec(screenPos));
}

bool CSkinMenu::DestroyMenu()
{
    if (m_destroyed)
        return false;
    // Direct children only: deeper sub-menus are deleted by their own parents, and listing them
    // here would delete them twice. clear() does not delete sub-menus, so they are deleted
    // separately.
    const QList<CSkinMenu*> subs = findChildren<CSkinMenu*>(Qt::FindDirectChildrenOnly);
    clear();
    qDeleteAll(subs);
    m_destroyed = true;
    return true;
}

CSkinMenu* CSkinMenu::FindMenuOfCommand(int id, int* position)
{
    const QList<QAction*> list = actions();
    for (int i = 0; i < list.size(); ++i) {
        // An id of 0 is never matched, because separators and sub-menu entries read as 0 too.
        if (id != 0 && CommandOf(list[i]) == id) {
            if (position)
                *position = i;
            return this;
        }
    }
    // Sub-menus come after all of this menu's own items, so an id used twice is found here first.
    // A sub-menu without a match writes -1 to position, and a later match overwrites it.
    for (QAction* action : list)
        if (auto* sub = qobject_cast<CSkinMenu*>(action->menu()))
            if (CSkinMenu* found = sub->FindMenuOfCommand(id, position))
                return found;
    if (position)
        *position = -1;
    return nullptr;
}

bool CSkinMenu::ReplaceCommandId(int oldId, int newId)
{
    int position = -1;
    CSkinMenu* menu = FindMenuOfCommand(oldId, &position);
    if (!menu)
        return false;
    // The position counts within the menu that was found, which may be a sub-menu. Only the first
    // match changes, and a new id of 0 would make the item unfindable.
    menu->actions().at(position)->setData(newId);
    return true;
}

// Looks at this menu only; FindMenuOfCommand also searches the sub-menus.
QAction* CSkinMenu::ActionOfCommand(int id) const
{
    for (QAction* action : actions())
        if (id != 0 && CommandOf(action) == id)
            return action;
    return nullptr;
}

int CSkinMenu::CommandOf(const QAction* action)
{
    return action ? action->data().toInt() : 0;
}

// The flags as they were when appended: later changes to the action's enabled or checked state do
// not show here.
unsigned CSkinMenu::FlagsOf(const QAction* action)
{
    return action ? action->property(kFlagsProperty).toUInt() : 0;
}

void CSkinMenu::UpdateGeometrySheet()
{
    // An item without text, so the measured width holds only the fixed parts. With a 16 pixel cell
    // the left padding is 16 + 8 + 4 = 28, which is where DrawItem starts the label.
    QStyleOptionMenuItem probe;
    probe.menuItemType = QStyleOptionMenuItem::Normal;
    probe.font = font();
    const QSize measured = CMenuStyleBlend::MeasureItem(probe, m_look.iconCell);
    const int left = m_look.iconCell.width() + CMenuStyleBlend::kColumnExtra + CMenuStyleBlend::kTextIndent;
    // The measured width less the text, split into the two paddings.
    const int right = qMax(CMenuStyleBlend::kTextRightInset, measured.width() - left);
    setStyleSheet(QStringLiteral("CSkinMenu { background: transparent; border: none; padding: 0px; margin: 0px; }"
                                 "CSkinMenu::item { margin: 0px; padding: 0px %1px 0px %2px;"
                                 " min-height: %3px; max-height: %3px; }"
                                 "CSkinMenu::separator { margin: 0px; height: %4px; }")
                      .arg(right)
                      .arg(left)
                      .arg(measured.height())
                      .arg(CMenuStyleBlend::kSeparatorHeight));
}

// Does not call QMenu's own handler, so the style sheet affects the geometry but not the painting.
void CSkinMenu::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    CMenuStyleBlend::DrawFrame(p, size());
    for (QAction* action : actions()) {
        const QRect r = actionGeometry(action);
        if (!action->isVisible() || r.isEmpty() || !r.intersects(event->rect()))
            continue;
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, action);
        // Set after initStyleOption, so that DrawItem gets the rectangle of this very item.
        opt.rect = r;
        CMenuStyleBlend::DrawItem(p, opt, m_look);
    }
}
