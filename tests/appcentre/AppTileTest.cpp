// The tile: its price, rating and star texts, its buttons per state, the
// comment refusal, stop and start, and the add of an application without
// a package.
#include "AppCentreFixture.h"
#include "AppTileText.h"
#include "CAppInfo.h"
#include "CAppItemDlg.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>

#include <QSignalSpy>

TEST(AppTileText, PricesAndRatings)
{
    struct PriceCase {
        const char* name;
        float price;
        const char* text;
        QColor color;
    };
    // Prices are cut to whole yuan, so 35.5 reads 35, and 0.005 counts as free. Two names have
    // texts of their own: 短信群发 shows its price per message while it costs nothing but an ordinary
    // yearly price at 12, and 淘宝数据同步 at 10 shows 收费 without a number. Only 免费 is green.
    const PriceCase prices[] = {
        {"进销存", 35.5F, "35元/年", QColor(255, 120, 10)},
        {"进销存", 0.005F, "免费", QColor(3, 158, 0)},
        {"短信群发", 0.0F, "8 分/条", QColor(255, 120, 10)},
        {"淘宝数据同步", 10.0F, "收费", QColor(255, 120, 10)},
        {"短信群发", 12.0F, "12元/年", QColor(255, 120, 10)},
    };
    for (const PriceCase& c : prices) {
        CAppInfo r;
        r.FuncName = QString::fromUtf8(c.name);
        r.Price = c.price;
        const AppTileText::Price p = AppTileText::PriceOf(r);
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.name << " " << c.price;
        EXPECT_EQ(p.color, c.color) << c.name;
    }
    struct RatingCase {
        float rating;
        int lit;
        const char* text;
    };
    // Stars are half the rating, cut down and capped at 5: 7.0 gives 3, 9.9 gives 4 and 1.5 gives
    // none. The text of 75 is read as tenths, 7.5, while its stars come from the raw value and
    // reach the cap.
    const RatingCase ratings[] = {{7.0F, 3, "7.0"}, {1.5F, 0, "1.5"}, {2.0F, 1, "2.0"}, {10.0F, 5, "10.0"},
                                  {75.0F, 5, "7.5"}, {9.9F, 4, "9.9"}};
    for (const RatingCase& c : ratings) {
        EXPECT_EQ(AppTileText::LitStars(c.rating), c.lit) << c.rating;
        EXPECT_EQ(AppTileText::RatingText(c.rating), QString::fromUtf8(c.text)) << c.rating;
    }
}

using AppTile = AppCentreFixture;

TEST_F(AppTile, ButtonsFollowTheRecord)
{
    struct Case {
        int apply;
        int use;
        const char* visibleText;
        const char* tooltip;
        bool stopShown;
    };
    // IsApply decides which of the two buttons is seen. IsUse matters only for an added
    // application, where the text names what a click will do, not the present state.
    const Case cases[] = {
        {0, 0, "  添加", "", false},
        {0, 1, "  添加", "", false},
        {1, 1, "停用", "在首页中隐藏图标", true},
        {1, 0, "启用", "在首页中显示图标", true},
    };
    for (const Case& c : cases) {
        // The tile works on this very record through the pointer, so the record is declared first
        // and outlives the tile.
        CAppInfo record;
        record.FuncName = QStringLiteral("甲");
        record.IsApply = c.apply;
        record.IsUse = c.use;
        CAppItemDlg tile(*main);
        tile.resize(600, CAppItemDlg::kHeight);
        tile.SetRecord(&record);
        tile.UpdateButtons();
        tile.show();
        CSkinBtn* shown = c.stopShown ? tile.StopButton() : tile.AddButton();
        CSkinBtn* hidden = c.stopShown ? tile.AddButton() : tile.StopButton();
        EXPECT_TRUE(shown->isVisible()) << c.apply << c.use;
        EXPECT_TRUE(shown->isEnabled());
        EXPECT_FALSE(hidden->isVisible());
        // Hiding alone is not enough: the unused button is disabled as well.
        EXPECT_FALSE(hidden->isEnabled());
        EXPECT_EQ(shown->text(), QString::fromUtf8(c.visibleText));
        if (c.stopShown) {
            EXPECT_EQ(shown->toolTip(), QString::fromUtf8(c.tooltip));
        }
        EXPECT_FALSE(tile.CommentButton()->isVisible());
        // Both buttons take the same place, 90 pixels from the right edge, so they swap without
        // moving: x is 510 at a width of 600.
        EXPECT_EQ(shown->pos(), QPoint(600 - 90, 15));
    }
}

