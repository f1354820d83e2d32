// Bill numbers: one BillCode row per bill kind and month holds the last
// number taken. Drawing a number does not take it; the bill save does, with
// UpDateBillCode, inside its own transaction.
#include "CSysBLL.h"

#include "BllFailure.h"

namespace {

// "2013-05-06" -> "201305"; a shorter text is used whole.
QString MonthKey(const QString& date)
{
    QString key = date;
    key.remove(u'-');
    return key.size() < 7 ? key : key.left(6);
}

}  // namespace

QString CSysBLL::GetBillCode(CppSQLite3DB& db, const QString& billType, const QString& date)
{
    const QString month = MonthKey(date);
    QString sql;
    try {
        QString prefix;
        int number = 1;
        sql = QStringLiteral(" SELECT * FROM BillCode WHERE BillType=? AND YearMonth=?  ORDER BY LastNO DESC LIMIT 1;");
        CppSQLite3Query row = db.execQuery(sql, {billType, month});
        if (!row.eof()) {
            number = row.getIntField(QStringLiteral("LastNO")) + 1;
            prefix = row.getStringField(QStringLiteral("PreCode"));
        } else {
            row.finalize();
            sql = QStringLiteral("SELECT PreCode FROM BillCode WHERE BillType=? LIMIT 1;");
            prefix = db.execScalarStr(sql, {billType});
            sql = QStringLiteral("INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES(?, ?, ?, ?) ; ");
            db.execDML(sql, {billType, prefix, month, 0});
        }
        return prefix + month + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    } catch (const CppSQLite3Exception& e) {
        // No made-up number: the bill save must fail and roll back.
        BllFailure::Standard(QStringLiteral("GetBillCode"), e, sql);
        BllFailure::Message(e);
        return {};
    }
}

int CSysBLL::UpDateBillCode(CppSQLite3DB& db, const QString& billType, const QString& date)
{
    return db.execDML(QStringLiteral("UPDATE BillCode SET LastNO=LastNO+1 WHERE BillType=? AND YearMonth=?;"),
                      {billType, MonthKey(date)});
}
