/*
 * Paints a push button from pictures chosen by its current state. GetState derives that state on
 * demand from enabled, down, hover and focus, and paintEvent draws the background, then the side
 * image, then the caption. The geometry and font helpers are shared by painting and sizeHint, so
 * they should stay free of side effects. Many setters only store values that show at the next
 * paint, while SetMargins, SetOwnerDraw and SetCheck request one themselves. In check mode the
 * mark is simply the side image, swapped whenever the check changes.
 */
#include "CSkinBtn.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include <QEnterEvent>
#include <QPainter>

CSkinBtn::CSkinBtn(QWidget* parent) : QPushButton(parent) { Init(); }

CSkinBtn::CSkinBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) { Init(); }

CSkinBtn::~CSkinBtn() = default;

void CSkinBtn::Init()
{
    setFont(SkinFont::Default());
    m_cursor = QCursor(Qt::PointingHandCursor);
    setCursor(*m_cursor);
    // Keeps Enter in a dialog from pressing this button merely because it has the focus.
    setAutoDefault(false);
}

void CSkinBtn::SetBitmaps(const QString& normal, const QString& hover, const QString& pressed,
                          const QString& disabled)
{
    // Cleared before the path test, so an early return leaves no old picture behind and paintEvent
    // draws no background.
    for (QImage& img : m_states)
        img = QImage();
    if (normal.isEmpty() || hover.isEmpty())
        return;
    m_states[StateNormal] = SkinDraw::LoadBitmapFile(normal);
    m_states[StateHover] = SkinDraw::LoadBitmapFile(hover);
    m_states[StatePressed] = SkinDraw::LoadBitmapFile(pressed);
    m_states[StateDisabled] = SkinDraw::LoadBitmapFile(disabled);
}

void CSkinBtn::SetBitmapHandles(const QImage& normal, const QImage& hover, const QImage& pressed,
                                const QImage& disabled)
{
    // Taken as given, without the all-or-nothing rule of SetBitmaps; a null image only leaves its
    // own state bare.
    m_states[StateNormal] = normal;
    m_states[StateHover] = hover;
    m_states[StatePressed] = pressed;
    m_states[StateDisabled] = disabled;
}

void CSkinBtn::SetIcon(const QString& normal, const QString& hover, int x, int y, bool bottom)
{
    m_sideBottom = bottom;
    m_sideNormal = SkinDraw::LoadBitmapFile(normal);
    m_sideHover = SkinDraw::LoadBitmapFile(hover);
    // A position such as (0, 8) changes neither value, and the earlier one stays. SetIconHandles
    // stores both without this test.
    if (x > 0 && y > 0) {
        m_sideX = x;
        m_sideY = y;
    }
}

void CSkinBtn::SetIconHandles(const QImage& normal, const QImage& hover, int x, int y, bool bottom)
{
    m_sideBottom = bottom;
    m_sideNormal = normal;
    m_sideHover = hover;
    m_sideX = x;
    m_sideY = y;
}

void CSkinBtn::SetTextColors(COLORREF normal, COLORREF hover)
{
    m_textNormal = normal;
    m_textHover = hover;
}

void CSkinBtn::SetMargins(int dx, int dy)
{
    m_dx = dx;
    m_dy = dy;
    repaint();
}

bool CSkinBtn::SetButtonCursor(const std::optional<QCursor>& cursor)
{
    m_cursor = cursor;
    if (m_cursor)
        setCursor(*m_cursor);
    else
        unsetCursor();
    return m_cursor.has_value();
}

void CSkinBtn::SetFontStyle(int weight, bool underline)
{
    m_fontWeight = weight;
    m_underline = underline;
}

void CSkinBtn::SetFontHeight(int height) { m_fontHeight = height; }
void CSkinBtn::SetAlignLeft(bool on) { m_alignLeft = on; }
void CSkinBtn::SetAlignRight(bool on) { m_alignRight = on; }
void CSkinBtn::SetEdgeWidth(int pixels) { m_edgeWidth = pixels; }
void CSkinBtn::SetToolTipText(const QString& text) { setToolTip(text); }

void CSkinBtn::SetOwnerDraw(bool on)
{
    m_ownerDraw = on;
    update();
}

void CSkinBtn::SetSideFromSlots(bool checked)
{
    // Slots 0 and 1 hold the checked pair, 2 and 3 the unchecked pair. The position 1, 5 passes
    // SetIcon's test for values above 0.
    const int first = checked ? 0 : 2;
    SetIcon(m_checkPaths[first], m_checkPaths[first + 1], 1, 5, false);
}

void CSkinBtn::SetCheckBitmaps(const QString& checkedNormal, const QString& checkedHover,
                               const QString& uncheckedNormal, const QString& uncheckedHover, bool checked)
{
    m_checkPaths[0] = checkedNormal;
    m_checkPaths[1] = checkedHover;
    m_checkPaths[2] = uncheckedNormal;
    m_checkPaths[3] = uncheckedHover;
    // Nothing switches check mode off again; from here on the caption is left-aligned and makes
    // room for the mark.
    m_checkMode = true;
    m_checked = checked;
    SetSideFromSlots(checked);
    setFocusPolicy(Qt::StrongFocus);
}

