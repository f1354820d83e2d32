/*
 * Turns a stored Taobao order into a sale bill of the local books. MakeSaleBill first has
 * ReadLines match the order's items to local products and add up the amounts, then reads the
 * order's head for the remark and the postage. Save writes the bill and, if there is postage, a
 * journal entry in one transaction, so both exist or neither does. The Result carries the outcome,
 * the numbers drawn and an error text back through these steps.
 */
#include "CTBOrderBillBLL.h"

#include "BllTexts.h"
#include "CAccountBLL.h"
#include "CNetDataBLL.h"
#include "CProductsBLL.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "Money.h"
#include "ScopedTransaction.h"

#include <vector>

namespace {

// The values stay text as they were read; price and quantity go into the bill unchanged and are
// converted only for the sums.
struct OrderLine {
    QString numIid, outerId, skuId, title, skuProperties, price, num, payment;
};

// Rounds first and then prints a fixed number of decimals, so 12.5 with two decimals gives
// "12.50".
QString Decimals(double value, int decimals)
{
    return QString::number(Money::Round(value, decimals), 'f', decimals);
}

// The line rows first, whole: matching a line may write products and
// mappings, which must not run under an open read of the same rows.
std::vector<OrderLine> LineRows(CppSQLite3DB& db, const QString& tid)
{
    std::vector<OrderLine> rows;
    long count = 0;
    QString err;
    CppSQLite3Query q = CNetDataBLL().GetOrderBillItemByID(db, tid, count, err);
    // A null query gives the same empty list as an order without items, and MakeSaleBill reports
    // NoLines for both.
    if (q.isNull())
        return rows;
    for (; !q.eof(); q.nextRow()) {
        rows.push_back({q.getStringField(QStringLiteral("num_iid")), q.getStringField(QStringLiteral("outer_id")),
                        q.getStringField(QStringLiteral("sku_id")), q.getStringField(QStringLiteral("title")),
                        q.getStringField(QStringLiteral("sku_properties_name")),
                        q.getStringField(QStringLiteral("price")), q.getStringField(QStringLiteral("num")),
                        q.getStringField(QStringLiteral("payment"))});
    }
    return rows;
}

// Starts from a fresh Result, so bill numbers drawn before the exception do not reach the caller.
CTBOrderBillBLL::Result Failure(const CppSQLite3Exception& e)
{
    CTBOrderBillBLL::Result result;
    result.outcome = CTBOrderBillBLL::Outcome::Failed;
    result.errText = e.errorMessage();
    CSuperLog::WriteLog(QStringLiteral("订单生成销售单异常！"), LOG_LEVEL_INFO, true);
    CSuperLog::WriteLog(result.errText, LOG_LEVEL_INFO, true);
    return result;
}

}  // namespace

// The rate is the due amount in percent of the bill amount, taken from the unrounded sums: 150 due
// on 200 gives "75.00". A bill amount of zero gives 100 and avoids the division.
CTBOrderBillBLL::Head CTBOrderBillBLL::HeadValues(double billAmount, double dueAmount, int moneyDecimals)
{
    const double rate = Money::IsZero(billAmount) ? 100.0 : dueAmount / billAmount * 100.0;
    return {Decimals(billAmount, moneyDecimals), Decimals(dueAmount, moneyDecimals), Decimals(rate, 2)};
}

QString CTBOrderBillBLL::Remark(const QString& tid, const QString& buyerNick, QString buyerMessage, QString buyerMemo,
                                QString sellerMemo)
{
    QString remark = QStringLiteral("淘宝订单号：%1 买家昵称：%2  ").arg(tid, buyerNick);
    // Texts of one character or none are left out together with their heading; the length is taken
    // after GetSafeString has worked on the text.
    const auto append = [&remark](const QString& lead, QString text) {
        CSysBLL::GetSafeString(text);
        if (text.size() > 1)
            remark += lead + text;
    };
    append(QStringLiteral(" 买家留言:"), std::move(buyerMessage));
    append(QStringLiteral(" 买家备注:"), std::move(buyerMemo));
    append(QStringLiteral(" 卖家备注:"), std::move(sellerMemo));
    return remark;
}

// The sums are reset here, but lines is only appended to, so the caller must pass it empty. False
// means that no line was added.
bool CTBOrderBillBLL::ReadLines(CppSQLite3DB& db, const QString& tid, BillLines& lines, double& amount, double& due)
{
    CNetDataBLL net;
    CProductsBLL products;
    amount = 0;
    due = 0;
    for (const OrderLine& row : LineRows(db, tid)) {
        const QString productId =
            net.GetLocalProdID(db, row.numIid, row.outerId, row.skuId, row.title, row.skuProperties);
        // A line no product could be had for keeps the item's own code and
        // name; the bill's save then finds or makes that product.
        QString code = row.outerId;
        QString name = QStringLiteral("%1 %2").arg(row.title, row.skuProperties).trimmed();
        // toInt gives 0 for an empty or non-numeric ID, so such a line keeps the code and name of
        // the item.
        if (productId.toInt() > 0) {
            CppSQLite3Query product = products.GetProductsByID(db, productId.toInt());
            if (!product.isNull() && !product.eof()) {
                code = product.getStringField(QStringLiteral("ProductCode"));
                name = product.getStringField(QStringLiteral("ProductName"));
            }
        }
        // The bill amount is price times quantity, while the due amount is what was paid for the
        // line. Three pieces at 10 with a payment of 27 add 30 and 27, which HeadValues turns into
        // a rate of 90.
        const double lineAmount = Money::FromText(row.price) * Money::FromText(row.num);
        amount += lineAmount;
        due += Money::FromText(row.payment);
        lines.push_back({code, name, QString(), row.price, row.num, Money::Text8(lineAmount),
                         QString::fromUtf8(kLineRemark), QString()});
    }
    return !lines.empty();
}

