// The bill list by keyboard: the Tab order, the partner list following
// what is typed or committed by an input method, the rows' buttons by key.
#include "BillListFixture.h"
#include "CBillListDlg.h"

#include <CCompanyPickerDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <FocusKeys.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

using L = CBillListDlg;
using namespace FocusKeys;

class BillListKeysTest : public BillListFixture {
protected:
    void TearDown() override
    {
        page.reset();
        BillListFixture::TearDown();
    }
    void Open()
    {
        page = std::make_unique<L>(*main, QStringLiteral("销售"));
        page->resize(900, 600);
        page->show();
        QApplication::setActiveWindow(page.get());
        Settle();
    }
    [[nodiscard]] QWidget* Control(int id) const
    {
        return page->findChild<QWidget*>(QStringLiteral("ctl_%1").arg(id));
    }
    [[nodiscard]] int ActiveCol() const
    {
        int c = 0, r = 0;
        SSGetActiveCell(page->Grid(), &c, &r);
        return c;
    }
    std::unique_ptr<L> page;
};

TEST_F(BillListKeysTest, TabGoesFromTheSearchBoxThroughTheDatesQueryAndTheGridsButtons)
{
    Open();
    page->SearchEdit()->setFocus();
    Settle();
    // The widget, and the grid's active column when it is the grid.
    const struct {
        int id;
        int col;
    } stops[] = {
        {L::kIdPeriod, -1}, {L::kIdPeriodDrop, -1}, {L::kIdFrom, -1},   {L::kIdTo, -1},
        {L::kIdQuery, -1},  {L::kIdReturn, -1},     {L::kIdPrint, -1},  {L::kIdPreview, -1},
        {L::kIdExport, -1}, {L::kIdGrid, 0},        {L::kIdGrid, L::kColDelete},
        {L::kIdGrid, L::kColEdit},                  {L::kIdSearch, -1},
    };
    for (const auto& stop : stops) {
        Press(Qt::Key_Tab);
        QWidget* at = Control(stop.id);
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(Focus() == at || at->isAncestorOf(Focus())) << "expected ctl_" << stop.id;
        if (stop.col >= 0)
            EXPECT_EQ(ActiveCol(), stop.col);
    }
    // The partner list stays closed all the way: its arrow is no Tab stop.
    EXPECT_TRUE(!page->PartnerList() || !page->PartnerList()->isVisible());
}

TEST_F(BillListKeysTest, TheOpenPartnerListFollowsTypedAndCommittedTextAndEnterTakesTheFilteredRow)
{
    Open();
    page->SearchEdit()->setFocus();
    Settle();
    // Down opens the list (the arrow has no width to click).
    Press(Qt::Key_Down);
    CCompanyPickerDlg* list = page->PartnerList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    const int all = list->RowCount();
    EXPECT_GE(all, 3);

    Type(QStringLiteral("王"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_LT(list->RowCount(), all);
    EXPECT_EQ(list->CellText(list->CurrentRow(), 1), QStringLiteral("老王"));
    const int fills = page->Fills();
    Press(Qt::Key_Return);
    EXPECT_EQ(page->SearchEdit()->text(), QStringLiteral("老王"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(page->Fills(), fills);

    // Closed, the box is a free search field: typing opens nothing.
    page->SearchEdit()->clear();
    Type(QStringLiteral("可乐"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(page->SearchEdit()->text(), QStringLiteral("可乐"));
}

TEST_F(BillListKeysTest, EnterOpensTheRowsBillAndDeleteAsksAsItsButtonDoes)
{
    Open();
    page->OnButtonQuery();
    QSignalSpy asked(page.get(), &L::ContentRequested);
    page->Grid()->view().focusGrid();
    Settle();
    const QString first = GetGridCellText(page->Grid(), L::kColId, 1);
    Press(Qt::Key_Return);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toInt(), L::kShowEntry);
    EXPECT_EQ(asked.at(0).at(1).toString(), first);

    boxes.answer = MsgBox::ResultCancel;
    Press(Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.at(0).text, QStringLiteral("您确认要删除该单据吗?"));
    EXPECT_EQ(GetGridCellText(page->Grid(), L::kColId, 1), first);
}

}  // namespace
