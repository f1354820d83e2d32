// Workbooks whose cells are formulas, saved as .xls by LibreOffice and by
// Gnumeric (tests/workbook/data/formulas): every kind of import stores what
// the sheet shows, and a row holding a cell whose value cannot be read (here
// =1/0) is refused, naming the cell, never stored as 0. python-xlwt stores
// no result for its formulas: each row holding one is refused, naming the
// cell, and the other rows are stored.
#include "ImportFixture.h"

#include <ImportKinds.h>
#include <WorkbookReader.h>

namespace {

class FormulaImports : public ImportFixture {
protected:
    // The workbook of that kind as that program wrote it.
    static QString Made(const char* kind, const char* program)
    {
        return QStringLiteral(QV_WORKBOOK_DATA "/formulas/%1-%2.xls").arg(QLatin1String(kind),
                                                                          QLatin1String(program));
    }
    // Imports the workbook, saying yes to the export of the rejected rows.
    int ImportExportingRejected(int kind, const QString& path)
    {
        exportUi.path = folder.file(QStringLiteral("rejected.xlsx"));
        boxes.answers = {MsgBox::ResultOk};
        return Import(kind, path);
    }
    // The reason column of the exported rejected rows, from row 2 on.
    QStringList RejectedReasons(int column)
    {
        WorkbookSheet sheet;
        EXPECT_TRUE(ReadWorkbook(exportUi.path, &sheet, nullptr));
        QStringList reasons;
        for (int r = 2; r <= sheet.lastRow(); ++r)
            reasons << sheet.cell(r, column).text;
        return reasons;
    }
    // Both kinds of bill stage the lines read and name the refused ones.
    void ExpectBillLines(const QString& path, const char* staged, const QString& refused)
    {
        for (int kind : {ImportKind::kSaleBillRows, ImportKind::kPurchaseBillRows}) {
            SCOPED_TRACE(kind);
            boxes.shown.clear();
            EXPECT_EQ(Import(kind, path), 1);
            EXPECT_EQ(Value(QStringLiteral("select group_concat(ProdCode||'|'||ProdName||'|'||ProdCount||'|'||"
                                           "ProdPrice, ';') from BillDataImportTemp"))
                          .toStdString(),
                      staged);
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("未导入的行：\r\n") + refused);
            EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconWarning);
        }
    }
    // The customer prices an import stored and its message.
    void ExpectPrices(const QString& path, const QString& message, const char* prices)
    {
        AddCustomerAndProducts();
        EXPECT_EQ(Import(ImportKind::kWholesalePrices, path), 1);
        EXPECT_EQ(Shown(), QStringList{message});
        EXPECT_EQ(Value(QStringLiteral("select group_concat(CompanyName||'|'||ProductName||'|'||Price, ';') from "
                                       "CompPrice"))
                      .toStdString(),
                  prices);
    }
};

class FormulaImportTest : public FormulaImports, public ::testing::WithParamInterface<const char*> {
protected:
    static QString Made(const char* kind) { return FormulaImports::Made(kind, GetParam()); }
    // The reason of the one exported rejected row.
    QString RejectedReason(int column)
    {
        const QStringList reasons = RejectedReasons(column);
        EXPECT_EQ(reasons.size(), 1);
        return reasons.value(0);
    }
};

TEST_P(FormulaImportTest, ProductsTakeTheStockAndPricesTheSheetShows)
{
    EXPECT_EQ(ImportExportingRejected(ImportKind::kProducts, Made("products")), 1);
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
    ExpectBillLines(Made("bills"), "MJ01|毛巾|24.00000000|4.20000000", QStringLiteral("单元格C3的值无法读取（#DIV/0!）"));
}

TEST_P(FormulaImportTest, WholesalePricesTakeThePriceTheSheetShows)
{
    // No customer or product is missing: nothing to create.
    ExpectPrices(Made("prices"),
                 QStringLiteral("您共处理2条记录,其中：1条增加，0条更新,1条无效。\r\n\r\n"
                                "未导入的行：\r\n单元格D3的值无法读取（#DIV/0!）"),
                 "老李|毛巾|3.5");
}

TEST_P(FormulaImportTest, ContactsTakeTheTextsTheSheetShows)
{
    EXPECT_EQ(ImportExportingRejected(ImportKind::kContacts, Made("contacts")), 1);
    EXPECT_EQ(Value(QStringLiteral("select ContactGroup||'|'||Mobile from Companies where CompanyName='小王'"))
                  .toStdString(),
              "朋友|13800138000");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Companies where CompanyName='小李'")), QStringLiteral("0"));
    EXPECT_EQ(RejectedReason(4), QStringLiteral("单元格C3的值无法读取（#DIV/0!）"));
}

