/*
 * Saves, edits and deletes sale and purchase bills and checks what that does to the rest of the
 * books: bill numbers, partner debts, product stock, stock ledger, journal and month totals. Most
 * successful bills go through the fixture's save functions or the shop helper and end in
 * ExpectBooksHold. Where an insert is called directly, the test opens and ends the transaction
 * itself, as a page would. Failures are provoked with triggers, bad lines or a renamed table, and
 * the tests then compare rows or counts to show that nothing was left half written.
 */
#include "BillsFixture.h"

namespace {

constexpr double kTol = 1e-6;
const QString kDate = QStringLiteral("2024-03-05");

// Builds one bill line with its cells in a fixed order: code, name, unit, price, count, amount and
// two blank ones. The amount is worked out to two decimals, so 12.5 x 1 becomes 12.50. Text that
// is no number counts as 0 in that product but stays as it is in the price cell, which lets a case
// send a price such as 八元 on to the save.
QStringList line(const QString& code, const QString& name, const QString& price, const QString& count,
                 const QString& unit = QStringLiteral("包"))
{
    const double amount = price.toDouble() * count.toDouble();
    return {code, name, unit, price, count, QString::number(amount, 'f', 2), QString(), QString()};
}

// The codes are empty, so the products are known by name alone. The lines come to 16 + 12.5 =
// 28.5, the amount most tests pass as due.
const BillLines kTwoTeas{line({}, QStringLiteral("绿茶"), QStringLiteral("8"), QStringLiteral("2")),
                         line({}, QStringLiteral("红茶"), QStringLiteral("12.5"), QStringLiteral("1"), QStringLiteral("罐"))};

}  // namespace

