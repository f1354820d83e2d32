// The entry pages' date edit takes a typed date whole and shows it as it is
// typed, and the focus ring follows the focus among a page's controls.
#include "CSkinDateEdit.h"
#include "FocusFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Window {
    QWidget page;
    QLineEdit before{&page};
    CSkinDateEdit date{&page};
    QLineEdit after{&page};

    Window()
    {
        before.setGeometry(10, 10, 100, 24);
        date.setGeometry(10, 40, 120, 24);
        after.setGeometry(10, 70, 100, 24);
        date.setDate(QDate(2026, 12, 27));
        page.show();
        QApplication::setActiveWindow(&page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
        before.setFocus(Qt::OtherFocusReason);
    }
    // Tab into the date edit, the text typed, Tab out of it.
    void TypeDate(const QString& text)
    {
        QTest::keyClick(&before, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(date.hasFocus());
        QTest::keyClicks(&date, text);
        QTest::keyClick(&date, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

}  // namespace

TEST(SkinDateEdit, ATypedDateIsTakenWhole)
{
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {{"2026-12-01", QDate(2026, 12, 1)},
                 {"2025/3/9", QDate(2025, 3, 9)},
                 {"20240229", QDate(2024, 2, 29)},
                 // Not a date: the last one stays.
                 {"2026-13-01", QDate(2026, 12, 27)},
                 {"0000", QDate(2026, 12, 27)}};
    for (const auto& c : cases) {
        Window w;
        w.TypeDate(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.date.date(), c.date) << c.typed;
        EXPECT_EQ(w.date.text(), c.date.toString(QStringLiteral("yyyy-MM-dd"))) << c.typed;
    }
}

TEST(SkinDateEdit, ATypedDateIsTheValueAtOnce)
{
    Window w;
    QTest::keyClick(&w.before, Qt::Key_Tab);
    QTest::keyClicks(&w.date, QStringLiteral("2026-11-05"));
    // The page's Enter never reaches the edit: the date is already taken.
    EXPECT_EQ(w.date.date(), QDate(2026, 11, 5));
}

TEST(SkinDateEdit, TheEditShowsTheKeysAsTheyComeThenTheWholeDate)
{
    // Each step types its keys, then as many backspaces, onto the last.
    const struct {
        const char* typed;
        int backspaces;
        const char* shown;
        QDate date;
    } steps[] = {{"2", 0, "2", QDate(2026, 12, 27)},
                 {"026-1", 0, "2026-1", QDate(2026, 12, 27)},
                 {"1-", 0, "2026-11-", QDate(2026, 12, 27)},
                 {"5", 0, "2026-11-05", QDate(2026, 11, 5)},
                 {"", 1, "2026-11-", QDate(2026, 11, 5)},
                 {"", 3, "2026-", QDate(2026, 11, 5)},
                 {"1-2", 0, "2026-01-02", QDate(2026, 1, 2)}};
    Window w;
    QTest::keyClick(&w.before, Qt::Key_Tab);
    QApplication::processEvents();
    for (const auto& s : steps) {
        QTest::keyClicks(&w.date, QString::fromLatin1(s.typed));
        for (int i = 0; i < s.backspaces; ++i)
            QTest::keyClick(&w.date, Qt::Key_Backspace);
        EXPECT_EQ(w.date.text(), QString::fromLatin1(s.shown)) << s.typed << " " << s.backspaces;
        EXPECT_EQ(w.date.date(), s.date) << s.typed << " " << s.backspaces;
    }
}

TEST(SkinDateEdit, EscOrLeavingWithAPartOfADateShowsTheLastDateAgain)
{
    for (const bool esc : {true, false}) {
        Window w;
        QTest::keyClick(&w.before, Qt::Key_Tab);
        QApplication::processEvents();
        QTest::keyClicks(&w.date, QStringLiteral("2025-0"));
        ASSERT_EQ(w.date.text(), QStringLiteral("2025-0"));
        if (esc)
            QTest::keyClick(&w.date, Qt::Key_Escape);
        else
            w.after.setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(w.date.text(), QStringLiteral("2026-12-27")) << esc;
        EXPECT_EQ(w.date.date(), QDate(2026, 12, 27)) << esc;
        // Esc leaves the focus where it was; typing starts afresh.
        EXPECT_EQ(w.date.hasFocus(), esc);
        if (esc) {
            QTest::keyClicks(&w.date, QStringLiteral("2025-3-9"));
            EXPECT_EQ(w.date.text(), QStringLiteral("2025-03-09"));
        }
    }
}

TEST(SkinDateEdit, TabLeavesTheDateWholeAndTheArrowsWalkItsParts)
{
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QApplication::processEvents();
    };
    // Into the date and on, forwards and backwards, typed or not.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {{"", QDate(2026, 12, 27)}, {"2025-3-9", QDate(2025, 3, 9)}, {"2025-0", QDate(2026, 12, 27)}};
    for (const auto& [typed, date] : cases) {
        Window w;
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &w.date) << typed;
        QTest::keyClicks(&w.date, QString::fromLatin1(typed));
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &w.after) << typed;
        EXPECT_EQ(w.date.date(), date) << typed;
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), &w.date) << typed;
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), &w.before) << typed;
    }
    // Right and Left go from part to part, never out; Up and Down change
    // the part they are in.
    Window w;
    key(Qt::Key_Tab);
    key(Qt::Key_Right);
    EXPECT_EQ(w.date.currentSection(), QDateTimeEdit::MonthSection);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(w.date.currentSection(), QDateTimeEdit::DaySection);
    key(Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Left);
    EXPECT_EQ(w.date.currentSection(), QDateTimeEdit::YearSection);
    key(Qt::Key_Down);
    EXPECT_EQ(w.date.date(), QDate(2025, 11, 26));
    EXPECT_EQ(QApplication::focusWidget(), &w.date);
}

TEST(FocusRing, TheRingSurroundsTheFocusedControlOfThePage)
{
    Window w;
    auto* ring = new CFocusRing(&w.page);
    w.after.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_NE(ring->Ring(), nullptr);
    EXPECT_EQ(ring->Target(), &w.after);
    EXPECT_TRUE(ring->Ring()->isVisible());
    EXPECT_EQ(ring->Ring()->geometry(), w.after.geometry());
    w.date.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ring->Target(), &w.date);
    EXPECT_EQ(ring->Ring()->geometry(), w.date.geometry());
    // A window of its own is outside the page: no ring.
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ring->Target(), nullptr);
    EXPECT_FALSE(ring->Ring()->isVisible());
}
