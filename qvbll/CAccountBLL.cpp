// The journal row writer, the month totals and the user's own entries.
#include "CAccountBLL.h"

#include "AccountTexts.h"
#include "BllTexts.h"
#include "CBaseBLL.h"
#include "CCustomerBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <vector>

using BllTexts::Safe;

CAccountBLL::~CAccountBLL() = default;

bool CAccountBLL::IsExist(CppSQLite3DB& db, int accountId)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID=?;"), {accountId}) > 0;
}

// Writes one journal row and nothing else in the books: callers add the month total themselves. An
// unknown item or partner is created on the way. The result is the number of rows written, 0 when
// no matching item or partner row was found; -3 for a refused item, -2 for a partner that could
// not be added, -1 for a database error.
int CAccountBLL::InsertAccount(CppSQLite3DB& db, int projectType, QString code, QString accountType, QString date,
                               QString description, QString partnerName, QString itemName, int isSystem,
                               double amount, QString& errText)
{
    code = Safe(code);
    accountType = Safe(accountType);
    date = Safe(date);
    description = Safe(description);
    partnerName = Safe(partnerName);
    itemName = Safe(itemName);
    const bool income = AccountTexts::IsIncome(accountType);
    QString sql;
    try {
        if (!itemName.isEmpty()) {
            sql = QStringLiteral("SELECT count(*) FROM Project WHERE ProjectType<4 AND IsDisable=0 AND "
                                 "ProjectName=? AND AccountType=?;");
            // Only an enabled item of the same name and account type counts as present; otherwise
            // InsertProject is tried and its outcome decides. 1 ends the call with a message, 2
            // leads to the disabled item of that name being enabled again, and with any other
            // outcome the INSERT below finds out whether the item is there.
            if (db.execScalar(sql, {itemName, accountType}) == 0) {
                errText.clear();
                int outcome = 0;
                CBaseBLL base;
                (void)base.InsertProject(db, itemName, accountType, outcome, errText);
                if (outcome == 1) {
                    errText = QStringLiteral("收支项目名称为“%1”已经存在，请确认!").arg(itemName);
                    return -3;
                }
                if (outcome == 2) {
                    sql = QStringLiteral("SELECT ProjectID FROM Project WHERE ProjectType<4 AND IsDisable=1 AND "
                                         "ProjectName=? AND AccountType=? LIMIT 1;");
                    QString ignored;
                    // The old item is switched back on rather than doubled, so rows that already
                    // carry its ProjectID still belong to it.
                    base.DisableProject(db, db.execScalar(sql, {itemName, accountType}), false, ignored);
                }
            }
        }
        CCustomerBLL customers;
        // A new partner's kind follows the direction of the money: income makes a customer,
        // anything else a supplier.
        if (!partnerName.isEmpty() && !customers.IsExisted(db, partnerName)) {
            QString ignored;
            if (customers.InsertCompany(db, partnerName, income ? CCustomerBLL::kCustomer : CCustomerBLL::kSupplier,
                                        ignored) < 1) {
                errText = QStringLiteral("新增往来单位名称为“%1”失败!").arg(partnerName);
                return -2;
            }
        }
        // The partner's and the item's keys come from their rows; without
        // an item of that name nothing is written.
        const QString now = BllTexts::NowLong();
        // The order must match the marks of the statement: twelve values for the columns, then the
        // item name again for the WHERE clause, and the partner name last when there is one. Just
        // one of the two amounts is filled: an income of 50 gives InAmount 50 and OutAmount 0, an
        // expense of 50 the reverse.
        SqlParams params{date,
                         code,
                         partnerName,
                         itemName,
                         projectType,
                         accountType,
                         Money::Stored(income ? amount : 0.0),
                         Money::Stored(income ? 0.0 : amount),
                         description,
                         isSystem,
                         now,
                         now,
                         itemName};
        const QString columns = QStringLiteral(
            "INSERT INTO Account(AccountDate,AccountCode,CompanyName,ProjectName,ProjectType,AccountType,InAmount,"
            "OutAmount,AccountDesp,IsSystem,CreateDate,LastUpdateDate,ProjectID,CompanyID,CompanyCode,IsDelete,"
            "SyncState,UserID,UserName,Remark) SELECT ?,?,?,?,?,?,?,?,?,?,?,?,p.ProjectID,");
        if (partnerName.isEmpty()) {
            sql = columns + QStringLiteral("'','',0,0,'','','' FROM Project p WHERE p.ProjectType<4 AND "
                                           "p.ProjectName=? ORDER BY p.ProjectID LIMIT 1;");
        } else {
            // Item and partner are joined without a common key, so names that occur more than once
            // would give several rows; the ordering and LIMIT 1 keep it to one, with the lowest
            // keys.
            sql = columns + QStringLiteral("c.CompanyID,c.CompanyCode,0,0,'','','' FROM Project p, Companies c "
                                           "WHERE p.ProjectType<4 AND p.ProjectName=? AND c.CompanyType IN (1,2) "
                                           "AND c.CompanyName=? ORDER BY p.ProjectID, c.CompanyID LIMIT 1;");
            params.emplace_back(partnerName);
        }
        return db.execDML(sql, params);
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

// Adds an amount to the totals of the month that holds the date; a negative amount takes an
// earlier one back. With 300 in, 200 out and a balance of 100, an expense of 50 gives 250 out and
// a balance of 50, and an expense of -50 restores the figures. Returns the number of month rows
// changed. Database exceptions are not caught here.
int CAccountBLL::UpdateAccountMonth(CppSQLite3DB& db, QString date, QString accountType, double amount,
                                    QString& /*errText*/)
{
    date = Safe(date);
    const bool income = AccountTexts::IsIncome(Safe(accountType));
    struct Month {
        long long id;
        double in, out, balance;
    };
    // Read in full before updating, so that no query is open on the table being changed.
    std::vector<Month> months;
    {
        CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT AccountMonthID, InAmount, OutAmount, Balance FROM "
                                                        "AccountMonth WHERE strftime('%Y-%m',Month)=strftime('%Y-%m',?);"),
                                         {date});
        for (; !q.eof(); q.nextRow())
            months.push_back({q.getInt64Field(QStringLiteral("AccountMonthID")), q.getFloatField(1), q.getFloatField(2),
                              q.getFloatField(3)});
    }
    if (months.empty()) {
        db.execDML(QStringLiteral("INSERT INTO AccountMonth(Month,InAmount,OutAmount,Balance) VALUES(?,0,0,0);"),
                   {date});
        // The new month joins the list with zeros, and the loop below books the amount into it
        // like any other.
        months.push_back({db.lastRowId(), 0.0, 0.0, 0.0});
    }
    CppSQLite3Statement update = db.compileStatement(
        QStringLiteral("UPDATE AccountMonth SET InAmount=?, OutAmount=?, Balance=? WHERE AccountMonthID=?;"));
    int changed = 0;
    for (const Month& m : months) {
        const double in = income ? m.in + amount : m.in;
        const double out = income ? m.out : m.out + amount;
        update.bindAll({Money::Stored(in), Money::Stored(out), Money::Stored(income ? m.balance + amount : m.balance - amount),
                        m.id});
        changed += update.execDML();
    }
    return changed;
}

