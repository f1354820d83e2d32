// The products and stock page's rows by key: Enter opens the row's product
// in the form as 修改 does, Delete asks as 删除 does, Tab reaches the row's
// tick box and buttons after the unit column's rule.
#include "CProdStockForm.h"
#include "ProdStockNames.h"
#include "ProdStockPageFixture.h"

#include <FocusKeys.h>

#include <gtest/gtest.h>

namespace {

using D = CProdStockDlg;
using namespace FocusKeys;

class ProdStockRowKeysTest : public ProdStockPageFixture {
protected:
    void SetUp() override
    {
        ProdStockPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        id = AddProduct(QStringLiteral("一号茶"), QStringLiteral("饮料"), 0);
        Open();
        row = RowOf(QStringLiteral("一号茶"));
    }
    [[nodiscard]] QPoint Active() const
    {
        int c = 0, r = 0;
        SSGetActiveCell(dlg->Grid(), &c, &r);
        return {c, r};
    }
    int id = 0;
    int row = 0;
};

TEST_F(ProdStockRowKeysTest, EnterOpensDeleteAsksAndTabWalksTheRowsBoxAndButtons)
{
    ASSERT_GT(row, 0);
    SSSetActiveCell(dlg->Grid(), D::kColName, row);
    dlg->Grid()->view().focusGrid();
    Settle();

    Press(Qt::Key_Return);
    EXPECT_EQ(dlg->Form()->EditProductID(), id);
    EXPECT_FALSE(dlg->Form()->IsNewProduct());

    SSSetActiveCell(dlg->Grid(), D::kColUnit, row);
    dlg->Grid()->view().focusGrid();
    Settle();
    boxes.answer = MsgBox::ResultCancel;
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, ProdStockNames::kAskDelete);
    EXPECT_EQ(RowOf(QStringLiteral("一号茶")), row);

    // From the unit column Tab goes on to the row's buttons.
    SSSetActiveCell(dlg->Grid(), D::kColUnit, row);
    dlg->Grid()->view().focusGrid();
    Settle();
    for (const int col : {int(D::kColTick), int(D::kColDelete), int(D::kColEdit)}) {
        Press(Qt::Key_Tab);
        EXPECT_TRUE(dlg->Grid()->view().hasGridFocus());
        EXPECT_EQ(Active(), QPoint(col, row));
    }
    Press(Qt::Key_Tab);
    EXPECT_FALSE(dlg->Grid()->view().hasGridFocus());
}

}  // namespace
