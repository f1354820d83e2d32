// The clothing bill list and the clothing bill page: variant searches,
// deleting with the variant stock, the detail export and the container.
#include "CClthBillContainerDlg.h"
#include "CClthBillListDlg.h"
#include "ClothBillFixture.h"
#include "RecordingExportUi.h"

#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <WorkbookReader.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QSignalSpy>

namespace {

using C = CClthBillDlg;
using L = CBillListDlg;

class ClothBillList : public ClothBill {
protected:
    void SetUp() override
    {
        ClothBill::SetUp();
        if (HasFatalFailure())
            return;
        // 老王 buys 风衣A in red: S 3, L 2 at 25.
        Open(QStringLiteral("销售"));
        Ctl<CSkinEdit>(C::kIdPartner)->SetText(QStringLiteral("老王"));
        Name(2, QStringLiteral("风衣A"));
        Set(2, C::kColColour, QStringLiteral("红"));
        Set(2, C::kColPrice, QStringLiteral("25"));
        Set(2, 5, QStringLiteral("3"));
        Set(2, 7, QStringLiteral("2"));
        ASSERT_TRUE(page->SaveBill()) << Tip().toStdString();
        billId = page->BillID();
        page.reset();
    }
    void TearDown() override
    {
        list.reset();
        ClothBill::TearDown();
    }
    L& OpenList(const QString& kind = QStringLiteral("销售"))
    {
        list = std::make_unique<CClthBillListDlg>(*main, kind);
        list->resize(900, 600);
        list->show();
        QApplication::processEvents();
        return *list;
    }
    void Search(const QString& text)
    {
        list->SearchEdit()->SetText(text);
        list->FromPicker()->setDate(QDate(2000, 1, 1));
        list->OnButtonQuery();
    }
    [[nodiscard]] QStringList Ids() const
    {
        QStringList out;
        for (int r = 1; r <= list->ListedRows(); ++r)
            out << GetGridCellText(list->Grid(), L::kColId, r);
        return out;
    }
    double Scalar(const QString& sql) { return main->m_db.execScalar(sql); }

    std::unique_ptr<CClthBillListDlg> list;
    QString billId;
};

TEST_F(ClothBillList, AColourStyleOrSizeNameFindsTheBill)
{
    OpenList();
    const struct {
        const char* search;
        bool found;
    } cases[] = {{"红", true}, {"风衣", true}, {"S", true}, {"老王", true}, {"蓝", false}, {"袜子", false}};
    for (const auto& c : cases) {
        Search(QString::fromUtf8(c.search));
        EXPECT_EQ(Ids(), c.found ? QStringList{billId} : QStringList{}) << c.search;
    }
}

TEST_F(ClothBillList, DeletingGivesTheVariantStockAndTheDebtBack)
{
    const QString stockSql = QStringLiteral("SELECT ifnull(sum(CurStocks),0) FROM ProdStyleStock;");
    const double variantsAfterSale = Scalar(stockSql);
    ASSERT_GT(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);
    OpenList();
    Search(QString());
    ASSERT_EQ(Ids(), QStringList{billId});
    list->OnGridButton(L::kColDelete, 1);
    EXPECT_TRUE(Ids().isEmpty());
    EXPECT_DOUBLE_EQ(Scalar(stockSql), variantsAfterSale + 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), 0);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CurStock FROM Products WHERE ProductName='风衣A';")), -3);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyName='老王';")), 0);
}

TEST_F(ClothBillList, ADatabaseErrorInADeleteIsRolledBackAndShown)
{
    OpenList();
    Search(QString());
    const double skuLines = Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;"));
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBills RENAME TO SaleBillsAway;"));
    list->OnGridButton(L::kColDelete, 1);
    main->m_db.execDML(QStringLiteral("ALTER TABLE SaleBillsAway RENAME TO SaleBills;"));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("单据删除失败,原因:\r\n")))
        << boxes.shown[1].text.toStdString();
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("删除服装鞋帽行业单据失败!")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ClthSKUBillItems;")), skuLines);
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("BEGIN;")));
    EXPECT_NO_THROW(main->m_db.execDML(QStringLiteral("COMMIT;")));
}

