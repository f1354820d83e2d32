// The header: the shop name rule, the mood line editor and the head
// picture; the home tiles and the operator's rights.
#include "CAppGroupDlg.h"
#include "CSideAppPanelDlg.h"
#include "MainFramePainter.h"
#include "MainWndFixture.h"

#include <CBalloonTip.h>
#include <CBusyGuard.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using MainWndHeader = MainWndFixture;

// Exercises the top of the main window and the home tiles through real clicks and keys, then
// compares the widgets with what the database holds. Mood text travels from the editor to the
// stored user emotion, tiles are rebuilt from the Func table and the operator's rights, and page
// or link buttons leave a use count behind. The name rule cuts by length: 24 characters stay
// whole, a 25th is replaced by three dots, and an empty shop name gives way to the operator.
TEST(MainFramePainter, HeaderShowsTheShopNameCutAfter24OrTheOperator)
{
    const QString name24(24, QChar(u'店'));
    EXPECT_EQ(MainFramePainter::HeaderName(name24, QStringLiteral("老板")), name24);
    EXPECT_EQ(MainFramePainter::HeaderName(name24 + QStringLiteral("铺"), QStringLiteral("老板")),
              name24 + QStringLiteral("..."));
    EXPECT_EQ(MainFramePainter::HeaderName(QString(), QStringLiteral("老板")), QStringLiteral("老板"));
}

