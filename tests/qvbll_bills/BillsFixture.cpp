/*
 * Gives the bill tests their SQL shorthands, their consistency checks and their way to save a
 * bill. The readers run a statement on the fixture's connection and turn the result into plain
 * values; the checks are built on them and report through EXPECT, so a test goes on after a failed
 * check. The two save helpers call the library's InsertBill inside a transaction opened here, and
 * the sign of its result decides whether anything stays in the database.
 */
#include "BillsFixture.h"

#include <QCryptographicHash>

int BillsTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }

double BillsTest::Number(const QString& sql, const SqlParams& params)
{
    // No row gives 0.0, so a test expecting zero cannot tell a missing row from a stored 0.
    CppSQLite3Query q = db.execQuery(sql, params);
    return q.eof() ? 0.0 : q.getFloatField(0);
}

QString BillsTest::Text(const QString& sql, const SqlParams& params) { return db.execScalarStr(sql, params); }

QStringList BillsTest::Rows(const QString& sql, const SqlParams& params)
{
    QStringList rows;
    CppSQLite3Query q = db.execQuery(sql, params);
    for (; !q.eof(); q.nextRow()) {
        QStringList fields;
        for (int i = 0; i < q.numFields(); ++i)
            fields << q.fieldValue(i);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// The counter runs from the opening of the connection, so a test compares two readings taken
// around a change.
int BillsTest::Changes() { return db.execScalar(QStringLiteral("SELECT total_changes();")); }

void BillsTest::ExpectBooksHold()
{
    const QStringList problems = shop.Problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

void BillsTest::ExpectBillsWhole()
{
    // Bills marked IsSystem are left out, as they may stand without lines.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBills b WHERE IsSystem=0 AND NOT EXISTS "
                                   "(SELECT 1 FROM SaleBillItems i WHERE i.SaleID=b.SaleID);")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PurBills b WHERE IsSystem=0 AND NOT EXISTS "
                                   "(SELECT 1 FROM PurBillItems i WHERE i.PurID=b.PurID);")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems i WHERE NOT EXISTS "
                                   "(SELECT 1 FROM SaleBills b WHERE b.SaleID=i.SaleID);")),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM PurBillItems i WHERE NOT EXISTS "
                                   "(SELECT 1 FROM PurBills b WHERE b.PurID=i.PurID);")),
              0);
    // Each bill line, sale or purchase, has one stock row of its own; only the totals are
    // compared, not which row belongs to which line.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM SaleBillItems")) +
                  Count(QStringLiteral("SELECT count(*) FROM PurBillItems")),
              Count(QStringLiteral("SELECT count(*) FROM Stocks WHERE IsSystem=0")));
}

QByteArray BillsTest::Fingerprint()
{
    // Tables are taken in name order, and each name goes into the hash before its rows, so rows
    // moved to another table change the result.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& table :
         Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"))) {
        hash.addData(table.toUtf8());
        for (const QString& row : Rows(QStringLiteral("SELECT * FROM \"%1\";").arg(table)))
            hash.addData(row.toUtf8());
    }
    return hash.result();
}

namespace {
// Stands in for the page: the save runs inside the caller's transaction, and a result of 0 or
// below undoes whatever it had written.
template <typename Save>
int inPageTransaction(CppSQLite3DB& db, Save save)
{
    db.execDML(QStringLiteral("begin transaction;"));
    const int result = save();
    db.execDML(result > 0 ? QStringLiteral("commit transaction;") : QStringLiteral("rollback transaction;"));
    return result;
}
}  // namespace

int BillsTest::SaveSale(const QString& code, const QString& partner, const QString& due, const QString& paid,
                        const BillLines& lines, QString& err, const QString& date)
{
    return inPageTransaction(db, [&] {
        return sale.InsertBill(db, code, date, partner, due, due, QStringLiteral("100"), paid, QString(), lines,
                               int(lines.size()), QStringLiteral("Admin"), err, QStringLiteral("1"));
    });
}

int BillsTest::SavePurchase(const QString& code, const QString& partner, const QString& due, const QString& paid,
                            const BillLines& lines, QString& err, const QString& date)
{
    return inPageTransaction(db, [&] {
        return pur.InsertBill(db, code, date, partner, due, due, QStringLiteral("100"), paid, QString(), lines,
                              int(lines.size()), QStringLiteral("Admin"), err, QStringLiteral("1"));
    });
}
