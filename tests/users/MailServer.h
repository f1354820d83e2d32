#pragma once
#include <QString>
#include <QTemporaryDir>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The web service's mail action as a test server: HTTPS on 127.0.0.1 only,
// with a self-signed certificate made for the run (openssl). It records
// every request and answers the returnCode it is told to.
class MailServer {
public:
    MailServer();
    ~MailServer();
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    // False when the certificate could not be made or the server not started.
    [[nodiscard]] bool ok() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    // The certificate the client must trust (PEM).
    [[nodiscard]] QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // A second certificate the server does not use.
    [[nodiscard]] QString otherCertificate() const { return m_dir.filePath(QStringLiteral("other.pem")); }

    void setReturnCode(const std::string& code);
    void setStatus(int status);
    [[nodiscard]] int requests() const { return m_requests.load(); }
    [[nodiscard]] httplib::Request lastRequest();
    void reset();

    // The form values of the last request.
    [[nodiscard]] std::string lastValue(const std::string& key);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    httplib::Request m_last;
    std::string m_code = "0";
    int m_status = 200;
};
