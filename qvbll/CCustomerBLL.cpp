// Writers of the partners: insert, edit, enable, debts and delete.
#include "CCustomerBLL.h"

#include "BllFailure.h"
#include "BllTexts.h"
#include "CAccountBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CStocksBLL.h"
#include "DecimalText.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <vector>

using BllTexts::Safe;

namespace {

// How far a drawn partner code steps past codes already held.
constexpr int kMaxCodeSteps = 10000;

// The form of the insert and edit failures: title, message, statement.
QString failureText(const QString& title, const CppSQLite3Exception& e, const QString& sql)
{
    return title + QStringLiteral("\r\n") + e.errorMessage() + QStringLiteral("\r\nsql:") + sql;
}

// Replaces whatever errText held and logs the same text.
void logInto(QString& errText, const QString& text)
{
    errText = text;
    CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true);
}

}  // namespace

CCustomerBLL::~CCustomerBLL() = default;

// Among partners sharing a name the lowest CompanyID wins, so repeated calls settle on the same
// one. The name must already have been through Safe.
int CCustomerBLL::OldestByName(CppSQLite3DB& db, const QString& safeName)
{
    return db.execScalar(QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyType IN (1,2) AND "
                                        "CompanyName=? ORDER BY CompanyID LIMIT 1;"),
                         {safeName});
}

// Adds a partner, or refreshes the one already holding the name, and returns its id. An empty name
// gives -1 with errText left as it was.
int CCustomerBLL::InsertCompany(CppSQLite3DB& db, QString name, QString fullName, QString code, QString contact,
                                QString tel, QString fax, QString email, QString qq, QString address,
                                QString postCode, QString openingAmount, QString remark, int isBoth, int companyType,
                                QString& errText)
{
    name = Safe(name);
    if (name.isEmpty())
        return -1;
    QString probe;
    if (!IsExisted(db, name, 0, probe))
        return InsertNew(db, name, fullName, code, contact, tel, fax, email, qq, address, postCode, openingAmount,
                         remark, isBoth, companyType, errText);

    // The name is taken: that partner gets the new fields and stays what it is.
    try {
        // Editing and enabling belong together: a return before commit() drops both. UpdateCompany
        // opens a ScopedTransaction of its own inside this one, so the code relies on their
        // nesting.
        ScopedTransaction unit(db);
        const int id = OldestByName(db, name);
        // The stored code is passed back in, so the caller's code is ignored for a known name.
        // UpdateCompany copies the code into bills and ledgers, and a new one would be written to
        // all of them.
        const QString keptCode =
            db.execScalarStr(QStringLiteral("SELECT CompanyCode FROM Companies WHERE CompanyID=?;"), {id});
        errText.clear();
        if (UpdateCompany(db, id, name, name, keptCode, contact, tel, fax, email, qq, address, postCode,
                          openingAmount, remark, 0, errText) == -1)
            return -1;
        errText.clear();
        // The argument is the disabled flag, so 0 enables the partner.
        if (SetEnableByID(db, id, 0, errText) != 1)
            return -1;
        unit.commit();
        return id;
    } catch (const CppSQLite3Exception& e) {
        // The statement is left blank because the failing one belongs to a called method and is
        // not known here.
        logInto(errText, failureText(QStringLiteral("新增客户[%1]失败!").arg(name), e, QString()));
    }
    return -1;
}

int CCustomerBLL::InsertCompany(CppSQLite3DB& db, QString name, int companyType, QString& errText)
{
    name = Safe(name);
    if (name.isEmpty())
        return -1;
    const QString none;
    QString probe;
    // With only a name given, it serves as the full name too, and the opening amount is 0.
    if (!IsExisted(db, name, 0, probe))
        return InsertNew(db, name, name, none, none, none, none, none, none, none, none, QStringLiteral("0"), none, 0,
                         companyType, errText);
    // Naming a partner of the other kind reuses it as it is: its contact
    // fields, opening amount and debt are its own.
    const int id = OldestByName(db, name);
    return SetEnableByID(db, id, 0, errText) == 1 ? id : -1;
}

