#include "BillsFixture.h"

int BillsTest::Count(const QString& sql, const SqlParams& params) { return db.execScalar(sql, params); }

double BillsTest::Number(const QString& sql, const SqlParams& params)
{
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

int BillsTest::Changes() { return db.execScalar(QStringLiteral("SELECT total_changes();")); }

void BillsTest::ExpectBooksHold()
{
    const QStringList problems = shop.Problems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

namespace {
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