TEST_F(BillsTest, TheTypicalQuickSaleAndItsDelete)
{
    QString err;
    // Due and paid are equal, so no debt arises and the bill may go without a named partner. The
    // products are not on file yet: the save makes them with no stock and sells them below zero,
    // to -2 and -1.
    const int id = SaveSale({}, {}, QStringLiteral("28.5"), QStringLiteral("28.5"), kTwoTeas, err);
    ASSERT_GT(id, 0) << err.toStdString();

    // The head: the drawn number, the default customer with its code.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillCode, CompanyID, CompanyCode, CompanyName, BillAmount, DiscountRate, "
                                  "GetAmount, OweAmount, BillDate, BillType, IsSystem FROM SaleBills WHERE SaleID=?;"),
                   {id}),
              QStringList{QStringLiteral("XSD2024030001|2|LS001|零售客户|28.5|1|28.5|0|2024-03-05|1|0")});
    EXPECT_EQ(Count(QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType='XSD' AND YearMonth='202403';")), 1);

    // The lines carry the products made for them; stock went out, the
    // ledger has a row per line.
    EXPECT_EQ(Rows(QStringLiteral("SELECT i.ProductName, i.UnitName, i.Price, i.ItemCount, i.Amount, p.CurStock "
                                  "FROM SaleBillItems i JOIN Products p ON p.ProductID=i.ProductID WHERE i.SaleID=? "
                                  "ORDER BY i.SaleItemID;"),
                   {id}),
              (QStringList{QStringLiteral("绿茶|包|8|2|16|-2"), QStringLiteral("红茶|罐|12.5|1|12.5|-1")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillType, ProductName, OutCount, SalePrice FROM Stocks WHERE "
                                  "BillCode='XSD2024030001' ORDER BY StockID;")),
              (QStringList{QStringLiteral("出货|绿茶|2|8"), QStringLiteral("出货|红茶|1|12.5")}));

    // The money: the day's sales row and the month.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AccountDate, ProjectType, AccountType, ProjectName, AccountDesp, "
                                  "CompanyName, InAmount, OutAmount, IsSystem FROM Account;")),
              QStringList{QStringLiteral("2024-03-05|1|收入|销售收入|销售货品|零售客户|28.5|0|1")});
    // The Month column holds a full date, here that of the bill, and not just year and month.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Month, InAmount, OutAmount, Balance FROM AccountMonth;")),
              QStringList{QStringLiteral("2024-03-05|28.5|0|28.5")});
    EXPECT_NEAR(shop.CurAmount(2), 0.0, kTol);
    ExpectBooksHold();

    // The delete gives every effect back; the number stays taken.
    db.execDML(QStringLiteral("begin transaction;"));
    // The delete works inside the transaction opened by its caller, who also commits it; it
    // touches the bill, the stock, the journal and the month together.
    ASSERT_EQ(sale.DeleteBillByID(db, id, err), 1) << err.toStdString();
    db.execDML(QStringLiteral("commit transaction;"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills;")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems;")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsSystem=0;")), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT CurStock FROM Products ORDER BY ProductID;")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_NEAR(Number(QStringLiteral("SELECT InAmount FROM Account;")), 0.0, kTol);
    EXPECT_NEAR(Number(QStringLiteral("SELECT Balance FROM AccountMonth;")), 0.0, kTol);
    // The counter is not wound back, so the next sale of the month draws 0002.
    EXPECT_EQ(Count(QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType='XSD' AND YearMonth='202403';")), 1);
    ExpectBooksHold();
}

TEST_F(BillsTest, OwingWithoutAPartnerIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        bool sale;
        const char* due;
        const char* paid;
        QString message;
    };
    // A difference of one cent is enough, and so is paying too much: 30 against 28.5 is refused
    // with the same message as a missing payment. Without a named partner the difference would
    // have nowhere to go.
    const Case cases[] = {
        {true, "28.5", "28.49", QStringLiteral("该单存在欠款，必须选择一个确定的客户！")},
        {true, "28.5", "0", QStringLiteral("该单存在欠款，必须选择一个确定的客户！")},
        {true, "28.5", "30", QStringLiteral("该单存在欠款，必须选择一个确定的客户！")},
        {false, "28.5", "20", QStringLiteral("该单存在欠款，必须选择一个确定的供应商!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + c.paid);
        // The rollback would hide any write from the tables, so the count of changes is what shows
        // that none was made. It is compared before the rollback runs.
        const int before = Changes();
        QString err;
        db.execDML(QStringLiteral("begin transaction;"));
        const int result = c.sale ? sale.InsertBill(db, {}, kDate, {}, QLatin1String(c.due), QLatin1String(c.due),
                                                    QStringLiteral("100"), QLatin1String(c.paid), {}, kTwoTeas, 2,
                                                    QStringLiteral("Admin"), err, QStringLiteral("1"))
                                  : pur.InsertBill(db, {}, kDate, {}, QLatin1String(c.due), QLatin1String(c.due),
                                                   QStringLiteral("100"), QLatin1String(c.paid), {}, kTwoTeas, 2,
                                                   QStringLiteral("Admin"), err, QStringLiteral("1"));
        EXPECT_EQ(Changes(), before);  // refused before the first write
        db.execDML(QStringLiteral("rollback transaction;"));
        EXPECT_EQ(result, -1);
        EXPECT_EQ(err, c.message);
    }
}

TEST_F(BillsTest, AFailingWriteIsAnsweredAlikeOnBothSides)
{
    // The stock rows of both sides refuse: a save answers -1 with a reason,
    // sale and purchase alike (no exception), and the page's rollback leaves
    // nothing of the bill.
    db.execDML(QStringLiteral("CREATE TRIGGER no_stock BEFORE INSERT ON Stocks "
                              "WHEN NEW.BillCode LIKE 'XSD%' OR NEW.BillCode LIKE 'JHD%' "
                              "BEGIN SELECT RAISE(ABORT, 'stock rows refused'); END"));
    for (const bool isSale : {true, false}) {
        SCOPED_TRACE(isSale ? "sale" : "purchase");
        QString err;
        // 0 is neither a bill id nor the expected -1, so the check on the result also fails if the
        // call throws before assigning it.
        int result = 0;
        db.execDML(QStringLiteral("begin transaction;"));
        // The bill is paid in full, which keeps it clear of the refusal for debts and lets the
        // save get as far as the stock rows.
        EXPECT_NO_THROW(result = isSale ? sale.InsertBill(db, {}, kDate, QStringLiteral("张三"), QStringLiteral("28.5"),
                                                          QStringLiteral("28.5"), QStringLiteral("100"),
                                                          QStringLiteral("28.5"), {}, kTwoTeas, 2,
                                                          QStringLiteral("Admin"), err, QStringLiteral("1"))
                                        : pur.InsertBill(db, {}, kDate, QStringLiteral("张三"), QStringLiteral("28.5"),
                                                         QStringLiteral("28.5"), QStringLiteral("100"),
                                                         QStringLiteral("28.5"), {}, kTwoTeas, 2,
                                                         QStringLiteral("Admin"), err, QStringLiteral("1")));
        // The failed save leaves its transaction to the caller. This has to run before the counts
        // below, and the next pass could not begin a transaction while this one is open.
        db.execDML(QStringLiteral("rollback transaction;"));
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE IsSystem=0;")) +
                      Count(QStringLiteral("SELECT count(*) FROM PurBills WHERE IsSystem=0;")),
                  0);
    }
}

TEST_F(BillsTest, ThePartnerNamedOnABill)
{
    const int supplier = shop.AddSupplier(QStringLiteral("王五"), 50);
    db.execDML(QStringLiteral("UPDATE Companies SET Tel='139', Contact='老王' WHERE CompanyID=?;"), {supplier});
    const int stopped = shop.AddCustomer(QStringLiteral("李四"));
    db.execDML(QStringLiteral("UPDATE Companies SET IsDisable=1, IsDelete=1 WHERE CompanyID=?;"), {stopped});
    struct Case {
        QString partner;
        int companyId;  // 0: a new customer
    };
    // The partner is found by name whatever its type or state: one is new, one is stopped and
    // marked deleted, and one is a supplier that now buys.
    const Case cases[] = {{QStringLiteral("张三"), 0}, {QStringLiteral("李四"), stopped}, {QStringLiteral("王五"), supplier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner.toStdString());
        QString err;
        // Paying 8.5 of 28.5 leaves 20 owing. For 王五 that is added to the opening debt of 50,
        // which gives the 70 checked after the loop.
        const int id = SaveSale({}, c.partner, QStringLiteral("28.5"), QStringLiteral("8.5"), kTwoTeas, err);
        ASSERT_GT(id, 0) << err.toStdString();
        const int companyId = Count(QStringLiteral("SELECT CompanyID FROM SaleBills WHERE SaleID=?;"), {id});
        if (c.companyId)
            EXPECT_EQ(companyId, c.companyId);
        else
            EXPECT_EQ(Count(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?;"), {companyId}), 1);
        EXPECT_EQ(Text(QStringLiteral("SELECT CompanyName FROM SaleBills WHERE SaleID=?;"), {id}), c.partner);
        // The sum is 0 only if both flags are, so a bill that names 李四 brings the stopped and
        // deleted partner back into use.
        EXPECT_EQ(Count(QStringLiteral("SELECT IsDisable+IsDelete FROM Companies WHERE CompanyID=?;"), {companyId}), 0);
    }
    // The supplier is reused as it is: its own fields and opening debt stay,
    // its debt grows by what the sale left owing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyType, Tel, Contact, InitAmount, CurAmount FROM Companies WHERE "
                                  "CompanyID=?;"),
                   {supplier}),
              QStringList{QStringLiteral("2|139|老王|50|70")});
    ExpectBooksHold();
}

