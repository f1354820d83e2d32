#pragma once
#include "QvbllExport.h"

#include "BillLines.h"
#include "CppSQLite3DB.h"

#include <QString>

// Turns a stored marketplace order that the marketplace accepted as shipped
// into a local sale bill for the marketplace customer: the order's lines
// matched to local products (made when missing), the bill saved (ordinary,
// or clothing-trade in clothing mode), its number taken, and the buyer's
// postage booked as a journal entry, all in one unit. No window is shown
// here: the outcome says what the dialog tells the user.
class QVBLL_API CTBOrderBillBLL {
public:
    enum class Outcome {
        Saved,
        NoLines,        // the order has no line rows
        NoOrder,        // the order row is missing
        BillFailed,     // the bill was refused
        FreightFailed,  // the postage entry was refused
        Failed,         // a database failure
    };
    struct Settings {
        QString userName;      // the bill's operator
        QString billDate;      // "yyyy-mm-dd"
        int moneyDecimals = 2;
        bool clothing = false;  // clothing-trade bill
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString billCode;     // the saved bill's number
        QString freightCode;  // the postage entry's number (empty: none)
        QString errText;
    };
    // The head values the lines give.
    struct Head {
        QString billAmount;    // sum of price x quantity, money decimals
        QString dueAmount;     // sum of the lines' payments, also received
        QString discountRate;  // percent, two decimals
    };

    static constexpr const char* kSaleSeries = "XSD";
    static constexpr const char* kJournalSeries = "SZD";
    static constexpr const char* kLineRemark = "淘宝发货";
    static constexpr const char* kFreightItem = "运费";
    static constexpr const char* kFreightKind = "支出";
    static constexpr const char* kFreightNote = "买家承担邮费。";

    [[nodiscard]] Result MakeSaleBill(CppSQLite3DB& db, const QString& tid, const Settings& settings);

    // A bill amount of 0 has no discount to speak of: the rate is 100.
    [[nodiscard]] static Head HeadValues(double billAmount, double dueAmount, int moneyDecimals);
    // "淘宝订单号：… 买家昵称：…  " and each of the buyer's message, the
    // buyer's memo and the seller's memo that is longer than one character.
    [[nodiscard]] static QString Remark(const QString& tid, const QString& buyerNick, QString buyerMessage,
                                        QString buyerMemo, QString sellerMemo);

private:
    // The bill lines of the order and their two sums; false without lines.
    bool ReadLines(CppSQLite3DB& db, const QString& tid, BillLines& lines, double& amount, double& due);
    Result Save(CppSQLite3DB& db, const QString& tid, const Settings& settings, const BillLines& lines,
                const Head& head, const QString& remark, double postFee);
};
