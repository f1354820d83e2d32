#pragma once
#include "BackgroundFixture.h"
#include "HeadlessMainServices.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A reply of the payment gateway, built from the reader's own element names.
[[nodiscard]] std::string GatewayReply(bool success, const std::string& error = {},
                                       const std::vector<std::pair<const char*, std::string>>& response = {});

// A program folder whose QVMain.ini points the payment gateway at the local
// stand-in and holds a contract's values; an administrator logged in.
// The stand-in answers each service from its queue of replies, then with
// its fallback.
class GatewayFixture : public BackgroundFixture {
protected:
    static constexpr char kPartner[] = "2088000000000001";
    static constexpr char kAgent[] = "JHB00000000000000000000001";
    static constexpr char kKey[] = "abcdefghij0123456789abcdefghij01";
    static constexpr char kPath[] = "/cooperate/gateway.do";
    static constexpr char kUser[] = "mobile.barcodeprod.user";
    static constexpr char kPay[] = "mobile.barcodeprod.pay";
    static constexpr char kQuery[] = "mobile.barcodeprod.query";

    void SetUp() override;
    void TearDown() override;

    // Replies of one service, in turn.
    void Queue(const std::string& service, std::vector<std::string> replies);
    void Fallback(const std::string& service, std::string reply);
    // The form values of the requests of one service, in order.
    [[nodiscard]] std::vector<httplib::Params> Sent(const std::string& service);
    [[nodiscard]] int Uses(const QString& funNo);
    [[nodiscard]] static QDateTime FixedNow() { return QDateTime(QDate(2012, 5, 6), QTime(10, 0, 0)); }

    std::unique_ptr<HeadlessMainServices> main;

private:
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::string>> m_queues;
    std::map<std::string, std::string> m_fallbacks;
};
