// Back on the home page by Ctrl+W or Ctrl+Tab, the first Tab frames the
// first tile of the first group, wherever the frame stood before.
#include "CAppGroupDlg.h"
#include "CSideAppPanelDlg.h"
#include "MainWndFixture.h"

#include <CMarluneSkinTab.h>

#include <QApplication>
#include <QTest>

namespace {

// Leaves the home page for a sale bill with the focus frame away from the first tile, returns by a
// key, and checks that one Tab frames the first tile. The fixture finds the focused group through
// QApplication, so the window must be active before keys are sent.
const QString kHome = QStringLiteral(" 首 页 ");
const QString kSale = QStringLiteral("销售单");

class MainWndHomeReturn : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this method by itself, hence the check.
        if (!HasFatalFailure())
            StartActive();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dlg.get(), key, mods);
        QApplication::processEvents();
    }
    [[nodiscard]] QString Shown() const
    {
        const int i = dlg->TabPages()->SelectedIndex();
        return i < 0 ? QString() : dlg->TabPages()->VisibleTitles().value(i);
    }
    [[nodiscard]] static CAppGroupDlg* Focused()
    {
        return qobject_cast<CAppGroupDlg*>(QApplication::focusWidget());
    }
    [[nodiscard]] CAppGroupDlg* FirstGroup() const
    {
        // The kinds in their order on the page; a group showing no tiles is passed over.
        for (int kind : {4, 2, 1})
            if (CAppGroupDlg* g = dlg->SidePanel()->Group(kind); g && g->ItemsShown() > 0)
                return g;
        return nullptr;
    }
    // The frame moved away from the first tile: into a later group, and on.
    void FrameElsewhere()
    {
        Key(Qt::Key_Tab);
        ASSERT_NE(Focused(), nullptr);
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        Key(Qt::Key_Right);
        ASSERT_NE(Focused(), nullptr);
        ASSERT_FALSE(Focused() == FirstGroup() && Focused()->FocusedItem() == 0);
    }
};

}  // namespace

TEST_F(MainWndHomeReturn, TheFirstTabBackOnTheHomePageFramesTheFirstTile)
{
    ASSERT_NE(FirstGroup(), nullptr);
    // The two ways alternate and each comes twice, so a round also starts from a home page reached
    // the other way.
    const struct {
        const char* way;
        Qt::Key key;
    } ways[] = {{"Ctrl+W", Qt::Key_W}, {"Ctrl+Tab", Qt::Key_Tab}, {"Ctrl+W", Qt::Key_W}, {"Ctrl+Tab", Qt::Key_Tab}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_EQ(Shown(), kHome);
        FrameElsewhere();
        // A failed ASSERT leaves only the helper, so the test has to stop itself.
        if (HasFatalFailure())
            return;
        dlg->OpenFunction(4, kSale, 0);
        QApplication::processEvents();
        ASSERT_EQ(Shown(), kSale);
        Key(w.key, Qt::ControlModifier);
        ASSERT_EQ(Shown(), kHome);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), FirstGroup());
        EXPECT_EQ(Focused()->FocusedItem(), 0);
        // Ctrl+Tab only switches tabs, so the bill is closed here before the next round.
        if (w.key == Qt::Key_Tab)
            dlg->ClosePage(kSale);
        QApplication::processEvents();
    }
}
