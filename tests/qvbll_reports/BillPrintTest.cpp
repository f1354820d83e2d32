/*
 * Books sales and purchases through the shop fixture, has the bill classes write them out as print
 * data, and compares the stored rows with the expected figures. The print calls fill SysPrintData
 * with one row per label: entry -1 holds what belongs to the whole printout, and entries from 1 up
 * hold its lines. The tests read that table through queries and fixture helpers, and one also
 * reads it back through CSysBLL by template label. Booking has to come first, since a print call
 * finds its bills by code or date.
 */
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CSysBLL.h"
#include "ReportsFixture.h"

namespace {
const QString kSale = QStringLiteral("销售单");
}

TEST_F(ReportsTest, SalePrintRowsOfAPartlyPaidBill)
{
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
    db.execDML(QStringLiteral("UPDATE Companies SET Tel='13800000000', Remark='老主顾' WHERE CompanyName='老王';"));
    db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName='钧衡茶行', StoreAddress='西湖路1号', Contact='0571';"));
    // Two units at 8 and one at 12.5 make 28.5; the figures after the lines are the 20 paid and
    // the rate of 95 percent.
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"),
                         {{QStringLiteral("绿茶"), 2, 8, {}, QStringLiteral("包")},
                          {QStringLiteral("红茶"), 1, 12.5, {}, QStringLiteral("罐")}},
                         20, 95}),
              0)
        << shop.lastError().toStdString();
    // 28.5 at 95% is 27.08 due; 20 paid leaves 7.08 owing.
    long lines = -1;
    QString err;
    // The print call returns 0 on success, unlike the booking calls; lines starts at -1, so the 2
    // below must come from the call.
    ASSERT_EQ(CSaleBLL().InsertPrintData(db, QStringLiteral("XSD2024030001"), 0, lines, err), 0) << err.toStdString();
    EXPECT_EQ(lines, 2);

    // Ordering by rowid makes the order of insertion part of the test, so a label that moves,
    // appears or disappears fails the comparison.
    const QStringList head = Rows(QStringLiteral("SELECT KeyWordName, KeyWordValue, KeyWordType FROM SysPrintData "
                                                 "WHERE BillType=? AND EntryNo=-1 ORDER BY rowid;"),
                                  {kSale});
    // Each string is label|value|type. BillAmount and its wording in capitals stay at the
    // undiscounted 28.50, while DiscountAmount is the 27.08 due. Count adds the units of the
    // lines, 2 + 1 = 3, and is not the number of lines. Partner fields that were never filled in
    // still get a row, with an empty value.
    EXPECT_EQ(head, (QStringList{
                        QStringLiteral("CompanyName|老王|varchar"),
                        QStringLiteral("StoreName|钧衡茶行|varchar"),
                        QStringLiteral("StoreAddr|西湖路1号|varchar"),
                        QStringLiteral("StoreLink|0571|varchar"),
                        QStringLiteral("Contact||varchar"),
                        QStringLiteral("Tel|13800000000|varchar"),
                        QStringLiteral("Fax||varchar"),
                        QStringLiteral("CustomerRemark|老主顾|varchar"),
                        QStringLiteral("Email||varchar"),
                        QStringLiteral("QQ||varchar"),
                        QStringLiteral("Address||varchar"),
                        QStringLiteral("PostCode||varchar"),
                        QStringLiteral("InitAmount|0.00000000|varMoneyfloat"),
                        QStringLiteral("CurAmount|7.08000000|varMoneyfloat"),
                        QStringLiteral("BillDate|2024-03-05|varchar"),
                        QStringLiteral("BillCode|XSD2024030001|varchar"),
                        QStringLiteral("Remark||varchar"),
                        QStringLiteral("DiscountAmount|27.08000000|varMoneyfloat"),
                        QStringLiteral("OweAmount|7.08000000|varMoneyfloat"),
                        QStringLiteral("DisCountRate|95.00%|varchar"),
                        QStringLiteral("BillAmountRMB|贰拾捌元伍角|varchar"),
                        QStringLiteral("BillAmount|28.50000000|varMoneyfloat"),
                        QStringLiteral("GetAmount|20.00000000|varMoneyfloat"),
                        QStringLiteral("Count|3.00000000|varCountfloat"),
                    }));
    EXPECT_EQ(Rows(QStringLiteral("SELECT EntryNo, KeyWordName, KeyWordValue, KeyWordType FROM SysPrintData "
                                  "WHERE BillType=? AND EntryNo=2 ORDER BY rowid;"),
                   {kSale}),
              (QStringList{QStringLiteral("2|ProductName|红茶|varchar"), QStringLiteral("2|ProductCode||varchar"),
                           QStringLiteral("2|UnitName|罐|varchar"), QStringLiteral("2|ItemCount|1.00000000|varCountfloat"),
                           QStringLiteral("2|Price|12.50000000|varPricefloat"),
                           QStringLiteral("2|Amount|12.50000000|varMoneyfloat"), QStringLiteral("2|ItemRemark||varchar"),
                           QStringLiteral("2|RowNo|2|varchar")}));

    // The template side reads the values back by their labels.
    CppSQLite3Query q = CSysBLL().GetQueryData(db, kSale, QStringLiteral("单据金额大写"), 0, -1, 0, err);
    ASSERT_FALSE(q.eof()) << err.toStdString();
    EXPECT_EQ(q.getStringField(0), QStringLiteral("贰拾捌元伍角"));
    // The argument that was -1 for the bill's own values is now 1, which picks the first line.
    q = CSysBLL().GetQueryData(db, kSale, QStringLiteral("@品名规格"), 0, 1, 0, err);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getStringField(0), QStringLiteral("绿茶"));
}

