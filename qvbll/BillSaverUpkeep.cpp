// Deleting a bill, the partners' opening-balance bills and the renames that
// reach the bills.
#include "BillSaver.h"

#include "BllTexts.h"
#include "CAccountBLL.h"
#include "CCustomerBLL.h"
#include "CProductsBLL.h"
#include "CStocksBLL.h"
#include "CSysBLL.h"
#include "DecimalText.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <vector>

using BllTexts::Safe;
using Money::Text8;

// Takes back a bill's effects from its own stored figures: product stock first, then the journal
// money, the partner's debt and the stock records, and the bill's rows last. Head and lines must
// be read before anything is deleted, because every reversal is computed from them. An early
// return skips the commit at the end, so the steps already done do not stand on their own.
int BillSaver::Delete(CppSQLite3DB& db, int billId, QString& errText) const
{
    const BillQueries::Tables& t = Tables();
    ScopedTransaction unit(db);
    CppSQLite3Query head = db.execQuery(
        QStringLiteral("SELECT OweAmount, GetAmount, BillCode, CompanyID, CompanyName, BillDate FROM %1 WHERE %2=?;")
            .arg(t.heads, t.key),
        {billId});
    if (head.eof()) {
        errText = QStringLiteral("单据不存在");
        return -1;
    }
    const double owing = head.getFloatField(0);
    const double paid = head.getFloatField(1);
    const QString code = head.getStringField(2);
    const int companyId = head.getIntField(3);
    const QString companyName = head.getStringField(4);
    const QString date = head.getStringField(5);
    // The head's values are copied out by now; finalizing ends the read before the tables are
    // changed.
    head.finalize();

    struct Line {
        int productId;
        double count;
        QString price;
    };
    // The lines are collected first so that no query on the lines table is open while the stock
    // calls run.
    std::vector<Line> lines;
    {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("SELECT ProductID, ItemCount, Price FROM %1 WHERE %2=?;").arg(t.lines, t.key), {billId});
        for (; !q.eof(); q.nextRow())
            lines.push_back({q.getIntField(0), q.getFloatField(1), q.getStringField(2)});
    }
    CProductsBLL products;
    // Both sides pass a negated count to the call that the bill's direction suggests. A sale line
    // of 5 becomes a decrease of -5, which puts 5 back in stock; a purchase line of 5 becomes an
    // increase of -5, which takes 5 out. A return line stored as -2 turns round the same way.
    for (const Line& line : lines) {
        // The quantity goes back the way it came.
        if (m_sale) {
            products.DecProductsStock(db, line.productId, Text8(-line.count),
                                      line.price.isEmpty() ? QStringLiteral("0") : line.price);
        } else if (products.AddProductsStock(db, line.productId, Text8(-line.count), line.price) < 0) {
            errText = db.transactionLost() ? db.transactionLostText() : QStringLiteral("更新货品库存失败!");
            return -1;
        }
    }
    // The checks below take a non-empty text as a failure even when the result is not negative, so
    // text left over from the caller would stop a good delete.
    errText.clear();
    CAccountBLL account;
    // The reversal goes to the bill's own date, not today's: a bill paid with 80 is booked again
    // as -80 on that date.
    const int booked = m_sale ? account.UpdateAccountBySale(db, date, Text8(-paid), companyName, errText)
                              : account.UpdateAccountByPur(db, date, Text8(-paid), companyName, errText);
    if (booked < 0 || !errText.isEmpty())
        return -1;
    // The debt falls by what the bill left owing; the paid part was already reversed through the
    // journal above.
    if (CCustomerBLL().DecCurrentAmount(db, companyId, owing, errText) < 0 || !errText.isEmpty())
        return -1;
    CStocksBLL stocks;
    if (m_sale)
        stocks.DeleteStockOut(db, code);
    else
        stocks.DeleteStockIn(db, code);
    // Lines go before their head, both found by the same key value.
    try {
        db.execDML(QStringLiteral("DELETE FROM %1 WHERE %2=?;").arg(t.lines, t.key), {billId});
        db.execDML(QStringLiteral("DELETE FROM %1 WHERE %2=?;").arg(t.heads, t.key), {billId});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return -1;
    }
    unit.commit();
    return 1;
}

