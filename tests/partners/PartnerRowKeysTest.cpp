// The partner list's rows by key (Enter edits as 修改 does, Delete asks as
// 删除 does, Tab reaches 停用, 删除, 修改 and 收款 on both sides), the same
// keys on the special-price list, and the special-price page's 按客户新增
// by its key leaving the caret in 客户.
#include "CCustProdPriceDlg.h"
#include "CCustPriceDlg.h"
#include "CCustPriceListDlg.h"
#include "CCustomerDlg.h"
#include "CustPriceFixture.h"
#include "CustomerPageFixture.h"
#include "EventWait.h"
#include "GridRowKeys.h"
#include "PartnerPageSide.h"

#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <FocusKeys.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

#include <vector>

namespace {

using D = CCustomerDlg;
using namespace FocusKeys;

class PartnerRowKeysTest : public CustomerPageFixture {};

TEST_F(PartnerRowKeysTest, EnterEditsDeleteAsksAndTabReachesEveryButtonOnBothSides)
{
    const struct {
        const PartnerPageSide* side;
        QString name;
    } sides[] = {
        {&PartnerPageSide::Customers(), QStringLiteral("李记茶行")},
        {&PartnerPageSide::Suppliers(), QStringLiteral("王氏批发")},
    };
    for (const auto& s : sides) {
        Open(s.side);
        QApplication::setActiveWindow(page.get());
        const int row = RowOf(s.name);
        ASSERT_GT(row, 0) << s.name.toStdString();
        auto at = [&](int col) {
            SSSetActiveCell(Grid(), col, row);
            Grid()->view().focusGrid();
            Settle();
        };

        at(D::kColName);
        Press(Qt::Key_Return);
        EXPECT_TRUE(page->FormOpen()) << s.name.toStdString();

        at(D::kColName);
        boxes.shown.clear();
        boxes.answer = MsgBox::ResultCancel;
        Press(Qt::Key_Delete);
        EXPECT_EQ(boxes.shown.size(), 1) << s.name.toStdString();
        EXPECT_EQ(RowOf(s.name), row);

        at(0);
        for (const int col : {int(D::kColDisable), int(D::kColDelete), int(D::kColEdit), int(D::kColPay)}) {
            Press(Qt::Key_Tab);
            EXPECT_TRUE(Grid()->view().hasGridFocus());
            EXPECT_EQ(ActiveCol(Grid()), col) << s.name.toStdString();
            EXPECT_EQ(ActiveRow(Grid()), row);
        }
        Press(Qt::Key_Tab);
        EXPECT_FALSE(Grid()->view().hasGridFocus());
        page.reset();
    }
}

class CustPriceRowKeysTest : public CustPriceFixture {};

// The special-price list's rows: Enter opens the row's entry as 修改 does,
// Delete asks as 删除 does, Tab walks 删除 and 修改 and then leaves the
// grid; a row past the prices has no buttons, so its keys do nothing.
TEST_F(CustPriceRowKeysTest, EnterEditsDeleteAsksAndTabReachesTheRowButtons)
{
    using L = CCustPriceListDlg;
    const struct {
        int row;
        std::vector<int> buttons;
    } rows[] = {{2, {L::kColDelete, L::kColEdit}}, {6, {}}};  // 2: 李记茶行 / 花茶; five prices
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const bool buttons = !r.buttons.empty();
        Open();
        GridRowKeys::PressAt(listGrid, 0, r.row, Qt::Key_Return);
        EXPECT_EQ(entry->isVisible(), buttons);
        if (buttons) {
            EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李记茶行"));
        }

        Open();
        boxes.shown.clear();
        boxes.answer = MsgBox::ResultCancel;
        GridRowKeys::PressAt(listGrid, 0, r.row, Qt::Key_Delete);
        ASSERT_EQ(boxes.shown.size(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除当前选中的客户价格资料吗？"));
        }
        EXPECT_EQ(Prices(QStringLiteral("李记茶行"), QStringLiteral("花茶")), 1);
        EXPECT_EQ(list->PriceCount(), 5);

        GridRowKeys::ExpectTabWalk(listGrid, 0, r.row, r.buttons);
    }
}

class AddByCustomerKeyTest : public CustPriceFixture {};

TEST_F(AddByCustomerKeyTest, AltTLeavesTheCaretInTheCustomerField)
{
    Open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->isVisible(); }, kEventWaitMs));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), entry->CustomerEdit());
    FocusKeys::Type(QStringLiteral("李"));
    EXPECT_EQ(entry->CustomerEdit()->text(), QStringLiteral("李"));
}

}  // namespace
