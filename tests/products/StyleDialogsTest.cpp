// The style-type name dialog and the two size column dialogs.
#include "StyleSizeFixture.h"

#include "CAddSizeDlg.h"
#include "CBalloonTip.h"
#include "CClothingBLL.h"
#include "CDelSizeDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CStyleNameDlg.h"
#include "C_Grid.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the dialogs one at a time on the database of the fixture, which also keeps its own page
// open on the same data. Input fields such as m_strStyleName or m_sizes are set between
// construction and Open, and the results are read from the same object after it closes.
class StyleDialogs : public StyleSizeFixture {
protected:
    template <class Dlg>
    void Open(Dlg& d)
    {
        // Uses show, not exec, so the test goes on running beside the dialog and needs no timer. A
        // failed wait ends just this function, not the calling test.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    // A hidden tip reads as empty, so text left over from an earlier tip cannot pass for a new
    // one.
    static QString TipOf(const CBalloonTip& tip) { return tip.IsShown() ? tip.Text() : QString(); }
};

// ---- style-type name --------------------------------------------------------------

TEST_F(StyleDialogs, NameRefusalsKeepTheDialogOpen)
{
    struct Case {
        const char* name;
        const char* tip;
    };
    // A name of one blank is refused with the same tip as an empty one. 女裙 is a style type that
    // the seeded shop already has.
    const Case cases[] = {{"", "款型名称不能为空！"}, {" ", "款型名称不能为空！"}, {"女裙", "款型名称已经存在，请重新输入！"}};
    for (const Case& c : cases) {
        CStyleNameDlg d(nullptr, main.get());
        Open(d);
        d.NameEdit()->SetText(QString::fromUtf8(c.name));
        Key(d.NameEdit(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << c.tip;
        EXPECT_EQ(TipOf(d.Tip()), QString::fromUtf8(c.tip));
    }
    // A rename onto another live name, too.
    CStyleNameDlg d(nullptr, main.get());
    // The ID and the old name are what make this a rename: 风衣 is to become 女裙, which another style
    // type holds. The refused text ends up selected, so that typing replaces it.
    d.m_nID = Field(QStringLiteral("SELECT ID FROM StyleType WHERE STName='风衣'"));
    d.m_strName = d.m_strOldName = QStringLiteral("风衣");
    Open(d);
    d.NameEdit()->SetText(QStringLiteral("女裙"));
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(TipOf(d.Tip()), QStringLiteral("款型名称已经存在，请重新输入！"));
    EXPECT_EQ(d.NameEdit()->selectedText(), QStringLiteral("女裙"));
}

TEST_F(StyleDialogs, AStoppedNameIsStartedAgain)
{
    // The name exists but is stopped, so entering it is not a duplicate. The two counts show that
    // the old row is used again: one live row and one row in all.
    main->m_db.execDML(QStringLiteral("UPDATE StyleType SET IsDisable=1 WHERE STName='风衣'"));
    CStyleNameDlg d(nullptr, main.get());
    Open(d);
    d.NameEdit()->SetText(QStringLiteral("风衣"));
    EXPECT_TRUE(d.OnOK());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='风衣' AND IsDisable=0")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='风衣'")), 1);
}

