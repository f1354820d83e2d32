// A home group in the main window: the buttons while the mouse is over it,
// the manage mode with its badges, "保存" into Func and the refresh of the
// home lists, "取消", the time-out and the add tile.
#include "AppShelf.h"
#include "CAppGroupDlg.h"
#include "CSideAppPanelDlg.h"
#include "MainWndFixture.h"
#include "ManualTimerBackend.h"

#include <CSkinBtn.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a home group with a clock moved by hand and a cursor position set by the case, so that
// hovering, manage mode and the time-out can be stepped through. Open starts the main window and
// hands one of its groups to Watch, which puts in the manual timers and the cursor source. Hover,
// Manage and Click then act on that group, so they need Open or Watch before them. Outcomes are
// read from the group's records, its signals and IsUse in Func. The last case uses a bare panel
// instead of the main window.
class AppGroup : public MainWndFixture {
protected:
    void Open(int kind)
    {
        MakeWindow();
        ASSERT_TRUE(Start());
        Watch(dlg->SidePanel()->Group(kind));
    }
    void Watch(CAppGroupDlg* g)
    {
        group = g;
        auto manual = std::make_unique<ManualTimerBackend>();
        // The backend is moved into the group two lines below. The plain pointer is kept to
        // advance the clock and is good as long as the group keeps this backend.
        timers = manual.get();
        group->SetTimers(std::move(manual));
        // The source reads the fixture's cursor at each call, so assigning to cursor is enough to
        // move the mouse for the next timer tick.
        group->SetCursorSource([this] { return cursor; });
    }
    // The mouse comes over the group and the hover timer looks.
    void Hover(QPoint at = QPoint(30, 20))
    {
        // The cursor source works in global coordinates, while the mouse events below take the
        // group's own.
        cursor = group->mapToGlobal(at);
        // A move to where the mouse already is sends no event.
        QTest::mouseMove(group, at + QPoint(1, 1));
        QTest::mouseMove(group, at);
        timers->Advance(CAppGroupDlg::kHoverTickMs);
    }
    // Enters manage mode as a user does. The button is hidden until the group has noticed the
    // mouse, so Hover has to come first. A group that holds only the add tile does not enter the
    // mode.
    void Manage()
    {
        Hover();
        ASSERT_TRUE(group->ManageButton()->isVisible());
        QTest::mouseClick(group->ManageButton(), Qt::LeftButton);
        ASSERT_TRUE(group->IsManageMode());
    }
    // Sends the moves first, so the group has seen the mouse at this point before the button goes
    // down. The point is in the group's coordinates, and cursor stays as it was.
    void Click(const QPoint& at)
    {
        QTest::mouseMove(group, at + QPoint(1, 1));
        QTest::mouseMove(group, at);
        QTest::mouseClick(group, Qt::LeftButton, {}, at);
    }
    // The first items with a badge (every one but the add tile).
    std::vector<int> Toggleable(size_t count) const
    {
        std::vector<int> out;
        // Only shown items are looked at, so nothing behind a collapsed group's edge is picked.
        // The results are places in Items(), as ItemRect and BadgeRect take them. Fewer than count
        // may come back, hence the size checks in the cases.
        for (int i = 0; i < group->ItemsShown() && out.size() < count; ++i)
            if (group->Items()[size_t(i)]->FuncName != QStringLiteral("添加应用"))
                out.push_back(i);
        return out;
    }
    // Asks the database and not the record, so a case can tell a switched item from a saved one.
    int StoredUse(const QString& code)
    {
        return dlg->m_db.execScalar(QStringLiteral("SELECT IsUse FROM Func WHERE FuncCode = ?"), {code});
    }
    QStringList Names() const
    {
        QStringList names;
        for (const CAppInfo* item : group->Items())
            names << item->FuncName;
        return names;
    }

    // Neither pointer is owned: the group belongs to its panel and the timers to the group. Both
    // are null until Watch has run.
    CAppGroupDlg* group = nullptr;
    ManualTimerBackend* timers = nullptr;
    QPoint cursor;
};

}  // namespace

