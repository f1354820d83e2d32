#pragma once
#include <QApplication>
#include <QInputMethodEvent>
#include <QList>
#include <QTest>
#include <QWidget>

// Keys as the operator presses them without looking: each one on the widget
// that has the focus at that moment, the work it posts done before the next.
// Header only.
namespace FocusKeys {

[[nodiscard]] inline QWidget* Focus() { return QApplication::focusWidget(); }

inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (QWidget* target = Focus())
        QTest::keyClick(target, key, mods);
    Settle();
}

// ASCII goes key by key; any other text is committed as an input method
// commits Chinese text.
inline void Type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = Focus();
        if (!target)
            return;
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(target, &commit);
        }
        Settle();
    }
}

// The widgets that have the focus after each of that many Tabs (Shift+Tab
// when backwards).
[[nodiscard]] inline QList<QWidget*> TabWalk(int count, bool backwards = false)
{
    QList<QWidget*> stops;
    for (int i = 0; i < count; ++i) {
        if (backwards)
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            Press(Qt::Key_Tab);
        stops << Focus();
    }
    return stops;
}

}  // namespace FocusKeys