// Inserts the partner and its opening bill as one unit and returns the new id, or -1. The name
// must already be normalised and found unused; neither is checked again here.
int CCustomerBLL::InsertNew(CppSQLite3DB& db, QString name, QString fullName, QString code, QString contact,
                            QString tel, QString fax, QString email, QString qq, QString address, QString postCode,
                            QString openingAmount, QString remark, int isBoth, int companyType, QString& errText)
{
    const QString title = QStringLiteral("新增客户[%1]失败!").arg(name);
    // CurAmount starts at 0 and the opening amount goes into InitAmount only; the opening bill is
    // recorded separately below.
    const QString sql = QStringLiteral(
        "INSERT INTO Companies(CompanyName,CompanyCode,SearchCode,FullName,CompanyType,ContactGroup,Contact,Tel,"
        "Mobile,Fax,QQ,Email,Address,PostCode,CurAmount,InitAmount,IsBoth,UserID,UserName,CreateDate,"
        "LastUpdateDate,Remark) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,0,'Admin',?,?,?);");
    code = Safe(code);
    openingAmount = Safe(openingAmount);
    if (openingAmount.isEmpty())
        openingAmount = QStringLiteral("0");
    double opening = 0.0;
    // Checked before anything is written: text that is not a number is refused, while empty text
    // has already become 0.
    if (!DecimalText::Parse(openingAmount, opening)) {
        logInto(errText, title + QStringLiteral("\r\n期初欠款[%1]不是数字\r\nsql:").arg(openingAmount) + sql);
        return -1;
    }
    try {
        ScopedTransaction unit(db);
        // A code is drawn only if the caller gave none; a given code is stored without testing
        // whether another partner holds it.
        if (code.isEmpty()) {
            code = GetNewCustomerCode(db, kCustomer, errText);  // one sequence for both kinds
            // The sequence follows the newest customer, so suppliers added in
            // a row would all draw the same code, and the ledgers, which match
            // a partner by its code, would mix their bills: step on to the
            // first code no partner holds.
            for (int step = 0; step < kMaxCodeSteps && !code.isEmpty() &&
                               db.execScalar(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyCode=?;"),
                                             {code}) > 0;
                 ++step) {
                // If the generator returns the same code, no further step can help, so the loop
                // ends instead of repeating up to the limit.
                const QString next = CSysBLL::GetNewCode(code);
                if (next == code)
                    break;
                code = next;
            }
        }
        const QString now = BllTexts::NowLong();
        tel = Safe(tel);
        // The one phone number fills both Tel and Mobile, and the same time stands as creation and
        // last update.
        db.execDML(sql, {name, code, BllTexts::FirstPY(name), Safe(fullName), companyType,
                         companyType == kSupplier ? QStringLiteral("供应商") : QStringLiteral("客户"), Safe(contact),
                         tel, tel, Safe(fax), Safe(qq), Safe(email), Safe(address), Safe(postCode),
                         Money::Stored(opening), isBoth, now, now, Safe(remark)});
        // Read straight after the insert, because the opening bill may add rows of its own and
        // move the last row id.
        const int id = int(db.lastRowId());
        if (id < 1)
            return -1;
        // The opening debt is an opening-balance bill; without it the debt
        // would have no bill behind it, so its failure undoes the partner.
        int recorded = 1;
        if (companyType == kCustomer)
            recorded = CSaleBLL().InsertVirtualBill(db, openingAmount, id, errText);
        else if (companyType == kSupplier)
            recorded = CPurBLL().InsertVirtualBill(db, openingAmount, id, errText);
        // Leaving without commit() takes the new partner back as well. A type that is neither
        // customer nor supplier keeps the 1 set above and gets no opening bill.
        if (recorded < 1)
            return -1;
        unit.commit();
        return id;
    } catch (const CppSQLite3Exception& e) {
        logInto(errText, failureText(title, e, sql));
    }
    return -1;
}

