// The keys the journal and the items page share: Escape and Enter stay on
// the page, Escape in a control closes the pop-ups, Enter follows the page's
// rule for the control, and the grid's arrows step the row.
#include "CashbookKeys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

struct KeyCase {
    const char* name;
    bool onThePage;  // else in a filtered control
    QEvent::Type type;
    int key;
    bool ruleTakes;  // what the page's Enter rule answers
    bool taken;
    int enters;  // calls of the Enter rule
    int hides;   // calls of hidePopups
};

class CashbookKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CashbookKeysTest, TakesTheKeyAndCallsThePageAsTheCaseSays)
{
    const KeyCase& c = GetParam();
    QWidget page;
    auto* control = new QPushButton(&page);
    int enters = 0;
    int hides = 0;
    QWidget* entered = nullptr;
    const CashbookKeys keys(
        [&](QWidget* w) {
            ++enters;
            entered = w;
            return c.ruleTakes;
        },
        [&hides] { ++hides; });
    QKeyEvent event(c.type, c.key, Qt::NoModifier);
    event.ignore();
    const bool taken = c.onThePage ? keys.TakePageKey(&event, control) : keys.TakeControlKey(control, &event);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(enters, c.enters);
    EXPECT_EQ(hides, c.hides);
    if (enters > 0)
        EXPECT_EQ(entered, control);
    if (c.onThePage)
        EXPECT_EQ(event.isAccepted(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CashbookKeysTest,
    ::testing::Values(KeyCase{"EscapeOnThePage", true, QEvent::KeyPress, Qt::Key_Escape, true, true, 0, 0},
                      KeyCase{"ReturnOnThePage", true, QEvent::KeyPress, Qt::Key_Return, true, true, 1, 0},
                      KeyCase{"EnterOnThePageTheRuleRefuses", true, QEvent::KeyPress, Qt::Key_Enter, false, true, 1, 0},
                      KeyCase{"SpaceOnThePage", true, QEvent::KeyPress, Qt::Key_Space, true, false, 0, 0},
                      KeyCase{"EscapeInAControl", false, QEvent::KeyPress, Qt::Key_Escape, true, true, 0, 1},
                      KeyCase{"ReturnInAControl", false, QEvent::KeyPress, Qt::Key_Return, true, true, 1, 0},
                      KeyCase{"EnterInAControlTheRuleRefuses", false, QEvent::KeyPress, Qt::Key_Enter, false, false,
                              1, 0},
                      KeyCase{"SpaceInAControl", false, QEvent::KeyPress, Qt::Key_Space, true, false, 0, 0},
                      KeyCase{"EscapeReleasedInAControl", false, QEvent::KeyRelease, Qt::Key_Escape, true, false, 0,
                              0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(CashbookKeysArrows, StepTheRowByTheQtKeyOrTheWindowsCode)
{
    const struct {
        int vk;
        int step;
    } cases[] = {{Qt::Key_Down, 1}, {0x28, 1}, {Qt::Key_Up, -1}, {0x26, -1}, {Qt::Key_Left, 0}, {0x0D, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CashbookKeys::ArrowStep(c.vk), c.step) << c.vk;
}

}  // namespace