TEST_F(MainWndHeader, MoodLineIsEditedInPlaceAndStoredSafely)
{
    ASSERT_TRUE(Start());
    auto* button = dlg->findChild<CSkinBtn*>(QStringLiteral("btnMood"));
    auto* edit = dlg->findChild<CSkinEdit*>(QStringLiteral("editMood"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_FALSE(button->isVisible());
    // The prompt is selected when the editor opens, so the first typed text replaces it and the
    // saved line holds no part of it.
    EXPECT_EQ(edit->selectedText(), QStringLiteral("点击设置心情"));
    // Typed as an input method hands it over, then an ASCII quote.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("生意兴隆"));
    QApplication::sendEvent(edit, &typed);
    QTest::keyClick(edit, '\'');
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    // The typed quote arrives as an asterisk, both in the shown line and in the stored one.
    EXPECT_EQ(dlg->MoodText(), QStringLiteral("生意兴隆*"));
    EXPECT_EQ(CSysBLL().GetUserEmotion(dlg->m_db, dlg->m_strUserName), QStringLiteral("生意兴隆*"));
    EXPECT_EQ(Uses(QStringLiteral("319")), 1);

    // While a long job holds the connection, leaving the editor keeps it
    // open and stores nothing.
    dlg->OnMoodButton();
    edit->setText(QStringLiteral("换个心情"));
    {
        // The guard lives only in this block. Once it is gone the connection counts as free again,
        // and the same text, still in the open editor, can be saved by the click below.
        const CBusyGuard busy(*dlg);
        dlg->OnMoodKillFocus();
        EXPECT_TRUE(edit->isVisible());
    }
    EXPECT_EQ(CSysBLL().GetUserEmotion(dlg->m_db, dlg->m_strUserName), QStringLiteral("生意兴隆*"));
    // A press on the window's surface outside the editor saves it.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(450, 45));
    // The click at (450, 45) is level with the mood line but right of it, since that rectangle
    // ends at x = 391.
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(CSysBLL().GetUserEmotion(dlg->m_db, dlg->m_strUserName), QStringLiteral("换个心情"));

    // The settings dialog cleared it: the prompt shows again.
    dlg->SetEmotionText(QStringLiteral("小店"), QString());
    EXPECT_EQ(dlg->MoodText(), QStringLiteral("点击设置心情"));
    EXPECT_EQ(dlg->m_strCompanyName, QStringLiteral("小店"));
}

TEST_F(MainWndHeader, HeadPictureWarnsWhileTheShopProfileIsIncomplete)
{
    ASSERT_TRUE(Start());
    auto* head = dlg->findChild<CSkinBtn*>(QStringLiteral("btnHead"));
    EXPECT_EQ(head->toolTip(), QStringLiteral("店铺信息 - 请完善资料！"));
    EXPECT_FALSE(head->SideImageRect().isEmpty());
    // The six fields are written straight to the table, past the window's own code, so the header
    // has to be refreshed explicitly afterwards.
    dlg->m_db.execDML(QStringLiteral("UPDATE SystemInfo SET Industry='百货', CompanyName='小店', OperMode='零售', "
                                     "StoreAddress='路口', Contact='王', SafeEmail='a@b.example'"));
    dlg->RefreshHeadInfo();
    EXPECT_EQ(head->toolTip(), QStringLiteral("店铺信息"));
    EXPECT_TRUE(head->SideImageRect().isEmpty());
}

TEST_F(MainWndHeader, TilesFollowTheOperatorsRightsAndAnEmptyCatalogueGivesAddTiles)
{
    ASSERT_TRUE(Start());
    // Reads the lists afresh on each call and copies the names out, so it can be used again after
    // LoadFuncList has rebuilt the tiles.
    auto names = [this](int group) {
        QStringList out;
        for (const auto& tile : dlg->AppGroup(group))
            out << tile->FuncName;
        return out;
    };
    // Checked before the rights change, so that the tile's later absence can only come from them.
    EXPECT_TRUE(names(1).contains(QStringLiteral("销售单")));
    // A clerk without the sale right (0300) loses that tile; a tile without
    // a rights code stays.
    dlg->m_bIsAdmin = false;
    dlg->m_arrRights = {QStringLiteral("0400")};
    dlg->LoadFuncList();
    EXPECT_FALSE(names(1).contains(QStringLiteral("销售单")));
    EXPECT_TRUE(names(1).contains(QStringLiteral("进货单")));
    EXPECT_TRUE(names(1).contains(QStringLiteral("视频教程")));

    dlg->m_db.execDML(QStringLiteral("DELETE FROM Func"));
    dlg->LoadFuncList();
    // The lists are numbered 1 to 3, while the panel addresses its groups by the kinds 4, 2 and 1.
    // An emptied catalogue leaves one add tile in each list.
    for (int group = 1; group <= 3; ++group)
        EXPECT_EQ(names(group), QStringList{QStringLiteral("添加应用")}) << group;
    // The panel shows what the lists hold.
    EXPECT_EQ(dlg->SidePanel()->Group(4)->Items().size(), 1U);
}

TEST_F(MainWndHeader, ClickOnAnAvailableTileOpensItsPage)
{
    MakeWindow();
    // Function 106 gets a fake page and 107 an empty entry, which makes its tile unavailable. Both
    // are registered before Start, so the tiles are built with them in place.
    dlg->PageFactory().Register(QStringLiteral("106"), FakePage(QStringLiteral("106")));
    dlg->PageFactory().Register(QStringLiteral("107"), {});
    ASSERT_TRUE(Start());
    CAppGroupDlg* shop = dlg->SidePanel()->Group(4);
    int stock = -1;
    int greyed = -1;
    for (int i = 0; i < int(shop->Items().size()); ++i) {
        if (shop->Items()[size_t(i)]->FuncName == QStringLiteral("货品库存"))
            stock = i;
        if (shop->Items()[size_t(i)]->FuncName == QStringLiteral("客户与欠款"))
            greyed = i;
    }
    // An index of -1 means the tile was not found. Stopping here keeps it from being used for
    // ItemRect below.
    ASSERT_GE(stock, 0);
    ASSERT_GE(greyed, 0);
    QTest::mouseMove(shop, shop->ItemRect(greyed).center());
    QTest::mouseClick(shop, Qt::LeftButton, {}, shop->ItemRect(greyed).center());
    // A click on the unavailable tile opens nothing. It comes first, so no page is open yet that
    // could hide a wrong result.
    EXPECT_EQ(dlg->FindPage(QStringLiteral("客户与欠款")), nullptr);
    QTest::mouseMove(shop, shop->ItemRect(stock).center());
    QTest::mouseClick(shop, Qt::LeftButton, {}, shop->ItemRect(stock).center());
    EXPECT_NE(dlg->FindPage(QStringLiteral("货品库存")), nullptr);
    EXPECT_EQ(Uses(QStringLiteral("106")), 1);
}

TEST_F(MainWndHeader, ForumAndHelpHideTheBalloonAndRecordTheirUses)
{
    ASSERT_TRUE(Start());
    MainWindowHooks hooks;
    QStringList opened;
    // The comma expression records the address and then answers true, so the window takes the
    // opening as done and no browser starts.
    hooks.openUrl = [&opened](const QString& url) { return opened << url, true; };
    dlg->SetHooks(hooks);
    for (const char* button : {"btnForum", "btnHelp"}) {
        SCOPED_TRACE(button);
        // Shown anew in each round, because the previous button's click has hidden it.
        dlg->Tooltip()->ShowAtWidget(dlg.get(), QStringLiteral("有新版本"));
        ASSERT_TRUE(dlg->Tooltip()->IsShown());
        dlg->findChild<CSkinBtn*>(QString::fromLatin1(button))->click();
        EXPECT_FALSE(dlg->Tooltip()->IsShown());
    }
    EXPECT_EQ(Uses(QStringLiteral("305")), 1);
    EXPECT_EQ(Uses(QStringLiteral("307")), 1);
    EXPECT_EQ(opened.size(), 2) << opened.join(u' ').toStdString();
}

TEST(SideAppPanel, ItemsPerRowAndExpandingFollowTheWidth)
{
    EXPECT_EQ(CSideAppPanelDlg::ItemsPerRowFor(780), 8);
    EXPECT_EQ(CSideAppPanelDlg::ItemsPerRowFor(50), 1);
    CSideAppPanelDlg panel;
    std::vector<std::unique_ptr<CAppInfo>> owned;
    std::vector<CAppInfo*> tools;
    for (int i = 0; i < 20; ++i) {
        // Each tile is allocated on its own, so its address stays the same while the vector grows
        // and the bare pointers in tools remain valid.
        owned.push_back(std::make_unique<CAppInfo>());
        owned.back()->FuncName = QStringLiteral("工具%1").arg(i);
        tools.push_back(owned.back().get());
    }
    panel.SetGroup(1, tools);
    // With 8 tiles a row this gives 8 * 85 + 100 = 780 pixels, the width asked about above.
    panel.resize(CSideAppPanelDlg::ItemsPerRowFor(780) * 85 + 100, 400);
    panel.RefreshGroups(7);
    const int perRow = panel.ItemsPerRow();
    ASSERT_GT(perRow, 0);
    // Division rounded up: 20 tiles at 8 a row give (20 + 7) / 8 = 3 rows.
    const int rows = (20 + perRow - 1) / perRow;
    EXPECT_EQ(panel.Rows(1), rows);  // the tools group starts expanded
    const int tall = panel.Group(1)->height();
    panel.ToggleExpand(1);
    EXPECT_EQ(panel.Rows(1), 1);
    // A row is 100 pixels high, so collapsing three rows to one takes 200 off the group.
    EXPECT_EQ(panel.Group(1)->height(), tall - (rows - 1) * 100);
    EXPECT_EQ(panel.Group(1)->ItemsShown(), perRow);
}
