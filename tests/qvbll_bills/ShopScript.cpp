/*
 * Runs a shop through weighted random operations, one step at a time or endlessly as a child
 * process. Step() draws a number that chooses the operation, draws its arguments from the same
 * generator and calls the fixture. Steps on a bill also fill m_last, which RunForever() turns into
 * acknowledgement lines. Picks depend on the rows present, so repeating a run needs the same
 * starting data as well as the same seed.
 */
#include "ShopScript.h"

#include "Money.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Index bounds are written out where these tables are used: 0 to 3 for customers, 0 to 1 for
// suppliers, 0 to 4 for products. A name added here is not drawn until its bound is raised.
const char* const kCustomers[] = {"张三", "李四", "赵六", "周九"};
const char* const kSuppliers[] = {"王五", "孙八"};
const char* const kProducts[][2] = {{"绿茶", "T1"}, {"红茶", "T2"}, {"花茶", "T3"}, {"咖啡", "K1"}, {"可可", "K2"}};
// Items with their account type; "装修" is no seeded item (the first entry
// makes it), "利息收入" booked as expense is refused.
const char* const kItems[][2] = {{"房租", "支出"}, {"利息收入", "收入"}, {"经营所得", "收入"},
                                 {"水电煤气", "支出"}, {"装修", "支出"}, {"利息收入", "支出"}};

QString text(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// The fixture shares the connection that Pick() queries, so picks see earlier steps' changes. The
// connection is held by reference and must outlive the script.
ShopScript::ShopScript(CppSQLite3DB& db, unsigned seed) : m_db(db), m_shop(db), m_rng(seed) {}

// Counts the statement's rows, then reads one at a random offset: 4 rows give offsets 0 to 3. The
// statement is embedded as a subquery and later extended with LIMIT, so it must carry no semicolon
// or LIMIT itself.
int ShopScript::Pick(const QString& sql)
{
    const int n = m_db.execScalar(QStringLiteral("SELECT count(*) FROM (%1);").arg(sql));
    // An empty result must leave before the draw, because Uniform(0, -1) has no valid range.
    if (n == 0)
        return 0;
    return m_db.execScalar(QStringLiteral("%1 LIMIT 1 OFFSET %2;").arg(sql).arg(Uniform(0, n - 1)));
}

// Days stop at 28 so that each date exists in February too; zero padding turns 3 and 5 into
// 2024-03-05.
QString ShopScript::Date()
{
    return QStringLiteral("2024-%1-%2").arg(Uniform(1, 4), 2, 10, QLatin1Char('0')).arg(Uniform(1, 28), 2, 10, QLatin1Char('0'));
}

double ShopScript::Amount(int lowCents, int highCents) { return Uniform(lowCents, highCents) / 100.0; }

ShopFixture::Bill ShopScript::RandomBill(bool sale)
{
    ShopFixture::Bill bill;
    // Of the ten values, 3 to 9 take a partner of the usual kind, 2 takes the other kind, and 0
    // and 1 leave the partner empty.
    const int who = Uniform(0, 9);
    if (who >= 3)
        bill.partner = sale ? text(kCustomers[Uniform(0, 3)]) : text(kSuppliers[Uniform(0, 1)]);
    else if (who == 2)
        bill.partner = sale ? text(kSuppliers[Uniform(0, 1)]) : text(kCustomers[Uniform(0, 3)]);  // the other kind
    bill.date = Date();
    const int lines = Uniform(1, 5);
    for (int i = 0; i < lines; ++i) {
        const auto& p = kProducts[Uniform(0, 4)];
        bill.lines.push_back({text(p[0]), double(Uniform(1, 6)), Amount(50, 3000), text(p[1])});
    }
    const int discounts[] = {100, 100, 95, 90};
    bill.discountPercent = discounts[Uniform(0, 3)];
    // Needs the lines and discount in place, since the part payment below is a share of this
    // amount: 80 due and a draw of 25 give 20.
    const double due = ShopFixture::Due(bill);
    switch (Uniform(0, 5)) {
    case 0:
        bill.paid = 0;
        break;
    case 1:
        bill.paid = Money::Round(due * Uniform(1, 99) / 100.0, 2);
        break;
    default:
        bill.paid = -1;  // in full
    }
    return bill;
}

// The limits are cumulative, so a branch's share is the gap to the limit before it: sales 30 in
// 100, purchases 18, receipts 8, and so on.
QString ShopScript::Step()
{
    const int op = Uniform(1, 100);
    // Cleared first, so that a step on other rows, or one that finds no bill, does not leave the
    // previous bill to be acknowledged again.
    m_last = {};
    auto done = [](const char* what, int result) { return QStringLiteral("%1 -> %2").arg(QLatin1String(what)).arg(result); };
    // A step on a bill, noted for LastBillStep().
    auto onBill = [&](const char* what, int target, const ShopFixture::Bill* bill, auto save) {
        m_last.kind = QLatin1String(what);
        m_last.target = target;
        if (bill) {
            m_last.lines = int(bill->lines.size());
            m_last.due = ShopFixture::Due(*bill);
        }
        // The result is set only once save() returns; if it throws, the note keeps result 0.
        m_last.result = save();
        return done(what, m_last.result);
    };
    if (op <= 30) {
        const ShopFixture::Bill bill = RandomBill(true);
        return onBill("sale", 0, &bill, [&] { return m_shop.Sale(bill); });
    }
    if (op <= 48) {
        const ShopFixture::Bill bill = RandomBill(false);
        return onBill("purchase", 0, &bill, [&] { return m_shop.Purchase(bill); });
    }
    if (op <= 56)
        return done("receipt", m_shop.Receipt(text(kCustomers[Uniform(0, 3)]), Date(), Amount(100, 5000)));
    if (op <= 61)
        return done("payment", m_shop.Payment(text(kSuppliers[Uniform(0, 1)]), Date(), Amount(100, 5000)));
    if (op <= 68) {
        // The range takes in the sixth pair, the refused one; the entry edit below stops at index
        // 4 and leaves it out.
        const auto& item = kItems[Uniform(0, 5)];
        return done("entry", m_shop.Entry(text(item[1]), Date(), text(item[0]), Amount(100, 20000)));
    }
    if (op <= 74) {
        const int id = Pick(QStringLiteral("SELECT SaleID FROM SaleBills WHERE IsSystem=0 ORDER BY SaleID"));
        if (!id)
            return done("edit sale", 0);
        const ShopFixture::Bill bill = RandomBill(true);
        return onBill("edit sale", id, &bill, [&] { return m_shop.EditSale(id, bill); });
    }
    if (op <= 78) {
        const int id = Pick(QStringLiteral("SELECT PurID FROM PurBills WHERE IsSystem=0 ORDER BY PurID"));
        if (!id)
            return done("edit purchase", 0);
        const ShopFixture::Bill bill = RandomBill(false);
        return onBill("edit purchase", id, &bill, [&] { return m_shop.EditPurchase(id, bill); });
    }
    if (op <= 84) {
        const int id = Pick(QStringLiteral("SELECT SaleID FROM SaleBills WHERE IsSystem=0 ORDER BY SaleID"));
        return id ? onBill("delete sale", id, nullptr, [&] { return m_shop.DeleteSale(id); }) : done("delete sale", 0);
    }
    if (op <= 88) {
        const int id = Pick(QStringLiteral("SELECT PurID FROM PurBills WHERE IsSystem=0 ORDER BY PurID"));
        return id ? onBill("delete purchase", id, nullptr, [&] { return m_shop.DeletePurchase(id); })
                  : done("delete purchase", 0);
    }
    if (op <= 91) {
        const int id = Pick(QStringLiteral("SELECT AccountID FROM Account WHERE ProjectType IN (2,3) ORDER BY AccountID"));
        return done("delete entry", id ? m_shop.DeleteEntry(id) : 0);
    }
    if (op <= 94) {
        const int id = Pick(QStringLiteral("SELECT AccountID FROM Account WHERE ProjectType=2 AND AccountType='收入' "
                                           "ORDER BY AccountID"));
        return done("edit receipt", id ? m_shop.EditReceipt(id, text(kCustomers[Uniform(0, 3)]), Date(), Amount(100, 5000)) : 0);
    }
    if (op <= 96) {
        const int id = Pick(QStringLiteral("SELECT AccountID FROM Account WHERE ProjectType=3 ORDER BY AccountID"));
        const auto& item = kItems[Uniform(0, 4)];
        return done("edit entry", id ? m_shop.EditEntry(id, text(item[1]), Date(), text(item[0]), Amount(100, 20000)) : 0);
    }
    if (op <= 99) {
        const int id = Pick(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyID>3 AND CompanyType IN (1,2) "
                                           "ORDER BY CompanyID"));
        return done("opening debt", id ? m_shop.SetOpening(id, Amount(0, 50000)) : 0);
    }
    const int id = Pick(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyID>3 AND CompanyType IN (1,2) "
                                       "ORDER BY CompanyID"));
    return done("delete partner", id ? m_shop.DeletePartner(id) : 0);
}

