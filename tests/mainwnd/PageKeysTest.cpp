// The open pages by key: Ctrl+Tab and Ctrl+PgDown step on, Ctrl+Shift+Tab
// and Ctrl+PgUp back, in the order the pages were opened and round through
// the home page, from whatever has the focus (a grid, a cell's open editor,
// an edit box, the home tiles); Ctrl+W closes the page shown as its close
// button does. The keys go to the focused widget, as the operator's do.
#include "MainWndFixture.h"

#include <CAccFlowDlg.h>
#include <CBillContainerDlg.h>
#include <CBillDlg.h>
#include <CMarluneSkinTab.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <GridModel.h>
#include <GridTyping.h>
#include <GridView.h>

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

const QString kHome = QStringLiteral(" 首 页 ");
const QString kSale = QStringLiteral("销售单");
const QString kJournal = QStringLiteral("资金流水");
const QString kPrices = QStringLiteral("大客户批发价");

class MainWndPageKeys : public MainWndFixture {
protected:
    void Open(const QStringList& functions)
    {
        MakeWindow();
        ASSERT_TRUE(Start());
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        for (const QString& name : functions)
            dlg->OpenFunction(4, name, 0);
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dlg.get(), key, mods);
        QApplication::processEvents();
    }
    [[nodiscard]] CMarluneSkinTab* Tabs() const { return dlg->TabPages(); }
    // The selected tab, which the strip shows.
    [[nodiscard]] QString Shown() const
    {
        const int i = Tabs()->SelectedIndex();
        return i < 0 ? QString() : Tabs()->VisibleTitles().value(i);
    }
    // The page of the selected tab is the one shown and holds the focus.
    void ExpectShown(const QString& title) const
    {
        EXPECT_EQ(Shown(), title);
        QWidget* page = dlg->FindPage(title);
        ASSERT_NE(page, nullptr) << title.toStdString();
        EXPECT_TRUE(page->isVisible()) << title.toStdString();
        for (const QString& other : Tabs()->VisibleTitles() + Tabs()->OverflowTitles())
            if (other != title && dlg->FindPage(other))
                EXPECT_FALSE(dlg->FindPage(other)->isVisible()) << other.toStdString();
        EXPECT_TRUE(HoldsFocus(page)) << title.toStdString();
    }
    [[nodiscard]] static bool HoldsFocus(const QWidget* page)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == page || page->isAncestorOf(focus));
    }
    void Show(const QString& title)
    {
        Tabs()->ActivateTab(title);
        Tabs()->ShowPage(Tabs()->SelectedIndex());
        QApplication::processEvents();
        ASSERT_EQ(Shown(), title);
    }
    [[nodiscard]] CBillDlg* Bill() const
    {
        return qobject_cast<CBillContainerDlg*>(dlg->FindPage(kSale))->Entry();
    }
    [[nodiscard]] CAccFlowDlg* Journal() const { return qobject_cast<CAccFlowDlg*>(dlg->FindPage(kJournal)); }
};

}  // namespace

// Home, 销售单, 资金流水, 大客户批发价: each key from each kind of focus
// lands on its neighbour, and a grid's cell or an editor's text never sees
// the key.
TEST_F(MainWndPageKeys, TheKeysStepToTheNeighbouringPageWhereverTheFocusIs)
{
    Open({kSale, kJournal, kPrices});
    ASSERT_EQ(Tabs()->VisibleTitles(), (QStringList{kHome, kSale, kJournal, kPrices}));
    const auto billCell = [this](bool editing) {
        Show(kSale);
        GridView& grid = Bill()->Grid()->view();
        grid.setCurrentCell(1, CBillDlg::kColName);
        grid.focusGrid();
        if (editing) {
            ASSERT_TRUE(grid.startEdit());
            grid.lineEditor()->setText(QStringLiteral("可乐"));
        }
    };
    const struct {
        const char* focus;
        std::function<void()> place;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString to;
    } cases[] = {
        {"the bill grid", [&] { billCell(false); }, Qt::Key_Tab, Qt::ControlModifier, kJournal},
        {"a bill cell's editor", [&] { billCell(true); }, Qt::Key_PageDown, Qt::ControlModifier, kJournal},
        {"a bill cell's editor", [&] { billCell(true); }, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier,
         kHome},
        {"the journal's entry edit",
         [&] {
             Show(kJournal);
             Journal()->OnButtonIncome();
             Journal()->ItemEdit()->setFocus();
         },
         Qt::Key_PageUp, Qt::ControlModifier, kSale},
        {"the home page", [&] { Show(kHome); }, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, kPrices},
        {"the last page", [&] { Show(kPrices); }, Qt::Key_Tab, Qt::ControlModifier, kHome},
        {"the home page", [&] { Show(kHome); }, Qt::Key_PageDown, Qt::ControlModifier, kSale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focus << " " << QKeySequence(c.key | c.mods).toString().toStdString());
        c.place();
        QApplication::processEvents();
        ASSERT_TRUE(HoldsFocus(dlg->FindPage(Shown())));
        const bool onBill = Shown() == kSale;
        GridView& grid = Bill()->Grid()->view();
        // The name being typed, in the editor or in the cell.
        const auto name = [&grid] {
            return grid.lineEditor() ? grid.lineEditor()->text() : grid.model()->text(1, CBillDlg::kColName);
        };
        const QString before = name();
        const int col = grid.currentColumn();
        Key(c.key, c.mods);
        ExpectShown(c.to);
        if (onBill) {
            EXPECT_EQ(name(), before);
            EXPECT_EQ(grid.currentColumn(), col);
        }
    }
}

