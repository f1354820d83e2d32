/*
 * Filters a number while it is entered. Typed keys pass through keyPressEvent, which converts
 * full-width digits and asks AcceptsKey, while text that arrives in one piece is checked by
 * NumEditGuard. Both work from the same two limits, so a change to the rules of one has to be
 * matched in the other. LeftText tidies what is left when the focus goes.
 */
#include "CNumEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What arrives other than by typing (pasting, dropping) obeys the same
// limits as typed keys.
class NumEditGuard : public QValidator {
public:
    // Holds references to the edit's own members, so a later SetDecimals or SetIntDigits applies
    // without a new validator.
    NumEditGuard(const int& decimals, const int& intDigits, QObject* parent)
        : QValidator(parent), m_decimals(decimals), m_intDigits(intDigits)
    {
    }
    State validate(QString& input, int&) const override
    {
        // With 6 integer digits and 2 decimals this gives ^-?[0-9]{0,6}(\.[0-9]{0,2})?$, so an
        // empty text, "-" and "5." all pass. Without decimals the point group is left out.
        const QString pattern = QStringLiteral("^-?[0-9]{0,%1}%2$")
                                    .arg(m_intDigits)
                                    .arg(m_decimals > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(m_decimals)
                                                        : QString());
        return QRegularExpression(pattern).match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    const int& m_decimals;
    const int& m_intDigits;
};

}  // namespace

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new NumEditGuard(m_decimals, m_intDigits, this));
}

// Negative counts become 0. Text already in the edit is not checked again.
void CNumEdit::SetDecimals(int count) { m_decimals = qMax(0, count); }
void CNumEdit::SetIntDigits(int count) { m_intDigits = qMax(0, count); }

void CNumEdit::SetValueText(const QString& text)
{
    m_workText = text;
    const int p = text.indexOf(QLatin1Char('.'));
    // "5." becomes "5.0", but a lone "." stays because its point is at index 0.
    if (p > 0 && p == text.size() - 1)
        m_workText += QLatin1Char('0');
    setText(m_workText);
}

QChar CNumEdit::HalfWidth(QChar c)
{
    // For example 0xFF15 less 0xFEE0 is 0x35, the plain "5". The wide space becomes a plain one,
    // which AcceptsKey then refuses.
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
        return QChar(char16_t(c.unicode() - 0xFEE0));
    if (c.unicode() == 0x3000)
        return QLatin1Char(' ');
    return c;
}

bool CNumEdit::AcceptsKey(QChar key, const QString& text, int s, int e, int decimals, int intDigits)
{
    if (s > e)
        std::swap(s, e);
    // All checks run on the text as it is once the selection is gone, so replacing selected digits
    // frees their places.
    const QString t = text.left(s) + text.mid(e);
    const int n = int(t.size());
    const int p = int(t.indexOf(QLatin1Char('.')));
    const bool minus = key == QLatin1Char('-');
    const bool point = key == QLatin1Char('.');
    const bool hasMinus = t.contains(QLatin1Char('-'));

    // Sign: only at the start, and only once.
    if (minus && ((s != 0 && !t.isEmpty()) || t.startsWith(QLatin1Char('-'))))
        return false;
    // Point: only one, and only with decimals.
    if (point && (decimals == 0 || p >= 0))
        return false;
    // Characters: digits, sign and point; a full fraction takes nothing at
    // its end; a point may not leave too many digits behind it; nothing
    // goes in front of the sign.
    if (!IsDigit(key) && !minus && !point)
        return false;
    // With 2 decimals, "123.45" takes no digit at its end (6 - 1 - 3 = 2). A point typed into
    // "12345" after the "2" is refused, since three digits would fall behind it.
    if (p >= 0) {
        if (n - 1 - p >= decimals && s > p && s == e)
            return false;
    } else if (point && n - s > decimals) {
        return false;
    }
    if (hasMinus && s == 0)
        return false;
    // Length of the integer part.
    if (minus && s != 0)
        return false;
    // If the whole text is shorter than the integer limit, its integer part must be too.
    if (n < intDigits)
        return true;
    int i = p >= 0 ? p : n;
    if (p >= 0 && point)
        return false;
    if (hasMinus) {
        --i;
        if (minus)
            return false;
    }
    // Text can already be over the limit, because SetIntDigits leaves it alone. It then takes no
    // key until it is shortened.
    if (i > intDigits)
        return false;
    // The integer part is full: "123456" with a limit of 6 still takes a point or a leading sign,
    // and "123456.7" takes digits behind its point.
    if (i == intDigits) {
        if (p >= 0)
            return minus || s > p;
        return point || minus;
    }
    return true;
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).unicode() >= 0x20 && typed.at(0).unicode() != 0x7F &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace, arrows and shortcuts such as Ctrl+V go straight to the base class.
    if (!printable) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Full-width digits are taken as plain ones first, so the limits hold
    // for them too.
    const QChar key = HalfWidth(typed.at(0));
    const int s = hasSelectedText() ? selectionStart() : cursorPosition();
    const int e = hasSelectedText() ? selectionEnd() : cursorPosition();
    m_workText = text().left(s) + text().mid(e);
    if (!AcceptsKey(key, text(), s, e, m_decimals, m_intDigits)) {
        // A refused key counts as handled, so it does not travel on to the parent widget.
        event->accept();
        return;
    }
    if (key == typed.at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The event's text cannot be replaced, so a converted digit travels in a new event and the
    // outcome is copied back.
    QKeyEvent plain(event->type(), event->key(), event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

void CNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the caret.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires.
        if (hasFocus())
            selectAll();
    });
}

QString CNumEdit::LeftText(const QString& text, int decimals)
{
    // With 2 decimals, "-" and "0" leave an empty edit, "5." becomes "5.0", and "5.2" stays as it
    // is, with no zeros filled up.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("0"))
        return {};
    const int p = text.indexOf(QLatin1Char('.'));
    if (p > 0 && text.size() - 1 - p >= decimals)
        return text;
    if (p > 0 && p == text.size() - 1)
        return text + QLatin1Char('0');
    return text;
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    // Tidied before the base class runs, so a slot on editingFinished reads the final text.
    const QString left = LeftText(text(), m_decimals);
    if (left != text())
        setText(left);
    m_workText = left;
    QLineEdit::focusOutEvent(event);
}