void CSkinBtn::SetCheck(int state)
{
    // Any value other than 0 counts as checked, so GetCheck returns 1 after SetCheck(2). No signal
    // is emitted.
    m_checked = state != 0;
    SetSideFromSlots(m_checked);
    repaint();
}

void CSkinBtn::ToggleCheck() { SetCheck(m_checked ? 0 : 1); }

int CSkinBtn::GetCheck() const { return m_checked ? 1 : 0; }

CSkinBtn::State CSkinBtn::GetState() const
{
    // The order sets the precedence: disabled beats pressed, and pressed beats hover.
    if (!isEnabled())
        return StateDisabled;
    if (isDown())
        return StatePressed;
    // A focused button shows the hover look, so the keyboard user sees it.
    if (m_hover || hasFocus())
        return StateHover;
    return StateNormal;
}

QRect CSkinBtn::SideImageRect() const
{
    // The pressed and disabled states use the normal side image.
    const QImage& side = GetState() == StateHover ? m_sideHover : m_sideNormal;
    if (side.isNull())
        return {};
    const int w = side.width();
    const int h = side.height();
    const int left = m_sideX < width() ? m_sideX : 2;
    // A 16-pixel image in a 30-pixel button starts at 14 at the bottom or at 7 when centred, and
    // at 6 when centred in check mode. One as tall as the button or taller starts at 2 before that
    // last step.
    int top = m_sideBottom ? height() - h : height() / 2 - h / 2;
    if (top <= 0)
        top = 2;
    if (m_checkMode)
        top -= 1;
    return QRect(left, top, w, h);
}

QRect CSkinBtn::CaptionRect() const
{
    QRect r = rect();
    // Only the left and top edges move, so a centred caption shifts by half the margin. With m_dx
    // 4 in check mode, a 100-pixel button leaves 78 pixels from x 22.
    r.setLeft(r.left() + m_dx);
    r.setTop(r.top() + m_dy);
    if (m_checkMode)
        r.setLeft(r.left() + 18);
    return r;
}

Qt::Alignment CSkinBtn::CaptionAlignment() const
{
    Qt::Alignment a = Qt::AlignVCenter;
    // Check mode and left alignment win when right alignment is set as well.
    if (m_checkMode || m_alignLeft)
        return a | Qt::AlignLeft;
    if (m_alignRight)
        return a | Qt::AlignRight;
    return a | Qt::AlignHCenter;
}

QFont CSkinBtn::CaptionFont() const
{
    QFont f = font();
    f.setUnderline(m_underline);
    f.setWeight(m_fontWeight <= 0 ? QFont::Normal : QFont::Weight(qBound(100, m_fontWeight, 900)));
    // Without a height the size of the widget's own font stays.
    if (m_fontHeight > 0)
        f.setPixelSize(m_fontHeight);
    return f;
}

QSize CSkinBtn::sizeHint() const
{
    const QFontMetrics fm(CaptionFont());
    // A caption 40 pixels wide asks for 40 + 24 = 64, or 82 in check mode; a larger normal picture
    // raises either dimension.
    int w = fm.horizontalAdvance(text()) + 24 + (m_checkMode ? 18 : 0);
    int h = qMax(22, fm.height() + 6);
    if (!m_states[StateNormal].isNull()) {
        w = qMax(w, m_states[StateNormal].width());
        h = qMax(h, m_states[StateNormal].height());
    }
    return {w, h};
}

void CSkinBtn::paintEvent(QPaintEvent* event)
{
    if (!m_ownerDraw) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    const State state = GetState();
    if (!m_states[state].isNull())
        SkinDraw::DrawStretchH(p, m_states[state], rect(), SkinColor::kMagenta, 255, m_edgeWidth);
    const QRect side = SideImageRect();
    // The image has to be picked by the same test as in SideImageRect, or it would be drawn in a
    // rectangle sized for the other one.
    if (!side.isEmpty())
        SkinDraw::DrawStretchH(p, state == StateHover ? m_sideHover : m_sideNormal, side, SkinColor::kMagenta, 255,
                               m_edgeWidth);

    QString caption = text();
    // A doubled "&" is parked as \x01 while the single shortcut marks are removed: "Save && &Exit"
    // is drawn as "Save & Exit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    if (caption.isEmpty())
        return;
    COLORREF color = m_textNormal;
    if (state == StateHover || state == StatePressed)
        color = m_textHover;
    else if (state == StateDisabled)
        color = m_textDisabled;
    const QFont f = CaptionFont();
    p.setFont(f);
    p.setPen(SkinColor::ToQColor(color));
    const QRect r = CaptionRect();
    // Measured with the same font the painter uses, so the shortened caption fits the rectangle.
    p.drawText(r, int(CaptionAlignment()) | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(caption, Qt::ElideRight, r.width()));
}

void CSkinBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // The flag keeps the two hover signals paired: a second enter is ignored, and a disabled
    // button never starts to hover.
    if (m_hover || !isEnabled())
        return;
    m_hover = true;
    update();
    emit HoverEntered();
}

void CSkinBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (!m_hover)
        return;
    m_hover = false;
    update();
    emit HoverLeft();
}

void CSkinBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Disabling ends the hover at once. The later leaveEvent then finds the flag cleared and does
    // not emit HoverLeft twice.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_hover) {
        m_hover = false;
        emit HoverLeft();
    }
}
