/*
 * Takes partners, customers and suppliers alike, through creation, editing, debt changes, lookup,
 * printing and deletion. A partner's opening amount also lives in an opening-balance bill, and its
 * name and code are copied to bills, stock rows and the journal, so the tests read those tables
 * back as joined text rows. The shop helper sets up the data, the customer class is called
 * directly where its return code or message matters, and ExpectBooksHold follows most changes to
 * money. Seeded partners have ids up to 3, which is why queries filter on CompanyID>3.
 */
#include "BillsFixture.h"

#include <functional>

namespace {
// Far below one cent, so it absorbs the rounding of doubles but no wrong amount.
constexpr double kTol = 1e-6;
}  // namespace

TEST_F(BillsTest, ANewPartnerWithAnOpeningDebt)
{
    const int first = shop.AddCustomer(QStringLiteral("张三"), 100);
    const int second = shop.AddCustomer(QStringLiteral("李四"), 50.5);
    const int supplier = shop.AddSupplier(QStringLiteral("王五"), 30);
    // A partner without an opening debt still gets its opening bill, with every amount 0, as the
    // PF005 row further down shows.
    const int none = shop.AddCustomer(QStringLiteral("赵六"), 0);
    ASSERT_GT(first, 3);
    // Codes follow the newest customer's ("PF001" is seeded), for suppliers
    // too, stepping past a code another partner holds already.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyName, CompanyCode, CompanyType, ContactGroup, SearchCode, InitAmount, "
                                  "CurAmount, UserName FROM Companies WHERE CompanyID>3 ORDER BY CompanyID;")),
              (QStringList{QStringLiteral("张三|PF002|1|客户|ZS|100|100|Admin"),
                           QStringLiteral("李四|PF003|1|客户|LS|50.5|50.5|Admin"),
                           QStringLiteral("王五|PF004|2|供应商|WW|30|30|Admin"),
                           QStringLiteral("赵六|PF005|1|客户|ZL|0|0|Admin")}));
    // One opening-balance bill each, all of a side with the first number of
    // the start month; the lists leave them out.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillCode, CompanyID, CompanyCode, BillAmount, DiscountAmount, OweAmount, "
                                  "GetAmount, IsSystem, BillType, BillDate, UserName, Remark FROM SaleBills ORDER BY SaleID;")),
              (QStringList{QStringLiteral("XSD1970010001|%1|PF002|100|100|100|0|1|0|1970-01-01|Admin|虚拟单据").arg(first),
                           QStringLiteral("XSD1970010001|%1|PF003|50.5|50.5|50.5|0|1|0|1970-01-01|Admin|虚拟单据").arg(second),
                           QStringLiteral("XSD1970010001|%1|PF005|0|0|0|0|1|0|1970-01-01|Admin|虚拟单据").arg(none)}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillCode, CompanyID, OweAmount FROM PurBills;")),
              QStringList{QStringLiteral("JHD1970010001|%1|30").arg(supplier)});
    // The opening bills carry the number 0001 without drawing it: the month's counters still add
    // up to 0. That is also why several bills of one side can share the number.
    EXPECT_EQ(Count(QStringLiteral("SELECT sum(LastNO) FROM BillCode WHERE YearMonth='197001';")), 0);
    QString err;
    EXPECT_TRUE(sale.QuryBillList(db, {}, {}, {}, err).eof());
    ExpectBooksHold();
}

TEST_F(BillsTest, SuppliersAddedInARowGetCodesOfTheirOwn)
{
    // No customer is added between these suppliers, so the newest customer's code stays at the
    // seeded PF001. Counting on from that alone would give PF002 three times; the codes differ
    // because taken ones are stepped over.
    const int first = shop.AddSupplier(QStringLiteral("甲供应"), 0);
    const int second = shop.AddSupplier(QStringLiteral("乙供应"), 0);
    const int third = shop.AddSupplier(QStringLiteral("丙供应"), 0);
    ASSERT_GT(first, 3);
    ASSERT_GT(second, first);
    ASSERT_GT(third, second);
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyCode FROM Companies WHERE CompanyID IN (?,?,?) ORDER BY CompanyID;"),
                   {first, second, third}),
              (QStringList{QStringLiteral("PF002"), QStringLiteral("PF003"), QStringLiteral("PF004")}));
    // Looks at the whole table past the seeded partners: two partners with one code would form a
    // group and raise the count above 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM (SELECT CompanyCode FROM Companies WHERE CompanyID>3 GROUP BY CompanyCode "
                                   "HAVING count(*)>1);")),
              0);
}

