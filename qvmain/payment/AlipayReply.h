#pragma once
#include <QString>

// One reply of the payment gateway, parsed as XML. Values come only from
// their own elements: an echoed "T" or code name elsewhere decides nothing.
struct AlipayReply {
    bool parsed = false;   // a well-formed document with a root element
    bool success = false;  // the root's is_success is "T"
    QString code;          // the root's error, else response's result_code
    QString account;
    QString mobile;
    QString state;
    QString tradeNo;
    QString tradeStatus;

    [[nodiscard]] static AlipayReply Parse(const QString& text);
};

// The results of the four requests, read from a reply.
namespace AlipayResults {
// 1 bound, 0 not (state "2", no account, no success, no answer).
[[nodiscard]] int BindUser(const AlipayReply& reply);
// 1 accepted; -1 .. -6 the gateway's refusals; 0 anything else.
[[nodiscard]] int BindAccount(const AlipayReply& reply);
// 1 paid; -1 .. -8 the gateway's refusals; 0 an unknown outcome
// (ERROR_TIMEOUT, an unknown code, no answer).
[[nodiscard]] int Pay(const AlipayReply& reply);
// What a query says of a trade.
enum class Trade { Paid, NotPaid, Unknown };
// Paid needs "T" and, when a status is given, TRADE_SUCCESS or
// TRADE_FINISHED; a trade still waiting for the buyer, or no answer, is
// Unknown; any other answer NotPaid.
[[nodiscard]] Trade Query(const AlipayReply& reply);
}  // namespace AlipayResults
