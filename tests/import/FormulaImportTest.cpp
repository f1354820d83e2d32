// Workbooks whose cells are formulas, saved as .xls by LibreOffice and by
// Gnumeric (tests/workbook/data/formulas): every kind of import stores what
// the sheet shows, and a row holding a cell whose value cannot be read (here
// =1/0) is refused, naming the cell, never stored as 0.
#include "ImportFixture.h"

#include <ImportKinds.h>
#include <WorkbookReader.h>

namespace {

class FormulaImportTest : public ImportFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The workbook of that kind as the program of the test wrote it.
    static QString Made(const char* kind)
    {
        return QStringLiteral(QV_WORKBOOK_DATA "/formulas/%1-%2.xls").arg(QLatin1String(kind),
                                                                          QLatin1String(GetParam()));
    }
    // The reason column of the exported rejected rows.
    QString RejectedReason(int column)
    {
        WorkbookSheet sheet;
        EXPECT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
        EXPECT_EQ(sheet.rowCount(), 2);
        return sheet.cell(2, column).text;
    }
};

TEST_P(FormulaImportTest, ProductsTakeTheStockAndPricesTheSheetShows)
{
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    boxes.answers = {MsgBox::ResultOk};
    EXPECT_EQ(Import(ImportKind::kProducts, Made("products")), 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("您共处理3条记录,其中：2条增加，0条更新,1条无效！")))
        << boxes.shown[0].text.toStdString();
    const QString fields = QStringLiteral("select ProductCode||'|'||InitStock||'|'||InPrice||'|'||WholesalePrice||'|'||"
                                          "Price||'|'||Remark from Products where ProductName=?");
    // =40+8, 3.5, =F2*1.2, =ROUND(F2*1.4;2), ="进价"&F2; the name ="毛"&"巾".
    EXPECT_EQ(Value(fields, {QStringLiteral("毛巾")}).toStdString(), "MJ01|48|3.5|4.2|4.9|进价3.5");
    EXPECT_EQ(Value(fields, {QStringLiteral("香皂")}).toStdString(), "XZ03|3.33|2|3|4|");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Products where ProductName='牙刷'")), QStringLiteral("0"));
    EXPECT_EQ(RejectedReason(9), QStringLiteral("单元格F3的值无法读取（#DIV/0!）"));
}

TEST_P(FormulaImportTest, CustomersTakeTheReceivableTheSheetShows)
{
    EXPECT_EQ(Import(ImportKind::kCustomers, Made("customers")), 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理3条记录,其中：2条增加，0条更新,1条无效\r\n\r\n"
                                                  "未导入的行：\r\n单元格I4的值无法读取（#DIV/0!）")});
    const QString fields = QStringLiteral("select Contact||'|'||Tel||'|'||InitAmount||'|'||CurAmount from Companies "
                                          "where CompanyName=?");
    EXPECT_EQ(Value(fields, {QStringLiteral("李记小卖部")}).toStdString(), "李|0532-8888|356.8|356.8");
    EXPECT_EQ(Value(fields, {QStringLiteral("王师傅")}).toStdString(), "||3.33|3.33");
    EXPECT_EQ(Value(fields, {QStringLiteral("张三")}), QStringLiteral("<none>"));
}

TEST_P(FormulaImportTest, BillLinesTakeTheCountAndPriceTheSheetShows)
{
    for (int kind : {ImportKind::kSaleBillRows, ImportKind::kPurchaseBillRows}) {
        SCOPED_TRACE(kind);
        boxes.shown.clear();
        EXPECT_EQ(Import(kind, Made("bills")), 1);
        EXPECT_EQ(Value(QStringLiteral("select group_concat(ProdCode||'|'||ProdName||'|'||ProdCount||'|'||ProdPrice, "
                                       "';') from BillDataImportTemp"))
                      .toStdString(),
                  "MJ01|毛巾|24.00000000|4.20000000");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("未导入的行：\r\n单元格C3的值无法读取（#DIV/0!）"));
        EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
    }
}

TEST_P(FormulaImportTest, WholesalePricesTakeThePriceTheSheetShows)
{
    AddCustomerAndProducts();
    EXPECT_EQ(Import(ImportKind::kWholesalePrices, Made("prices")), 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理2条记录,其中：1条增加，0条更新,1条无效。\r\n"
                                                  "原因:0条客户资料不存在，0条货品资料不存在。\r\n"
                                                  "请先在客户资料和货品资料中创建这些资料。\r\n\r\n"
                                                  "未导入的行：\r\n单元格D3的值无法读取（#DIV/0!）")});
    EXPECT_EQ(Value(QStringLiteral("select group_concat(CompanyName||'|'||ProductName||'|'||Price, ';') from CompPrice"))
                  .toStdString(),
              "老李|毛巾|3.5");
}

TEST_P(FormulaImportTest, ContactsTakeTheTextsTheSheetShows)
{
    exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
    boxes.answers = {MsgBox::ResultOk};
    EXPECT_EQ(Import(ImportKind::kContacts, Made("contacts")), 1);
    EXPECT_EQ(Value(QStringLiteral("select ContactGroup||'|'||Mobile from Companies where CompanyName='小王'"))
                  .toStdString(),
              "朋友|13800138000");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Companies where CompanyName='小李'")), QStringLiteral("0"));
    EXPECT_EQ(RejectedReason(4), QStringLiteral("单元格C3的值无法读取（#DIV/0!）"));
}

INSTANTIATE_TEST_SUITE_P(Programs, FormulaImportTest, ::testing::Values("libreoffice", "gnumeric"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