TEST_F(BillsTest, InsertingANameThatIsTaken)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"), 100);
    // The text set here survives the refusal of the blank name, so a -1 from this call does not
    // always come with a message. Code that shows err to the user has to allow for that.
    QString err = QStringLiteral("unchanged");
    // An empty name is no partner.
    EXPECT_EQ(customers.InsertCompany(db, QStringLiteral("  "), QString(), QString(), QString(), QString(), QString(),
                                      QString(), QString(), QString(), QString(), QString(), QString(), 0, 2, err),
              -1);
    EXPECT_EQ(err, QStringLiteral("unchanged"));

    // The long form on a taken name edits that partner; it stays a customer.
    db.execDML(QStringLiteral("UPDATE Companies SET IsDisable=1 WHERE CompanyID=?;"), {customer});
    // Not every argument takes effect on a taken name. Full name, contact, telephone and opening
    // amount are written, while the code X9 and the type 2 are ignored and PF002 and type 1 stay.
    // The stop flag set just before is cleared, and Mobile takes the telephone number. Lowering
    // the opening amount from 100 to 80 lowers the current debt and the opening bill with it.
    EXPECT_EQ(customers.InsertCompany(db, QStringLiteral("张三"), QStringLiteral("张三商行"), QStringLiteral("X9"),
                                      QStringLiteral("小张"), QStringLiteral("138"), QString(), QString(), QString(),
                                      QString(), QString(), QStringLiteral("80"), QString(), 1, 2, err),
              customer);
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyType, FullName, CompanyCode, Contact, Tel, Mobile, IsBoth, IsDisable, "
                                  "InitAmount, CurAmount FROM Companies WHERE CompanyID=?;"),
                   {customer}),
              QStringList{QStringLiteral("1|张三|PF002|小张|138|138|0|0|80|80")});
    EXPECT_NEAR(Number(QStringLiteral("SELECT OweAmount FROM SaleBills WHERE CompanyID=?;"), {customer}), 80.0, kTol);

    // The short form (a partner named on a bill or entry) only reuses it.
    EXPECT_EQ(customers.InsertCompany(db, QStringLiteral("张三"), CCustomerBLL::kSupplier, err), customer);
    EXPECT_EQ(Rows(QStringLiteral("SELECT CompanyType, Contact, InitAmount, CurAmount FROM Companies WHERE CompanyID=?;"),
                   {customer}),
              QStringList{QStringLiteral("1|小张|80|80")});
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyName='张三';")), 1);
    ExpectBooksHold();
}

TEST_F(BillsTest, EditingAPartner)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"), 100);
    const int supplier = shop.AddSupplier(QStringLiteral("王五"), 40);
    // Nothing is paid on 2 x 8, so the customer enters the cases below owing 100 + 16 = 116.
    ASSERT_GT(shop.Sale({QStringLiteral("张三"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 2, 8}}, 0}), 0);
    struct Case {
        int id;
        double opening;
        double curAmount;
    };
    // The opening debt moves the debt by its change (none when unchanged).
    const Case cases[] = {{customer, 80, 96}, {customer, 80, 96}, {customer, 0, 16}, {supplier, 45.5, 45.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening);
        ASSERT_EQ(shop.SetOpening(c.id, c.opening), 1) << shop.lastError().toStdString();
        EXPECT_NEAR(shop.CurAmount(c.id), c.curAmount, kTol);
        ExpectBooksHold();
    }
    // A name and code reach the bills, the ledger, the journal and the prices.
    QString err;
    ASSERT_EQ(customers.UpdateCompany(db, customer, QStringLiteral("张三'行"), QString(), QStringLiteral("C7"), QString(),
                                      QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                      QString(), 0, err),
              1)
        << err.toStdString();
    // UNION drops equal rows, so a single row means that the tables agree on name and code; one
    // stale copy would add a second row. The numbered parameter ?1 lets one bound id serve all
    // three selects. The quote in the name is stored as *.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT CompanyName || CompanyCode FROM SaleBills WHERE CompanyID=?1 UNION "
                                  "SELECT DISTINCT CompanyName || CompanyCode FROM Stocks WHERE CompanyID=?1 UNION "
                                  "SELECT DISTINCT CompanyName || CompanyCode FROM Account WHERE CompanyID=?1;"),
                   {customer}),
              QStringList{QStringLiteral("张三*行C7")});
    // An empty opening amount counts as 0; the name of another partner is refused.
    EXPECT_NEAR(shop.CurAmount(customer), 16.0, kTol);
    // The answer 2 sets a taken name apart from success (1) and failure (-1). The name is looked
    // up among both kinds of partner: the one edited is a customer, the holder of the name a
    // supplier.
    EXPECT_EQ(customers.UpdateCompany(db, customer, QStringLiteral("王五"), QString(), QString(), QString(), QString(),
                                      QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0, err),
              2);
    EXPECT_TRUE(err.startsWith(QStringLiteral("您输入的客户名称已经在客户资料或供应商资料中存在"))) << err.toStdString();
    // An opening amount that is no number changes nothing.
    EXPECT_EQ(customers.UpdateCompany(db, customer, QStringLiteral("张三"), QString(), QString(), QString(), QString(),
                                      QString(), QString(), QString(), QString(), QString(), QStringLiteral("八十"),
                                      QString(), 0, err),
              -1);
    // The refused call also asked for the free name 张三. The old name still being here shows that
    // the bad amount stopped the whole edit and not just the amount.
    EXPECT_EQ(Text(QStringLiteral("SELECT CompanyName FROM Companies WHERE CompanyID=?;"), {customer}),
              QStringLiteral("张三*行"));
    ExpectBooksHold();
}