TEST_F(AppTile, CommentOnAnApplicationNotAddedIsRefused)
{
    CAppInfo record;
    record.FuncName = QStringLiteral("甲");
    // Store flag and address are filled in, so the refusal can come only from the application not
    // being added.
    record.IsNetStore = 1;
    record.storeUrl = QStringLiteral("https://store.example/app/1");
    CAppItemDlg tile(*main);
    tile.resize(600, CAppItemDlg::kHeight);
    tile.SetRecord(&record);
    tile.UpdateButtons();
    tile.show();
    tile.OnButtonComment();
    EXPECT_TRUE(tile.Balloon()->IsShown());
    EXPECT_EQ(tile.Balloon()->Text(), QStringLiteral("您没有添加此应用！欢迎您添加使用后再评论！"));
    // The balloon points at the add button, the thing the user is asked to press, in screen
    // coordinates.
    EXPECT_EQ(tile.Balloon()->TipPoint(), tile.AddButton()->mapToGlobal(QPoint(10, 1)));
}

TEST_F(AppTile, AddWithoutPackageSetsBothFlagsAndTheRefreshBit)
{
    // The stored row and the record below are separate copies joined by the code F1; the add has
    // to update both.
    AddApps({AppRow(QStringLiteral("店铺工具")).Type(QStringLiteral("1")).Code(QStringLiteral("F1"))});
    CAppInfo record;
    record.FuncName = QStringLiteral("店铺工具");
    record.FuncType = QStringLiteral("1");
    record.FuncCode = QStringLiteral("F1");
    // Cleared so that the bit seen later can come only from this add.
    main->m_nAppGroupMask = 0;
    CAppItemDlg tile(*main);
    tile.SetRecord(&record);
    tile.UpdateButtons();
    QSignalSpy filters(&tile, &CAppItemDlg::filtersEnabled);
    tile.OnButtonAdd();
    EXPECT_EQ(Flags(QStringLiteral("F1")), std::make_pair(1, 1));
    EXPECT_EQ(record.IsApply, 1);
    EXPECT_EQ(record.IsUse, 1);
    // Type 1 sets the bit of value 4 in the mask.
    EXPECT_EQ(main->m_nAppGroupMask.load(), 4);
    // Without a package there is no download, so the filters are never switched and the flags are
    // right as soon as the call returns.
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(tile.StopButton()->text(), QStringLiteral("停用"));

    // Stop, then start again: IsUse follows, the type's bit stays set.
    tile.OnButtonStop();
    // Stopping changes IsUse alone; the application stays added.
    EXPECT_EQ(Flags(QStringLiteral("F1")), std::make_pair(1, 0));
    EXPECT_EQ(tile.StopButton()->text(), QStringLiteral("启用"));
    // The same handler works both ways, turning IsUse back to 1.
    tile.OnButtonStop();
    EXPECT_EQ(Flags(QStringLiteral("F1")), std::make_pair(1, 1));
}

TEST_F(AppTile, AnUnknownCodeAddsNothing)
{
    CAppInfo record;
    // The fixture has emptied Func, so this code matches no row and the update changes nothing.
    record.FuncCode = QStringLiteral("NONE");
    CAppItemDlg tile(*main);
    tile.SetRecord(&record);
    tile.UpdateButtons();
    tile.OnButtonAdd();
    // Record and mask may change only after the database did, and the add button must be usable
    // again for another try.
    EXPECT_EQ(record.IsApply, 0);
    EXPECT_EQ(main->m_nAppGroupMask.load(), 0);
    EXPECT_TRUE(tile.AddButton()->isEnabled());
}

TEST_F(AppTile, OpenAsksTheMainWindowByName)
{
    CAppInfo tool;
    tool.FuncName = QStringLiteral("计算器");
    tool.FuncType = QStringLiteral("3");
    CAppItemDlg tile(*main);
    tile.SetRecord(&tool);
    tile.OnButtonOpen();
    // Changed after SetRecord: the tile reads the type at the click. Type 3 opens with 1 as the
    // first argument, type 2 with 7.
    tool.FuncType = QStringLiteral("2");
    tile.OnButtonOpen();
    EXPECT_EQ(main->calls, (QStringList{QStringLiteral("OpenFunction(1,计算器,1)"), QStringLiteral("OpenFunction(7,计算器,1)")}));
}
