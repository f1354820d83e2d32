// Enter on a partner taken from the pick list goes on into the grid on every
// bill page, as Enter on the field without the list does: the name comes as
// an input method commits it, and the code typed after Enter lands in the
// first line while the partner stays. Closing a page with typed lines asks.
#include "BillFixture.h"
#include "CBillContainerDlg.h"
#include "CClthBillDlg.h"
#include "CCompanyPickerDlg.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "GridTyping.h"
#include "ShopFixture.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class PartnerEnter : public BillFixture {
protected:
    void TearDown() override
    {
        box.reset();
        BillFixture::TearDown();
    }
    void OpenBox(const QString& mode, bool clothing)
    {
        box = std::make_unique<CBillContainerDlg>(*main, mode, clothing);
        box->resize(1000, 640);
        box->show();
        QApplication::setActiveWindow(box.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        QApplication::processEvents();
    }
    [[nodiscard]] CSkinEdit* Partner() const
    {
        return box->EntryPage()->findChild<CSkinEdit*>(QStringLiteral("ctl_%1").arg(CBillDlg::kIdPartner));
    }
    [[nodiscard]] CCompanyPickerDlg* List() const
    {
        return box->ClothEntry() ? box->ClothEntry()->PartnerPicker() : box->Entry()->PartnerList();
    }
    [[nodiscard]] QWidget* Grid() const
    {
        return box->ClothEntry() ? static_cast<QWidget*>(box->ClothEntry()->Grid())
                                 : static_cast<QWidget*>(box->Entry()->Grid());
    }
    // The grid's active cell as (row, column) of the page's own numbering.
    [[nodiscard]] std::pair<int, int> Active() const
    {
        if (CClthBillDlg* cloth = box->ClothEntry())
            return {cloth->Grid()->ActiveRow(), cloth->Grid()->ActiveCol()};
        int col = 0;
        int row = 0;
        SSGetActiveCell(box->Entry()->Grid(), &col, &row);
        return {row, col};
    }
    // The partner named as an input method commits it.
    void Commit(const QString& text)
    {
        Partner()->setFocus();
        QApplication::processEvents();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(Partner(), &commit);
        QApplication::processEvents();
    }
    [[nodiscard]] bool InGrid() const { return Grid()->isAncestorOf(QApplication::focusWidget()); }

    std::unique_ptr<CBillContainerDlg> box;
};

TEST_F(PartnerEnter, APartnerTakenByEnterLeadsIntoTheGridOnEveryBillPage)
{
    ShopFixture shop(main->m_db);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("幸福超市")), 0);
    ASSERT_GT(shop.AddSupplier(QStringLiteral("城东日杂")), 0);
    struct Case {
        const char* mode;
        bool clothing;
        const char* typed;
        const char* partner;
        const char* code;
    };
    const Case cases[] = {
        {"销售", false, "幸福", "幸福超市", "SP01"},
        {"进货", false, "城东", "城东日杂", "RZ01"},
        {"销售", true, "幸福", "幸福超市", "SP01"},
        {"进货", true, "城东", "城东日杂", "RZ01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.clothing ? " clothing" : ""));
        OpenBox(QString::fromUtf8(c.mode), c.clothing);
        const QString partner = QString::fromUtf8(c.partner);
        Commit(QString::fromUtf8(c.typed));
        ASSERT_NE(List(), nullptr);
        ASSERT_TRUE(List()->isVisible());
        QTest::keyClick(Partner(), Qt::Key_Return);
        EXPECT_EQ(Partner()->text(), partner);
        EXPECT_FALSE(List()->isVisible());
        ASSERT_TRUE(InGrid());
        const int firstRow = c.clothing ? CClthBillDlg::kHeaderRows : 1;
        const int codeCol = c.clothing ? int(CClthBillDlg::kColCode) : int(CBillDlg::kColCode);
        EXPECT_EQ(Active(), std::make_pair(firstRow, codeCol));
        // The code typed next is the first line's, not the partner's.
        TypeLineFast(QString::fromUtf8(c.code));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Grid()->isAncestorOf(editor));
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.code));
        EXPECT_EQ(Active(), std::make_pair(firstRow, codeCol));
        EXPECT_EQ(Partner()->text(), partner);
    }
}

// Closing the tab (Ctrl+W, its ✕) asks the entry's question while a new bill
// holds typed lines: 取消 keeps the page and its lines, 确定 lets it go. An
// empty bill, or one just saved, closes without a word.
TEST_F(PartnerEnter, ClosingAPageWithTypedLinesAsksFirst)
{
    for (const bool clothing : {false, true}) {
        SCOPED_TRACE(clothing ? "clothing" : "ordinary");
        OpenBox(QStringLiteral("销售"), clothing);
        boxes.shown.clear();
        EXPECT_TRUE(box->QueryClose()) << "nothing typed";
        EXPECT_TRUE(boxes.shown.isEmpty());

        if (clothing) {
            C_Grid* grid = box->ClothEntry()->Grid();
            grid->Cell(CClthBillDlg::kHeaderRows, CClthBillDlg::kColName).SetText(QStringLiteral("可乐"));
        } else {
            TypeInCell(box->Entry()->Grid(), CBillDlg::kColName, 1, QStringLiteral("可乐"));
        }
        boxes.answers = {MsgBox::ResultCancel};
        EXPECT_FALSE(box->QueryClose());
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.first().text, QStringLiteral("本单录入的货品还没有保存，确定要放弃吗？"));
        EXPECT_TRUE(clothing ? box->ClothEntry()->HoldsTypedLines() : box->Entry()->HoldsTypedLines());

        boxes.answers = {MsgBox::ResultOk};
        EXPECT_TRUE(box->QueryClose());
        EXPECT_EQ(boxes.shown.size(), 2);
    }

    // Saved: the page holds a new, empty bill again.
    OpenBox(QStringLiteral("销售"), false);
    CSpreadGrid* grid = box->Entry()->Grid();
    TypeInCell(grid, CBillDlg::kColName, 1, QStringLiteral("可乐"));
    SSSetEditMode(grid, false);
    box->Entry()->OnGridLeaveCell(CBillDlg::kColName, 1, CBillDlg::kColQty, 1);
    box->Entry()->OnButtonSaveNew();
    ASSERT_EQ(box->Entry()->CountItemRows(), 0);
    boxes.shown.clear();
    EXPECT_TRUE(box->QueryClose());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

}  // namespace
