// The keys the report and ledger pages take from their controls: Escape
// never ends a page, Enter runs the focused button, save the one kept out
// and the edits that handle Enter themselves; and the read-only edits that
// only list, whose focus goes on to their drop button and opens the list;
// and the marked row of their grids.
#include "DebtPageParts.h"

#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {
// One key sent to one control. The taken field is the answer expected from TakePageKey, and
// clicked tells whether a button ran. The two are separate because a key can be swallowed without
// running anything.
struct KeyCase {
    const char* name;
    int key;
    QEvent::Type type;
    const char* target;  // "button", "kept" (the noClick button) or "edit" (passed on)
    bool taken;
    bool clicked;
};

class PageKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The event is passed straight to TakePageKey, so neither focus nor a shown window is needed. Both
// buttons add to one counter, so a click on the wrong button would show as well.
TEST_P(PageKeyTest, TakesTheKeyAndRunsTheButtonAsTheCaseSays)
{
    const KeyCase& c = GetParam();
    QWidget page;
    auto* button = new QPushButton(QStringLiteral("统计"), &page);
    auto* kept = new QPushButton(QStringLiteral("预览"), &page);
    auto* edit = new QLineEdit(&page);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QObject::connect(kept, &QPushButton::clicked, [&clicks] { ++clicks; });
    QObject* target = button;
    // A target that is neither "kept" nor "edit" falls back to the ordinary button.
    if (QByteArray(c.target) == "kept")
        target = kept;
    else if (QByteArray(c.target) == "edit")
        target = edit;

    QKeyEvent event(c.type, c.key, Qt::NoModifier);
    EXPECT_EQ(DebtPageParts::TakePageKey(target, &event, kept, {edit}), c.taken);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// Escape is taken everywhere, even on the edit that handles Enter itself. Enter on the kept button
// is taken but runs nothing, while on the edit it is left for the edit. Space is not taken, and
// neither is the release of Return, so one stroke does not click twice.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    ::testing::Values(KeyCase{"EscapeOnAButton", Qt::Key_Escape, QEvent::KeyPress, "button", true, false},
                      KeyCase{"EscapeOnAPassedOnEdit", Qt::Key_Escape, QEvent::KeyPress, "edit", true, false},
                      KeyCase{"ReturnOnAButton", Qt::Key_Return, QEvent::KeyPress, "button", true, true},
                      KeyCase{"EnterOnAButton", Qt::Key_Enter, QEvent::KeyPress, "button", true, true},
                      KeyCase{"ReturnOnTheKeptButton", Qt::Key_Return, QEvent::KeyPress, "kept", true, false},
                      KeyCase{"ReturnOnAPassedOnEdit", Qt::Key_Return, QEvent::KeyPress, "edit", false, false},
                      KeyCase{"SpaceOnAButton", Qt::Key_Space, QEvent::KeyPress, "button", false, false},
                      KeyCase{"ReturnReleased", Qt::Key_Return, QEvent::KeyRelease, "button", false, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// One focus event with the list in a given state. The taken field is both the expected answer and
// whether the drop button ends up with the focus.
struct FocusCase {
    const char* name;
    QEvent::Type type;
    bool onTheEdit;  // else on the drop button
    const char* list;  // "none" (no list made yet), "hidden" or "shown"
    bool taken;
    bool opened;
};

class ListFocusTest : public ::testing::TestWithParam<FocusCase> {};

// Opening is only counted through the callback, so no real list is needed.
TEST_P(ListFocusTest, HandsTheFocusToTheDropButtonAndOpensTheListAsTheCaseSays)
{
    const FocusCase& c = GetParam();
    QWidget page;
    auto* edit = new QLineEdit(&page);
    edit->setReadOnly(true);
    auto* drop = new QPushButton(&page);
    auto* list = new QWidget(&page);
    page.show();
    // Showing the page also shows its children, so the list gets its state after that.
    list->setVisible(QByteArray(c.list) == "shown");
    edit->setFocus();
    QApplication::processEvents();
    int opened = 0;
    QFocusEvent event(c.type);
    // A null pointer stands for a list that has not been made yet, as distinct from one that
    // exists but is hidden.
    const QWidget* shown = QByteArray(c.list) == "none" ? nullptr : list;
    EXPECT_EQ(DebtPageParts::ListOnFocus(c.onTheEdit ? edit : static_cast<QObject*>(drop), &event, edit, drop,
                                         [&opened] { ++opened; }, shown),
              c.taken);
    EXPECT_EQ(opened, c.opened ? 1 : 0);
    // Whenever the event is taken the focus must have moved on, even if the list is already open
    // and is not opened again.
    EXPECT_EQ(drop->hasFocus(), c.taken);
}

// The shown case is the delicate one: the focus comes back while the list is open, so it goes on
// to the drop button without a second opening. Focus leaving the edit, or arriving at another
// control, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Focus, ListFocusTest,
    ::testing::Values(FocusCase{"NoListYet", QEvent::FocusIn, true, "none", true, true},
                      FocusCase{"ListHidden", QEvent::FocusIn, true, "hidden", true, true},
                      FocusCase{"BackFromTheOpenList", QEvent::FocusIn, true, "shown", true, false},
                      FocusCase{"FocusLeavingTheEdit", QEvent::FocusOut, true, "none", false, false},
                      FocusCase{"FocusOnAnotherControl", QEvent::FocusIn, false, "none", false, false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });
// Row 3 is marked and then row 5, both up to column 4 of 5, so the second call has an earlier mark
// to remove.
TEST(MarkRowTest, MarksOnlyTheRowUpToTheLastColumnAndUnmarksTheRowMarkedBefore)
{
    CSpreadGrid grid;
    SSSetMaxCols(&grid, 5);
    SSSetMaxRows(&grid, 6);
    const COLORREF before = 0x123456;
    // Every cell starts with the same back and text colour, so a cell that MarkRow left alone can
    // be recognised afterwards.
    SSSetColorRange(&grid, 1, 1, 5, 6, before, before);
    DebtPageParts::MarkRow(&grid, 3, 4);
    DebtPageParts::MarkRow(&grid, 5, 4);
    auto back = [&grid](int col, int row) {
        COLORREF b = 0, f = 0;
        SSGetColor(&grid, col, row, &b, &f);
        return std::make_pair(b, f);
    };
    EXPECT_EQ(back(1, 5), std::make_pair(ListRowLook::kActiveBack, ListRowLook::kText));
    EXPECT_EQ(back(4, 5), std::make_pair(ListRowLook::kActiveBack, ListRowLook::kText));
    // Row 3 has lost its mark. Rows 1 and 6 were never marked, yet they are expected in the plain
    // list colours too, not in the colour set at the start.
    for (int row : {1, 3, 6})
        EXPECT_EQ(back(2, row), std::make_pair(ListRowLook::kBack, ListRowLook::kText)) << row;
    // Columns past the last keep their colours, the marked row's too.
    EXPECT_EQ(back(5, 5), std::make_pair(before, before));
}
}  // namespace
