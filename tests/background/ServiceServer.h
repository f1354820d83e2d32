#pragma once
#include <QString>
#include <QTemporaryDir>

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The whole web service as one test server: HTTPS on 127.0.0.1 only, with
// a self-signed certificate made for the run (openssl), or plain HTTP for
// the services spoken over http. Every request is recorded; each path
// answers what the test set for it (200 and an empty body when nothing was
// set).
class ServiceServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Announce twice the body's length, send the body and hang up: a
        // transfer cut short.
        bool cut = false;
        // Send the body in chunks, announcing no length.
        bool chunked = false;
        // Announce the length, then send 5000 bytes every that many ms.
        int slowMs = 0;
    };
    using Handler = std::function<Reply(const httplib::Request&)>;
    struct Recorded {
        std::string method;
        std::string path;
        std::string target;  // path and query as sent
        std::string body;
        httplib::Params params;  // decoded query or form values
    };

    enum class Transport { Tls, Plain };
    explicit ServiceServer(Transport transport = Transport::Tls);
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    [[nodiscard]] bool ok() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_plain ? QStringLiteral("http") : QStringLiteral("https")).arg(m_port);
    }
    // The certificate a client must trust (PEM); a second one it is not.
    [[nodiscard]] QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    [[nodiscard]] QString otherCertificate() const { return m_dir.filePath(QStringLiteral("other.pem")); }

    void answer(const std::string& path, Handler handler);
    void answer(const std::string& path, std::string body, int status = 200);

    [[nodiscard]] std::vector<Recorded> requests();
    [[nodiscard]] std::vector<Recorded> requests(const std::string& path);
    [[nodiscard]] std::vector<std::string> paths();
    void clear();

private:
    void Serve(const httplib::Request& req, httplib::Response& res);

    QTemporaryDir m_dir;
    std::unique_ptr<httplib::Server> m_server;
    bool m_plain = false;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::vector<Recorded> m_requests;
};

// Form values of a POST body (a=b&c=d, percent-decoded).
[[nodiscard]] httplib::Params FormValues(const std::string& body);
