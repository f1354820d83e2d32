/*
 * Converts one refund row into a return bill with negated quantity and amounts. Create reads the
 * stored refund, resolves its local product, has AmountsOf work out the figures and passes one
 * bill line to the business library. Each step that cannot go on returns early with an outcome, so
 * the save is reached only with a named product. Numbers travel as texts, and Number turns them
 * back wherever they are calculated with.
 */
#include "CTBRefundBill.h"

#include <CNetDataBLL.h>
#include <CProductsBLL.h>
#include <CSysBLL.h>
#include <NumberText.h>

#include <cmath>

namespace {

double Number(QString text)
{
    double value = 0;
    ParseMoney(text, value);
    return value;
}

// A refund of an item without variants is stored with "false" for its SKU
// texts; looked up as such it would miss the item's link and make a new
// product named after "false".
QString NoSkuAsEmpty(const QString& text) { return text == QLatin1String("false") ? QString() : text; }

CTBRefundBill::Result Failed(const char* reason)
{
    return {CTBRefundBill::Outcome::Failed, QString::fromUtf8(reason), {}, {}};
}

}  // namespace

// The limit itself passes: "0.1" is accepted, while "0.05", zero and negative quantities are not.
bool CTBRefundBill::IsReturnQuantity(const QString& quantity) { return Number(quantity) >= kMinQuantity; }

QString CTBRefundBill::Remark(const QString& buyerNick, const QString& tid)
{
    return QStringLiteral("淘宝网退货单，买家ID：%1,淘宝单号：%2").arg(buyerNick, tid);
}

CTBRefundBill::Amounts CTBRefundBill::AmountsOf(const Row& row, const Settings& settings)
{
    Amounts a;
    a.price = FormatDecimal(Number(row.price), settings.priceDecimals);
    a.quantity = FormatDecimal(-Number(row.quantity), settings.countDecimals);
    // The line amount is what the bill shows: the two texts multiplied.
    a.amount = FormatDecimal(Number(a.price) * Number(a.quantity), settings.moneyDecimals);
    a.refunded = FormatDecimal(-Number(row.refunded), settings.moneyDecimals);
    a.rate = QStringLiteral("100.00");
    // The rate stays at 100.00 when both texts agree, and also when the amount is zero, which
    // would otherwise be the divisor. With price 50, quantity 2 and 80 refunded, the amount is
    // -100.00 and the refund -80.00; the minus signs cancel and the rate is 80.00. The two extra
    // factors offset each other almost exactly.
    const double amount = Number(a.amount);
    if (a.amount != a.refunded && std::fabs(amount) > 1e-9)
        a.rate = FormatDecimal(Number(a.refunded) / (amount * 1.00000001) * 100.000001, 2);
    return a;
}

CTBRefundBill::Result CTBRefundBill::Create(CppSQLite3DB& db, const Row& row, const Settings& settings)
{
    if (!IsReturnQuantity(row.quantity))
        return {Outcome::Refused, {}, {}, {}};
    CNetDataBLL net;
    CppSQLite3Query refund = net.GetRefundByID(db, row.refundId);
    if (refund.isNull())
        return Failed(kNoProduct);
    if (refund.eof())
        return Failed(kNoRefund);
    const QString billDate =
        CSysBLL::CTime2CString(CSysBLL::CString2CTime(refund.getStringField(QStringLiteral("modified"))));
    const QString remark = Remark(refund.getStringField(QStringLiteral("buyer_nick")),
                                  refund.getStringField(QStringLiteral("tid")));
    // Tested before the product look-up, which can create a product: a refund converted earlier
    // must leave nothing new behind.
    if (refund.getStringField(QStringLiteral("local_status")) == QLatin1String("1"))
        return {Outcome::AlreadyMade, {}, {}, {}};
    const QString numIid = refund.getStringField(QStringLiteral("num_iid"));
    const QString skuId = NoSkuAsEmpty(refund.getStringField(QStringLiteral("sku_id")));
    const QString skuVal = NoSkuAsEmpty(refund.getStringField(QStringLiteral("sku_val")));
    const QString title = refund.getStringField(QStringLiteral("title"));
    const QString outerId = refund.getStringField(QStringLiteral("outer_id"));
    refund.finalize();

    const QString productId = net.GetLocalProdID(db, numIid, outerId, skuId, title, skuVal);
    if (productId.isEmpty())
        return Failed(kNoProduct);
    QString code;
    QString name;
    CppSQLite3Query product = CProductsBLL().GetProductsByID(db, productId.toInt());
    if (!product.eof()) {
        code = product.getStringField(QStringLiteral("ProductCode"));
        name = product.getStringField(QStringLiteral("ProductName"));
    }
    product.finalize();
    // The emptiness test below comes after this call, so it judges the name the bill line will
    // carry. It also catches a product that was not found, whose name is still empty.
    CSysBLL::GetSafeString(name);
    if (name.isEmpty())
        return Failed(kNoProduct);
    CSysBLL::GetSafeString(code);

    const Amounts a = AmountsOf(row, settings);
    const BillLines lines = {
        {code, name, QString(), a.price, a.quantity, a.amount, QString::fromUtf8(kLineRemark), QString()}};
    QString billCode;  // empty: the library draws the next number and takes it
    QString err;
    // Both calls take the same arguments, so a change to one belongs in the other. The refunded
    // amount goes in twice, as the sum after discount and as the sum received.
    const int saved =
        settings.clothing
            ? net.InsertRefundToClthBill(db, billCode, billDate, a.amount, a.refunded, a.rate, a.refunded, remark,
                                         lines, 1, settings.operatorName, row.refundId, err)
            : net.InsertRefundToSaleBill(db, billCode, billDate, a.amount, a.refunded, a.rate, a.refunded, remark,
                                         lines, 1, settings.operatorName, row.refundId, err);
    // Only negative results count as failure. The reason stays the fixed text, and the library's
    // own goes into message.
    if (saved <= -1) {
        Result r = Failed(kSaveFailed);
        r.message = err;
        return r;
    }
    return {Outcome::Made, {}, billCode, {}};
}