TEST_F(StyleDialogs, ARenameReachesEveryTableWithTheStyleName)
{
    // Gives the style name a place in the bill lines and, through the SKU made for it, in
    // StyleData. With the product below and the three seeded sizes, the tables checked at the end
    // each have something to rename.
    PutBillLine(QStringLiteral("风衣"), QStringLiteral("S"), 1);
    main->m_db.execDML(QStringLiteral("INSERT INTO Products(ProductID,ProductName,StyleType,IsLocal) "
                                      "VALUES(7,'长风衣甲','风衣',1)"));
    const int id = Field(QStringLiteral("SELECT ID FROM StyleType WHERE STName='风衣'"));
    CStyleNameDlg d(nullptr, main.get());
    d.m_nID = id;
    d.m_strName = d.m_strOldName = QStringLiteral("风衣");
    Open(d);
    EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("风衣"));
    d.NameEdit()->SetText(QStringLiteral("长风衣"));
    QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The row keeps its ID, so the rename changes it in place instead of adding a new style type.
    // The counts by table are one product, one SKU, three sizes and one bill line, and no size is
    // left under the old name.
    EXPECT_EQ(Text(QStringLiteral("SELECT STName FROM StyleType WHERE ID=?"), {id}), QStringLiteral("长风衣"));
    EXPECT_EQ(Field(QStringLiteral("SELECT SortID FROM StyleType WHERE ID=?"), {id}), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM Products WHERE StyleType='长风衣'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName='长风衣'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='长风衣'")), 3);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM ClthSKUBillItems WHERE StyleName='长风衣'")), 1);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣'")), 0);
}

