#pragma once
#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// Types the text into a cell of a Spread grid as the operator does: the
// cell made active, its editor opened over what it held, the text committed
// as an input method commits Chinese text, and the key released after it
// that tells the grid the typing. False when no editor opened. Header only:
// the test programs of the pages link the grid themselves.
[[nodiscard]] inline bool TypeIntoGridCell(CSpreadGrid* grid, int col, int row, const QString& text)
{
    SSSetActiveCell(grid, col, row);
    grid->view().setFocus();
    SSSetEditMode(grid, true);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return false;
    editor->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
    QTest::keyClick(editor, Qt::Key_End);
    QApplication::processEvents();
    return true;
}

// Types a line as a fast typist does: each key pressed and released on the
// widget that has the focus at that moment, with no posted event and no
// timer run between the keys (a burst of the window system's key events
// is delivered before them). '\r' is Enter and '\t' Tab.
inline void TypeLineFast(const QString& line)
{
    for (const QChar c : line) {
        const auto press = [c](bool down) {
            QWidget* target = QApplication::focusWidget();
            if (!target)
                return;
            if (c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
                const Qt::Key key = c == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_Tab;
                down ? QTest::keyPress(target, key) : QTest::keyRelease(target, key);
            } else {
                down ? QTest::keyPress(target, c.toLatin1()) : QTest::keyRelease(target, c.toLatin1());
            }
        };
        press(true);
        press(false);
    }
}