TEST_F(AppGroup, ButtonsFollowTheMouseWithTwentyPixelsBelow)
{
    Open(4);
    EXPECT_FALSE(group->AddButton()->isVisible());
    Hover();
    EXPECT_TRUE(group->IsMouseInside());
    EXPECT_TRUE(group->AddButton()->isVisible());
    EXPECT_TRUE(group->ManageButton()->isVisible());
    EXPECT_FALSE(group->SaveButton()->isVisible());
    EXPECT_GT(timers->Period(CAppGroupDlg::kHoverTimer), 0);

    // The last pixel row of the group is height - 1. With a height of 200 that is 199, so a cursor
    // at 219 still counts as inside and one at 220 is outside.
    const QPoint bottomLeft = group->mapToGlobal(QPoint(5, group->height() - 1));
    cursor = bottomLeft + QPoint(0, 20);
    // No mouse event is sent here; the tick alone has to find out where the cursor is.
    timers->Advance(CAppGroupDlg::kHoverTickMs);
    EXPECT_TRUE(group->IsMouseInside());
    cursor = bottomLeft + QPoint(0, 21);
    timers->Advance(CAppGroupDlg::kHoverTickMs);
    EXPECT_FALSE(group->IsMouseInside());
    EXPECT_FALSE(group->AddButton()->isVisible());
    EXPECT_FALSE(group->ManageButton()->isVisible());
    // A period of 0 means that the timer is stopped: with the mouse gone there is no more polling
    // until the group is entered again.
    EXPECT_EQ(timers->Period(CAppGroupDlg::kHoverTimer), 0);

    // "添加" opens the application centre on the group's type.
    Hover();
    QSignalSpy open(group, &CAppGroupDlg::OpenRequested);
    QTest::mouseClick(group->AddButton(), Qt::LeftButton);
    ASSERT_EQ(open.count(), 1);
    // The last argument is the application type, not the group's kind: kind 4 belongs to type 1 in
    // AppTypes.
    EXPECT_EQ(open.at(0), (QList<QVariant>{4, QStringLiteral("应用中心"), 1}));
    EXPECT_NE(dlg->FindPage(QStringLiteral("应用中心")), nullptr);
}