TEST_F(ReportsTest, AnUnknownBillWritesOnlyItsCount)
{
    long lines = -1;
    QString err;
    // The apostrophe would end a string literal if the code were pasted into SQL text; the call
    // must still return 0 and find no lines.
    ASSERT_EQ(CSaleBLL().InsertPrintData(db, QStringLiteral("XSD209901'0001"), 0, lines, err), 0);
    EXPECT_EQ(lines, 0);
    // Each string is entry|label|value. With no bill found, the bill-level Count of zero is the
    // only row, without any partner or shop labels.
    EXPECT_EQ(Printed(kSale), QStringList{QStringLiteral("-1|Count|0.00000000")});
    ASSERT_EQ(CPurBLL().InsertPrintDataByClo(db, QStringLiteral("JHD0"), 0, lines, err), 0);
    EXPECT_EQ(Printed(QStringLiteral("进货单")), QStringList{QStringLiteral("-1|Count|0.00000000")});
}

TEST_F(ReportsTest, ClothingLayoutsPrintSizesOrColoursAndTheirTotal)
{
    ASSERT_GT(shop.AddSupplier(QStringLiteral("布行")), 0);
    // Six at 50 make 300, the total that must survive however a layout splits the line.
    ASSERT_GT(shop.Purchase({QStringLiteral("布行"), QStringLiteral("2024-03-05"), {{QStringLiteral("衬衫"), 6, 50}}}), 0);
    const int item = db.execScalar(QStringLiteral("SELECT PurItemID FROM PurBillItems;"));
    // One line of six: red S 1, red M 2, blue M 3.
    for (const auto& [colour, size, count] : {std::tuple{"红", "S", 1}, {"红", "M", 2}, {"蓝", "M", 3}})
        db.execDML(QStringLiteral("INSERT INTO ClthSKUBillItems(BillType,BillCode,BillItemID,ProdID,StyleName,"
                                  "ColorName,SizeName,ItemCount) VALUES(2,'JHD2024030001',?,1,'款A',?,?,?);"),
                   {item, QString::fromUtf8(colour), QString::fromUtf8(size), count});
    const QString kind = QStringLiteral("进货单");
    long lines = 0;
    QString err;
    ASSERT_EQ(CPurBLL().InsertPrintDataByClo(db, QStringLiteral("JHD2024030001"), 0, lines, err), 0);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(Value(kind, QStringLiteral("ProdSize"), 2), QStringLiteral("M"));
    EXPECT_EQ(Value(kind, QStringLiteral("Amount"), 3), QStringLiteral("150.00000000"));
    // Both layouts write under the same BillType, so the first one's rows must go, or its ProdSize
    // rows would break the zero count below.
    db.execDML(QStringLiteral("DELETE FROM SysPrintData;"));
    ASSERT_EQ(CPurBLL().InsertPrintDataByCloClor(db, QStringLiteral("JHD2024030001"), 0, lines, err), 0);
    EXPECT_EQ(lines, 2);
    // Red S 1 and red M 2 are merged into one colour line of 3; blue becomes entry 2.
    EXPECT_EQ(Value(kind, QStringLiteral("ItemCount"), 1), QStringLiteral("3.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("ProdColor"), 2), QStringLiteral("蓝"));
    EXPECT_EQ(CountKey(kind, QStringLiteral("ProdSize")), 0);
    EXPECT_EQ(Value(kind, QStringLiteral("BillAmount"), -1), QStringLiteral("300.00000000"));
}

TEST_F(ReportsTest, BillListPrintSumsTheListedBills)
{
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 2, 8}}, 10}), 0);
    // Without a paid figure the bill counts as settled in full, so this one adds 8 to both sums
    // below.
    ASSERT_GT(shop.Sale({QStringLiteral("老王"), QStringLiteral("2024-03-06"), {{QStringLiteral("绿茶"), 1, 8}}}), 0);
    long rows = 0;
    QString err;
    ASSERT_EQ(CSaleBLL().InsertSaleListPrintData(db, {}, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), {},
                                                 {}, rows, err),
              0);
    EXPECT_EQ(rows, 2);
    const QString kind = QStringLiteral("销售单列表");
    // SumInAmount adds the bill amounts, 16 + 8, and SumOutAmount the money received, 10 + 8.
    EXPECT_EQ(Value(kind, QStringLiteral("SumInAmount"), -1), QStringLiteral("24.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("SumOutAmount"), -1), QStringLiteral("18.00000000"));
    EXPECT_EQ(Value(kind, QStringLiteral("BillCode"), 1), QStringLiteral("XSD2024030002"));  // newest first
}
