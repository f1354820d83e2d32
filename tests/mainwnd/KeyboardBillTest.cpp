// A sale bill from the keyboard alone: Tab to the home page's tiles, the
// arrows and Enter to open "销售单", the partner typed and Enter into the
// grid, the line typed cell by cell, Alt+S to store it; and the arrows going
// on from the shop tiles into the reports in the real window.
#include "MainWndFixture.h"

#include <CAppGroupDlg.h>
#include <CAppInfo.h>
#include <CSpreadGrid.h>
#include <C_Grid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SpreadApi.h>
#include <ShopFixture.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Types a whole sale bill with keys alone and counts the stored rows, and checks the arrows
// between the tile groups. Keys go to whichever widget has the focus at that moment, so the path
// from tile to partner field to grid is itself under test: a wrong focus step sends the next text
// elsewhere. The window must be activated before the first key, and events are processed after
// each one so that focus changes and opened pages settle.
class MainWndKeyboard : public MainWndFixture {
protected:
    QWidget* Focus() const { return QApplication::focusWidget(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(Focus() ? Focus() : dlg.get(), Qt::Key(key), mods);
        QApplication::processEvents();
    }
    // Sends one character at a time and asks for the focus again before each, since a key may open
    // a cell editor that takes over the rest. The release goes to the widget focused after the
    // press, or to the old one if none is. The events carry text and no key code, which also suits
    // Chinese characters.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* w = Focus();
            ASSERT_NE(w, nullptr);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Focus() ? Focus() : w, &release);
            QApplication::processEvents();
        }
    }
    [[nodiscard]] bool Activate()
    {
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        return QTest::qWaitForWindowActive(dlg.get());
    }
    // Tab from wherever the focus is until a tile group has it.
    CAppGroupDlg* TabToTiles(int kind)
    {
        // The limit ends the search when Tab never reaches such a group; the caller then gets
        // null.
        for (int i = 0; i < 200; ++i) {
            if (auto* group = qobject_cast<CAppGroupDlg*>(Focus()); group && group->Kind() == kind)
                return group;
            Key(Qt::Key_Tab);
        }
        return nullptr;
    }
    // The pair is column first, then row.
    static std::pair<int, int> Active(const CSpreadGrid* grid)
    {
        int col = 0;
        int row = 0;
        SSGetActiveCell(grid, &col, &row);
        return {col, row};
    }
    int SaleBills() { return dlg->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills;")); }
};

}  // namespace

TEST_F(MainWndKeyboard, ASaleBillIsTypedFromTheHomePageToTheStoredBill)
{
    // The clothing trade uses another grid on the same page, so the whole path is walked once for
    // each, with a new window every time.
    for (const bool clothing : {false, true}) {
        MakeWindow();
        ASSERT_TRUE(Start());
        // Set after Start and before the page is opened, so that the page is built for this trade.
        dlg->m_strIndustry = clothing ? QStringLiteral("服装鞋帽") : QString();
        dlg->m_bIndustryFeature = clothing ? 1 : 0;
        ShopFixture shop(dlg->m_db);
        ASSERT_GT(shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("C1"), 50, 2), 0);
        ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
        ASSERT_TRUE(Activate());

        CAppGroupDlg* group = TabToTiles(4);
        ASSERT_NE(group, nullptr) << (Focus() ? Focus()->metaObject()->className() : "none");
        EXPECT_EQ(group->FocusedItem(), 0);
        int tile = -1;
        for (int i = 0; i < group->ItemsShown(); ++i)
            if (group->Items()[size_t(i)]->FuncName == QStringLiteral("销售单"))
                tile = i;
        ASSERT_GE(tile, 0);
        // The frame stands on tile 0, so as many steps to the right as the tile's index lead to
        // it.
        for (int i = 0; i < tile; ++i)
            Key(Qt::Key_Right);
        EXPECT_EQ(group->FocusedItem(), tile);
        Key(Qt::Key_Return);
        QWidget* page = dlg->FindPage(QStringLiteral("销售单"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        ASSERT_NE(Focus(), nullptr);
        EXPECT_EQ(Focus()->objectName(), QStringLiteral("ctl_2086"));

        // Enter takes the partner from its list and goes on into the grid.
        Type(QStringLiteral("老王"));
        Key(Qt::Key_Return);
        EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("ctl_2086"))->text(), QStringLiteral("老王"));
        if (clothing) {
            auto* grid = page->findChild<C_Grid*>(QStringLiteral("ctl_1563"));
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(grid->isAncestorOf(Focus())) << Focus()->metaObject()->className();
            // Here the pair is row first: typing starts in row 2, column 1, whereas the other grid
            // starts in row 1.
            EXPECT_EQ(std::make_pair(grid->ActiveRow(), grid->ActiveCol()), std::make_pair(2, 1));
            Type(QStringLiteral("C1"));
            Key(Qt::Key_Return);
            EXPECT_EQ(grid->Cell(2, 2).Text(), QStringLiteral("可乐"));
            Key(Qt::Key_S, Qt::AltModifier);
            EXPECT_EQ(SaleBills(), 1) << boxes.texts.join(QStringLiteral(" | ")).toStdString();
            // The window goes before the next round makes its own, and the checks for the other
            // grid are skipped.
            dlg.reset();
            continue;
        }
        auto* grid = page->findChild<CSpreadGrid*>(QStringLiteral("ctl_2092"));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isAncestorOf(Focus())) << Focus()->metaObject()->className();
        EXPECT_EQ(Active(grid), std::make_pair(1, 1));
        Type(QStringLiteral("C1"));
        Key(Qt::Key_Return);
        EXPECT_EQ(GetGridCellText(grid, 2, 1), QStringLiteral("可乐"));
        // Column 1, row 2: Enter has filled in the product and moved on to the start of the next
        // line.
        EXPECT_EQ(Active(grid), std::make_pair(1, 2));
        Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(SaleBills(), 1) << boxes.texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dlg->m_db.execScalar(QStringLiteral("SELECT count(*) FROM SaleBills WHERE "
                                                      "CompanyName='老王';")),
                  1);
        dlg.reset();
    }
}

TEST_F(MainWndKeyboard, TheArrowsGoOnFromTheShopTilesIntoTheReports)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Activate());
    CAppGroupDlg* shops = TabToTiles(4);
    ASSERT_NE(shops, nullptr);
    Key(Qt::Key_Down);
    auto* reports = qobject_cast<CAppGroupDlg*>(Focus());
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->Kind(), 2);
    // The first tile leads to the first tile below, because the column is kept across groups; Up
    // then returns to the same place.
    EXPECT_EQ(reports->FocusedItem(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focus(), shops);
    EXPECT_EQ(shops->FocusedItem(), 0);
}