TEST_F(AppGroup, InManageModeOnlyTheBadgeTakesAClick)
{
    Open(4);
    Manage();
    EXPECT_EQ(Uses(QStringLiteral("309")), 1);
    // The two timers take turns: hover polling stops when the manage timer starts to count.
    EXPECT_EQ(timers->Period(CAppGroupDlg::kHoverTimer), 0);
    EXPECT_GT(timers->Period(CAppGroupDlg::kManageTimer), 0);
    EXPECT_TRUE(group->SaveButton()->isVisible());
    EXPECT_TRUE(group->CancelButton()->isVisible());
    EXPECT_FALSE(group->ManageButton()->isVisible());
    const std::vector<int> items = Toggleable(1);
    ASSERT_EQ(items.size(), 1U);
    // A reference into the live record. It holds because nothing in this case rebuilds the home
    // lists.
    CAppInfo& item = *group->Items()[size_t(items[0])];
    QSignalSpy open(group, &CAppGroupDlg::OpenRequested);

    // Beside the badge: on the icon itself, and where the cell's corner is.
    for (const QPoint at : {group->ItemRect(items[0]).center(), group->ItemRect(items[0]).bottomRight()}) {
        Click(at);
        EXPECT_EQ(group->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(item.IsUse, 1);
        EXPECT_EQ(item.workState, 0);
    }
    Click(group->BadgeRect(items[0]).center());
    EXPECT_EQ(group->cursor().shape(), Qt::PointingHandCursor);
    // A click on the badge changes the record in memory: IsUse goes from 1 to 0 and workState
    // becomes 1. The next click turns IsUse back.
    EXPECT_EQ(item.IsUse, 0);
    EXPECT_EQ(item.workState, 1);
    Click(group->BadgeRect(items[0]).center());
    EXPECT_EQ(item.IsUse, 1);
    // None of the four clicks, two beside the badge and two on it, may open a function.
    EXPECT_EQ(open.count(), 0);
}

TEST_F(AppGroup, CancelLeavesFuncAndShowsEveryIcon)
{
    Open(4);
    Manage();
    // Two items are switched, so that an undo which restores just the last one would be noticed.
    const std::vector<int> items = Toggleable(2);
    ASSERT_EQ(items.size(), 2U);
    const QStringList before = Names();
    for (int i : items)
        Click(group->BadgeRect(i).center());
    QTest::mouseClick(group->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(group->IsManageMode());
    EXPECT_EQ(timers->Period(CAppGroupDlg::kManageTimer), 0);
    EXPECT_TRUE(group->ManageButton()->isVisible());
    EXPECT_FALSE(group->SaveButton()->isVisible());
    EXPECT_EQ(Names(), before);
    for (int i : items) {
        const CAppInfo& item = *group->Items()[size_t(i)];
        EXPECT_EQ(item.IsUse, 1);
        EXPECT_EQ(item.workState, 0);
        EXPECT_EQ(StoredUse(item.FuncCode), 1) << item.FuncName.toStdString();
    }
}

TEST_F(AppGroup, SaveWritesIsUseAndTheRefreshDropsTheIcon)
{
    Open(4);
    Manage();
    const std::vector<int> items = Toggleable(1);
    ASSERT_EQ(items.size(), 1U);
    // Name and code are copied before the save, because the refresh rebuilds the home lists and
    // this index may then mean another record.
    const QString name = group->Items()[size_t(items[0])]->FuncName;
    const QString code = group->Items()[size_t(items[0])]->FuncCode;
    Click(group->BadgeRect(items[0]).center());
    // Starts with no refresh pending, so the save's own bit is the one that has to be gone when
    // the mask is read again.
    dlg->m_nAppGroupMask = 0;
    QSignalSpy changed(group, &CAppGroupDlg::AppDataChanged);
    QTest::mouseClick(group->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(group->IsManageMode());
    EXPECT_EQ(StoredUse(code), 0);
    // The main window rebuilt the home lists and cleared the pending word;
    // the change waits for the application centre.
    EXPECT_FALSE(Names().contains(name));
    EXPECT_EQ(dlg->m_nAppGroupMask.load(), 0);
    EXPECT_TRUE(dlg->m_bAppDataChanged.load());
    // The item now in front was not switched, so its row must keep its 1.
    EXPECT_EQ(StoredUse(group->Items().front()->FuncCode), 1);
}

TEST_F(AppGroup, ThreeMinutesInManageModeEndAsCancel)
{
    Open(4);
    Manage();
    const std::vector<int> items = Toggleable(1);
    ASSERT_EQ(items.size(), 1U);
    Click(group->BadgeRect(items[0]).center());
    // The manage timer ticks once a second. After 180 ticks the mode is still on, and the 181st
    // tick ends it and sets the count back to 0.
    timers->Advance(180 * 1000);
    EXPECT_TRUE(group->IsManageMode());
    EXPECT_EQ(group->ManageTicks(), 180);
    timers->Advance(1000);
    EXPECT_FALSE(group->IsManageMode());
    EXPECT_EQ(group->ManageTicks(), 0);
    EXPECT_EQ(group->Items()[size_t(items[0])]->IsUse, 1);
    EXPECT_TRUE(group->ManageButton()->isVisible());
    EXPECT_EQ(timers->Period(CAppGroupDlg::kManageTimer), 0);
}

TEST_F(AppGroup, TheAddTileEndsManageModeAndOpensTheCentre)
{
    Open(1);  // the tools always end with the add tile
    ASSERT_EQ(group->Items().back()->FuncName, QStringLiteral("添加应用"));
    Manage();
    const int add = int(group->Items().size()) - 1;
    QSignalSpy open(group, &CAppGroupDlg::OpenRequested);
    Click(group->ItemRect(add).center());
    EXPECT_FALSE(group->IsManageMode());
    ASSERT_EQ(open.count(), 1);
    // The signal carries the tile's own name; it is the main window that opens the application
    // centre for it.
    EXPECT_EQ(open.at(0).at(1).toString(), QStringLiteral("添加应用"));
    EXPECT_NE(dlg->FindPage(QStringLiteral("应用中心")), nullptr);

    // A group holding only the add tile has nothing to manage; the use is
    // recorded all the same.
    dlg->m_db.execDML(QStringLiteral("DELETE FROM Func"));
    dlg->LoadFuncList();
    // From here on the helpers work on another group, with a fresh timer backend. Manage cannot be
    // used for it, as it asserts that the mode starts.
    Watch(dlg->SidePanel()->Group(4));
    ASSERT_EQ(group->Items().size(), 1U);
    Hover();
    QTest::mouseClick(group->ManageButton(), Qt::LeftButton);
    EXPECT_FALSE(group->IsManageMode());
    // The first use came from entering manage mode in the tools group above.
    EXPECT_EQ(Uses(QStringLiteral("309")), 2);
}

TEST(AppGroupAlone, ACollapsedGroupOfTenShowsEightAndItsExpandButtonOnHover)
{
    AppShelf shelf;
    CSideAppPanelDlg panel;
    ShowPanel(panel, shelf, 10, 0, 0, QSize(780, 600));
    CAppGroupDlg* group = panel.Group(4);
    EXPECT_EQ(group->ItemsShown(), 8);
    EXPECT_EQ(group->HitTest(group->ItemRect(7).center()), 7);
    // The ninth item has a rectangle but is not shown, so a point in it hits nothing.
    EXPECT_EQ(group->HitTest(group->ItemRect(8).center()), -1);
    // Hidden by hand, so that only the hover can bring the button back.
    panel.ExpandButton(4)->hide();
    auto manual = std::make_unique<ManualTimerBackend>();
    ManualTimerBackend* timers = manual.get();
    group->SetTimers(std::move(manual));
    group->SetCursorSource([group] { return group->mapToGlobal(QPoint(40, 40)); });
    QTest::mouseMove(group, QPoint(41, 41));
    QTest::mouseMove(group, QPoint(40, 40));
    timers->Advance(CAppGroupDlg::kHoverTickMs);
    EXPECT_TRUE(panel.ExpandButton(4)->isVisible());
    // The tools group of one row gets none.
    panel.SetGroup(1, shelf.Items(3));
    // The argument is a mask of group kinds: 1 refreshes the tools alone, where ShowPanel passes 7
    // = 4 + 2 + 1 for all three.
    panel.RefreshGroups(1);
    EXPECT_FALSE(panel.ExpandButton(1)->isVisible());
}
