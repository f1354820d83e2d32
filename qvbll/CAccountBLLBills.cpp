// The journal rows of the bills (one per day and side) and the receipts and
// payments that settle partners' debts.
#include "CAccountBLL.h"

#include "AccountTexts.h"
#include "BllTexts.h"
#include "CCustomerBLL.h"
#include "CSysBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

// Keeps one row per day and side. The first booking inserts it and later ones read its sum and
// write back the new one, while the month receives only the amount of this booking. With 100 and
// then 50 on one day, the row goes from 100 to 150 and the month gets 100 and then 50. There is no
// catch here, so a database exception passes to the caller.
int CAccountBLL::BookBillDay(CppSQLite3DB& db, bool sale, QString billDate, QString amount, QString partnerName,
                             QString& errText)
{
    billDate = Safe(billDate);
    const double value = Money::FromText(Safe(amount));
    const QString& type = sale ? AccountTexts::kIncome : AccountTexts::kExpense;
    const QString column = sale ? QStringLiteral("InAmount") : QStringLiteral("OutAmount");
    // Both dates go through strftime, so only the day counts, not the form or a time part. The
    // type keeps the day's sale and purchase rows apart, and should there be several matches, the
    // lowest AccountID takes the amount.
    CppSQLite3Query day = db.execQuery(
        QStringLiteral("SELECT AccountID, %1 FROM Account WHERE ProjectType=1 AND AccountType=? AND "
                       "strftime('%Y-%m-%d',AccountDate)=strftime('%Y-%m-%d',?) ORDER BY AccountID LIMIT 1;")
            .arg(column),
        {type, billDate});
    int booked = 0;
    if (!day.eof()) {
        const long long id = day.getInt64Field(QStringLiteral("AccountID"));
        // Field 1 is the column put in for %1. A negative amount lowers the sum, and the row stays
        // even when it comes to 0.
        const double sum = day.getFloatField(1) + value;
        day.finalize();
        // A column name cannot be bound, so it is put into the text. It is one of the two literals
        // above, never text from a caller.
        booked = db.execDML(QStringLiteral("UPDATE Account SET %1=? WHERE AccountID=?;").arg(column),
                            {Money::Stored(sum), id});
    } else {
        day.finalize();
        booked = InsertAccount(db, AccountTexts::kBillDay, QString(), type, billDate,
                               sale ? QStringLiteral("销售货品") : QStringLiteral("购进货品"), partnerName,
                               sale ? QStringLiteral("销售收入") : QStringLiteral("进货支出"), 1, value, errText);
        if (booked < 0) {
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
            return -1;
        }
    }
    // An insert that booked 0 rows, because no item has that name, leaves the month alone, and the
    // method still returns 0.
    if (booked > 0)
        UpdateAccountMonth(db, billDate, type, value, errText);
    return 0;
}

int CAccountBLL::UpdateAccountBySale(CppSQLite3DB& db, QString billDate, QString amount, QString customerName,
                                     QString& errText)
{
    return BookBillDay(db, true, billDate, amount, customerName, errText);
}

int CAccountBLL::UpdateAccountByPur(CppSQLite3DB& db, QString billDate, QString amount, QString supplierName,
                                    QString& errText)
{
    try {
        return BookBillDay(db, false, billDate, amount, supplierName, errText);
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
    }
    return -1;
}

int CAccountBLL::InsertAccountByRec(CppSQLite3DB& db, QString partnerName, QString date, QString code,
                                    QString description, double amount, QString& errText)
{
    return InsertRecPay(db, true, partnerName, date, code, description, amount, errText);
}

int CAccountBLL::InsertAccountByPay(CppSQLite3DB& db, QString partnerName, QString date, QString code,
                                    QString description, double amount, QString& errText)
{
    return InsertRecPay(db, false, partnerName, date, code, description, amount, errText);
}

int CAccountBLL::UpdateAccountByRec(CppSQLite3DB& db, int accountId, QString partnerName, QString date, QString code,
                                    QString description, double amount, QString& errText)
{
    return UpdateRecPay(db, true, accountId, partnerName, date, code, description, amount, errText);
}

