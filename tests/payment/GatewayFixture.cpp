#include "GatewayFixture.h"

#include <AlipayReplyNames.h>
#include <IniFile.h>

// Texts go in without XML escaping, so a value must not hold markup characters unless the test
// wants them read as markup.
std::string GatewayReply(bool success, const std::string& error,
                         const std::vector<std::pair<const char*, std::string>>& response)
{
    using namespace AlipayReplyNames;
    const auto element = [](const char* name, const std::string& text) {
        return std::string("<") + name + ">" + text + "</" + name + ">";
    };
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><alipay>";
    out += element(kSuccess, success ? "T" : "F");
    if (!error.empty())
        out += element(kError, error);
    // An empty list leaves the response element out altogether instead of writing an empty one.
    if (!response.empty()) {
        std::string inner;
        for (const auto& [name, value] : response)
            inner += element(name, value);
        out += element(kResponse, inner);
    }
    return out + "</alipay>";
}

void GatewayFixture::SetUp()
{
    BackgroundFixture::SetUp();
    const QString server_ = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const std::pair<const char*, QString> settings[] = {
        {"AlipayGatewayHost", server_},
        {"AlipayPartnerId", QString::fromLatin1(kPartner)},
        {"AlipayAgentCode", QString::fromLatin1(kAgent)},
        {"AlipaySignKey", QString::fromLatin1(kKey)},
    };
    for (const auto& [key, value] : settings)
        ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QString::fromLatin1(key), value));
    server.answer(kPath, [this](const httplib::Request& req) {
        const httplib::Params form = FormValues(req.body);
        const auto it = form.find("service");
        // A form without a service field is looked up under the empty name.
        const std::string service = it == form.end() ? std::string() : it->second;
        std::lock_guard lock(m_mutex);
        auto& queue = m_queues[service];
        if (!queue.empty()) {
            ServiceServer::Reply reply{200, queue.front()};
            queue.pop_front();
            return reply;
        }
        // A service with no fallback set gets status 200 with an empty body, because operator[]
        // creates an empty string.
        return ServiceServer::Reply{200, m_fallbacks[service]};
    });
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main->m_strUserGUID = QStringLiteral("0A1B-22");
}

// Members die in reverse order of declaration, so without this reset the reply maps would go
// before main.
void GatewayFixture::TearDown() { main.reset(); }

void GatewayFixture::Queue(const std::string& service, std::vector<std::string> replies)
{
    std::lock_guard lock(m_mutex);
    for (std::string& r : replies)
        m_queues[service].push_back(std::move(r));
}

void GatewayFixture::Fallback(const std::string& service, std::string reply)
{
    std::lock_guard lock(m_mutex);
    m_fallbacks[service] = std::move(reply);
}

std::vector<httplib::Params> GatewayFixture::Sent(const std::string& service)
{
    std::vector<httplib::Params> out;
    for (const ServiceServer::Recorded& r : server.requests(kPath)) {
        httplib::Params form = FormValues(r.body);
        const auto it = form.find("service");
        if (it != form.end() && it->second == service)
            out.push_back(std::move(form));
    }
    return out;
}

int GatewayFixture::Uses(const QString& funNo)
{
    // SUM over no rows is NULL; COALESCE turns that into 0 for a function not yet counted.
    return statsDb.execScalar(QStringLiteral("SELECT COALESCE(SUM(UseTimes), 0) FROM OperateInfo WHERE FunNo=?;"),
                              {funNo});
}
