/*
 * Rewrites the opening-balance bills of a customer and a supplier, then renames a partner and a
 * product and reads the copies kept on bill heads and lines. The cases share one database and
 * build on each other, and a single error string runs through the test. The last step drops the
 * purchase lines table to reach the failure answer, so nothing that needs those lines can come
 * after it.
 */
#include "BillsFixture.h"

TEST_F(BillsTest, OpeningBillsAndRenames)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"), 100);
    const int supplier = shop.AddSupplier(QStringLiteral("王五"), 30);
    QString err;
    struct Case {
        bool sale;
        int id;
        QString amount;
        int result;
        QString bills;  // the partner's opening bills: BillAmount|OweAmount|DiscountAmount|GetAmount
    };
    // The refused amount follows a good one for the same supplier, so the unchanged 12|12|12|0
    // shows that a failed call leaves the opening bill alone.
    const Case cases[] = {
        {true, customer, QStringLiteral(" 80.5 "), 1, QStringLiteral("80.5|80.5|80.5|0")},
        {true, customer, QString(), 1, QStringLiteral("0|0|0|0")},
        {false, supplier, QStringLiteral("12"), 1, QStringLiteral("12|12|12|0")},
        {false, supplier, QStringLiteral("十二"), -1, QStringLiteral("12|12|12|0")},
        {true, 2, QStringLiteral("5"), 1, QString()},  // the retail customer has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.toStdString());
        const int result = c.sale ? sale.UpdateVirtualBill(db, c.amount, c.id, err)
                                  : pur.UpdateVirtualBill(db, c.amount, c.id, err);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Rows(QStringLiteral("SELECT BillAmount, OweAmount, DiscountAmount, GetAmount FROM %1 WHERE CompanyID=? "
                                      "AND IsSystem=1;")
                           .arg(c.sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills")),
                       {c.id})
                      .join(QLatin1Char(',')),
                  c.bills);
    }
    // The message dates from the fourth case; the fifth succeeds and must leave it in place.
    EXPECT_EQ(err, QStringLiteral("更新虚拟单据数据失败!"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("更新虚拟单据")));

    // Renames: every head of the partner, every line of the product.
    ASSERT_GT(shop.Sale({QStringLiteral("张三"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 5}}}), 0);
    // Two heads change: the opening bill and the sale just made.
    EXPECT_EQ(sale.UpdateBillComName(db, customer, QStringLiteral("张'三"), QStringLiteral("Z,1"), err), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT CompanyName, CompanyCode FROM SaleBills WHERE CompanyID=?;"), {customer}),
              QStringList{QStringLiteral("张*三|Z，1")});
    const int tea = Count(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='绿茶';"));
    EXPECT_EQ(sale.UpdateBillProName(db, tea, QStringLiteral("新绿茶"), QStringLiteral("T1"), err), 1);
    // No purchase line holds this product, so 0 means nothing to rename and is no error.
    EXPECT_EQ(pur.UpdateBillProName(db, tea, QStringLiteral("新绿茶"), QStringLiteral("T1"), err), 0);
    EXPECT_EQ(pur.UpdateBillComName(db, supplier, QStringLiteral("王五"), QString(), err), 1);
    db.execDML(QStringLiteral("DROP TABLE PurBillItems;"));
    EXPECT_EQ(pur.UpdateBillProName(db, tea, QStringLiteral("x"), QString(), err), -1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("同步货品资料时出错！\r\n"))) << err.toStdString();
}