TEST_F(BillsTest, DebtsAreKeptInCents)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"));
    QString err;
    // Each pair is the amount added and the debt expected after it. Without rounding, the second
    // step would reach 2.468 and show as 2.47, so 2.46 proves that the debt is brought to cents at
    // every step. Taking off 0.004 changes nothing, while 0.005 is enough to add a cent.
    const double steps[][2] = {{1.234, 1.23}, {1.234, 2.46}, {-0.004, 2.46}, {0.005, 2.47}};
    for (const auto& step : steps) {
        ASSERT_EQ(customers.AddCurrentAmount(db, customer, step[0], err), 1);
        // Compared as text and not with a tolerance, so a stray third decimal fails the test.
        EXPECT_EQ(Text(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;"), {customer}),
                  QString::number(step[1]));
    }
    // The debt must come back to exactly 0; a tiny remainder of the subtraction would read as
    // different text.
    ASSERT_EQ(customers.DecCurrentAmount(db, customer, 2.47, err), 1);
    EXPECT_EQ(Text(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;"), {customer}), QStringLiteral("0"));
}

TEST_F(BillsTest, DeletingAPartner)
{
    const int withBill = shop.AddCustomer(QStringLiteral("张三"), 20);
    const int supplier = shop.AddSupplier(QStringLiteral("王五"));
    // This partner gets a row in each place a delete has to clear: an opening bill, a receipt, a
    // journal entry and a remembered price. The opening bill alone must not count as a sale, or
    // the delete would be refused like that of 张三.
    const int onlyOpening = shop.AddCustomer(QStringLiteral("李四"), 100);
    ASSERT_GT(shop.Sale({QStringLiteral("张三"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 8}}}), 0);
    ASSERT_GT(shop.Purchase({QStringLiteral("王五"), QStringLiteral("2024-03-05"), {{QStringLiteral("绿茶"), 1, 5}}}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("李四"), QStringLiteral("2024-03-06"), 30), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), QStringLiteral("2024-04-01"), QStringLiteral("运费"), 12, QStringLiteral("李四")), 0);
    db.execDML(QStringLiteral("INSERT INTO CompPrice(CompanyID, CompanyName, Price) VALUES(?, '李四', 3);"), {onlyOpening});

    struct Case {
        int id;
        int result;
        QString message;
    };
    // A real sale or purchase blocks the delete, and the wording depends on the kind of partner.
    // The successful case expects an empty message, so the delete must leave err untouched when it
    // works.
    const Case cases[] = {{withBill, -1, QStringLiteral("该客户关联有销售单据，不允许删除数据!")},
                          {supplier, -1, QStringLiteral("该供应商关联有采购单据，不允许删除数据!")},
                          {onlyOpening, 1, QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QString err;
        EXPECT_EQ(customers.DeleteCompany(db, c.id, err), c.result);
        EXPECT_EQ(err, c.message);
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyID=?;"), {c.id}), c.result == 1 ? 0 : 1);
    }
    // Its opening bill, receipt, entry and prices went with it, and out of
    // the month totals; the day row of the sales stays.
    for (const char* table : {"SaleBills", "Account", "CompPrice"})
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM %1 WHERE CompanyID=?;").arg(QLatin1String(table)), {onlyOpening}), 0);
    // The two rows left come from the sale to 张三 and the purchase from 王五. Removing the receipt
    // and the entry of 李四 must not reach them.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Account WHERE ProjectType=1;")), 2);
    ExpectBooksHold();
}

