// The centre page and its tile panel: the highest scroll position, the
// filters with the rights check, the searches the filter buttons run, the
// reload on changed applications and the disabled filters.
#include "AppCentreFixture.h"
#include "CAppCenterDlg.h"
#include "CAppInfo.h"
#include "CAppItemDlg.h"
#include "CAppTilePanelDlg.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinScrollBar.h>

#include <QTest>

namespace {

// Gives each row its own name and code from the index, so Apps(2) yields 应用0 with A0 and 应用1 with
// A1. The other columns keep the AppRow defaults: not added, not in use and no required right.
std::vector<AppRow> Apps(int count, const QString& type = QStringLiteral("3"))
{
    std::vector<AppRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(AppRow(QStringLiteral("应用%1").arg(i)).Type(type).Code(QStringLiteral("A%1").arg(i)));
    return rows;
}

// Keeps the order of the records, so comparing with a literal list checks the sorting as well as
// the filter.
QStringList Names(const CAppTilePanelDlg& panel)
{
    QStringList names;
    for (const auto& r : panel.Records())
        names << r->FuncName;
    return names;
}

}  // namespace

using AppCentrePage = AppCentreFixture;

// No load is called here: the rows must be stored before the panel is built, and the panel has to
// come up with them by itself.
TEST_F(AppCentrePage, HighestPositionCountsWholeTiles)
{
    struct Case {
        int tiles;
        int height;
        int highest;
    };
    // With tiles 87 pixels high the expected values follow (tiles * 87 - height) / 87 + 1, cut
    // towards zero and held at 0 or more. Five tiles in 300 give 135 / 87 = 1, plus 1 is 2. Four
    // tiles fill 348 exactly and still leave one step, and no tiles give -3 + 1, held at 0.
    const Case cases[] = {{5, 300, 2}, {0, 300, 0}, {3, 300, 1}, {4, 348, 1}, {10, 87, 10}};
    for (const Case& c : cases) {
        // FillFunc empties Func first, so the rows of one case do not add to those of the next.
        AddApps(Apps(c.tiles));
        CAppTilePanelDlg panel(*main);
        panel.resize(500, c.height);
        panel.show();
        EXPECT_EQ(panel.HighestPosition(), c.highest) << c.tiles << " in " << c.height;
        // The bar's range has to agree with the panel's own limit, or the thumb could ask for a
        // position the panel refuses.
        EXPECT_EQ(panel.ScrollBar()->Maximum(), c.highest);
        EXPECT_EQ(int(panel.Tiles().size()), c.tiles);
    }
}

// Five tiles in 300 pixels allow the positions 0 to 2. A position is an index of a tile, and
// scrolling shifts the tiles themselves by 87 pixels a step.
TEST_F(AppCentrePage, ScrollingMovesWholeTilesAndStopsAtTheEnds)
{
    AddApps(Apps(5));
    CAppTilePanelDlg panel(*main);
    panel.resize(500, 300);
    panel.show();
    panel.Wheel(120);  // away from the user at the top: nothing
    EXPECT_EQ(panel.Position(), 0);
    EXPECT_EQ(panel.Tiles()[0]->y(), 0);
    // One notch towards the user is one tile: the first tile moves to -87 and the second takes its
    // place at 0.
    panel.Wheel(-120);
    EXPECT_EQ(panel.Position(), 1);
    EXPECT_EQ(panel.Tiles()[0]->y(), -87);
    EXPECT_EQ(panel.Tiles()[1]->y(), 0);
    panel.ScrollLines(1);
    panel.ScrollLines(1);  // past the highest position: clamped
    EXPECT_EQ(panel.Position(), 2);
    EXPECT_EQ(panel.Tiles()[2]->y(), 0);
    EXPECT_EQ(panel.ScrollBar()->Pos(), 2);
    // The scroll bar's own arrow.
    const QRect up = panel.ScrollBar()->PartRect(CSkinScrollBar::PartLineUp);
    // The click travels from the bar to the panel, so this also checks that the two are connected:
    // position 2 becomes 1.
    QTest::mouseClick(panel.ScrollBar(), Qt::LeftButton, Qt::NoModifier, up.center());
    EXPECT_EQ(panel.Position(), 1);
}

