/*
 * Types into a skinned edit inside a real, active window and checks what the edit accepts, what it
 * rewrites and what it shows. Number mode filters each key while typing, and the text is brought
 * to its decimals only when the focus leaves, so those tests type first and then move the focus to
 * a second edit. The prompt also depends on focus, while the border colour follows a timed fade
 * started by enter and leave events.
 */
#include "CSkinEdit.h"

#include "EventWait.h"
#include "TempProgramFolder.h"

#include "TypeText.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with the edit under test and a second edit to move the focus to.
struct EditWindow {
    // The order of members matters: both edits take &window as parent, so the window must be built
    // before them. It also deletes them.
    TempProgramFolder home;
    QWidget window;
    CSkinEdit* edit = new CSkinEdit(&window);
    CSkinEdit* other = new CSkinEdit(&window);
    EditWindow()
    {
        edit->setGeometry(10, 10, 120, 22);
        other->setGeometry(10, 40, 120, 22);
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        // Focus changes need an active window. EXPECT is used because a fatal ASSERT cannot return
        // from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
    void Type(const QString& keys) { TypeText(edit, keys); }
    void Leave()
    {
        // Processing events after the move lets the work done on losing focus finish before a test
        // reads the text.
        other->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST(SkinEdit, NumberNormalisedWhenTheFocusLeaves)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // An empty text gains decimals, but a lone sign or point becomes a bare 0. Halves round away
    // from zero by their decimal digits: -2.675 gives -2.68, although the nearest double lies
    // slightly nearer zero. A result of zero loses its minus.
    const Case cases[] = {
        {"", "0.00"}, {"+", "0"},      {"-", "0"},          {".", "0"},          {".5", "0.50"},
        {"5.", "5.00"}, {"12.345", "12.35"}, {"-2.675", "-2.68"}, {"-0.001", "0.00"}, {"1280", "1280.00"},
    };
    EditWindow w;
    w.edit->SetNumeric(true, 2);
    for (const Case& c : cases) {
        // Each round needs the focus back and the previous result cleared, or the keys would be
        // added to the old number.
        w.edit->setFocus();
        w.edit->clear();
        w.Type(QString::fromLatin1(c.typed));
        w.Leave();
        EXPECT_EQ(w.edit->text().toStdString(), std::string(c.shown)) << "typed " << c.typed;
    }
    // Zero decimals means no rounding here, so 7.1 stays as it is.
    EXPECT_EQ(CSkinEdit::NormalisedNumber(QStringLiteral("7.1"), 0), QStringLiteral("7.1"));
    EXPECT_EQ(CSkinEdit::NormalisedNumber(QStringLiteral("7.123456789"), 8), QStringLiteral("7.12345679"));
}

TEST(SkinEdit, NumberKeysAreFiltered)
{
    EditWindow w;
    w.edit->SetNumeric(true, 2);
    // A second point, letters, '%' and ''' are refused; one sign in front.
    w.Type(QStringLiteral("1.2.3%'a"));
    // A refused key is dropped alone and the next one is still tried: after 1.2 the second point
    // goes, the 3 enters, and the last three are dropped.
    EXPECT_EQ(w.edit->text(), QStringLiteral("1.23"));
    w.Type(QStringLiteral("-"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("1.23"));
    w.edit->setCursorPosition(0);
    w.Type(QStringLiteral("-"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("-1.23"));
    w.edit->setCursorPosition(0);
    w.Type(QStringLiteral("+"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("-1.23"));
    // Control keys still work.
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    // The Backspace before this had the cursor at 0 and removed nothing. End is needed so that the
    // next one deletes the 3.
    QTest::keyClick(w.edit, Qt::Key_End);
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    EXPECT_EQ(w.edit->text(), QStringLiteral("-1.2"));
    // A pasted text that is no number is refused as a whole.
    w.edit->selectAll();
    // The refusal also keeps the selected text that insert would have replaced.
    w.edit->insert(QStringLiteral("12abc"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("-1.2"));
    // SetText refuses a text that is no number.
    w.edit->SetText(QStringLiteral("abc"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("-1.2"));
    // SetText keeps the plus and the single decimal, with no rewriting to 3.50.
    w.edit->SetText(QStringLiteral("+3.5"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("+3.5"));
}

TEST(SkinEdit, MaximumCharacters)
{
    EditWindow w;
    w.edit->SetMaxChars(5);
    w.Type(QStringLiteral("abcdefg"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("abcde"));
    // At the limit a point still goes in (room for decimals) and typing
    // over a selection works; backspace always does.
    w.Type(QStringLiteral("."));
    EXPECT_EQ(w.edit->text(), QStringLiteral("abcde."));
    // The text is now 6 long, over the limit of 5. Replacing two characters by one gives 6 - 2 + 1
    // = 5, which fits.
    w.edit->setSelection(0, 2);
    w.Type(QStringLiteral("x"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("xcde."));
    QTest::keyClick(w.edit, Qt::Key_End);
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    EXPECT_EQ(w.edit->text(), QStringLiteral("xcde"));
}

TEST(SkinEdit, PromptShowsWhileEmptyAndUnfocused)
{
    EditWindow w;
    w.edit->SetPromptText(QStringLiteral("请输入客户名称"));
    EXPECT_TRUE(w.edit->text().isEmpty());  // the prompt is never the text
    EXPECT_FALSE(w.edit->IsPromptShown());  // focused
    w.Leave();
    EXPECT_TRUE(w.edit->IsPromptShown());
    w.edit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.edit->IsPromptShown());
    w.Type(QStringLiteral("张"));
    w.Leave();
    EXPECT_FALSE(w.edit->IsPromptShown());
    EXPECT_EQ(w.edit->text(), QStringLiteral("张"));

    // A number edit takes no prompt that is not a number.
    w.other->SetNumeric(true, 2);
    // Number mode is set first, so the prompt is checked against it and stays empty.
    w.other->SetPromptText(QStringLiteral("单价"));
    EXPECT_TRUE(w.other->GetPromptText().isEmpty());
}

TEST(SkinEdit, BorderFadesWithThePointer)
{
    EditWindow w;
    EXPECT_EQ(w.edit->BorderColor(), SkinColor::kBorder);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(w.edit, &enter);
    // qWaitFor runs the event loop while it polls, so the fade can advance. Seeing a level
    // strictly between 1 and 255 proves a gradual change instead of a jump.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->FadeLevel() > 1 && w.edit->FadeLevel() < 255; }, kEventWaitMs));
    EXPECT_NE(w.edit->BorderColor(), SkinColor::kBorder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->FadeLevel() == 255; }, kEventWaitMs));
    EXPECT_EQ(w.edit->BorderColor(), SkinColor::kHoverBorder);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w.edit, &leave);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.edit->FadeLevel() == 0; }, kEventWaitMs));
    EXPECT_EQ(w.edit->BorderColor(), SkinColor::kBorder);
    w.edit->setEnabled(false);
    EXPECT_EQ(w.edit->BorderColor(), SkinColor::kBorder);
}
