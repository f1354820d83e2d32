/*
 * Runs an HTTPS server on its own thread, answers posts as a test has told it to and keeps the
 * last request for checking. The constructor makes the certificates, binds a free port, starts the
 * thread and stores the port last, so ok() holds only after every step has succeeded. One mutex
 * guards the request, code and status shared by handler and test.
 */
#include "MailServer.h"

#include "TestCertificate.h"

#include <chrono>

MailServer::MailServer()
{
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    if (!MakeTestCertificate(certificate(), key) ||
        !MakeTestCertificate(otherCertificate(), m_dir.filePath(QStringLiteral("other-key.pem"))))
        return;
    m_server = std::make_unique<httplib::SSLServer>(certificate().toLocal8Bit().constData(),
                                                    key.toLocal8Bit().constData());
    if (!m_server->is_valid())
        return;
    m_server->Post("/api/portal.do", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        ++m_requests;
        m_last = req;
        res.status = m_status;
        // Appended piece by piece: "literal" + string + "literal" trips a
        // false -Wrestrict of GCC 12's optimiser.
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><returnCode>";
        body.append(m_code).append("</returnCode><message>ok</message>");
        res.set_content(body, "text/xml; charset=utf-8");
    });
    const int port = m_server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits for the accept loop, so that a destructor running right after this finds a server that
    // stop() can end.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_port = port;
}

MailServer::~MailServer()
{
    if (m_server)
        m_server->stop();
    // No thread exists if the constructor returned early. Otherwise stop() must come first,
    // because listening ends only then.
    if (m_thread.joinable())
        m_thread.join();
}

void MailServer::setReturnCode(const std::string& code)
{
    std::lock_guard lock(m_mutex);
    m_code = code;
}

void MailServer::setStatus(int status)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
}

httplib::Request MailServer::lastRequest()
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

void MailServer::reset()
{
    std::lock_guard lock(m_mutex);
    m_requests = 0;
    m_last = {};
    // Swapped in from a temporary: assigning the literal trips the same
    // false -Wrestrict as above.
    std::string("0").swap(m_code);
    m_status = 200;
}

// A missing field and an empty one both give an empty string.
std::string MailServer::lastValue(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    return m_last.has_param(key.c_str()) ? m_last.get_param_value(key.c_str()) : std::string();
}