// Filter 4 is no type of a stored row here. It gathers the added rows of types 1, 2 and 3, while
// filter 3 goes by the type alone.
TEST_F(AppCentrePage, MyAppsListsTheAddedOfEveryTypeAndHidesRowsWithoutTheRight)
{
    AddApps({AppRow(QStringLiteral("店铺")).Type(QStringLiteral("1")).Apply(1),
             AppRow(QStringLiteral("报告")).Type(QStringLiteral("2")).Apply(1),
             AppRow(QStringLiteral("工具")).Type(QStringLiteral("3")).Apply(1),
             AppRow(QStringLiteral("未添加")).Type(QStringLiteral("3")),
             AppRow(QStringLiteral("无权")).Type(QStringLiteral("2")).Apply(1).Res(QStringLiteral("9001"))});
    // The fixture logs in an administrator. This clerk holds the right 1001 but not 9001, so the
    // added row that asks for 9001 must drop out. Rows without a required right stay.
    main->LogIn(QStringLiteral("店员"), QStringLiteral("2"), false);
    main->m_arrRights = {QStringLiteral("1001")};
    CAppCenterDlg page(*main);
    page.resize(700, 400);
    page.SelectAppType(QStringLiteral("4"));
    EXPECT_EQ(Names(*page.TilePanel()), (QStringList{QStringLiteral("店铺"), QStringLiteral("报告"), QStringLiteral("工具")}));
    // The index stored in a record must equal its place in the list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.TilePanel()->Records()[i]->listIndex, i);
    // Under an ordinary type the added and the not yet added tools are listed side by side.
    page.SelectAppType(QStringLiteral("3"));
    EXPECT_EQ(Names(*page.TilePanel()), (QStringList{QStringLiteral("工具"), QStringLiteral("未添加")}));
}

TEST_F(AppCentrePage, FilterButtonsSearchOnceButAllApplicationsAlways)
{
    AddApps(Apps(2, QStringLiteral("1")));
    CAppCenterDlg page(*main);
    page.resize(700, 400);
    page.show();
    // Brings the page to a known filter before the count is taken, so whatever building and
    // showing it searched does not matter.
    page.SelectAppType(QString());
    const int start = page.SearchCount();
    page.SearchEdit()->setText(QStringLiteral("应用"));
    page.FilterButton(QStringLiteral("1"))->click();
    // The second click finds type 1 already chosen and searches nothing, so two clicks add one to
    // the count.
    page.FilterButton(QStringLiteral("1"))->click();
    EXPECT_EQ(page.SearchCount(), start + 1);
    EXPECT_EQ(page.Type(), QStringLiteral("1"));
    EXPECT_TRUE(page.SearchEdit()->text().isEmpty());
    page.SearchEdit()->setText(QStringLiteral("应用"));
    // The empty type stands for all applications and searches on both clicks, even when already
    // chosen: 1 + 2 gives start + 3.
    page.FilterButton(QString())->click();
    EXPECT_TRUE(page.SearchEdit()->text().isEmpty());
    page.FilterButton(QString())->click();
    EXPECT_EQ(page.SearchCount(), start + 3);
    EXPECT_EQ(page.Type(), QString());
}