// Opens no transaction of its own, so the head and the partner's debt are one unit only when the
// caller has one open.
int BillSaver::InsertVirtualBill(CppSQLite3DB& db, const QString& amount, int companyId, QString& errText) const
{
    const QString start = BllTexts::StartDate();
    // Every opening-balance bill of a side carries the first number of the
    // start month; the counter is never taken.
    const QString code = CSysBLL().GetBillCode(db, Prefix(), start);
    if (code.isEmpty()) {
        errText = QStringLiteral("生成单据编号错误!");
        return -1;
    }
    QString sql = QStringLiteral(" SELECT * FROM Companies WHERE CompanyID=? ; ");
    QString name;
    QString partnerCode;
    try {
        CppSQLite3Query q = db.execQuery(sql, {companyId});
        if (!q.eof()) {
            name = q.getStringField(QStringLiteral("CompanyName"));
            partnerCode = q.getStringField(QStringLiteral("CompanyCode"));
        }
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        if (m_sale)
            CSuperLog::WriteLog(QStringLiteral("执行失败:") + sql, LOG_LEVEL_INFO, true);
        return -1;
    }
    // An opening balance counts as wholly unpaid: "500" is stored as 500 in BillAmount,
    // DiscountAmount and OweAmount, with GetAmount 0. The bill is dated at the system start, while
    // its create and update dates are today's.
    const double value = Money::Stored(Money::FromText(Safe(amount)));
    sql = QStringLiteral("INSERT INTO %1(BillCode,BillType,CompanyID,CompanyCode,CompanyName,BillAmount,"
                         "DiscountAmount,OweAmount,GetAmount,IsSystem,BillDate,UserID,UserName,CreateDate,"
                         "LastUpdateDate,Remark) VALUES(?,0,?,?,?,?,?,?,0,1,?,0,'Admin',?,?,'虚拟单据');")
              .arg(Tables().heads);
    try {
        const QString today = BllTexts::Today();
        db.execDML(sql, {code, companyId, partnerCode, name, value, value, value, start, today, today});
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        if (m_sale)
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return -1;
    }
    // A zero balance leaves the debt alone. For any other amount a result below 1 is a failure, so
    // a partner whose debt was not changed is reported.
    if (!Money::IsZero(value) && CCustomerBLL().AddCurrentAmount(db, companyId, value, errText) < 1)
        return -1;
    return 1;
}

// Rewrites only the amounts of the partner's IsSystem bill on this side. Unlike InsertVirtualBill
// it does not touch the partner's current debt, so a caller that changes the opening balance has
// to account for the difference itself.
int BillSaver::UpdateVirtualBill(CppSQLite3DB& db, const QString& amount, int companyId, QString& errText) const
{
    QString text = amount.trimmed();
    // Blank input means a balance of zero; other text that is no number is refused before anything
    // is written.
    if (text.isEmpty())
        text = QStringLiteral("0.00");
    double value = 0.0;
    if (!DecimalText::Parse(text, value)) {
        errText = QStringLiteral("更新虚拟单据数据失败!");
        return -1;
    }
    if (!m_sale)
        CSuperLog::WriteLog(QStringLiteral("更新虚拟单据"), LOG_LEVEL_INFO, true);
    try {
        value = Money::Stored(value);
        db.execDML(QStringLiteral("UPDATE %1 SET BillAmount=?, OweAmount=?, DiscountAmount=?, GetAmount=0 "
                                  "WHERE CompanyID=? AND IsSystem=1;")
                       .arg(Tables().heads),
                   {value, value, value, companyId});
        // 1 says that the statement ran, not that the partner had an opening-balance bill to
        // change.
        return 1;
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
    }
    return -1;
}

// Bill heads keep their own copy of the partner's name and code, so a rename must be carried into
// them. Rows are found by CompanyID, which works whatever old name they hold. The result is the
// number of heads changed; 0 is no error, only a partner without bills on this side.
int BillSaver::UpdateBillComName(CppSQLite3DB& db, int companyId, const QString& name, const QString& code,
                                 QString& errText) const
{
    try {
        return db.execDML(
            QStringLiteral("UPDATE %1 Set CompanyName=?, CompanyCode=? WHERE CompanyID=?;").arg(Tables().heads),
            {Safe(name), Safe(code), companyId});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("同步客户资料时出错！\r\n\r\n") + e.errorMessage();
        if (m_sale)
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return -1;
}

// The product's counterpart of UpdateBillComName: names and codes of products stand on the bill
// lines, so this writes the lines table instead of the heads.
int BillSaver::UpdateBillProName(CppSQLite3DB& db, int productId, const QString& name, const QString& code,
                                 QString& errText) const
{
    try {
        return db.execDML(
            QStringLiteral("UPDATE %1 SET ProductName=?, ProductCode=? WHERE ProductID=?;").arg(Tables().lines),
            {Safe(name), Safe(code), productId});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("同步货品资料时出错！\r\n\r\n") + e.errorMessage();
        if (m_sale)
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return -1;
}
