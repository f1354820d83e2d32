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