TEST_F(BillsTest, PartnerLookups)
{
    const int customer = shop.AddCustomer(QStringLiteral("张三"), 10);
    const int supplier = shop.AddSupplier(QStringLiteral("王五"));
    const int quiet = shop.AddCustomer(QStringLiteral("张小"));
    QString err;
    CSysBLL().ExecDML(db, QStringLiteral("UPDATE Companies SET IsDisable=1, Tel='5551' WHERE CompanyID=?;"), {quiet}, err);

    EXPECT_EQ(customers.GetCompanyIDByName(db, QStringLiteral("王五")), supplier);
    EXPECT_EQ(customers.GetCompanyIDByName(db, QStringLiteral("无名")), 0);
    EXPECT_TRUE(customers.IsExisted(db, QStringLiteral("张三")));
    // Passing an id leaves that partner out of the search. An edit form needs this, since a
    // partner that keeps its own name would otherwise clash with itself.
    EXPECT_FALSE(customers.IsExisted(db, QStringLiteral("张三"), customer, err));
    EXPECT_TRUE(customers.HaveCustData(db));
    EXPECT_TRUE(customers.HaveSuppData(db));
    EXPECT_EQ(customers.GetNewCustomerCode(db, 2, err), QStringLiteral("PF004"));
    // 张三 does have an opening-balance bill for 10, yet the answer is 0: that bill is not counted
    // as business.
    EXPECT_EQ(customers.IsHasBills(db, customer, err), 0);

    // Reads the query to its end and keeps the order of the rows, so the cases check sorting as
    // well as content.
    auto names = [](CppSQLite3Query q) {
        QStringList out;
        for (; !q.eof(); q.nextRow())
            out << q.getStringField(QStringLiteral("CompanyName"));
        return out;
    };
    struct Case {
        const char* name;
        CppSQLite3Query query;
        QStringList expected;
    };
    // The queries are all opened while this array is built, after the last change to the data. 张小
    // is stopped, so it drops out of the enabled list but shows up when stopped partners are asked
    // for. It also owes nothing, which is why the keyword search without the flag finds just 张三
    // with its 10.
    Case cases[] = {
        {"list, enabled", customers.QueryCompanyList(db, QStringLiteral("张"), 0, 1, err), {QStringLiteral("张三")}},
        {"list, all types and stopped", customers.QueryCompanyList(db, {}, 1, 0, err),
         {QStringLiteral("王五"), QStringLiteral("张小"), QStringLiteral("张三")}},
        {"by id", customers.QueryCompanyByID(db, supplier, err), {QStringLiteral("王五")}},
        {"by name and telephone", customers.QueryCompanyByNameTel(db, 1, QStringLiteral("张"), QStringLiteral("555"), true, err),
         {QStringLiteral("张小")}},
        {"by keyword, with a debt", customers.QueryByKeyword(db, 1, {}, false, err), {QStringLiteral("张三")}},
        {"by keyword, all", customers.QueryByKeyword(db, 1, QStringLiteral("Z"), true, err),
         {QStringLiteral("张三"), QStringLiteral("张小")}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading uses a query up, so it is moved into the helper; the loop variable is non-const
        // to allow that.
        EXPECT_EQ(names(std::move(c.query)), c.expected);
    }
}

TEST_F(BillsTest, PrintingThePartnerList)
{
    shop.AddCustomer(QStringLiteral("张三"), 10);
    shop.AddCustomer(QStringLiteral("李四"), 5);
    // An output value: it comes back as the number of the last entry written, 2 for two customers.
    // The start value of -1 could not be mistaken for that.
    long last = -1;
    customers.InsertPrintData(db, {}, 1, true, QStringLiteral("客户列表"), 1, last);
    EXPECT_EQ(last, 2);
    // Print data is stored as one row per field, and EntryNo ties the fields of one partner
    // together. Three fields are picked and sorted by name so that the expected list does not
    // depend on the order in which fields are written.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EntryNo, KeyWordName, KeyWordValue, KeyWordType FROM SysPrintData WHERE "
                                  "KeyWordName IN ('CompanyName','CurAmount','RowNo') ORDER BY EntryNo, KeyWordName;")),
              (QStringList{QStringLiteral("1|CompanyName|李四|varchar"), QStringLiteral("1|CurAmount|5|varMoneyfloat"),
                           QStringLiteral("1|RowNo|1|varchar"), QStringLiteral("2|CompanyName|张三|varchar"),
                           QStringLiteral("2|CurAmount|10|varMoneyfloat"), QStringLiteral("2|RowNo|2|varchar")}));
    // Equal counts mean that each row carries the title of the list as its BillType.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SysPrintData WHERE BillType='客户列表';")),
              Count(QStringLiteral("SELECT count(*) FROM SysPrintData;")));
}

