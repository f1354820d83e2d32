// The partner list's rows by key (Enter edits as 修改 does, Delete asks as
// 删除 does, Tab reaches 停用, 删除, 修改 and 收款 on both sides), and the
// special-price page's 按客户新增 by its key leaving the caret in 客户.
#include "CCustProdPriceDlg.h"
#include "CCustPriceDlg.h"
#include "CCustomerDlg.h"
#include "CustPriceFixture.h"
#include "CustomerPageFixture.h"
#include "EventWait.h"
#include "PartnerPageSide.h"

#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <FocusKeys.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>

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