// Each way of failing has its own outcome: NoLines, NoOrder, those of Save, and Failed for a
// database exception. The lines are read before the order's head, so an order missing altogether
// is reported as NoLines.
CTBOrderBillBLL::Result CTBOrderBillBLL::MakeSaleBill(CppSQLite3DB& db, const QString& tid, const Settings& settings)
{
    Result result;
    try {
        BillLines lines;
        double amount = 0;
        double due = 0;
        if (!ReadLines(db, tid, lines, amount, due)) {
            result.outcome = Outcome::NoLines;
            return result;
        }
        QString err;
        CppSQLite3Query order = CNetDataBLL().GetOrderBillByID(db, tid, err);
        if (order.isNull() || order.eof()) {
            result.outcome = Outcome::NoOrder;
            result.errText = err;
            return result;
        }
        const QString remark = Remark(tid, order.getStringField(QStringLiteral("buyer_nick")),
                                      order.getStringField(QStringLiteral("buyer_message")),
                                      order.getStringField(QStringLiteral("buyer_memo")),
                                      order.getStringField(QStringLiteral("seller_memo")));
        const double postFee = Money::FromText(order.getStringField(QStringLiteral("post_fee")));
        // The order's read is closed before Save starts writing; everything needed from it has
        // been copied by now.
        order.finalize();
        result = Save(db, tid, settings, lines, HeadValues(amount, due, settings.moneyDecimals), remark, postFee);
        if (result.outcome != Outcome::Saved) {
            // Rolled back: the numbers drawn were never taken.
            result.billCode.clear();
            result.freightCode.clear();
        }
        return result;
    } catch (const CppSQLite3Exception& e) {
        // Reading and matching come before the bill's unit: what they made
        // stays, as a later order of the same item finds it again.
        return Failure(e);
    }
}

// Every return before the commit leaves the transaction uncommitted, so the bill, the journal
// entry and the changes to the number series are dropped together.
CTBOrderBillBLL::Result CTBOrderBillBLL::Save(CppSQLite3DB& db, const QString& tid, const Settings& settings,
                                              const BillLines& lines, const Head& head, const QString& remark,
                                              double postFee)
{
    Result result;
    CSysBLL sys;
    const QString saleSeries = QString::fromLatin1(kSaleSeries);
    const QString date = settings.billDate;
    try {
        ScopedTransaction unit(db);
        result.billCode = sys.GetBillCode(db, saleSeries, date);
        if (result.billCode.isEmpty()) {
            result.outcome = Outcome::BillFailed;
            return result;
        }
        CNetDataBLL net;
        // Clothing shops and others have their own bill writer with the same arguments. The due
        // amount is passed twice, before and after the discount rate, and both places must stay in
        // step.
        const int saved =
            settings.clothing
                ? net.InsertTBBillToClthBill(db, result.billCode, date, head.billAmount, head.dueAmount,
                                             head.discountRate, head.dueAmount, remark, lines, int(lines.size()),
                                             settings.userName, tid, result.errText)
                : net.InsertTBBillToSaleBill(db, result.billCode, date, head.billAmount, head.dueAmount,
                                             head.discountRate, head.dueAmount, remark, lines, int(lines.size()),
                                             settings.userName, tid, result.errText);
        // Only a negative result counts as a failure; zero is accepted.
        if (saved < 0) {
            result.outcome = Outcome::BillFailed;
            return result;
        }
        // The series is moved on only after the bill is written, and within the same transaction,
        // so a failed bill uses up no number.
        sys.UpDateBillCode(db, saleSeries, date);
        // Without postage there is no journal entry and freightCode stays empty, which is a normal
        // result.
        if (!Money::IsZero(postFee)) {
            const QString journalSeries = QString::fromLatin1(kJournalSeries);
            result.freightCode = sys.GetBillCode(db, journalSeries, date);
            // An empty journal number is treated like a failed booking. The postage is booked with
            // a minus sign, so a fee of 12 is entered as -12, and the remark in its note ties the
            // entry to the order.
            const int booked =
                result.freightCode.isEmpty()
                    ? -1
                    : CAccountBLL().InsertAccount(db, QString::fromUtf8(kFreightKind), date, result.freightCode,
                                                  QString::fromUtf8(kFreightNote) + remark,
                                                  QString::fromUtf8(CNetDataBLL::kNetCustomer),
                                                  QString::fromUtf8(kFreightItem), -postFee, result.errText);
            if (booked < 0) {
                // The sale bill already written above is given up as well, so no bill remains
                // without its postage.
                result.outcome = Outcome::FreightFailed;
                return result;
            }
            sys.UpDateBillCode(db, journalSeries, date);
        }
        unit.commit();
        // Saved is set only after the commit has returned; if it throws, the handler below reports
        // Failed.
        result.outcome = Outcome::Saved;
        return result;
    } catch (const CppSQLite3Exception& e) {
        return Failure(e);
    }
}