TEST_F(StyleDialogs, EscCancelsTheNameDialog)
{
    CStyleNameDlg d(nullptr, main.get());
    Open(d);
    d.NameEdit()->SetText(QStringLiteral("马甲"));
    Key(d.NameEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // The name had been typed in, so a count of 0 shows that Esc wrote nothing.
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='马甲'")), 0);
}

// ---- size add -----------------------------------------------------------------------

TEST_F(StyleDialogs, AddSizeStaysOpenOnAnEmptyNameOrADuplicate)
{
    CAddSizeDlg d(nullptr, main.get());
    d.m_strStyleName = QStringLiteral("风衣");
    Open(d);
    Key(d.SizeEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(TipOf(d.Tip()), QStringLiteral("请输入尺码！"));

    d.SizeEdit()->SetText(QStringLiteral("M"));
    Key(d.SizeEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(TipOf(d.Tip()), QStringLiteral("您输入的款码资料已经存在，不允许重复添加!"));
    // The output name stays empty after a refusal, so the opener cannot take the duplicate for a
    // new size. The three seeded sizes are still the only ones of 风衣.
    EXPECT_TRUE(d.m_strSizeName.isEmpty());
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣'")), 3);
}

TEST_F(StyleDialogs, AddSizeStoresItUnderANewStyleAndHandsItBack)
{
    CAddSizeDlg d(nullptr, main.get());
    // No style type of this name exists yet. Saving the size creates it too, so one confirmed
    // dialog writes both the type and its size.
    d.m_strStyleName = QStringLiteral("马甲");
    Open(d);
    d.SizeEdit()->SetText(QStringLiteral("XL"));
    QTest::mouseClick(d.SaveButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.m_strSizeName, QStringLiteral("XL"));
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleType WHERE STName='马甲'")), 1);
    EXPECT_GT(SizeID(QStringLiteral("马甲"), QStringLiteral("XL")), 0);
}

// ---- size delete ----------------------------------------------------------------------

std::vector<QString> Names(int n)
{
    std::vector<QString> names;
    // The names count from 1, so 码3 is expected in row 3 of a grid whose row 0 is the heading.
    for (int i = 0; i < n; ++i)
        names.push_back(QStringLiteral("码%1").arg(i + 1));
    return names;
}

TEST_F(StyleDialogs, DeleteGridRowsAndTickWidth)
{
    struct Case {
        int sizes;
        int rows;
        int tickWidth;
    };
    // The rows are the heading plus at least four: 3 and 4 sizes both give 5, and 7 sizes give 8.
    // In the longer list the tick column is 17 pixels narrower, 79 instead of 96. These names are
    // not sizes of 风衣 in the database; the dialog lists what m_sizes holds.
    for (const Case& c : {Case{3, 5, 96}, Case{4, 5, 96}, Case{7, 8, 79}}) {
        CDelSizeDlg d(nullptr, main.get());
        d.m_strStyleName = QStringLiteral("风衣");
        d.m_sizes = Names(c.sizes);
        Open(d);
        EXPECT_EQ(d.Grid()->GetRows(), c.rows) << c.sizes;
        EXPECT_EQ(d.Grid()->Column(CDelSizeDlg::kColTick).Width(), c.tickWidth) << c.sizes;
        EXPECT_EQ(d.Grid()->Cell(c.sizes, CDelSizeDlg::kColName).Text(), QStringLiteral("码%1").arg(c.sizes));
    }
}

TEST_F(StyleDialogs, AUsedSizeOrAFillerRowCannotStayTicked)
{
    PutStock(QStringLiteral("风衣"), QStringLiteral("M"), 2);
    CDelSizeDlg d(nullptr, main.get());
    d.m_strStyleName = QStringLiteral("风衣");
    d.m_sizes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    Open(d);
    // Rows follow the order of m_sizes, so row 2 is M, which has stock. The tick is set and then
    // taken back to 0, with the tip giving the reason.
    d.Grid()->Cell(2, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    EXPECT_EQ(d.Grid()->Cell(2, CDelSizeDlg::kColTick).Text(), QStringLiteral("0"));
    EXPECT_EQ(TipOf(d.Tip()), QStringLiteral("尺码已经发生业务或者尺码对应的库存不为0，不能删除！"));
    // Three sizes leave row 4 as filler. It has no size to delete, so its tick is taken back too.
    d.Grid()->Cell(4, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    EXPECT_EQ(d.Grid()->Cell(4, CDelSizeDlg::kColTick).Text(), QStringLiteral("0"));
    d.Grid()->Cell(1, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    EXPECT_EQ(d.Grid()->Cell(1, CDelSizeDlg::kColTick).Text(), QStringLiteral("1"));
}

TEST_F(StyleDialogs, NothingTickedCancelsWithAnEmptyList)
{
    CDelSizeDlg d(nullptr, main.get());
    d.m_strStyleName = QStringLiteral("风衣");
    d.m_sizes = {QStringLiteral("S"), QStringLiteral("M")};
    Open(d);
    QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // m_sizes is input and output in one. It went in with two names and must come out empty, or
    // the opener would take both sizes for deleted.
    EXPECT_TRUE(d.m_sizes.empty());
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleTypeSizeRel WHERE StyleName='风衣'")), 3);
}

TEST_F(StyleDialogs, TheOutputListsOnlyTheSizesDeleted)
{
    // Makes an SKU and a stock row with quantity 0. A size with such a row may still be deleted,
    // and its SKU goes with it, as the StyleData count below shows.
    PutStock(QStringLiteral("风衣"), QStringLiteral("S"), 0);
    CDelSizeDlg d(nullptr, main.get());
    d.m_strStyleName = QStringLiteral("风衣");
    d.m_sizes = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    Open(d);
    d.Grid()->Cell(1, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    d.Grid()->Cell(3, CDelSizeDlg::kColTick).SetText(QStringLiteral("1"));
    // L goes elsewhere while the dialog is open.
    main->m_db.execDML(QStringLiteral("DELETE FROM StyleTypeSizeRel WHERE StyleName='风衣' AND SizeName='L'"));
    QTest::mouseClick(d.DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // L was ticked but had already gone, so it is not reported. M was never ticked and keeps its
    // row.
    EXPECT_EQ(d.m_sizes, std::vector<QString>{QStringLiteral("S")});
    EXPECT_EQ(SizeID(QStringLiteral("风衣"), QStringLiteral("S")), 0);
    EXPECT_EQ(Field(QStringLiteral("SELECT COUNT(*) FROM StyleData WHERE StyleName='风衣' AND SizeName='S'")), 0);
    EXPECT_GT(SizeID(QStringLiteral("风衣"), QStringLiteral("M")), 0);
}

TEST_F(StyleDialogs, EscIsSwallowedByTheDeleteDialog)
{
    CDelSizeDlg d(nullptr, main.get());
    d.m_strStyleName = QStringLiteral("风衣");
    d.m_sizes = {QStringLiteral("S")};
    Open(d);
    // The key goes to the dialog itself, where a plain QDialog would close on Esc.
    Key(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
}

}  // namespace