TEST_F(ClothBillList, RightsStopOpeningSilentlyAndDeletingWithATip)
{
    main->m_bIsAdmin = false;
    main->m_arrRights = QStringList{QStringLiteral("0303")};
    OpenList();
    Search(QString());
    ASSERT_EQ(Ids(), QStringList{billId});
    QSignalSpy opened(list.get(), &L::ContentRequested);
    list->OnGridDblClk(L::kColDate, 1);
    list->OnGridButton(L::kColEdit, 1);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    list->DeleteRow(1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(list->Tip()->Text(), QStringLiteral("您没有删除单据的权限!\r\n"));
    EXPECT_EQ(Ids(), QStringList{billId});
}

TEST_F(ClothBillList, TheDetailExportCarriesColourStyleAndSize)
{
    EXPECT_EQ(L::ExportFormats(true, 3, 1, 2, true),
              QStringLiteral("-1,-1,-1,-1,-1,-1,-1,-1,-1,3,1,4,2,4,-1,-1"));
    EXPECT_EQ(L::ExportFormats(false, 0, 2, 6, true), QStringLiteral("-1,-1,-1,-1,-1,-1,-1,-1,0,2,4,2,4,-1,-1"));
    main->m_bIsProdCode = 1;
    OpenList();
    Search(QString());
    RecordingExportUi ui;
    ui.path = folder.path() + QStringLiteral("clothing.xlsx");
    list->SetExportUi(&ui);
    list->OnButtonExport();
    WorkbookSheet sheet;
    QString error;
    ASSERT_TRUE(ReadWorkbook(ui.path, &sheet, &error)) << error.toStdString();
    QStringList captions;
    for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
        captions << sheet.cell(sheet.firstRow(), c).text;
    EXPECT_EQ(captions.join(u','), QStringLiteral("单据日期,单据编号,客户名称,货品代码,品名规格,颜色,款式,尺码,单位,数量,"
                                                  "单价,金额,折扣率(%),折后金额,备注,说明"));
    EXPECT_GE(sheet.lastRow() - sheet.firstRow(), 1);
}

TEST_F(ClothBillList, TheContainerHoldsTheClothingPagesAndSwallowsEnter)
{
    CClthBillContainerDlg box(*main, QStringLiteral("销售"));
    box.resize(1000, 650);
    box.show();
    QApplication::processEvents();
    ASSERT_NE(box.ClothEntry(), nullptr);
    EXPECT_EQ(box.Entry(), nullptr);
    EXPECT_TRUE(box.List()->Clothing());
    EXPECT_EQ(box.CurrentPage(), box.ClothEntry());

    const int fills = box.List()->Fills();
    box.ShowContent(CBillContainerDlg::kList, -1);
    EXPECT_EQ(box.CurrentPage(), box.List());
    EXPECT_GT(box.List()->Fills(), fills);
    EXPECT_EQ(GetGridCellText(box.List()->Grid(), L::kColId, 1), billId);
    box.ShowContent(CBillContainerDlg::kEntry, billId.toInt());
    EXPECT_EQ(box.CurrentPage(), box.ClothEntry());
    EXPECT_EQ(box.ClothEntry()->BillID(), billId);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(&box, &enter));
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(box.isVisible());
    // A click on the strip leaves no tip of the entry page open.
    box.ClothEntry()->Tip()->ShowAtWidget(box.ClothEntry(), QStringLiteral("x"));
    ASSERT_TRUE(box.ClothEntry()->Tip()->IsShown());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() - 3));
    EXPECT_FALSE(box.ClothEntry()->Tip()->IsShown());
}

}  // namespace
