/*
 * Checks a popup list that hangs under an edit while the edit keeps the keyboard focus. The
 * fixture shows the popup with four rows and no current row, and the tests send keys to the
 * anchor, never to the popup, and clicks to the list's viewport. Choices are seen through the
 * RowChosen signal, and the step after Enter through a callback. The popup hides when a row is
 * chosen, on Esc, when the anchor loses the focus or when its window moves or changes size.
 */
#include "CAnchoredPopup.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The members are public because the lambdas in the table of the hiding test reach them through a
// reference to this class.
class AnchoredPopupTest : public ::testing::Test {
public:
    void SetUp() override
    {
        window.setGeometry(100, 100, 500, 400);
        anchor = new QLineEdit(&window);
        anchor->setGeometry(30, 30, 180, 22);
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(30, 200, 180, 22);
        popup = new CAnchoredPopup(&window);
        auto* view = new QListView;
        view->setModel(new QStringListModel(
            {QStringLiteral("零售客户"), QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, view));
        popup->SetView(view);
        window.show();
        window.activateWindow();
        // Focus checks need an active window: without one QApplication::focusWidget() is null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        anchor->setFocus();
        // The width is 180 + 18 = 198, which the first test expects of the popup.
        popup->ShowBelow(anchor, QSize(anchor->width() + 18, 200));
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit* anchor = nullptr;
    QLineEdit* elsewhere = nullptr;
    CAnchoredPopup* popup = nullptr;
};

TEST_F(AnchoredPopupTest, ShowsUnderTheAnchorAndLeavesItTheFocus)
{
    EXPECT_TRUE(popup->isVisible());
    // The popup's top left is the point just under the anchor's lower left corner, in screen
    // coordinates.
    EXPECT_EQ(popup->geometry().topLeft(), anchor->mapToGlobal(QPoint(0, anchor->height())));
    EXPECT_EQ(popup->size(), QSize(198, 200));
    EXPECT_EQ(QApplication::focusWidget(), anchor);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    // Typing goes on in the anchor.
    QTest::keyClicks(anchor, QStringLiteral("zs"));
    EXPECT_EQ(anchor->text(), QStringLiteral("zs"));
    EXPECT_TRUE(popup->isVisible());
    // A click in the list does not take the focus either.
    QListView* view = static_cast<QListView*>(popup->View());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(popup->CurrentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), anchor);
}

TEST_F(AnchoredPopupTest, ArrowKeysInTheAnchorMoveAndWrap)
{
    struct Step {
        Qt::Key key;
        int row;
    };
    // From no row: Down takes the first; Down on the last wraps to the
    // first, Up on the first to the last.
    for (const Step& s : {Step{Qt::Key_Down, 0}, Step{Qt::Key_Down, 1}, Step{Qt::Key_Up, 0}, Step{Qt::Key_Up, 3},
                          Step{Qt::Key_Down, 0}}) {
        // With four rows the current row goes from none to 0, 1, 0, then wraps up to 3 and down
        // again to 0.
        QTest::keyClick(anchor, s.key);
        EXPECT_EQ(popup->CurrentRow(), s.row);
    }
}

TEST_F(AnchoredPopupTest, EnterChoosesTheCurrentRow)
{
    QSignalSpy chosen(popup, &CAnchoredPopup::RowChosen);
    QTest::keyClick(anchor, Qt::Key_Down);
    QTest::keyClick(anchor, Qt::Key_Down);
    QTest::keyClick(anchor, Qt::Key_Return);
    // Two Downs from no row lead to row 1, and Enter reports that index once.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(popup->isVisible());
    // Hidden, the keys are the edit's again.
    QSignalSpy returned(anchor, &QLineEdit::returnPressed);
    QTest::keyClick(anchor, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(chosen.count(), 1);
}

// The page's step after Enter: it runs once the row is chosen, with the
// anchor; a click chooses without it. The dialogs' step goes on to the next
// field, past a button beside the anchor.
TEST_F(AnchoredPopupTest, EnterMovesOnAsThePageSays)
{
    auto* arrow = new QPushButton(&window);
    arrow->setGeometry(210, 30, 18, 22);
    arrow->show();
    // The tab order is anchor, arrow, elsewhere, so a plain step to the next widget would stop at
    // the button. FocusNextField has to pass it.
    QWidget::setTabOrder(anchor, arrow);
    QWidget::setTabOrder(arrow, elsewhere);
    QList<QWidget*> steps;
    popup->SetAfterEnter([&steps](QWidget* from) {
        steps.append(from);
        CAnchoredPopup::FocusNextField(from);
    });
    QSignalSpy chosen(popup, &CAnchoredPopup::RowChosen);
    QTest::keyClick(anchor, Qt::Key_Return);
    // Enter without a current row chooses nothing, so the callback must not run either.
    EXPECT_TRUE(steps.isEmpty()) << "no row, no step";
    QTest::keyClick(anchor, Qt::Key_Down);
    QTest::keyClick(anchor, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.first(), anchor);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);

    // The step moved the focus to the other edit. It goes back before the popup is shown, since
    // the popup belongs to a focused anchor.
    anchor->setFocus();
    popup->ShowBelow(anchor, QSize(200, 150));
    QListView* view = static_cast<QListView*>(popup->View());
    const QPoint row2 = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row2);
    // One choice came from Enter and one from the double click. The step count stays at 1 and the
    // focus stays in the anchor, because only Enter runs the callback.
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(steps.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), anchor);
}

TEST_F(AnchoredPopupTest, EnterWithoutARowAndDoubleClick)
{
    QSignalSpy chosen(popup, &CAnchoredPopup::RowChosen);
    QTest::keyClick(anchor, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    // Enter with nothing to choose leaves the list open.
    EXPECT_TRUE(popup->isVisible());
    QListView* view = static_cast<QListView*>(popup->View());
    const QPoint row3 = view->visualRect(view->model()->index(3, 0)).center();
    // A single click makes the row current, the double click that follows
    // chooses it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row3);
    EXPECT_EQ(popup->CurrentRow(), 3);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row3);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
}

TEST_F(AnchoredPopupTest, HidesWhenTheAnchorLosesTheFocusOrItsWindowMoves)
{
    struct Case {
        const char* name;
        std::function<void(AnchoredPopupTest&)> act;
    };
    const Case cases[] = {
        {"focus elsewhere", [](AnchoredPopupTest& t) { t.elsewhere->setFocus(); }},
        {"window moved", [](AnchoredPopupTest& t) { t.window.move(t.window.pos() + QPoint(15, 0)); }},
        {"window resized", [](AnchoredPopupTest& t) { t.window.resize(520, 400); }},
        {"Esc", [](AnchoredPopupTest& t) { QTest::keyClick(t.anchor, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh: the one before has hidden the popup, and the first one has also
        // taken the focus away.
        anchor->setFocus();
        popup->ShowBelow(anchor, QSize(200, 150));
        ASSERT_TRUE(popup->isVisible());
        c.act(*this);
        // Lets pending move, resize and focus events arrive before the popup is looked at.
        QApplication::processEvents();
        EXPECT_FALSE(popup->isVisible());
    }
}

}  // namespace
