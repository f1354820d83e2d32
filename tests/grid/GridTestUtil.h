#pragma once
#include "GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Real mouse and key input for grids shown on the offscreen platform.
namespace GridTestUtil {

inline void Show(QWidget& w, int width = 640, int height = 420)
{
    w.resize(width, height);
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowExposed(&w);
    QApplication::processEvents();
}

// Clicks the centre of a rectangle given in `host` coordinates.
inline void ClickAt(QWidget& host, QRect rect, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint p = rect.center();
    QWidget* target = host.childAt(p);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, button, Qt::NoModifier, target->mapFrom(&host, p));
    QApplication::processEvents();
}

inline void DoubleClickAt(QWidget& host, QRect rect)
{
    const QPoint p = rect.center();
    QWidget* target = host.childAt(p);
    ASSERT_NE(target, nullptr);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&host, p));
    QApplication::processEvents();
}

// The widget keys go to: the editor while one is open, else the grid.
inline QWidget* KeyTarget(GridView& view)
{
    if (QLineEdit* e = view.lineEditor())
        return e;
    view.focusGrid();
    return QApplication::focusWidget() ? QApplication::focusWidget() : &view;
}

inline void Key(GridView& view, Qt::Key key)
{
    QTest::keyClick(KeyTarget(view), key);
    QApplication::processEvents();
}

// Opens the current cell's editor and types into it.
inline void Type(GridView& view, const QString& text)
{
    view.startEdit();
    QApplication::processEvents();
    QTest::keyClicks(KeyTarget(view), text);
    QApplication::processEvents();
}

}  // namespace GridTestUtil