TEST_F(BillsTest, BillNumbers)
{
    struct Case {
        const char* name;
        QString taken;      // numbers already on sale bills
        QString given;      // the number the page passes
        QString expected;   // the bill's number; empty: refused
        int counter;        // LastNO of XSD 202403 afterwards
    };
    // Holds the numbers 0001 to 0101, padded to four digits. The first 100 of them bring a save to
    // the limit of replacements, and all 101 push it over.
    QStringList hundred;
    for (int i = 1; i <= 101; ++i)
        hundred << QStringLiteral("XSD202403%1").arg(i, 4, 10, QLatin1Char('0'));
    // The bill's number and the counter can part. When the page passes 0001 and it is taken, the
    // bill moves on to 0002 while LastNO goes from 0 to 1; after two clashes the bill has 0003 and
    // LastNO is 2. With an empty number, or one without digits at its end, the number is drawn and
    // agrees with the counter, as in 0003 and 3.
    const Case cases[] = {
        {"free drawn number", {}, {}, QStringLiteral("XSD2024030001"), 1},
        {"clash moves on", QStringLiteral("XSD2024030001"), QStringLiteral("XSD2024030001"), QStringLiteral("XSD2024030002"), 1},
        {"two clashes", QStringLiteral("XSD2024030001,XSD2024030002"), QStringLiteral("XSD2024030001"),
         QStringLiteral("XSD2024030003"), 2},
        {"no digit tail draws afresh", QStringLiteral("XSD2024030002,ABC"), QStringLiteral("ABC"),
         QStringLiteral("XSD2024030003"), 3},
        {"100 replacements", QStringList(hundred.mid(0, 100)).join(QLatin1Char(',')), {}, QStringLiteral("XSD2024030101"), 101},
        {"101 clashes", hundred.join(QLatin1Char(',')), {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the bills and the month's counter have to go, or numbers used by one case would
        // shift those of the next.
        db.execDML(QStringLiteral("DELETE FROM SaleBills;"));
        db.execDML(QStringLiteral("DELETE FROM BillCode WHERE YearMonth='202403';"));
        (void)sys.GetBillCode(db, QStringLiteral("XSD"), kDate);  // the page shows the next number
        // Showing the next number above does not use it up, as the first case still gets 0001.
        // Skipping empty parts matters for that case too: splitting an empty string would
        // otherwise yield one empty part and insert a bill without a number.
        for (const QString& code : c.taken.split(QLatin1Char(','), Qt::SkipEmptyParts))
            db.execDML(QStringLiteral("INSERT INTO SaleBills(BillCode, BillDate) VALUES(?, '2024-03-01');"), {code});
        QString err;
        const int id = SaveSale(c.given, {}, QStringLiteral("28.5"), QStringLiteral("28.5"), kTwoTeas, err);
        // A refused save gives no id to look up, so the remaining checks are skipped. The reason
        // must be in the log as well as in err.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(err, QStringLiteral("生成单据编号错误!err:重新尝试生成新单据编号超过100次!"));
            EXPECT_TRUE(folder.logText().contains(err));
            continue;
        }
        ASSERT_GT(id, 0) << err.toStdString();
        EXPECT_EQ(Text(QStringLiteral("SELECT BillCode FROM SaleBills WHERE SaleID=?;"), {id}), c.expected);
        EXPECT_EQ(CSaleBLL().QueryBillCodeByID(db, id), c.expected);
        EXPECT_EQ(Count(QStringLiteral("SELECT LastNO FROM BillCode WHERE BillType='XSD' AND YearMonth='202403';")),
                  c.counter);
        // However often a sale's number clashes, the purchase counter of its own must stay where
        // it is.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM BillCode WHERE BillType='JHD' AND LastNO>0;")), 0);
    }
}

TEST_F(BillsTest, APurchaseClashMovesOnlyItsOwnCounter)
{
    QString err;
    ASSERT_GT(shop.Purchase({{}, kDate, {{QStringLiteral("绿茶"), 3, 5}}}), 0) << shop.lastError().toStdString();
    // The number passed was already drawn by the purchase above, so this bill moves on to 0002.
    // The head amounts are taken as given: 5 is accepted although the lines come to 28.5.
    ASSERT_GT(SavePurchase(QStringLiteral("JHD2024030001"), {}, QStringLiteral("5"), QStringLiteral("5"), kTwoTeas, err), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillCode FROM PurBills ORDER BY PurID;")),
              (QStringList{QStringLiteral("JHD2024030001"), QStringLiteral("JHD2024030002")}));
    // The query does not filter by type, so the single row also shows that no sale counter was
    // started for the month.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillType, LastNO FROM BillCode WHERE YearMonth='202403' ORDER BY BillType;")),
              QStringList{QStringLiteral("JHD|2")});
}