int ShopScript::RunForever(const QString& dataFile, unsigned seed, const QString& ackFile)
{
    CppSQLite3DB db;
    db.open(dataFile);
    ShopScript script(db, seed);
    // Unbuffered: a line is the parent's as soon as write() returns.
    const int ack = ::open(QFile::encodeName(ackFile).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (ack < 0)
        std::abort();
    auto put = [ack](const QString& line) {
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        if (::write(ack, bytes.constData(), size_t(bytes.size())) != bytes.size())
            std::abort();
    };
    // The number also advances after a step that threw, which leaves its step line without a done
    // line.
    for (unsigned n = 1;; ++n) {
        try {
            put(QStringLiteral("step %1").arg(n));
            script.Step();
            const BillStep& last = script.LastBillStep();
            // Step() has returned by now, so a kill before this write can leave a committed bill
            // with no line for it.
            if (!last.kind.isEmpty() && last.result > 0)
                put(QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(last.kind)
                        .arg(last.target)
                        .arg(last.result)
                        .arg(last.lines)
                        .arg(Money::Text8(last.due)));
            put(QStringLiteral("done %1").arg(n));
        } catch (const CppSQLite3Exception& e) {
            // The parent holds the file only between rounds; a busy moment
            // is no reason to stop.
            std::fprintf(stderr, "step failed: %s\n", e.what());
        }
    }
}