TEST_F(AppCentrePage, TheSearchIsMadeSafeAndAnEqualFilterLoadsNothing)
{
    AddApps({AppRow(QStringLiteral("老板's 工具")), AppRow(QStringLiteral("别的"))});
    CAppCenterDlg page(*main);
    page.resize(700, 400);
    // Taken after construction, so a load done while building the page is not counted.
    const int loads = page.TilePanel()->LoadCount();
    page.SearchEdit()->setText(QStringLiteral("板'"));
    page.OnSearch();
    QString safe = QStringLiteral("板'");
    // GetSafeString changes its argument in place. Using it for the expected value ties the test
    // to its being applied, not to the exact form it produces.
    CSysBLL::GetSafeString(safe);
    EXPECT_EQ(page.TilePanel()->LoadedSearch(), safe);
    EXPECT_EQ(page.TilePanel()->LoadCount(), loads + 1);
    // Type and search text are the same as at the last load, so the tiles are kept and the count
    // stays.
    page.OnSearch();
    EXPECT_EQ(page.TilePanel()->LoadCount(), loads + 1);
}

TEST_F(AppCentrePage, ChangedApplicationsReloadOnlyWhenFlagged)
{
    AddApps(Apps(2));
    CAppCenterDlg page(*main);
    page.resize(700, 400);
    page.SelectAppType(QStringLiteral("3"));
    const int loads = page.TilePanel()->LoadCount();
    page.OnAppsChanged();
    EXPECT_EQ(page.TilePanel()->LoadCount(), loads);
    // Changes the table behind the page's back; the third row can show up only through a reload.
    AddApps(Apps(3));
    main->m_bAppDataChanged = true;
    page.OnAppsChanged();
    // The reload must also clear the flag, otherwise the next call would load again without a
    // change.
    EXPECT_FALSE(main->m_bAppDataChanged.load());
    EXPECT_EQ(page.TilePanel()->Tiles().size(), 3);
    EXPECT_EQ(page.TilePanel()->LoadedType(), QStringLiteral("3"));
}

// Icons saved from the home side panel with 全部应用 chosen and nothing
// searched: the tiles are read again and show the new 停用/启用.
TEST_F(AppCentrePage, SavedIconsReachTheTilesOfAnUnchangedFilter)
{
    AddApps({AppRow(QStringLiteral("记账助手")).Code(QStringLiteral("F9001")).Apply(1).Use(1)});
    CAppCenterDlg page(*main);
    page.resize(700, 400);
    page.SelectAppType(QString());
    ASSERT_EQ(page.TilePanel()->Tiles().size(), 1);
    ASSERT_EQ(page.TilePanel()->Tiles()[0]->StopButton()->text(), QStringLiteral("停用"));
    // Writes to the database directly, past the tile, whose record keeps the old state until the
    // next load. The result above 0 makes sure a row was really changed.
    ASSERT_GT(CSysBLL().UpdateAppUse(main->m_db, QStringLiteral("F9001"), 0), 0);
    main->m_bAppDataChanged = true;
    page.OnAppsChanged();
    // The tiles are asked for again because a load may destroy the earlier ones; a pointer kept
    // from before must not be used.
    ASSERT_EQ(page.TilePanel()->Tiles().size(), 1);
    EXPECT_EQ(page.TilePanel()->Tiles()[0]->StopButton()->text(), QStringLiteral("启用"));
    EXPECT_EQ(page.TilePanel()->LoadedType(), QString());
}

TEST_F(AppCentrePage, ClickingATileDropsTheOthersSelection)
{
    AddApps(Apps(3));
    CAppTilePanelDlg panel(*main);
    panel.resize(500, 300);
    panel.show();
    CAppItemDlg* first = panel.Tiles()[0];
    CAppItemDlg* second = panel.Tiles()[1];
    QTest::mouseMove(first, QPoint(200, 40));
    EXPECT_TRUE(first->IsHover());
    // Tile 1 is the clicked one, so tile 0 loses its hover look. The result is 3 here, as many as
    // there are tiles, and stays 3 for the negative index below.
    EXPECT_EQ(panel.OnTileClicked(1), 3);
    EXPECT_FALSE(first->IsHover());
    QTest::mouseMove(second, QPoint(200, 40));
    EXPECT_EQ(panel.OnTileClicked(-1), 3);
    EXPECT_TRUE(second->IsHover());  // a negative index changes nothing
}