TEST_F(BillsTest, ALineWhoseProductCannotBeResolved)
{
    // Puts 绿茶 on file under T1, so that a line giving the same name with another code cannot be
    // matched.
    ASSERT_GT(shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1")), 0);
    const int before = Count(QStringLiteral("SELECT count(*) FROM Products;"));
    struct Case {
        bool sale;
        BillLines lines;
        int result;
        QString message;
    };
    // The answer -2 stands for a code that does not fit a known name, and err then starts with
    // code~name, the quote turned into *. Other failures of a line give -1. In the first case the
    // unknown 花茶 comes before the bad line, so a product made for it has to vanish again with the
    // bill.
    const Case cases[] = {
        {true, {line({}, QStringLiteral("花茶"), QStringLiteral("3"), QStringLiteral("1")),
                line(QStringLiteral("T9"), QStringLiteral("绿茶"), QStringLiteral("8"), QStringLiteral("1"))},
         -2, QStringLiteral("T9~绿茶")},
        {false, {line(QStringLiteral("T'9"), QStringLiteral("绿茶"), QStringLiteral("8"), QStringLiteral("1"))}, -2,
         QStringLiteral("T*9~绿茶")},
        // A sale line's price must be a number.
        {true, {line(QStringLiteral("T1"), QStringLiteral("绿茶"), QStringLiteral("八元"), QStringLiteral("1"))}, -1,
         QStringLiteral("写入明细失败！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QString err;
        const int result = c.sale ? SaveSale({}, {}, QStringLiteral("8"), QStringLiteral("8"), c.lines, err)
                                  : SavePurchase({}, {}, QStringLiteral("8"), QStringLiteral("8"), c.lines, err);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(err.startsWith(c.message)) << err.toStdString();
        // Nothing of the bill stays: no head, no new product, no money.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills;")) + Count(QStringLiteral("SELECT count(*) FROM PurBills;")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Products;")), before);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Account;")), 0);
    }
}

TEST_F(BillsTest, QuantitiesAndPricesOfLines)
{
    // A quantity of 0 or below still moves stock (a negative one adds to
    // it) but remembers no price; an empty purchase price is 0.
    QString err;
    // Selling -2 pieces takes the stock from 0 to 0 - (-2) = 2, and selling 0 leaves it at 0. The
    // prices 8 and 6 reach neither product.
    ASSERT_GT(SaveSale({}, {}, QStringLiteral("0"), QStringLiteral("0"),
                       {line({}, QStringLiteral("绿茶"), QStringLiteral("8"), QStringLiteral("-2")),
                        line({}, QStringLiteral("红茶"), QStringLiteral("6"), QStringLiteral("0"))},
                       err),
              0)
        << err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ProductName, CurStock, Price, OutPrice FROM Products ORDER BY ProductID;")),
              (QStringList{QStringLiteral("绿茶|2|0|0"), QStringLiteral("红茶|0|0|0")}));
    // The price cell is empty here. A purchase stores that as 0 and still takes in the 4 pieces,
    // unlike a sale line whose price is text, which fails the save.
    ASSERT_GT(SavePurchase({}, {}, QStringLiteral("0"), QStringLiteral("0"),
                           {{QString(), QStringLiteral("花茶"), QStringLiteral("包"), QString(), QStringLiteral("4"),
                             QStringLiteral("0"), QString(), QString()}},
                           err),
              0)
        << err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT i.Price, p.CurStock FROM PurBillItems i JOIN Products p USING(ProductID);")),
              QStringList{QStringLiteral("0|4")});
    ExpectBooksHold();
}

TEST_F(BillsTest, CustomerPricesAreRememberedInStandardBookkeepingOnly)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"));
    // An id above 3 makes this a partner beyond the seeded ones; the last case shows that a seeded
    // customer gets no remembered price.
    ASSERT_GT(customer, 3);
    struct Case {
        const char* name;
        int mode;
        QString partner;
        QString kind;
        int rows;
    };
    // Each case after the first changes one condition of the first: the bookkeeping mode, the kind
    // of bill or the partner. A count of 0 can therefore be put down to that condition.
    const Case cases[] = {
        {"standard", 1, QStringLiteral("张三"), QStringLiteral("1"), 1},
        {"flow bookkeeping", 0, QStringLiteral("张三"), QStringLiteral("1"), 0},
        {"return", 1, QStringLiteral("张三"), QStringLiteral("4"), 0},
        {"marketplace order", 1, QStringLiteral("张三"), QStringLiteral("3"), 0},
        {"default customer", 1, QStringLiteral("批发客户"), QStringLiteral("1"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the price rows and the mode outlast a case. Without this delete the row of the
        // first case would be counted again, and without setting the mode the 0 of the second
        // would carry over.
        db.execDML(QStringLiteral("DELETE FROM CompPrice;"));
        sys.UpdateSysSetting(db, QStringLiteral("AccountMode"), QString::number(c.mode));
        ShopFixture::Bill bill{c.partner, kDate, {{QStringLiteral("绿茶"), 2, 9.5}}};
        bill.kind = c.kind;
        ASSERT_GT(shop.Sale(bill), 0) << shop.lastError().toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice WHERE CompanyName=? AND Price=9.5;"), {c.partner}),
                  c.rows);
    }
}

TEST_F(BillsTest, EditingABillReplacesIt)
{
    // Pays 6 of 16 and so leaves 10 owing, which the edit has to take back.
    const int first = shop.Sale({QStringLiteral("张三"), kDate, {{QStringLiteral("绿茶"), 2, 8}}, 6});
    ASSERT_GT(first, 0) << shop.lastError().toStdString();
    const QString code = Text(QStringLiteral("SELECT BillCode FROM SaleBills WHERE SaleID=?;"), {first});
    ShopFixture::Bill edited{QStringLiteral("张三"), QStringLiteral("2024-04-02"), {{QStringLiteral("绿茶"), 5, 8}}, 10};
    // The bill keeps its March number under an April date. If the old bill were still there when
    // the new one is saved, the number would clash and move on.
    edited.code = code;
    const int second = shop.EditSale(first, edited);
    // An edit yields a new, higher id and the old one is gone, so a caller must go on with the id
    // returned.
    ASSERT_GT(second, first) << shop.lastError().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE SaleID=?;"), {first}), 0);
    EXPECT_EQ(Text(QStringLiteral("SELECT BillCode FROM SaleBills WHERE SaleID=?;"), {second}), code);
    const int customer = customers.GetCompanyIDByName(db, QStringLiteral("张三"));
    // The new bill is 5 x 8 = 40 with 10 paid, which leaves 30. Had the old bill not been
    // reversed, the debt would be 40 and the stock -7.
    EXPECT_NEAR(shop.CurAmount(customer), 30.0, kTol);
    EXPECT_NEAR(shop.CurStock(Count(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='绿茶';"))), -5.0, kTol);
    ExpectBooksHold();

    // Editing a bill that is not there changes nothing.
    EXPECT_EQ(shop.EditSale(first, edited), -1);
    EXPECT_EQ(shop.lastError(), QStringLiteral("单据不存在"));
}

TEST_F(BillsTest, DeletingABillThatIsNotThere)
{
    for (const bool isSale : {true, false}) {
        SCOPED_TRACE(isSale ? "sale" : "purchase");
        const int before = Changes();
        QString err;
        EXPECT_EQ(isSale ? sale.DeleteBillByID(db, 42, err) : pur.DeleteBillByID(db, 42, err), -1);
        EXPECT_EQ(err, QStringLiteral("单据不存在"));
        EXPECT_EQ(Changes(), before);
        // A failed delete must not even start an empty journal or month row.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Account;")) + Count(QStringLiteral("SELECT count(*) FROM AccountMonth;")), 0);
    }
}

TEST_F(BillsTest, PurchaseBills)
{
    // No supplier named: the newest system supplier, in a new shop "零散供应商".
    const int casual = shop.Purchase({{}, kDate, {{QStringLiteral("绿茶"), 10, 5, QStringLiteral("T1")}}});
    ASSERT_GT(casual, 0) << shop.lastError().toStdString();
    // Id and name are joined into one text, so the leading 1 is the id of the seeded supplier.
    EXPECT_EQ(Text(QStringLiteral("SELECT CompanyID || CompanyName FROM PurBills WHERE PurID=?;"), {casual}),
              QStringLiteral("1零散供应商"));

    // A supplier left owing: stock in, money out, the payable grows; its
    // delete takes both back.
    const int owed = shop.Purchase({QStringLiteral("王五"), kDate, {{QStringLiteral("绿茶"), 4, 5, QStringLiteral("T1")}}, 5});
    ASSERT_GT(owed, 0) << shop.lastError().toStdString();
    const int supplier = customers.GetCompanyIDByName(db, QStringLiteral("王五"));
    const int tea = Count(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='绿茶';"));
    EXPECT_EQ(Count(QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?;"), {supplier}), 2);
    EXPECT_NEAR(shop.CurAmount(supplier), 15.0, kTol);
    EXPECT_NEAR(shop.CurStock(tea), 14.0, kTol);
    // Both purchases fall on one day and share one journal row: 50 paid for the first and 5 for
    // the second make 55.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ProjectName, OutAmount FROM Account;")), QStringList{QStringLiteral("进货支出|55")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillType, InCount, InPrice FROM Stocks WHERE IsSystem=0 ORDER BY StockID;")),
              (QStringList{QStringLiteral("进货|10|5"), QStringLiteral("进货|4|5")}));
    ExpectBooksHold();
    ASSERT_EQ(shop.DeletePurchase(owed), 1) << shop.lastError().toStdString();
    EXPECT_NEAR(shop.CurAmount(supplier), 0.0, kTol);
    EXPECT_NEAR(shop.CurStock(tea), 10.0, kTol);
    ExpectBooksHold();
}

TEST_F(BillsTest, ADeleteWhoseReversalFailsKeepsTheBill)
{
    struct Case {
        bool sale;
        const char* blocked;  // the table whose update fails
    };
    const Case cases[] = {{true, "Account"}, {true, "Companies"}, {false, "Account"}, {false, "Companies"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sale ? "sale " : "purchase ") + c.blocked);
        // Part payment is needed here: the 6 paid sits in the journal and the 10 owing in the
        // partner's debt, so a delete has to update both Account and Companies and runs into
        // either trigger.
        ShopFixture::Bill bill{QStringLiteral("张三"), kDate, {{QStringLiteral("绿茶"), 2, 8}}, 6};
        const int id = c.sale ? shop.Sale(bill) : shop.Purchase(bill);
        ASSERT_GT(id, 0) << shop.lastError().toStdString();
        // Taken anew in each pass, because the bills of earlier cases stay and the balances keep
        // growing.
        const QStringList before = Rows(QStringLiteral("SELECT CompanyID, CurAmount FROM Companies UNION ALL "
                                                       "SELECT ProductID, CurStock FROM Products UNION ALL "
                                                       "SELECT AccountID, InAmount - OutAmount FROM Account;"));
        // Must come after the save, which updates debts and journal rows itself and would be
        // blocked too.
        db.execDML(QStringLiteral("CREATE TRIGGER blocked BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'blocked'); END;")
                       .arg(QLatin1String(c.blocked)));
        EXPECT_EQ(c.sale ? shop.DeleteSale(id) : shop.DeletePurchase(id), -1);
        EXPECT_FALSE(shop.lastError().isEmpty());
        db.execDML(QStringLiteral("DROP TRIGGER blocked;"));
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?;")
                            .arg(c.sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills"),
                                 c.sale ? QStringLiteral("SaleID") : QStringLiteral("PurID")),
                        {id}),
                  1);
        // Stock and other amounts may already have been given back when the blocked update is
        // reached; equal rows show that this was undone as well.
        EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyID, CurAmount FROM Companies UNION ALL "
                                      "SELECT ProductID, CurStock FROM Products UNION ALL "
                                      "SELECT AccountID, InAmount - OutAmount FROM Account;")),
                  before);
        ExpectBooksHold();
    }
}

