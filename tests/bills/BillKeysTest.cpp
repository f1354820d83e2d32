// The ordinary bill page from the keyboard, the page standing in a window
// with a search box before it as the main window's header has one: Tab
// and Shift+Tab go to whatever holds the focus.
#include "BillFixture.h"
#include "ClothBillFixture.h"
#include "CNumEdit.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using C = CBillDlg;

// The stops from the grid on, each by its control id, back to 客户.
const int kSaleStops[] = {C::kIdRemark,    C::kIdDue,     C::kIdRate,  C::kIdPaidButton, C::kIdPaid,
                          C::kIdCashier,   C::kIdImport,  C::kIdSaveNew, C::kIdPrint,    C::kIdPreview,
                          C::kIdClear,     C::kIdHistory, C::kIdOut,   C::kIdReturn,     C::kIdPartner};

// The page's control (a direct child) that holds the focus; -1 for none
// of the page's (the search box), 0 for the page itself.
int FocusedControl(QWidget* page)
{
    QWidget* w = QApplication::focusWidget();
    while (w && w->parentWidget() != page) {
        if (w == page)
            return 0;
        w = w->parentWidget();
    }
    if (!w)
        return -1;
    return w->objectName().mid(4).toInt();
}

// The focus ring stands over the focused widget, shown.
bool RingShown()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->isVisible() || focused->width() <= 4 || focused->height() <= 4)
        return false;
    for (QWidget* ring : focused->parentWidget()->findChildren<QWidget*>(QStringLiteral("focusRing"),
                                                                         Qt::FindDirectChildrenOnly))
        if (ring->isVisible() && ring->geometry() == focused->geometry())
            return true;
    return false;
}

class BillKeys : public BillFixture {
protected:
    void TearDown() override
    {
        page.release();  // a child of the window
        window.reset();
        BillFixture::TearDown();
    }
    // The page under a search box in one window, the focus in 客户.
    CBillDlg* OpenInWindow(const QString& mode)
    {
        window = std::make_unique<QWidget>();
        search = new QLineEdit(window.get());
        search->setGeometry(0, 0, 200, 24);
        page.reset(new CBillDlg(*main, mode, window.get()));
        page->setGeometry(0, 30, 900, 600);
        window->resize(900, 630);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        page->FocusPartner();
        QApplication::processEvents();
        return page.get();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* search = nullptr;
};

// From the grid, Tab runs through the foot's fields and buttons and the
// head's back to 客户 and on into the grid; Shift+Tab the same way back.
// The totals bar and the search box are no stops, and every stop shows
// its focus.
TEST_F(BillKeys, TabFromTheGridRunsThroughTheFootBackToThePartner)
{
    for (const char* mode : {"销售", "进货"}) {
        SCOPED_TRACE(mode);
        OpenInWindow(QString::fromUtf8(mode));
        std::vector<int> expected;
        for (const int id : kSaleStops)
            if (id != C::kIdCashier || QString::fromUtf8(mode) == QStringLiteral("销售"))
                expected.push_back(id);
        Press(Qt::Key_Tab);
        ASSERT_EQ(FocusedControl(page.get()), C::kIdGrid);
        EXPECT_TRUE(RingShown());
        for (const int id : expected) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(FocusedControl(page.get()), id);
            EXPECT_TRUE(RingShown()) << id;
        }
        Press(Qt::Key_Tab);
        EXPECT_EQ(FocusedControl(page.get()), C::kIdGrid);
        // And back: out of the grid to the date, then 客户 and the head.
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedControl(page.get()), C::kIdDate);
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedControl(page.get()), C::kIdPartner);
        for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(FocusedControl(page.get()), *it);
        }
        EXPECT_FALSE(search->hasFocus());
        page.reset();
    }
}

// The paid amount of a bill on account reads 0.00, and keeps it as Tab
// passes on to the cashier, which shows its focus.
TEST_F(BillKeys, TabPastThePaidAmountKeepsItAndReachesTheCashier)
{
    OpenInWindow(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    TypeInCell(C::kColName, 1, QStringLiteral("可乐"));
    Leave(C::kColName, 1, C::kColQty, 1);
    auto* paid = Ctl<CNumEdit>(C::kIdPaid);
    EXPECT_EQ(paid->text(), QStringLiteral("0.00"));
    paid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(page.get()), C::kIdCashier);
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(paid->text(), QStringLiteral("0.00"));
}

// The line typed, Tab Tab Tab from the open cell reaches 折扣率: "90" there
// is the discount, the cell's typing kept.
TEST_F(BillKeys, ThreeTabsFromAnOpenCellTypeTheDiscount)
{
    OpenInWindow(QStringLiteral("销售"));
    SetPartner(QStringLiteral("老王"));
    TypeInCell(C::kColCode, 1, QStringLiteral("C1"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Cell(C::kColName, 1), QStringLiteral("可乐"));
    TypeInCell(C::kColQty, 1, QStringLiteral("4"));
    ASSERT_TRUE(page->Grid()->view().isEditing());
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(page.get()), C::kIdRate);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
    QApplication::processEvents();
    EXPECT_EQ(Cell(C::kColQty, 1), QStringLiteral("4.00"));
    EXPECT_EQ(Ctl<CNumEdit>(C::kIdRate)->text(), QStringLiteral("90"));
    EXPECT_TRUE(search->text().isEmpty());
}

}  // namespace

namespace {

using ClothKeys = ClothBill;

// The clothing page keeps its order and, in a window, its Tab stays in
// the page too: from 清空 on to the head and 客户, never the search box.
TEST_F(ClothKeys, TabStaysInThePageFromTheLastButtonToThePartner)
{
    QWidget window;
    auto* search = new QLineEdit(&window);
    search->setGeometry(0, 0, 200, 24);
    auto* cloth = new CClthBillDlg(*main, QStringLiteral("销售"), &window);
    cloth->setGeometry(0, 30, 1000, 600);
    window.resize(1000, 630);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    cloth->findChild<QWidget*>(QStringLiteral("ctl_%1").arg(CClthBillDlg::kIdClear))->setFocus();
    QApplication::processEvents();
    for (const int id : {CClthBillDlg::kIdHistory, CClthBillDlg::kIdOut, CClthBillDlg::kIdReturn,
                         CClthBillDlg::kIdPartner}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(FocusedControl(cloth), id);
        EXPECT_TRUE(RingShown()) << id;
    }
    EXPECT_FALSE(search->hasFocus());
}

}  // namespace
