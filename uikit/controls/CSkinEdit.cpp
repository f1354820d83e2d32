/*
 * Holds a text entry to a character limit and, in number mode, to decimal text, and draws its
 * fading border and grey prompt. Typed keys pass AcceptsChar one character at a time, while pasted
 * or dropped text is judged by the validator, which reads the edit's own mode and limit. SetText
 * checks the number rule alone. When the focus leaves, a number is rewritten in its final form
 * before the base class handles the event. Pointer events drive one timer, whose level gives the
 * border colour.
 */
#include "CSkinEdit.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include "Money.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>
#include <QValidator>

namespace {

// A full fade from 1 to 255 takes 17 ticks (16 steps reach 241, the next is capped), about half a
// second.
constexpr int kFadeStep = 15;
constexpr int kFadePeriodMs = 30;
constexpr COLORREF kPromptColor = 0xB4B4B4;

// Guards what reaches the edit other than by typing (pasting, dropping):
// number-mode texts and the character limit.
class SkinEditGuard : public QValidator {
public:
    // Holds references, not copies, so a later SetNumeric or SetMaxChars takes effect without a
    // new validator.
    SkinEditGuard(const bool& numeric, const int& maxChars, QObject* parent)
        : QValidator(parent), m_numeric(numeric), m_maxChars(maxChars)
    {
    }
    // With a limit of 5, "12345." and "123.45" pass while "123456" is refused.
    State validate(QString& input, int&) const override
    {
        // Typing '.' at the limit is allowed (room for the decimals).
        if (m_maxChars > 0 && input.size() > m_maxChars + (input.contains(QLatin1Char('.')) ? 1 : 0))
            return Invalid;
        // Both digit runs are optional, so unfinished entries such as "-" or "5." pass and can be
        // completed; a second point does not.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
        if (m_numeric && !number.match(input).hasMatch())
            return Invalid;
        return Acceptable;
    }

private:
    const bool& m_numeric;
    const int& m_maxChars;
};

}  // namespace

CSkinEdit::CSkinEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(SkinFont::Default());
    // The frame is off because paintEvent draws its own rings; the side margins keep the text
    // clear of them.
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    setValidator(new SkinEditGuard(m_numeric, m_maxChars, this));
    ApplyColors();
}

CSkinEdit::~CSkinEdit() = default;

bool CSkinEdit::IsNumberText(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit also accepts digits of other scripts; the 0x80 bound leaves '0' to '9', which
        // the pattern in NormalisedNumber expects.
        if (c.isDigit() && c.unicode() < 0x80)
            continue;
        if (c == QLatin1Char('.'))
            continue;
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            continue;
        return false;
    }
    return true;
}

void CSkinEdit::SetText(const QString& text)
{
    if (m_numeric && !IsNumberText(text))
        return;
    setText(text);
}

void CSkinEdit::SetPromptText(const QString& text)
{
    if (text.isEmpty())
        return;
    // A number edit shows no prompt that is not a number.
    if (m_numeric && !IsNumberText(text))
        return;
    m_prompt = text;
    update();
}

void CSkinEdit::SetMaxChars(int count) { m_maxChars = qMax(0, count); }

void CSkinEdit::SetNumeric(bool numeric, int decimals)
{
    m_numeric = numeric;
    // Only the upper side is capped: with 0 or less, NormalisedNumber leaves the count of decimals
    // as typed.
    m_decimals = qMin(decimals, 8);
}

void CSkinEdit::SetMultiLine() { m_keepTextRect = true; }

bool CSkinEdit::IsPromptShown() const
{
    return !m_prompt.isEmpty() && !m_editing && !m_composing && text().isEmpty();
}

COLORREF CSkinEdit::BorderColor() const
{
    if (!isEnabled())
        return m_disabledBorderColor;
    // At either end the fade has settled and m_inside alone decides.
    if (m_fadeLevel == 0 || m_fadeLevel == 255)
        return m_inside ? m_hoverBorderColor : m_borderColor;
    return SkinDraw::BlendColor(m_borderColor, m_hoverBorderColor, m_fadeLevel);
}

QString CSkinEdit::NormalisedNumber(const QString& text, int decimals)
{
    // These hold no digit to convert and return at once, so "-" gives "0" even when 2 decimals are
    // asked for.
    if (text == QLatin1String("+") || text == QLatin1String("-") || text == QLatin1String("."))
        return QStringLiteral("0");
    QString s = text;
    if (text.startsWith(QLatin1Char('.')) && text.size() > 1)
        s = QLatin1Char('0') + text;
    // True for "5.", which becomes "5.0". Empty text matches too, since indexOf returns -1, so it
    // becomes "0" and, with 2 decimals, "0.00".
    if (text.size() == text.indexOf(QLatin1Char('.')) + 1)
        s = text + QLatin1Char('0');
    if (decimals < 1 || decimals > 8)
        return s;
    // The leading number of the text; 0 when it has none.
    static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)"));
    const QRegularExpressionMatch m = lead.match(s);
    const double value = m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    return QString::number(Money::Round(value, decimals), 'f', decimals);
}