TEST_F(BillsTest, NoBillWithoutANumber)
{
    // When no number can be drawn the save fails; it never writes a bill
    // with an empty number.
    db.execDML(QStringLiteral("ALTER TABLE BillCode RENAME TO BillCodeGone;"));
    QString err;
    EXPECT_EQ(SaveSale({}, {}, QStringLiteral("28.5"), QStringLiteral("28.5"), kTwoTeas, err), -1);
    EXPECT_EQ(err, QStringLiteral("生成单据编号错误!"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills;")), 0);
    // A new partner is refused for the same reason: its opening-balance bill needs a number too,
    // and the partner must not stay on file without that bill.
    EXPECT_EQ(customers.InsertCompany(db, QStringLiteral("张三"), QString(), QString(), QString(), QString(), QString(),
                                      QString(), QString(), QString(), QString(), QStringLiteral("10"), QString(), 0,
                                      CCustomerBLL::kCustomer, err),
              -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyName='张三';")), 0);
}

TEST_F(BillsTest, ABillDatedPast2038KeepsItsDate)
{
    // The date as a page hands it over: its date edit's text read back
    // through the date helpers.
    const QString date = CSysBLL::CTime2CString(CSysBLL::CString2CTime(QStringLiteral("2099-12-31")));
    // A signed 32-bit time value ends in January 2038, so a date helper built on one would lose
    // this date. Stopping here keeps a fault of the helpers apart from one of the save.
    ASSERT_EQ(date, QStringLiteral("2099-12-31"));
    QString err;
    const int id = SaveSale({}, {}, QStringLiteral("28.5"), QStringLiteral("28.5"), kTwoTeas, err, date);
    ASSERT_GT(id, 0) << err.toStdString();

    // The number takes its year and month from the bill date, 209912, and starts at 0001 there.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillCode, BillDate FROM SaleBills WHERE SaleID=?;"), {id}),
              QStringList{QStringLiteral("XSD2099120001|2099-12-31")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT AccountDate FROM Account;")), QStringList{QStringLiteral("2099-12-31")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Month FROM AccountMonth;")), QStringList{QStringLiteral("2099-12-31")});
    ExpectBooksHold();
}