// Rewrites a partner and the copies of its name and code. Returns 1 when saved, 2 when another
// partner has the name, and -1 on failure. The whole edit is one transaction, so every early
// return inside it leaves the data as it was.
int CCustomerBLL::UpdateCompany(CppSQLite3DB& db, int companyId, QString name, QString fullName, QString code,
                                QString contact, QString tel, QString fax, QString email, QString qq,
                                QString address, QString postCode, QString openingAmount, QString remark, int isBoth,
                                QString& errText)
{
    name = Safe(name);
    code = Safe(code);
    // The partner's own id is passed along so that keeping its name is not taken for a duplicate.
    if (IsExisted(db, name, companyId, errText)) {
        errText = QStringLiteral("您输入的客户名称已经在客户资料或供应商资料中存在，不允许重复添加！\r\n"
                                 "提示:如果该客户资料未出现在列表中，请选择“显示全部”。");
        return 2;
    }
    openingAmount = Safe(openingAmount);
    if (openingAmount.isEmpty())
        openingAmount = QStringLiteral("0");
    QString sql;
    try {
        ScopedTransaction unit(db);
        // The old opening amount must be read before the update below overwrites it, as the change
        // in debt is worked out from it.
        sql = QStringLiteral("SELECT InitAmount, CompanyType FROM Companies WHERE CompanyType IN (1,2) AND "
                             "CompanyID=?;");
        CppSQLite3Query old = db.execQuery(sql, {companyId});
        if (old.eof()) {
            errText = QStringLiteral("查找不到客户/供应商的资料数据，名称=%1").arg(name);
            return -1;
        }
        const double oldOpening = old.getFloatField(0);
        const int storedType = old.getIntField(1);
        old.finalize();

        // Only the difference moves the current debt, so what bills and payments added since is
        // kept. With an old opening of 100, a debt of 250 and a new opening of 130, the change is
        // 30 and the debt becomes 280.
        const double change = Money::FromText(openingAmount) - oldOpening;
        if (!Money::IsZero(change) && AddCurrentAmount(db, companyId, change, errText) != 1)
            return -1;
        tel = Safe(tel);
        const QString searchCode = BllTexts::FirstPY(name);
        // Saving also clears IsDisable, so editing a stopped partner starts it again. CompanyType
        // is not among the columns: a partner cannot change kind here.
        sql = QStringLiteral("UPDATE Companies SET CompanyName=?, CompanyCode=?, FullName=?, Contact=?, Tel=?, "
                             "Fax=?, QQ=?, Email=?, Address=?, PostCode=?, InitAmount=?, IsBoth=?, SearchCode=?, "
                             "Remark=?, Mobile=?, IsDisable=0 WHERE CompanyID=?;");
        db.execDML(sql, {name, code, Safe(fullName), Safe(contact), tel, Safe(fax), Safe(qq), Safe(email),
                         Safe(address), Safe(postCode), openingAmount, isBoth, searchCode, Safe(remark), tel,
                         companyId});

        errText.clear();
        // The stored type decides which side holds the opening bill. Only a negative result is a
        // failure here, while InsertNew also rejects 0.
        const int opening = storedType == kCustomer ? CSaleBLL().UpdateVirtualBill(db, openingAmount, companyId, errText)
                                                    : CPurBLL().UpdateVirtualBill(db, openingAmount, companyId, errText);
        if (opening < 0)
            return -1;
        // The name and code follow into every row that copies them.
        if (CSaleBLL().UpdateBillComName(db, companyId, name, code, errText) < 0 ||
            CPurBLL().UpdateBillComName(db, companyId, name, code, errText) < 0 ||
            CStocksBLL().UpdateBillComName(db, companyId, name, code, errText) < 0 ||
            CAccountBLL().UpdateBillComName(db, companyId, name, code, errText) < 0)
            return -1;
        // The price rows hold their own copy of the search code, so it is renewed together with
        // the name and code.
        sql = QStringLiteral("UPDATE CompPrice SET CompanyCode=?, CompanyName=?, CompSearchCode=? WHERE CompanyID=?;");
        db.execDML(sql, {code, name, searchCode, companyId});
        unit.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        logInto(errText, failureText(QStringLiteral("失败!"), e, sql));
    }
    return -1;
}

// Takes the disabled flag: 0 enables, 1 disables. The result is 1 whenever the statement runs,
// even if no partner has the id.
int CCustomerBLL::SetEnableByID(CppSQLite3DB& db, int companyId, int isDisable, QString& errText)
{
    const QString sql = QStringLiteral("UPDATE Companies SET IsDisable=? WHERE CompanyID=?;");
    try {
        db.execDML(sql, {isDisable, companyId});
        return 1;
    } catch (const CppSQLite3Exception& e) {
        logInto(errText, failureText(QStringLiteral("失败!"), e, sql));
    }
    return -1;
}

// A positive amount raises the debt, a negative one lowers it; UpdateCompany passes both kinds.
int CCustomerBLL::AddCurrentAmount(CppSQLite3DB& db, int companyId, double amount, QString& errText)
{
    return MoveCurrentAmount(db, companyId, amount, QStringLiteral("更新客户当前欠款数据失败!"), errText);
}

