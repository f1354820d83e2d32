#pragma once
#include <QGuiApplication>
#include <QInputMethod>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

// Whether the input method places its window at the caret of the focused
// field: the caret rectangle the input method computes for the focus
// object, in the window's coordinates, is the field's own caret rectangle
// mapped into the window and lies inside the field.
inline testing::AssertionResult InputMethodAtCaret(const QWidget* field)
{
    if (!field || !field->hasFocus())
        return testing::AssertionFailure() << "the field has no focus";
    const QPoint origin = field->mapTo(field->window(), QPoint(0, 0));
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(origin);
    const QRect told = QGuiApplication::inputMethod()->cursorRectangle().toRect();
    const QRect inside(origin, field->size());
    if (told != caret || !inside.contains(caret.center()))
        return testing::AssertionFailure() << "input method at (" << told.x() << "," << told.y() << " " << told.width()
                                           << "x" << told.height() << "), caret at (" << caret.x() << "," << caret.y()
                                           << "), field at (" << inside.x() << "," << inside.y() << " "
                                           << inside.width() << "x" << inside.height() << ")";
    return testing::AssertionSuccess();
}