void CSkinEdit::ApplyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, SkinColor::ToQColor(isEnabled() ? m_textColor : m_textColor2));
    pal.setColor(QPalette::Base, SkinColor::ToQColor(isEnabled() ? m_backColor : m_disabledBackColor));
    setPalette(pal);
}

void CSkinEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    if (IsPromptShown()) {
        p.setFont(font());
        p.setPen(SkinColor::ToQColor(kPromptColor));
        const QRect r = rect().adjusted(4, 0, -4, 0);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(m_prompt, Qt::ElideRight, r.width()));
    }
    // The outermost ring stays the background; the border lies inside it.
    p.setPen(SkinColor::ToQColor(isEnabled() ? m_backColor : m_disabledBackColor));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the extra -1
    // at right and bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(SkinColor::ToQColor(BorderColor()));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

// A running fade keeps its level, so a pointer that leaves midway turns the border back from the
// shade it has. Callers start at 1 and 254 because 0 and 255 count as settled and would show the
// final colour at once.
void CSkinEdit::StartFade(int level)
{
    if (m_fade.isActive())
        return;
    m_fadeLevel = level;
    m_fade.start(kFadePeriodMs, this);
}

void CSkinEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    if (m_inside)
        return;
    m_inside = true;
    StartFade(1);
}

void CSkinEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    m_inside = false;
    StartFade(254);
}

void CSkinEdit::timerEvent(QTimerEvent* event)
{
    // The line edit runs timers of its own, which must still reach it.
    if (event->timerId() != m_fade.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    m_fadeLevel = m_inside ? qMin(255, m_fadeLevel + kFadeStep) : qMax(0, m_fadeLevel - kFadeStep);
    update();
    if (m_fadeLevel == 0 || m_fadeLevel == 255)
        m_fade.stop();
}

void CSkinEdit::focusInEvent(QFocusEvent* event)
{
    m_editing = true;
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (m_selectOnEntry && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        selectAll();
        // The click that brought the focus places its caret afterwards.
        if (reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] {
                // A selection the user has made by then is kept. With the edit as context, the
                // call is dropped if the edit is destroyed first.
                if (hasFocus() && !hasSelectedText())
                    selectAll();
            });
    }
    update();
}

void CSkinEdit::inputMethodEvent(QInputMethodEvent* event)
{
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    update();
}

void CSkinEdit::focusOutEvent(QFocusEvent* event)
{
    m_editing = false;
    m_composing = false;
    // Done before the base class runs, as it emits editingFinished there and listeners should read
    // the final text.
    if (m_numeric)
        SetText(NormalisedNumber(text(), m_decimals));
    QLineEdit::focusOutEvent(event);
    update();
}

bool CSkinEdit::AcceptsChar(QChar c) const
{
    const bool selection = hasSelectedText();
    // A selection lifts the limit, since the new character replaces at least one other.
    if (m_maxChars > 0 && text().size() >= m_maxChars && c != QLatin1Char('.') && !selection)
        return false;
    if (!m_numeric)
        return true;
    if (c.isDigit() && c.unicode() < 0x80)
        return true;
    const QString t = text();
    if (c == QLatin1Char('.'))
        return !t.contains(QLatin1Char('.'));
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        // One sign, and only in front.
        const int at = selection ? selectionStart() : cursorPosition();
        return !t.contains(QLatin1Char('+')) && !t.contains(QLatin1Char('-')) && at == 0;
    }
    return false;
}

void CSkinEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Control characters such as Backspace, and shortcuts, skip the filter, so editing keys still
    // work at the limit.
    const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7F &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable) {
        for (const QChar c : typed)
            if (!AcceptsChar(c)) {
                // One refused character drops the whole key; the accepted event does not go on to
                // the parent.
                event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}

void CSkinEdit::wheelEvent(QWheelEvent* event)
{
    emit WheelTurned(event->angleDelta().y(), event->modifiers());
    QLineEdit::wheelEvent(event);
}

void CSkinEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // ApplyColors sets the palette, which comes back here as a PaletteChange event and must not
    // start it again.
    if (event->type() == QEvent::EnabledChange)
        ApplyColors();
}