INSTANTIATE_TEST_SUITE_P(Programs, FormulaImportTest, ::testing::Values("libreoffice", "gnumeric"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

using XlwtFormulaImportTest = FormulaImports;

TEST_F(XlwtFormulaImportTest, ProductsWithAFormulaForStockPriceOrNameAreRefusedNamingTheCell)
{
    EXPECT_EQ(ImportExportingRejected(ImportKind::kProducts, Made("products", "xlwt")), 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("您共处理4条记录,其中：1条增加，0条更新,3条无效！")))
        << boxes.shown[0].text.toStdString();
    // =40+8 in the stock, =ROUND(3.2*1.4,2) in the wholesale price,
    // =CONCATENATE("香","皂") in the name.
    EXPECT_EQ(RejectedReasons(9), (QStringList{QStringLiteral("单元格E2的值无法读取"),
                                               QStringLiteral("单元格G3的值无法读取"),
                                               QStringLiteral("单元格B4的值无法读取")}));
    EXPECT_EQ(Value(QStringLiteral("select group_concat(ProductCode||'|'||InitStock||'|'||WholesalePrice) from Products "
                                   "where ProductCode in ('MJ01','YS02','XZ03','FZ04')"))
                  .toStdString(),
              "FZ04|6|2");
}

TEST_F(XlwtFormulaImportTest, PartnersWithAFormulaForAmountNameOrPhoneAreRefusedNamingTheCell)
{
    struct Case {
        int kind;
        const char* book;
        const char* refused;
        const char* stored;  // the one partner the workbook adds
    } cases[] = {
        // =300+56.8 in the receivable, =CONCATENATE("王","师傅") in the name.
        {ImportKind::kCustomers, "customers", "单元格I2的值无法读取\r\n单元格A3的值无法读取", "张三|12"},
        // ="0532-"&"6666" in the phone, =200+0.5 in the payable.
        {ImportKind::kSuppliers, "suppliers", "单元格C2的值无法读取\r\n单元格I3的值无法读取", "南门货栈|100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        boxes.shown.clear();
        EXPECT_EQ(Import(c.kind, Made(c.book, "xlwt")), 1);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("您共处理3条记录,其中：1条增加，0条更新,2条无效\r\n\r\n未导入的行：\r\n") +
                                       QString::fromUtf8(c.refused)});
        EXPECT_EQ(Value(QStringLiteral("select group_concat(CompanyName||'|'||InitAmount) from Companies where "
                                       "CompanyName in ('李记小卖部','王师傅','张三','东方批发','西城商行','南门货栈') "
                                       "and CompanyType=?"),
                        {QString::number(c.kind == ImportKind::kCustomers ? 1 : 2)})
                      .toStdString(),
                  c.stored);
    }
}

TEST_F(XlwtFormulaImportTest, AWholesalePriceFromAFormulaIsRefusedAndTheMessageGivesNoReasonThatDoesNotApply)
{
    ExpectPrices(Made("prices", "xlwt"),
                 QStringLiteral("您共处理2条记录,其中：1条增加，0条更新,1条无效。\r\n\r\n"
                                "未导入的行：\r\n单元格D3的值无法读取"),
                 "老李|毛巾|3");
}

TEST_F(XlwtFormulaImportTest, AContactWithAFormulaForTheMobileIsRefusedNamingTheCell)
{
    EXPECT_EQ(ImportExportingRejected(ImportKind::kContacts, Made("contacts", "xlwt")), 1);
    EXPECT_EQ(RejectedReasons(4), QStringList{QStringLiteral("单元格C2的值无法读取")});
    EXPECT_EQ(Value(QStringLiteral("select group_concat(CompanyName||'|'||Mobile) from Companies where CompanyName in "
                                   "('小王','小李')"))
                  .toStdString(),
              "小李|13900139000");
}

TEST_F(XlwtFormulaImportTest, ABillLineWithFormulasForCountAndPriceIsRefusedNotStagedAsOneAtNoPrice)
{
    ExpectBillLines(Made("bills", "xlwt"), "YS02|牙刷|2.00000000|1.50000000", QStringLiteral("单元格C2的值无法读取"));
}

}  // namespace
