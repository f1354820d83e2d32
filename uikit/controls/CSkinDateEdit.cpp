/*
 * Collects typed characters in a buffer of its own and turns them into a date once they read as
 * one. While m_typing is set, the line edit shows what ShowTyped puts there, and the base class
 * sees only complete dates through setDate. Losing the focus, Tab, Esc or another key that is not
 * part of typing calls EndTyping, which brings back the formatted value. Keys not handled here
 * then go to the base class.
 */
#include "CSkinDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr int kMaxTyped = 10;  // "yyyy-MM-dd"

}  // namespace

CSkinDateEdit::CSkinDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

QDate CSkinDateEdit::ParseTyped(const QString& typed)
{
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = separated.match(typed);
    // The compact form needs exactly eight digits, so "2026121" is still incomplete. A match such
    // as "2026-13-01" gives an invalid QDate, which ShowTyped tests for.
    if (!m.hasMatch())
        m = compact.match(typed);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool CSkinDateEdit::IsDateChar(const QString& text)
{
    // Keys such as the arrows carry no text and fail here.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
}

void CSkinDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && IsDateChar(event->text()) && !isReadOnly()) {
        // The first character starts from an empty buffer and so replaces the whole old date.
        if (!m_typing) {
            m_typing = true;
            m_typed.clear();
        }
        // Characters beyond the tenth are dropped, yet the key still counts as handled.
        if (m_typed.size() < kMaxTyped)
            m_typed += event->text();
        ShowTyped();
        event->accept();
        return;
    }
    if (m_typing && event->key() == Qt::Key_Backspace && plain) {
        // Chopping an empty buffer does nothing; typing goes on with a blank edit.
        m_typed.chop(1);
        ShowTyped();
        event->accept();
        return;
    }
    if (m_typing && event->key() == Qt::Key_Escape) {
        // The first Esc drops the typing only; the page keeps its own.
        EndTyping();
        event->accept();
        return;
    }
    // The formatted date must be back before the base class handles the key, or it would work on
    // half-typed text.
    if (m_typing)
        EndTyping();
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        StepSection(event->key() == Qt::Key_Right ? 1 : -1);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CSkinDateEdit::StepSection(int step)
{
    // Left on the first part and Right on the last stay where they are.
    const int index = qBound(0, currentSectionIndex() + step, sectionCount() - 1);
    setCurrentSectionIndex(index);
    setSelectedSection(currentSection());
}

void CSkinDateEdit::ShowTyped()
{
    const QDate date = ParseTyped(m_typed);
    // The buffer is kept after a match, so typing can go on: "2026-12-1" sets 1 December, and a
    // further "5" makes it 15 December. If a Backspace then breaks the text, the date already set
    // remains, and Esc shows that one.
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        setDate(date);
        ShowText(textFromDateTime(dateTime()));
    } else {
        ShowText(m_typed);
    }
}

void CSkinDateEdit::ShowText(const QString& text)
{
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    // The caret sits at the end, where the next character is added.
    edit->setCursorPosition(int(text.size()));
}

void CSkinDateEdit::EndTyping()
{
    m_typing = false;
    m_typed.clear();
    ShowText(textFromDateTime(dateTime()));
}

void CSkinDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    m_typing = false;
    m_typed.clear();
    // After the base class has placed its caret in one part of the date.
    QTimer::singleShot(0, this, [this] {
        // A key may arrive before the timer fires; selecting then would mark text that is being
        // typed.
        if (hasFocus() && !m_typing)
            selectAll();
    });
}

void CSkinDateEdit::focusOutEvent(QFocusEvent* event)
{
    // Done first, so the base class finds a complete date when it finishes the edit.
    if (m_typing)
        EndTyping();
    QDateEdit::focusOutEvent(event);
}

bool CSkinDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the date whole, as it leaves every other field; the base
    // class would walk its parts first.
    if (m_typing)
        EndTyping();
    // Naming QAbstractSpinBox skips the override in QDateTimeEdit that steps through the parts.
    return QAbstractSpinBox::focusNextPrevChild(next);
}
