// After any mix of saves, edits and deletes the books add up: months and
// their journal rows, partners' debts and their bills and receipts, stock
// and its ledger.
#include "BillsFixture.h"
#include "ShopScript.h"

#include <functional>

// Runs the steps in table order on one database and checks the books after each, so a failure
// names the first step that broke them. Later steps need the partners, products and bills of
// earlier ones, so the order cannot be changed freely.
TEST_F(BillsTest, TheBooksHoldThroughAScriptedDay)
{
    const QString march = QStringLiteral("2024-03-05");
    const QString april = QStringLiteral("2024-04-10");
    // The lambdas hold these by reference. An edit returns the identifier of the bill or entry as
    // it now stands, and storing it lets the later delete find the right row.
    int sale1 = 0, sale2 = 0, purchase1 = 0, receipt = 0, rent = 0;
    struct Step {
        const char* name;
        std::function<int()> run;
    };
    // Every step has to return a number above 0 to pass. DeleteEntry gives 0 on success, hence the
    // + 1 in the last two steps; a result of -1 becomes 0 and fails.
    const Step steps[] = {
        {"partners", [&] { return shop.AddCustomer(QStringLiteral("张三"), 100) + shop.AddSupplier(QStringLiteral("王五"), 50); }},
        {"product", [&] { return shop.AddProduct(QStringLiteral("绿茶"), QStringLiteral("T1"), 10, 5); }},
        {"retail sale", [&] { return sale1 = shop.Sale({{}, march, {{QStringLiteral("绿茶"), 2, 8, QStringLiteral("T1")}}}); }},
        {"owing sale, discount", [&] {
             // The lines come to 3 * 9.99 + 12.3 = 42.27 before the 95 percent rate, and only 10
             // is paid, so this step covers a discount and a debt together.
             ShopFixture::Bill b{QStringLiteral("张三"), march, {{QStringLiteral("绿茶"), 3, 9.99, QStringLiteral("T1")},
                                                           {QStringLiteral("红茶"), 1, 12.3}}, 10};
             b.discountPercent = 95;
             return sale2 = shop.Sale(b);
         }},
        {"sale to a supplier", [&] { return shop.Sale({QStringLiteral("王五"), april, {{QStringLiteral("红茶"), 1, 20}}, 5}); }},
        {"purchase owing", [&] {
             return purchase1 = shop.Purchase({QStringLiteral("王五"), march, {{QStringLiteral("绿茶"), 20, 4.5, QStringLiteral("T1")}}, 40});
         }},
        {"purchase from a customer", [&] { return shop.Purchase({QStringLiteral("张三"), april, {{QStringLiteral("花茶"), 2, 3}}, 0}); }},
        {"receipt", [&] { return receipt = shop.Receipt(QStringLiteral("张三"), march, 30); }},
        {"payment", [&] { return shop.Payment(QStringLiteral("王五"), april, 20); }},
        {"receipt from a stranger", [&] { return shop.Receipt(QStringLiteral("钱七"), april, 8); }},
        {"rent", [&] { return rent = shop.Entry(QStringLiteral("支出"), march, QStringLiteral("房租"), 1500); }},
        {"new item", [&] { return shop.Entry(QStringLiteral("收入"), april, QStringLiteral("卖废品"), 6.6); }},
        {"edit sale into April", [&] {
             // The new lines replace the old ones: 4 * 9.99 = 39.96 with nothing paid, which is
             // the amount the final check expects for this sale.
             return sale2 = shop.EditSale(sale2, {QStringLiteral("张三"), april, {{QStringLiteral("绿茶"), 4, 9.99, QStringLiteral("T1")}}, 0});
         }},
        {"edit purchase", [&] {
             // 12 * 4.5 = 54 with 4 paid, in place of 20 * 4.5 = 90 with 40 paid: quantity, debt
             // and money paid all change while the month stays.
             return purchase1 = shop.EditPurchase(purchase1, {QStringLiteral("王五"), march, {{QStringLiteral("绿茶"), 12, 4.5, QStringLiteral("T1")}}, 4});
         }},
        {"edit receipt into April", [&] { return receipt = shop.EditReceipt(receipt, QStringLiteral("张三"), april, 25); }},
        {"edit rent", [&] { return rent = shop.EditEntry(rent, QStringLiteral("支出"), april, QStringLiteral("房租"), 1400); }},
        {"opening debt", [&] { return shop.SetOpening(customers.GetCompanyIDByName(db, QStringLiteral("张三")), 70); }},
        {"delete retail sale", [&] { return shop.DeleteSale(sale1); }},
        {"delete purchase", [&] { return shop.DeletePurchase(purchase1); }},
        {"delete receipt", [&] { return shop.DeleteEntry(receipt) + 1; }},
        {"delete rent", [&] { return shop.DeleteEntry(rent) + 1; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_GT(step.run(), 0) << shop.lastError().toStdString();
        ExpectBooksHold();
    }
    // The expected 115.96 has no term for the receipt: it was edited to 25 and then deleted, so it
    // no longer lowers the debt. The first opening of 100 was replaced by 70.
    const int zhang = customers.GetCompanyIDByName(db, QStringLiteral("张三"));
    // Opening 70, the April sale 39.96 unpaid, the purchase from it 6.
    EXPECT_NEAR(shop.CurAmount(zhang), 70 + 39.96 + 6, 1e-6);
}

TEST_F(BillsTest, TheBooksHoldThroughARandomMix)
{
    // Fixed seeds, each with 150 steps on the same connection; SCOPED_TRACE puts the seed into a
    // failure message.
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        ShopScript script(db, seed);
        QStringList done;
        for (int i = 0; i < 150; ++i) {
            done << script.Step();
            const QStringList problems = shop.Problems();
            // ASSERT stops at the first broken step, and the message lists the steps done so far
            // under this seed, ending with the one that broke the books.
            ASSERT_TRUE(problems.isEmpty()) << done.join(QLatin1Char('\n')).toStdString() << "\n"
                                            << problems.join(QLatin1Char('\n')).toStdString();
        }
        // The mix did real work: bills, money and debts.
        EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM SaleBills WHERE IsSystem=0;")), 5);
        EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM PurBills WHERE IsSystem=0;")), 3);
        EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM Account WHERE ProjectType=2;")), 2);
        // Amounts within 0.005 of zero count as settled, so leftovers of floating-point sums do
        // not pass for debts.
        EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM Companies WHERE abs(CurAmount)>0.005;")), 1);
    }
}