int CAccountBLL::UpdateAccountByPay(CppSQLite3DB& db, int accountId, QString partnerName, QString date, QString code,
                                    QString description, double amount, QString& errText)
{
    return UpdateRecPay(db, false, accountId, partnerName, date, code, description, amount, errText);
}

// The two kinds differ in account type, item name and the kind of partner created, but both lower
// the debt by the amount. A receipt of 500 writes an income row of 500, takes 500 off the debt and
// adds 500 to the month's income. Only the path that reaches commit() keeps these changes.
int CAccountBLL::InsertRecPay(CppSQLite3DB& db, bool receipt, QString partnerName, QString date, QString code,
                              QString description, double amount, QString& errText)
{
    const QString& type = receipt ? AccountTexts::kIncome : AccountTexts::kExpense;
    const QString item = receipt ? QStringLiteral("收订金/欠款") : QStringLiteral("付订金/欠款");
    try {
        ScopedTransaction unit(db);
        const int rows =
            InsertAccount(db, AccountTexts::kRecPay, code, type, date, description, partnerName, item, 1, amount, errText);
        // The insert reports a missing item just by 0, so the message for the caller and the log
        // is made here.
        if (rows == 0)
            errText = QStringLiteral("收支项目[%1]不存在，无法登记!").arg(item);
        if (rows <= 0) {
            // A debt never moves without the row that says why.
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
            return -1;
        }
        CCustomerBLL customers;
        // An ID of 0 means that no partner has this name.
        int companyId = customers.GetCompanyIDByName(db, partnerName);
        if (companyId == 0)
            companyId = customers.InsertCompany(db, partnerName, receipt ? CCustomerBLL::kCustomer : CCustomerBLL::kSupplier,
                                                errText);
        if (customers.DecCurrentAmount(db, companyId, amount, errText) < 0) {
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
            return -1;
        }
        const int changed = UpdateAccountMonth(db, date, type, amount, errText);
        unit.commit();
        return changed;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

// InsertRecPay opens a unit of its own inside this one, so what it commits still depends on the
// commit below.
int CAccountBLL::UpdateRecPay(CppSQLite3DB& db, bool receipt, int accountId, QString partnerName, QString date,
                              QString code, QString description, double amount, QString& errText)
{
    date = Safe(date);
    code = Safe(code);
    description = Safe(description);
    try {
        ScopedTransaction unit(db);
        // The old code and date must be read before the delete, because the row is gone
        // afterwards.
        CppSQLite3Query old =
            db.execQuery(QStringLiteral("SELECT AccountCode, AccountDate FROM Account WHERE AccountID=?;"), {accountId});
        const QString oldCode = old.eof() ? QString() : old.getStringField(0);
        const QString oldDate = old.eof() ? QString() : old.getStringField(1);
        old.finalize();
        // The first seven characters are the year and month: 2024-03-31 to 2024-04-01 is another
        // month, 2024-03-01 to 2024-03-31 is not.
        const bool otherMonth = oldDate.left(7) != date.left(7);
        // The delete gives the whole old amount back, so the insert can book the whole new one.
        // Changing 300 to 200 raises the debt by 300 and lowers it by 200.
        if (DeleteAccount(db, accountId, errText) < 0)
            return -1;
        // Both texts go in with one arg() call, so a "%2" typed in the description is not taken
        // for a placeholder.
        if (code != oldCode)
            description = QStringLiteral("%1   原单号：%2").arg(description, oldCode);
        // Only a negative result is a failure. Returning here skips the commit, so the delete is
        // not kept without its replacement.
        const int result = InsertRecPay(db, receipt, partnerName, date, code, description, amount, errText);
        if (result < 0)
            return -1;
        if (otherMonth)
            CSysBLL().UpDateBillCode(db, receipt ? QStringLiteral("SKD") : QStringLiteral("FKD"), date);
        unit.commit();
        return result;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}
