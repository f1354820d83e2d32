#pragma once
#include <BillLines.h>

#include <QString>

class CppSQLite3DB;

// Turns one listed refund into a return bill: a sale of the marketplace
// customer with the returned quantity negative, saved by the business
// library, which marks the refund converted in the same unit. No widgets;
// the refund dialog hands in the texts of its item row.
class CTBRefundBill {
public:
    static constexpr double kMinQuantity = 0.1;
    static constexpr const char* kLineRemark = "淘宝退货";
    static constexpr const char* kNoProduct = "未找到本地货品";
    static constexpr const char* kNoRefund = "退货单不存在";
    static constexpr const char* kSaveFailed = "生成退货单失败";

    // The item row as the grid shows it.
    struct Row {
        QString refundId;
        QString price;
        QString quantity;
        QString refunded;
    };
    struct Settings {
        int priceDecimals = 2;
        int countDecimals = 2;
        int moneyDecimals = 2;
        bool clothing = false;  // the clothing-trade mode saves a clothing bill
        QString operatorName;   // the bill's operator, as the bill pages write it
    };
    // The amounts of the bill, as texts.
    struct Amounts {
        QString price;     // unit price, price decimals
        QString quantity;  // minus the returned quantity, quantity decimals
        QString amount;    // the line and the bill amount: price x quantity, money decimals
        QString refunded;  // minus the refunded amount: after discount and received
        QString rate;      // discount rate in per cent
    };
    enum class Outcome { Made, AlreadyMade, Refused, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString reason;    // for Failed
        QString billCode;  // for Made
        QString message;   // the library's own text of a save it refused
        [[nodiscard]] bool ok() const { return outcome == Outcome::Made || outcome == Outcome::AlreadyMade; }
    };

    // A quantity the grid's text allows a return of.
    [[nodiscard]] static bool IsReturnQuantity(const QString& quantity);
    [[nodiscard]] static Amounts AmountsOf(const Row& row, const Settings& settings);
    // The remark of the bill.
    [[nodiscard]] static QString Remark(const QString& buyerNick, const QString& tid);

    // Refused for a quantity below kMinQuantity; AlreadyMade (nothing
    // written) for a refund converted earlier. A database failure of the
    // look-ups reaches the caller as the wrapper's exception.
    [[nodiscard]] static Result Create(CppSQLite3DB& db, const Row& row, const Settings& settings);
};