TEST_F(BillsTest, APartnerIsWrittenWholeOrNotAtAll)
{
    const int spare = shop.AddCustomer(QStringLiteral("李四"), 20);
    db.execDML(QStringLiteral("INSERT INTO CompPrice(CompanyID, CompanyName, Price) VALUES(?, '李四', 3);"), {spare});
    struct Case {
        const char* name;
        const char* trigger;  // makes one statement of the unit fail
        std::function<int(QString&)> run;
    };
    // Each trigger hits a statement inside a larger unit of work: adding a partner with its
    // opening bill, deleting one with its prices, renaming one with its copies. Whatever was
    // written before the blocked statement has to be undone, which the comparison with the earlier
    // rows then checks.
    const Case cases[] = {
        {"opening-balance bill fails", "BEFORE INSERT ON SaleBills",
         [&](QString& err) {
             return customers.InsertCompany(db, QStringLiteral("张三"), QString(), QString(), QString(), QString(),
                                            QString(), QString(), QString(), QString(), QString(), QStringLiteral("100"),
                                            QString(), 0, CCustomerBLL::kCustomer, err);
         }},
        {"the last delete fails", "BEFORE DELETE ON CompPrice",
         [&](QString& err) { return customers.DeleteCompany(db, spare, err); }},
        {"a rename fails", "BEFORE UPDATE ON Stocks",
         [&](QString& err) {
             return customers.UpdateCompany(db, spare, QStringLiteral("李四新"), QString(), QString(), QString(), QString(),
                                            QString(), QString(), QString(), QString(), QString(), QStringLiteral("50"),
                                            QString(), 0, err);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // UNION ALL needs the same number of columns on both sides, so the bill columns are padded
        // with zeros to the width of Companies. A column added to Companies needs one more 0 here
        // and in the second copy of this query below.
        const QStringList before = Rows(QStringLiteral("SELECT * FROM Companies UNION ALL SELECT CompanyID, BillCode, "
                                                       "OweAmount, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 "
                                                       "FROM SaleBills;"));
        db.execDML(QStringLiteral("CREATE TRIGGER blocked %1 BEGIN SELECT RAISE(ABORT, 'blocked'); END;")
                       .arg(QLatin1String(c.trigger)));
        // Stocks takes no update unless it has rows of the partner.
        db.execDML(QStringLiteral("INSERT INTO Stocks(BillType, CompanyID) VALUES('出货', ?);"), {spare});
        QString err;
        EXPECT_EQ(c.run(err), -1);
        EXPECT_FALSE(err.isEmpty());
        // The next case creates a trigger of the same name, which SQLite refuses while this one
        // exists.
        db.execDML(QStringLiteral("DROP TRIGGER blocked;"));
        // Removes the helper row again, so that each case starts with the same stock rows.
        db.execDML(QStringLiteral("DELETE FROM Stocks WHERE CompanyID=?;"), {spare});
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Companies UNION ALL SELECT CompanyID, BillCode, "
                                      "OweAmount, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 FROM SaleBills;")),
                  before);
        // The one price inserted at the start must outlive all cases, above all the failed delete.
        EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CompPrice;")), 1);
    }
}
