/*
 * Checks the answer and the wording a user gets before deleting a partner, a product or an income
 * and expense item. One shop is set up in which each record has its own mix of business, debt,
 * stock and stop flag, and a table then asks the matching prompt function about each record. In
 * the cases, 1 asks to confirm the delete, 2 offers to stop the record instead, and 0 refuses.
 * Messages are compared in full, so wording and punctuation count.
 */
#include "BillsFixture.h"

TEST_F(BillsTest, DeleteAndDisablePrompts)
{
    const QString day = QStringLiteral("2024-03-05");
    // A customer whose receipt settled its opening debt: receipts only.
    const int settled = shop.AddCustomer(QStringLiteral("甲"), 100);
    ASSERT_GT(shop.Receipt(QStringLiteral("甲"), day, 100), 0);
    // A stopped customer with a sale; a stopped one without business.
    const int stoppedSeller = shop.AddCustomer(QStringLiteral("乙"));
    ASSERT_GT(shop.Sale({QStringLiteral("乙"), day, {{QStringLiteral("绿茶"), 1, 5}}}), 0);
    const int stoppedIdle = shop.AddCustomer(QStringLiteral("丙"));
    // All three kinds of business and a debt.
    const int busy = shop.AddCustomer(QStringLiteral("丁"));
    // The sale leaves 50 owing and the receipt takes off 10, so a debt remains. That debt is what
    // turns the answer into a refusal, although this customer is not stopped.
    ASSERT_GT(shop.Sale({QStringLiteral("丁"), day, {{QStringLiteral("绿茶"), 1, 50}}, 0}), 0);
    ASSERT_GT(shop.Receipt(QStringLiteral("丁"), day, 10), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("收入"), day, QStringLiteral("其它收入"), 3, QStringLiteral("丁")), 0);
    // The flags are set after the sale on purpose: a bill that names a stopped partner puts it
    // back into use.
    for (const int id : {stoppedSeller, stoppedIdle})
        db.execDML(QStringLiteral("UPDATE Companies SET IsDisable=1 WHERE CompanyID=?;"), {id});
    // A supplier owed its opening debt only (an opening-balance bill is no
    // business); one with a purchase and an entry, settled.
    const int owed = shop.AddSupplier(QStringLiteral("戊"), 50);
    const int supplier = shop.AddSupplier(QStringLiteral("己"));
    ASSERT_GT(shop.Purchase({QStringLiteral("己"), day, {{QStringLiteral("红茶"), 2, 5}}}), 0);
    ASSERT_GT(shop.Entry(QStringLiteral("支出"), day, QStringLiteral("运费"), 3, QStringLiteral("己")), 0);
    // An address-book contact with one journal entry.
    db.execDML(QStringLiteral("INSERT INTO Companies(CompanyName, CompanyType) VALUES('庚', 3);"));
    // Has to be read before the next insert, which replaces the last row id.
    const int contact = int(db.lastRowId());
    db.execDML(QStringLiteral("INSERT INTO Account(AccountDate, CompanyID, ProjectType, AccountType, OutAmount) "
                              "VALUES(?, ?, 3, '支出', 1);"),
               {day, contact});

    const int tea = Count(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='绿茶';"));   // sold, stock -2
    const int redTea = Count(QStringLiteral("SELECT ProductID FROM Products WHERE ProductName='红茶';"));  // bought
    const int idle = shop.AddProduct(QStringLiteral("花茶"), QStringLiteral("H1"), 5);
    // Two sales of one piece each left the stock at -2. Setting it to 0 makes this the case of a
    // product with business but no stock.
    db.execDML(QStringLiteral("UPDATE Products SET CurStock=0 WHERE ProductID=?;"), {tea});
    db.execDML(QStringLiteral("UPDATE Products SET IsDisable=1 WHERE ProductID=?;"), {redTea});
    const int rent = Count(QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectName='运费';"));
    const int other = Count(QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectName='其它收入';"));
    const int unused = Count(QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectName='房租';"));
    db.execDML(QStringLiteral("UPDATE Project SET IsDisable=1 WHERE ProjectID=?;"), {other});

    // The order matters: the first three values are turned into the partner type by adding 1, so
    // Company2, with value 1, asks about type 2, a supplier. A new kind belongs after Company3.
    enum Kind { Company1, Company2, Company3, Product, Project };
    struct Case {
        const char* name;
        Kind kind;
        int id;
        int code;
        QString message;
    };
    // Records without business get 1 even when there is a debt, a stock or a stop flag. Records
    // with business get 2 while they are enabled and settled, and 0 once they are stopped or, for
    // the busy customer, still owe money. The message lists the kinds of business found.
    const Case cases[] = {
        {"receipts only, settled", Company1, settled, 2,
         QStringLiteral("该客户已经发生业务(收款登记)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？")},
        {"stopped with a sale", Company1, stoppedSeller, 0, QStringLiteral("无法删除已经发生业务(销售单)的客户！")},
        {"stopped, no business", Company1, stoppedIdle, 1, QStringLiteral("确认删除当前选中的客户吗？")},
        {"everything and a debt", Company1, busy, 0,
         QStringLiteral("无法删除已经发生业务(销售单，收款登记和资金流水)的客户！")},
        {"supplier owed, no business", Company2, owed, 1, QStringLiteral("确认删除当前选中的供应商吗？")},
        {"supplier with purchase and entry", Company2, supplier, 2,
         QStringLiteral("该供应商已经发生业务(进货单，资金流水)，无法直接删除，但您可以直接停用该供应商，确定立即停用吗？")},
        {"contact with one entry", Company3, contact, 2,
         QStringLiteral("已经发生业务(    资金流水)，无法直接删除，但您可以直接停用它，确定立即停用吗？")},
        {"product sold, no stock", Product, tea, 2,
         QStringLiteral("该货品已经发生业务(销售单)，无法直接删除，但您可以直接停用该货品，确定立即停用吗？")},
        {"product bought, stopped", Product, redTea, 0, QStringLiteral("无法删除已经发生业务(进货单)的货品！")},
        {"product with stock, no bill", Product, idle, 1, QStringLiteral("确认删除当前选中的货品吗？")},
        {"item used", Project, rent, 2,
         QStringLiteral("该项目已经发生业务(资金流水)，无法直接删除，但您可以直接停用该项目，确定立即停用吗？")},
        {"item used, stopped", Project, other, 0, QStringLiteral("无法删除已经发生业务(资金流水)的收支项目！")},
        {"item unused", Project, unused, 1, QStringLiteral("确认删除当前选中的收支项目吗？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        // No case expects -1, so a kind that the switch does not handle fails the check.
        int code = -1;
        switch (c.kind) {
        case Company1:
        case Company2:
        case Company3:
            code = sys.GetTipsMsgByCompanies(db, int(c.kind) + 1, c.id, message);
            break;
        case Product:
            code = sys.GetTipsByProd(db, c.id, message);
            break;
        case Project:
            code = sys.GetTipsByProject(db, c.id, message);
            break;
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
    }
}