// Same move with the sign turned: 50 here lowers the debt by 50.
int CCustomerBLL::DecCurrentAmount(CppSQLite3DB& db, int companyId, double amount, QString& errText)
{
    return MoveCurrentAmount(db, companyId, -amount, QStringLiteral("失败!"), errText);
}

// Reads the debt, adds the signed amount and writes the result back. For an unknown id it starts
// from 0, the update touches no row, and the result is still 1.
int CCustomerBLL::MoveCurrentAmount(CppSQLite3DB& db, int companyId, double amount, const QString& title,
                                    QString& errText)
{
    QString sql = QStringLiteral("SELECT CurAmount FROM Companies WHERE CompanyID=?;");
    try {
        CppSQLite3Query q = db.execQuery(sql, {companyId});
        const double current = q.eof() ? 0.0 : q.getFloatField(0);
        q.finalize();
        // Rounded at every change: the debt is kept in cents.
        sql = QStringLiteral("UPDATE Companies SET CurAmount=? WHERE  CompanyID=?;");
        // Without rounding, binary fractions would pile up: 0.1 plus 0.2 is stored as 0.3, not
        // 0.30000000000000004.
        db.execDML(sql, {Money::Round(current + amount, 2), companyId});
        return 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(title, e, sql, &errText);
    }
    return -1;
}

// Deletes a partner together with its bills, account entries and prices. Returns 1 when done and
// -1 when bills block it or a step throws.
int CCustomerBLL::DeleteCompany(CppSQLite3DB& db, int companyId, QString& errText)
{
    const int bills = IsHasBills(db, companyId, errText);
    if (bills < 0)
        return -1;  // bills that were not counted are never deleted
    QString sql;
    try {
        if (bills > 0) {
            sql = QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?;");
            // The type only selects the message; the deletion is refused whichever type it is.
            const int type = db.execScalar(sql, {companyId});
            errText = type == kCustomer   ? QStringLiteral("该客户关联有销售单据，不允许删除数据!")
                      : type == kSupplier ? QStringLiteral("该供应商关联有采购单据，不允许删除数据!")
                                          : QStringLiteral("不允许删除该数据!");
            return -1;
        }
        ScopedTransaction unit(db);
        // Its receipts, payments and entries leave their month totals with
        // them. A bills' day row belongs to the day, whoever booked it first.
        const QString own = QStringLiteral(" FROM Account WHERE CompanyID=? AND ifnull(ProjectType,0)<>1;");
        // Holds what is needed to take one account row out of its month total after the query is
        // closed.
        struct Entry {
            QString date, type;
            double amount;
        };
        std::vector<Entry> entries;
        // The same condition text serves this read and the later delete, so the rows taken off the
        // totals are the rows removed. ifnull makes a NULL ProjectType count as 0; a bare
        // comparison with NULL would skip those rows.
        sql = QStringLiteral("SELECT AccountDate, AccountType, InAmount, OutAmount") + own;
        {
            // The rows are copied out first and the inner block closes the query, so the month
            // totals are not written while the Account table is still being read.
            CppSQLite3Query q = db.execQuery(sql, {companyId});
            for (; !q.eof(); q.nextRow()) {
                const QString type = q.getStringField(1);
                // The literal means "income": such a row carries its money in InAmount, any other
                // type in OutAmount.
                entries.push_back({q.getStringField(0), type,
                                   type == QStringLiteral("收入") ? q.getFloatField(2) : q.getFloatField(3)});
            }
        }
        CAccountBLL account;
        // The negated amount takes the entry back out: an income of 80 is booked to its month as
        // -80.
        for (const Entry& entry : entries)
            account.UpdateAccountMonth(db, entry.date, entry.type, -entry.amount, errText);
        // Each statement takes the partner id as its single parameter, so one added to this list
        // must do the same.
        for (const QString& statement :
             {QStringLiteral("DELETE FROM SaleBills WHERE CompanyID=?;"), QStringLiteral("DELETE FROM PurBills WHERE CompanyID=?;"),
              QStringLiteral("DELETE") + own, QStringLiteral("DELETE FROM Companies WHERE CompanyID=?;"),
              QStringLiteral("DELETE FROM CompPrice WHERE CompanyID=?;")}) {
            // Copied so that the catch reports the statement that failed; the loop variable is out
            // of reach there.
            sql = statement;
            db.execDML(sql, {companyId});
        }
        unit.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(QStringLiteral("删除客户资料执行失败!"), e, sql, &errText);
    }
    return -1;
}
