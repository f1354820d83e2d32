// The input method's place for the focused field: a field focused while its
// page was hidden or not yet placed, and one whose page or window moves
// afterwards, answers the input method at its caret.
#include "CChildPageDlg.h"

#include <InputMethodCaret.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(InputMethodPlace, TheFocusedFieldOfAPagePutInPlaceLaterAnswersAtItsCaret)
{
    QWidget window;
    window.resize(900, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // As a tab page is made: hidden, at the window's corner, the field
    // focused before the page is laid out and shown.
    auto* page = new CChildPageDlg(&window);
    page->setGeometry(0, 0, 0, 0);
    auto* field = new QLineEdit(page);
    field->setText(QStringLiteral("老王"));
    field->setFocus();
    QApplication::processEvents();
    page->setGeometry(10, 80, 880, 500);
    field->setGeometry(700, 40, 160, 24);
    page->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(InputMethodAtCaret(field));

    // The page moves on (the window laid out anew), the field stays put in it.
    page->move(20, 100);
    QApplication::processEvents();
    EXPECT_TRUE(InputMethodAtCaret(field));
}
