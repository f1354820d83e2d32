/*
 * Drives the shop library as its pages do and checks the books afterwards. The public methods turn
 * plain numbers into the library's arguments and hand the call to InTransaction, which commits or
 * rolls back and leaves the message in m_error. Sales and purchases share SaveBill, receipts and
 * payments share RecPay, and the other changes make their library call themselves. Problems reads
 * the tables directly and compares each stored total with the rows it should sum up, so it can be
 * called after any series of changes.
 */
#include "ShopFixture.h"

#include "CAccountBLL.h"
#include "CCustomerBLL.h"
#include "CProductsBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CSysBLL.h"
#include "Money.h"

#include <cmath>

namespace {

// Products, partners and bills hand their amounts to the library as text, the journal calls as
// double.
QString number(double v) { return Money::Text8(v); }

// These two tell InTransaction what counts as success. Bills and partners need a result above 0;
// for journal entries 0 is also a success and is committed.
bool positive(int result) { return result > 0; }
bool notNegative(int result) { return result >= 0; }

// Amounts compared in cents, as the books keep debts.
bool sameCents(double a, double b) { return std::fabs(a - b) < 0.005; }
// For stock and month totals, where just floating-point noise is let through: a difference of
// 0.001 is a fault here, while sameCents accepts it.
bool same(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

// The connection is kept by reference, so it must outlive the fixture.
ShopFixture::ShopFixture(CppSQLite3DB& db) : m_db(db) {}

// The order is code, name, unit, price, count, amount and two empty texts. Price comes before
// count here, the other way round than in Line. A line of 2 at 8 gets the amount 16.
BillLines ShopFixture::Rows(const std::vector<Line>& lines)
{
    BillLines rows;
    for (const Line& l : lines)
        rows.push_back({l.code, l.name, l.unit, number(l.price), number(l.count), number(l.count * l.price), QString(),
                        QString()});
    return rows;
}

// discountPercent is the share still to be paid, so 100 means no discount: 2 at 8 with 90 gives 16
// * 90 / 100 = 14.40. Rounding is done once, on the sum and not per line.
double ShopFixture::Due(const Bill& bill)
{
    double total = 0;
    for (const Line& l : bill.lines)
        total += l.count * l.price;
    return Money::Round(total * bill.discountPercent / 100.0, 2);
}

// Begin and rollback stand outside the try blocks, so an exception from either reaches the test.
// The call must not begin a transaction of its own on this connection, as SQLite does not nest
// them. The returned number is the call's own result, unless an exception turned it into -1.
template <typename Call>
int ShopFixture::InTransaction(Call call, bool success(int))
{
    m_error.clear();
    m_db.execDML(QStringLiteral("begin transaction;"));
    int result = -1;
    try {
        result = call(m_error);
    } catch (const CppSQLite3Exception& e) {
        // The exception's text replaces whatever the call had put there. The result -1 fails both
        // success checks, so control goes on to the rollback.
        m_error = e.errorMessage();
        result = -1;
    }
    if (success(result)) {
        try {
            m_db.execDML(QStringLiteral("commit transaction;"));
            return result;
        } catch (const CppSQLite3Exception& e) {
            // A commit that fails (disk full, I/O error) fails the change.
            m_error = e.errorMessage();
            result = -1;
        }
        // SQLite may keep the transaction open after a failed commit or end it by itself. If it
        // has ended and is not reported lost, a rollback would raise an error of its own, so the
        // method returns here; otherwise it falls through to the rollback.
        if (!m_db.inTransaction() && !m_db.transactionLost())
            return result;  // the failed commit ended the transaction
    }
    m_db.execDML(QStringLiteral("rollback transaction;"));
    return result;
}

// Runs straight on the connection, without InTransaction, so lastError() keeps the text of an
// earlier change. inPrice fills three arguments of the call. A query without a row gives 0.
int ShopFixture::AddProduct(const QString& name, const QString& code, double stock, double inPrice)
{
    bool exists = false;
    CppSQLite3Query q = CProductsBLL().AddProducts(m_db, name, code, QString(), QStringLiteral("个"), number(stock),
                                                   number(inPrice), number(inPrice), number(inPrice), false, QString(),
                                                   exists);
    return q.eof() ? 0 : q.getIntField(QStringLiteral("ProductID"));
}

// The name is passed twice, as company name and full name, and the texts not given here stay
// empty. A result of 0 or below is rolled back.
int ShopFixture::AddCustomer(const QString& name, double opening)
{
    return InTransaction(
        [&](QString& err) {
            return CCustomerBLL().InsertCompany(m_db, name, name, QString(), QString(), QString(), QString(), QString(),
                                                QString(), QString(), QString(), number(opening), QString(), 0,
                                                CCustomerBLL::kCustomer, err);
        },
        positive);
}

// The same call as in AddCustomer but for the partner kind, so a change to the argument list has
// to be made in both.
int ShopFixture::AddSupplier(const QString& name, double opening)
{
    return InTransaction(
        [&](QString& err) {
            return CCustomerBLL().InsertCompany(m_db, name, name, QString(), QString(), QString(), QString(), QString(),
                                                QString(), QString(), QString(), number(opening), QString(), 0,
                                                CCustomerBLL::kSupplier, err);
        },
        positive);
}

// replaces is 0 for a new bill, otherwise the ID of the bill to update. Sales and purchases differ
// in the number prefix and in the class called; the argument order is the same in all four calls.
int ShopFixture::SaveBill(bool sale, int replaces, const Bill& bill)
{
    const QString prefix = sale ? QStringLiteral("XSD") : QStringLiteral("JHD");
    return InTransaction(
        [&](QString& err) {
            // The page shows the next number and takes it once the bill is saved.
            const bool pageDraws = bill.code.isEmpty() && replaces == 0;
            // Just a new bill without a code draws a number. An edit passes bill.code on as it is,
            // even when it is empty, so a test that edits a bill has to set the code it wants.
            const QString code = pageDraws ? CSysBLL().GetBillCode(m_db, prefix, bill.date) : bill.code;
            const double due = Due(bill);
            // A negative paid means the whole due amount, while 0 is kept and leaves everything
            // owed. With 16 due, -1 pays 16 and 10 leaves 6 open.
            const double paid = bill.paid < 0 ? due : bill.paid;
            // The sum before the discount, unrounded. The library gets it next to due: 2 at 8 with
            // 90 percent hands over 16 and 14.4.
            double total = 0;
            for (const Line& l : bill.lines)
                total += l.count * l.price;
            const BillLines rows = Rows(bill.lines);
            const int n = int(rows.size());
            int result = 0;
            if (sale)
                result = replaces ? CSaleBLL().UpdateBillByID(m_db, replaces, code, bill.date, bill.partner, number(total),
                                                              number(due), number(bill.discountPercent), number(paid),
                                                              QString(), rows, n, QStringLiteral("Admin"), err, bill.kind)
                                  : CSaleBLL().InsertBill(m_db, code, bill.date, bill.partner, number(total), number(due),
                                                          number(bill.discountPercent), number(paid), QString(), rows, n,
                                                          QStringLiteral("Admin"), err, bill.kind);
            else
                result = replaces ? CPurBLL().UpdateBillByID(m_db, replaces, code, bill.date, bill.partner, number(total),
                                                             number(due), number(bill.discountPercent), number(paid),
                                                             QString(), rows, n, QStringLiteral("Admin"), err, bill.kind)
                                  : CPurBLL().InsertBill(m_db, code, bill.date, bill.partner, number(total), number(due),
                                                         number(bill.discountPercent), number(paid), QString(), rows, n,
                                                         QStringLiteral("Admin"), err, bill.kind);
            // The number is taken inside the same transaction, so a failed commit that is rolled
            // back gives it free again. A bill that came with its own code leaves the counter
            // alone.
            if (result > 0 && pageDraws)
                CSysBLL().UpDateBillCode(m_db, prefix, bill.date);
            return result;
        },
        positive);
}

int ShopFixture::Sale(const Bill& bill) { return SaveBill(true, 0, bill); }
int ShopFixture::Purchase(const Bill& bill) { return SaveBill(false, 0, bill); }
int ShopFixture::EditSale(int saleId, const Bill& bill) { return SaveBill(true, saleId, bill); }
int ShopFixture::EditPurchase(int purId, const Bill& bill) { return SaveBill(false, purId, bill); }

int ShopFixture::DeleteSale(int saleId)
{
    return InTransaction([&](QString& err) { return CSaleBLL().DeleteBillByID(m_db, saleId, err); }, positive);
}

int ShopFixture::DeletePurchase(int purId)
{
    return InTransaction([&](QString& err) { return CPurBLL().DeleteBillByID(m_db, purId, err); }, positive);
}

// The highest AccountID stands for the row just booked, so nothing else may add journal rows
// between the change and this query.
int ShopFixture::LastAccountId() { return m_db.execScalar(QStringLiteral("SELECT max(AccountID) FROM Account;")); }

// receipt selects the number prefix and the Rec or Pay method; replaces is 0 for a new row,
// otherwise the AccountID to update. Unlike SaveBill, an edit draws a new number here too.
int ShopFixture::RecPay(bool receipt, int replaces, const QString& partner, const QString& date, double amount)
{
    const QString prefix = receipt ? QStringLiteral("SKD") : QStringLiteral("FKD");
    const int result = InTransaction(
        [&](QString& err) {
            CSysBLL sys;
            const QString code = sys.GetBillCode(m_db, prefix, date);
            CAccountBLL account;
            int r = 0;
            if (replaces)
                r = receipt ? account.UpdateAccountByRec(m_db, replaces, partner, date, code, QString(), amount, err)
                            : account.UpdateAccountByPay(m_db, replaces, partner, date, code, QString(), amount, err);
            else
                r = receipt ? account.InsertAccountByRec(m_db, partner, date, code, QString(), amount, err)
                            : account.InsertAccountByPay(m_db, partner, date, code, QString(), amount, err);
            // 0 counts as success for these calls, so the number is taken then as well, matching
            // the notNegative check below.
            if (r >= 0)
                sys.UpDateBillCode(m_db, prefix, date);
            return r;
        },
        notNegative);
    // Any negative result becomes -1; the library's message stays in lastError(). An edit also
    // answers the highest AccountID and not the one passed in.
    return result < 0 ? -1 : LastAccountId();
}

int ShopFixture::Receipt(const QString& partner, const QString& date, double amount)
{
    return RecPay(true, 0, partner, date, amount);
}

int ShopFixture::Payment(const QString& partner, const QString& date, double amount)
{
    return RecPay(false, 0, partner, date, amount);
}

int ShopFixture::EditReceipt(int accountId, const QString& partner, const QString& date, double amount)
{
    return RecPay(true, accountId, partner, date, amount);
}

int ShopFixture::Entry(const QString& accountType, const QString& date, const QString& item, double amount,
                       const QString& partner)
{
    const int result = InTransaction(
        [&](QString& err) {
            return CAccountBLL().InsertAccount(m_db, accountType, date, QString(), QString(), partner, item, amount, err);
        },
        notNegative);
    // 0 is committed but booked no row, so it is returned as it is: LastAccountId() would name an
    // older entry.
    return result <= 0 ? result : LastAccountId();
}

// Passes an empty text in the place where Entry passes the partner. The result follows the same
// rule as in Entry: 0 and refusals go back unchanged, anything above 0 becomes the highest
// AccountID.
int ShopFixture::EditEntry(int accountId, const QString& accountType, const QString& date, const QString& item,
                           double amount)
{
    const int result = InTransaction(
        [&](QString& err) {
            return CAccountBLL().UpdateAccount(m_db, accountId, accountType, date, QString(), QString(), QString(), item,
                                               amount, err);
        },
        notNegative);
    return result <= 0 ? result : LastAccountId();
}

int ShopFixture::DeleteEntry(int accountId)
{
    // Success is 0 here, so the check has to be notNegative; positive would roll back each
    // deletion.
    return InTransaction([&](QString& err) { return CAccountBLL().DeleteAccount(m_db, accountId, err); }, notNegative);
}

// The update call takes the whole partner, so the stored fields are read first and handed back
// with the new opening debt. Reading and writing share one transaction.
int ShopFixture::SetOpening(int companyId, double opening)
{
    return InTransaction(
        [&](QString& err) {
            CCustomerBLL customers;
            CppSQLite3Query q = customers.QueryCompanyByID(m_db, companyId, err);
            // An unknown companyId gives -1, which rolls back the still unchanged transaction.
            if (q.eof())
                return -1;
            auto field = [&](const char* name) { return q.getStringField(QLatin1String(name)); };
            return customers.UpdateCompany(m_db, companyId, field("CompanyName"), field("FullName"), field("CompanyCode"),
                                           field("Contact"), field("Tel"), field("Fax"), field("Email"), field("QQ"),
                                           field("Address"), field("PostCode"), number(opening), field("Remark"),
                                           q.getIntField(QStringLiteral("IsBoth")), err);
        },
        positive);
}

int ShopFixture::DeletePartner(int companyId)
{
    return InTransaction([&](QString& err) { return CCustomerBLL().DeleteCompany(m_db, companyId, err); }, positive);
}

// An unknown product gives 0.0, the same as a product without stock.
double ShopFixture::CurStock(int productId)
{
    CppSQLite3Query q =
        m_db.execQuery(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?;"), {productId});
    return q.eof() ? 0.0 : q.getFloatField(0);
}

// An unknown partner gives 0.0, the same as one without debt.
double ShopFixture::CurAmount(int companyId)
{
    CppSQLite3Query q =
        m_db.execQuery(QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;"), {companyId});
    return q.eof() ? 0.0 : q.getFloatField(0);
}

// Runs three separate checks, on months, partners and products, and collects all differences
// instead of stopping at the first. It changes no data.
QStringList ShopFixture::Problems()
{
    QStringList problems;
    {
        // Months with rows and months with totals, side by side.
        CppSQLite3Query q = m_db.execQuery(QStringLiteral(
            "SELECT m.ym, m.i, m.o, m.b, ifnull(r.i,0), ifnull(r.o,0) FROM "
            "(SELECT strftime('%Y-%m',Month) AS ym, sum(InAmount) AS i, sum(OutAmount) AS o, sum(Balance) AS b "
            " FROM AccountMonth GROUP BY ym) m LEFT JOIN "
            "(SELECT strftime('%Y-%m',AccountDate) AS ym, sum(ifnull(InAmount,0)) AS i, sum(ifnull(OutAmount,0)) AS o "
            " FROM Account GROUP BY ym) r ON r.ym=m.ym "
            "UNION ALL SELECT r.ym, NULL, NULL, NULL, r.i, r.o FROM "
            "(SELECT strftime('%Y-%m',AccountDate) AS ym, sum(ifnull(InAmount,0)) AS i, sum(ifnull(OutAmount,0)) AS o "
            " FROM Account GROUP BY ym) r WHERE r.ym NOT IN (SELECT strftime('%Y-%m',Month) FROM AccountMonth);"));
        // Column 0 is the month, 1 to 3 are the stored in, out and balance totals, 4 and 5 the
        // sums of the journal rows. The first half of the union covers months with a total, the
        // second those with journal rows alone; a plain left join would miss the latter.
        for (; !q.eof(); q.nextRow()) {
            // NULL in column 1 marks a month from the second half. Its rows are a fault unless
            // both sums are zero.
            if (q.fieldIsNull(1)) {
                if (!same(q.getFloatField(4), 0) || !same(q.getFloatField(5), 0))
                    problems << QStringLiteral("month %1 has journal rows but no total").arg(q.getStringField(0));
                continue;
            }
            // The balance is the month's own in less out, not carried over from earlier months: 50
            // in and 20 out must give 30.
            const double in = q.getFloatField(1), out = q.getFloatField(2), balance = q.getFloatField(3);
            if (!same(in, q.getFloatField(4)) || !same(out, q.getFloatField(5)) || !same(balance, in - out))
                problems << QStringLiteral("month %1: totals %2/%3/%4, rows %5/%6")
                                .arg(q.getStringField(0))
                                .arg(in)
                                .arg(out)
                                .arg(balance)
                                .arg(q.getFloatField(4))
                                .arg(q.getFloatField(5));
        }
    }
    {
        // Unpaid amounts of sale and purchase bills are added, then the journal rows with
        // ProjectType 2 are taken off, whichever of the two amount columns they use. A bill owing
        // 6 and a receipt of 4 must leave a CurAmount of 2. There is no separate term for an
        // opening debt, so it balances only if it is among these rows.
        CppSQLite3Query q = m_db.execQuery(QStringLiteral(
            "SELECT c.CompanyID, c.CompanyName, ifnull(c.CurAmount,0), "
            "(SELECT ifnull(sum(OweAmount),0) FROM SaleBills WHERE CompanyID=c.CompanyID) + "
            "(SELECT ifnull(sum(OweAmount),0) FROM PurBills WHERE CompanyID=c.CompanyID) - "
            "(SELECT ifnull(sum(ifnull(InAmount,0)+ifnull(OutAmount,0)),0) FROM Account "
            " WHERE ProjectType=2 AND CompanyID=c.CompanyID) FROM Companies c;"));
        for (; !q.eof(); q.nextRow())
            if (!sameCents(q.getFloatField(2), q.getFloatField(3)))
                problems << QStringLiteral("partner %1 %2 owes %3, its bills and receipts say %4")
                                .arg(q.getIntField(0))
                                .arg(q.getStringField(1))
                                .arg(q.getFloatField(2))
                                .arg(q.getFloatField(3));
    }
    {
        // Rows with IsSystem=1 give the opening count through LastCount, those with IsSystem=0
        // give InCount less OutCount. An opening of 10 and a sale of 2 must leave a CurStock of 8.
        // Products whose IsLocal is not 1 are not checked.
        CppSQLite3Query q = m_db.execQuery(QStringLiteral(
            "SELECT p.ProductID, p.ProductName, ifnull(p.CurStock,0), "
            "(SELECT ifnull(sum(LastCount),0) FROM Stocks WHERE ProductID=p.ProductID AND IsSystem=1) + "
            "(SELECT ifnull(sum(InCount),0)-ifnull(sum(OutCount),0) FROM Stocks WHERE ProductID=p.ProductID "
            " AND IsSystem=0) FROM Products p WHERE p.IsLocal=1;"));
        for (; !q.eof(); q.nextRow())
            if (!same(q.getFloatField(2), q.getFloatField(3)))
                problems << QStringLiteral("product %1 %2 has stock %3, its ledger says %4")
                                .arg(q.getIntField(0))
                                .arg(q.getStringField(1))
                                .arg(q.getFloatField(2))
                                .arg(q.getFloatField(3));
    }
    return problems;
}