// With more pages than the strip shows, a round by key visits every page
// once in the order they were opened, scrolling each into view, and ends on
// the home page again; back by key runs the same round the other way.
TEST_F(MainWndPageKeys, ARoundByKeyVisitsEveryPageOnceScrollingTheWaitingOnesIn)
{
    MakeWindow();
    QStringList names;
    for (const CPageFactory::Entry& e : dlg->PageFactory().Entries())
        if (e.reach == CPageFactory::Reach::BuiltIn && e.trade != CPageFactory::Trade::Clothing &&
            !names.contains(e.name) && names.size() < 12) {
            dlg->PageFactory().Register(e.funcId, FakePage(e.funcId));
            names << e.name;
        }
    Open(names);
    ASSERT_EQ(Tabs()->VisibleCount() + Tabs()->OverflowCount(), names.size() + 1);
    ASSERT_GE(Tabs()->OverflowCount(), 2);
    Show(kHome);
    const QStringList round = QStringList{kHome} + names;
    for (const bool back : {false, true}) {
        for (int i = 1; i <= round.size(); ++i) {
            const QString& to = round.at(back ? (round.size() - i) % round.size() : i % round.size());
            SCOPED_TRACE(to.toStdString());
            Key(back ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::ControlModifier);
            ASSERT_EQ(Shown(), to);
            ExpectShown(to);
        }
    }
}

// Ctrl+W closes the page shown, its neighbour comes forward as after its
// close button; the home page does not close.
TEST_F(MainWndPageKeys, CtrlWClosesTheShownPageAsItsCloseButtonDoes)
{
    Open({kSale, kJournal});
    ASSERT_EQ(Shown(), kJournal);
    Journal()->OnButtonIncome();
    Journal()->ItemEdit()->setFocus();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->VisibleTitles(), (QStringList{kHome, kSale}));
    ExpectShown(kSale);
    Bill()->Grid()->view().focusGrid();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->VisibleTitles(), QStringList{kHome});
    ExpectShown(kHome);
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->VisibleTitles(), QStringList{kHome});
    ExpectShown(kHome);
}

// Ctrl+W on a bill page with a typed line asks the quick entry's question
// first: 取消 keeps the page and its line, 确定 closes it.
TEST_F(MainWndPageKeys, CtrlWOnABillWithTypedLinesAsksFirst)
{
    Open({kSale});
    ASSERT_EQ(Shown(), kSale);
    ASSERT_TRUE(TypeIntoGridCell(Bill()->Grid(), CBillDlg::kColName, 1, QStringLiteral("可乐")));
    boxes.texts.clear();
    boxes.answer = MsgBox::ResultCancel;
    Key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(boxes.texts, QStringList{QStringLiteral("本单录入的货品还没有保存，确定要放弃吗？")});
    EXPECT_EQ(Tabs()->VisibleTitles(), (QStringList{kHome, kSale}));
    ExpectShown(kSale);
    EXPECT_EQ(Bill()->CountItemRows(), 1);

    boxes.answer = MsgBox::ResultOk;
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(Tabs()->VisibleTitles(), QStringList{kHome});
}