// The user's own entry: journal row and month total in one unit. A negative result returns before
// the commit, so an item or partner created for the failed row is not committed either. On success
// the result counts month rows, not journal rows.
int CAccountBLL::InsertAccount(CppSQLite3DB& db, QString accountType, QString date, QString code,
                               QString description, QString partnerName, QString itemName, double amount,
                               QString& errText)
{
    ScopedTransaction unit(db);
    const int rows = InsertAccount(db, AccountTexts::kUserEntry, code, accountType, date, description, partnerName,
                                   itemName, 0, amount, errText);
    if (rows < 0) {
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return rows;
    }
    // No row, no total: a month always equals the sum of its rows.
    const int changed = rows == 0 ? 0 : UpdateAccountMonth(db, date, accountType, amount, errText);
    unit.commit();
    return changed;
}

// A change is a delete followed by a new insert, which also moves the money between months: an
// entry shifted from March to April leaves March's totals and enters April's. The insert names no
// AccountID, so the entry need not keep its old one, and it is written as a user entry whatever it
// was before. The outer unit is committed only after the insert has gone through.
int CAccountBLL::UpdateAccount(CppSQLite3DB& db, int accountId, QString accountType, QString date, QString code,
                               QString description, QString partnerName, QString itemName, double amount,
                               QString& errText)
{
    ScopedTransaction unit(db);
    if (DeleteAccount(db, accountId, errText) < 0)
        return -1;
    const int result = InsertAccount(db, accountType, date, code, description, partnerName, itemName, amount, errText);
    if (result >= 0)
        unit.commit();
    return result;
}

int CAccountBLL::DeleteAccount(CppSQLite3DB& db, int accountId, QString& errText)
{
    ScopedTransaction unit(db);
    CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT AccountType, InAmount, OutAmount, ProjectType, CompanyID, "
                                                    "AccountDate FROM Account WHERE AccountID=?;"),
                                     {accountId});
    // One test covers both a missing row and a row without a date; without a date there is no
    // month to correct.
    const QString date = q.eof() ? QString() : q.getStringField(5);
    if (date.isEmpty()) {
        errText = QStringLiteral("ID号为%1的收支单不存在或者其日期为空!").arg(accountId);
        return -1;
    }
    const QString type = q.getStringField(0);
    // The type tells which column holds the amount. An income of 50 gives -50, which lowers the
    // month's income and balance; an expense of 30 gives -30, which lowers its expenses and raises
    // the balance by 30.
    const double reversal = AccountTexts::IsIncome(type) ? -q.getFloatField(1) : -q.getFloatField(2);
    const int projectType = q.getIntField(3);
    const int companyId = q.getIntField(4);
    // Ends the read of the row before it is deleted below.
    q.finalize();

    UpdateAccountMonth(db, date, type, reversal, errText);
    // Only a receipt or payment moved a debt; a day row of the bills holds
    // money of many bills and moved none.
    if (projectType == AccountTexts::kRecPay && CCustomerBLL().DecCurrentAmount(db, companyId, reversal, errText) < 0) {
        // The reversal is negative, so the decrease above raises the debt: deleting a receipt of
        // 50 makes the partner owe those 50 again.
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return -1;
    }
    db.execDML(QStringLiteral("DELETE FROM Account WHERE AccountID=?;"), {accountId});
    unit.commit();
    return 0;
}

// Journal rows hold copies of the partner's name and code, found here by CompanyID. Returns the
// number of rows changed; the failure text goes to the caller without being logged here.
int CAccountBLL::UpdateBillComName(CppSQLite3DB& db, int companyId, QString name, QString code, QString& errText)
{
    try {
        return db.execDML(QStringLiteral("UPDATE Account Set CompanyName=?, CompanyCode=? WHERE CompanyID=?;"),
                          {Safe(name), Safe(code), companyId});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("同步客户资料时出错！\r\n\r\n") + e.errorMessage();
    }
    return -1;
}

// Journal rows are written without any product column, so a product rename has nothing to change
// and reports 0 rows.
int CAccountBLL::UpdateBillProName(CppSQLite3DB& /*db*/, int /*productId*/, QString /*name*/, QString /*code*/,
                                   QString& /*errText*/)
{
    return 0;
}
