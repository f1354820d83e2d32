#pragma once
#include <ServiceHosts.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class AlipayParameters;

// The four signed requests of the barcode cashier to the payment gateway:
// which account is bound, bind or unbind one, charge a payment barcode, and
// ask whether a trade went through. No state between calls and no widgets:
// the dialogs call it on a worker thread.
//
// A body is the parameters in ascending name order from "_input_charset",
// empty optional ones left out, then "&sign_type=MD5&sign=" and the
// lower-case MD5 of the GBK bytes of the plain parameters followed by the
// signing key. Values the user typed are sent percent-encoded. The key is
// never sent and never logged.
class AlipayGateway {
public:
    static constexpr char kPath[] = "/cooperate/gateway.do?";
    static constexpr int kTimeoutMs = 30000;

    // hosts: the gateway and the contract's values; machineId the
    // installation's identifier; clock the local time of create_date.
    AlipayGateway(ServiceHosts hosts, QString machineId, std::function<QDateTime()> clock = {});

    // All of partner, agent code and signing key are set; without them no
    // request is sent.
    [[nodiscard]] bool IsConfigured() const;

    // The bodies as sent.
    [[nodiscard]] QByteArray QueryBindUserBody() const;
    [[nodiscard]] QByteArray BindAccountBody(const QString& account, const QString& mobile, bool bind) const;
    [[nodiscard]] QByteArray PayByBarcodeBody(const QString& barcode, const QString& amount,
                                              const QString& outOrderNo, const QString& goods,
                                              const QString& shopName) const;
    [[nodiscard]] QByteArray QueryTradeBody(const QString& tradeNo, const QString& outOrderNo) const;

    // 1 when an account is bound, else 0; account and mobile are filled
    // when the reply carries the success flag. Logs the body.
    int QueryBindUser(QString& account, QString& mobile) const;
    // 1 accepted (the holder confirms by SMS); -1 .. -6 refused; 0 no answer.
    int BindAccount(const QString& account, const QString& mobile, bool bind) const;
    // 1 paid, -8 waiting for the customer's SMS, -1 .. -7 refused, 0 an
    // unknown outcome; tradeNo gets the gateway's trade number.
    int PayByBarcode(const QString& barcode, const QString& amount, const QString& outOrderNo, const QString& goods,
                     const QString& shopName, QString& tradeNo) const;
    // 1 paid, else -1.
    int QueryTrade(const QString& tradeNo, const QString& outOrderNo) const;
    // What a query says; Unknown for no answer or a trade still waiting.
    enum class TradeState { Paid, NotPaid, Unknown };
    [[nodiscard]] TradeState QueryTradeState(const QString& tradeNo, const QString& outOrderNo) const;

private:
    [[nodiscard]] QString CreateDate() const;
    [[nodiscard]] QByteArray Sign(const AlipayParameters& parameters) const;
    // The reply text, empty when none came (or not configured).
    [[nodiscard]] QString Post(const QByteArray& body) const;

    ServiceHosts m_hosts;
    QString m_machineId;
    std::function<QDateTime()> m_clock;
};
