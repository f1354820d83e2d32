/*
 * Supplies a proxy style that measures menu items, paints the menu's frame and shadow, and passes
 * whatever is not about menus to a base style. The virtual overrides are thin: they find the look
 * of the widget and hand over to static routines, which CSkinMenu also calls directly. Polishing
 * reserves the frame and shadow as contents margins, the zeroed metrics keep Qt from adding its
 * own, and the panel is then painted over the whole window, so the margins and the painted frame
 * must agree.
 */
#include "CMenuStyleBlend.h"

#include "CSkinMenu.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

using MenuColors::Sys;

// QProxyStyle takes ownership of the base style, so a caller must not delete the one it passes in.
CMenuStyleBlend::CMenuStyleBlend(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")))
{
}

CMenuStyleBlend::~CMenuStyleBlend() = default;

CMenuStyleBlend* CMenuStyleBlend::Instance()
{
    // Made again should the application object end and a new one start.
    static QPointer<CMenuStyleBlend> style;
    // The QPointer turns null when the application object deletes its children, which is what
    // triggers the new instance. The application object must exist before the call, as it becomes
    // the parent.
    if (!style) {
        style = new CMenuStyleBlend();
        style->setParent(qApp);
    }
    return style;
}

QSize CMenuStyleBlend::MeasureItem(const QStyleOptionMenuItem& opt, const QSize& iconCell, const Sys& sys)
{
    if (opt.menuItemType == QStyleOptionMenuItem::Separator)
        return {kSeparatorHeight, kSeparatorHeight};
    // The same bold rule as in DrawItem; without it a default item's text would be measured
    // narrower than it is painted.
    QFont font = opt.font;
    if (opt.menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setWeight(QFont::Bold);
    const QFontMetrics fm(font);
    // The accelerator's own width is added by the menu's layout.
    const qsizetype tab = opt.text.indexOf(QLatin1Char('\t'));
    QString text = tab < 0 ? opt.text : opt.text.left(tab);
    if (tab >= 0)
        text += QStringLiteral("nnn");
    const int textWidth = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
    // The last term is the check cell the window system adds to every
    // owner-drawn item.
    const int width = iconCell.width() + textWidth + 6 + sys.menuHeight / 2 + (sys.menuCheckWidth - 1);
    // With a 16 pixel icon cell, a menu height up to 24 gives 16 + 6 = 22, and a menu height of 30
    // stays 30. The font's height then sets a lower bound, so tall text is not cut.
    int height = sys.menuHeight <= iconCell.height() + 8 ? iconCell.height() + 6 : sys.menuHeight;
    height = qMax(height, fm.height());
    return {width, height};
}

void CMenuStyleBlend::DrawGradient(QPainter& p, const QRect& rect, COLORREF start, COLORREF end, bool horizontal)
{
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 below: a 24 pixel
    // column at x = 0 runs its gradient from 0 to 24.
    if (rect.isEmpty())
        return;
    // A true-colour screen: the smooth gradient, never the banded fallback.
    QLinearGradient g(rect.topLeft(), horizontal ? QPointF(rect.right() + 1, rect.top())
                                                 : QPointF(rect.left(), rect.bottom() + 1));
    g.setColorAt(0, SkinColor::ToQColor(start));
    g.setColorAt(1, SkinColor::ToQColor(end));
    p.fillRect(rect, g);
}

void CMenuStyleBlend::DrawFrame(QPainter& p, const QSize& window)
{
    const Sys& sys = Sys::Fixed();
    const int W = window.width();
    const int H = window.height();
    // The margins add up to 7 across and 8 down; a smaller window would give the client rectangle
    // a negative size.
    if (W < kFrameMargins.left() + kFrameMargins.right() || H < kFrameMargins.top() + kFrameMargins.bottom())
        return;
    const COLORREF menu = MenuColors::GetMenuColor(sys);
    COLORREF fill = MenuColors::MixColor86(sys.window, menu);
    const COLORREF edge = MenuColors::DarkenColor(128, menu);
    COLORREF strip = sys.screenColors > 256 ? MenuColors::MixColor86(menu, sys.window) : sys.buttonFace;
    // If both mixes come out the same, the left strip would vanish in the ring, so the two take
    // the plain window and menu colours instead.
    if (fill == strip) {
        fill = sys.window;
        strip = menu;
    }
    p.save();
    p.setPen(Qt::NoPen);
    // The ring between frame line and items, then the items' ground; the
    // ring's right strip reaches one pixel into the client area.
    p.fillRect(QRect(1, 1, W - 6, H - 6), SkinColor::ToQColor(fill));
    const QRect client(kFrameMargins.left(), kFrameMargins.top(), W - kFrameMargins.left() - kFrameMargins.right(),
                       H - kFrameMargins.top() - kFrameMargins.bottom());
    p.fillRect(client.adjusted(0, 0, -1, 0), SkinColor::ToQColor(menu));
    p.fillRect(QRect(1, 2, 1, H - 8), SkinColor::ToQColor(strip));
    const QColor edgeColor = SkinColor::ToQColor(edge);
    p.fillRect(QRect(0, 0, W - 4, 1), edgeColor);
    p.fillRect(QRect(0, H - 5, W - 4, 1), edgeColor);
    p.fillRect(QRect(0, 0, 1, H - 4), edgeColor);
    p.fillRect(QRect(W - 5, 0, 1, H - 4), edgeColor);

    // The shadow darkens what lies behind by n / 255: black at alpha n.
    const auto shade = [&p](int x, int y, int w, int h, int n) {
        if (w > 0 && h > 0 && n > 0)
            p.fillRect(QRect(x, y, w, h), QColor(0, 0, 0, qMin(255, n)));
    };
    // The right side, from the outer column (r = 1) inwards to the frame. Alpha grows by 30 a
    // column, so it is 30 at the window's edge and 120 next to the frame. Rows 4 to 7 fade in at
    // 6, 12, 18 and 24 times r, and the last four rows fade out the same way.
    for (int r = 1; r <= kShadow; ++r) {
        const int x = W - r;
        for (int y = 4; y <= 7; ++y)
            shade(x, y, 1, 1, r * 6 * (y - 3));
        shade(x, 8, 1, H - 4 - 8, r * 30);
        for (int y = H - 4; y <= H - 1; ++y)
            shade(x, y, 1, 1, r * 6 * (H - y));
    }
    // The bottom side stops at x = W - 5, because the loop above has already shaded the corner;
    // painting it twice would darken it.
    for (int s = 1; s <= kShadow; ++s) {
        const int y = H - s;
        for (int x = 4; x <= 7; ++x)
            shade(x, y, 1, 1, (x - 3) * 6 * s);
        shade(8, y, W - 4 - 8, 1, s * 30);
    }
    p.restore();
}

// A widget that is no CSkinMenu, or a null one, gets the default look: a 16 × 16 cell and derived
// colours.
CMenuStyleBlend::ItemLook CMenuStyleBlend::LookOf(const QWidget* widget)
{
    if (const auto* menu = qobject_cast<const CSkinMenu*>(widget))
        return menu->Look();
    return {};
}

void CMenuStyleBlend::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // CSkinMenu sets the same two things in its constructor; this serves other menus given the
    // style. Without the margins the items would cover the frame and shadow.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setAttribute(Qt::WA_TranslucentBackground);
        menu->setContentsMargins(kFrameMargins);
    }
}

int CMenuStyleBlend::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
        // The frame lies in the contents margins.
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int CMenuStyleBlend::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_Menu_AllowActiveAndDisabled:
        // A greyed item under the pointer shows the selection too.
        return 1;
    // No mask, since the shadow is part of the window's own picture, and no flash of the chosen
    // item.
    case SH_Menu_Mask:
    case SH_Menu_FlashTriggeredItem:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QSize CMenuStyleBlend::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    // The size Qt passes in is ignored for menu items, so the height comes from MeasureItem alone.
    if (type == CT_MenuItem)
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            return MeasureItem(*item, LookOf(widget).iconCell);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void CMenuStyleBlend::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    switch (element) {
    case PE_PanelMenu:
        // The shadow reaches the window's edges, so the widget's full size is used; the option's
        // rectangle serves only when there is no widget.
        DrawFrame(*painter, widget ? widget->size() : option->rect.size());
        return;
    // The panel has already painted the frame, and the base style's would go over it.
    case PE_FrameMenu:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void CMenuStyleBlend::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            DrawItem(*painter, *item, LookOf(widget));
            return;
        }
    }
    if (element == CE_MenuEmptyArea)
        return;  // the panel already holds the menu colour
    QProxyStyle::drawControl(element, option, painter, widget);
}
