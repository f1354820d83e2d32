#include "CNumEdit.h"

#include "TypeText.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(NumEdit, KeyRulesWithSixDigitsAndTwoDecimals)
{
    struct Case {
        const char* text;
        int s, e;
        char key;
        bool accepted;
    };
    const Case cases[] = {
        {"123456", 6, 6, '.', true},   // a point after a full integer part
        {"123456", 6, 6, '7', false},  // no seventh digit
        {"12.34", 5, 5, '5', false},   // no third decimal at the end
        {"12.34", 1, 1, '9', true},    // a digit before the point
        {"12.34", 3, 4, '9', true},    // over a selected decimal
        {"12", 0, 0, '-', true},       // a sign in front
        {"12", 1, 1, '-', false},      // not inside
        {"-12", 0, 0, '-', false},     // only once
        {"-12", 0, 0, '5', false},     // nothing in front of the sign
        {"", 0, 0, '-', true},
        {"12.3", 4, 4, '.', false},    // one point
        {"1234", 1, 1, '.', false},    // would leave three decimals
        {"1234", 2, 2, '.', true},
        {"12", 2, 2, 'a', false},
        {"-123456", 7, 7, '7', false}, // the sign does not count as a digit
        {"-12345", 6, 6, '6', true},
        {"123456", 0, 6, '9', true},   // typing over everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNumEdit::AcceptsKey(QLatin1Char(c.key), QString::fromLatin1(c.text), c.s, c.e, 2, 6), c.accepted)
            << c.text << " [" << c.s << "," << c.e << ") " << c.key;
    EXPECT_FALSE(CNumEdit::AcceptsKey(QLatin1Char('.'), QString(), 0, 0, 0, 6));  // no decimals, no point
}

TEST(NumEdit, HalfAndFullWidthDigitsObeyTheLimits)
{
    QWidget window;
    auto* edit = new CNumEdit(&window);
    edit->SetIntDigits(3);
    edit->SetDecimals(1);
    window.show();
    edit->setFocus();
    TypeText(edit, QStringLiteral("１２３４"));  // full width
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    TypeText(edit, QStringLiteral("．"));  // a full-width point is not a point
    TypeText(edit, QStringLiteral(".５６"));
    EXPECT_EQ(edit->text(), QStringLiteral("123.5"));
    TypeText(edit, QStringLiteral("\u3000 x"));  // spaces and letters never
    EXPECT_EQ(edit->text(), QStringLiteral("123.5"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("123."));
    // Pasting obeys the same limits.
    edit->selectAll();
    edit->insert(QStringLiteral("99999"));
    EXPECT_EQ(edit->text(), QStringLiteral("123."));
}

TEST(NumEdit, TextWhenTheFocusLeaves)
{
    struct Case {
        const char* text;
        const char* left;
    };
    const Case cases[] = {{"", ""},        {"-", ""},     {"0", ""},      {"5.", "5.0"}, {"12.345", "12.345"},
                          {"12", "12"},    {"0.5", "0.5"}, {".", "."},     {"-3.", "-3.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(CNumEdit::LeftText(QString::fromLatin1(c.text), 2), QString::fromLatin1(c.left)) << c.text;

    QWidget window;
    auto* edit = new CNumEdit(&window);
    auto* other = new CNumEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("0"));
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->text().isEmpty());
    edit->SetValueText(QStringLiteral("8."));
    EXPECT_EQ(edit->text(), QStringLiteral("8.0"));
}
