/*
 * Runs an httplib server on a loopback port picked by the system, on a thread of its own, and
 * answers from a table the test fills. A request goes through Serve, which records it and copies
 * the handler for its path under the mutex, then builds the reply with the mutex released. The
 * test's thread reads copies of the records under the same mutex. The port is stored last in the
 * constructor, so it stays 0 when a start-up step fails.
 */
#include "ServiceServer.h"

#include "TestCertificate.h"

#include <algorithm>
#include <chrono>

ServiceServer::ServiceServer(Transport transport) : m_plain(transport == Transport::Plain)
{
    if (m_plain) {
        m_server = std::make_unique<httplib::Server>();
    } else {
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        if (!MakeTestCertificate(certificate(), key) ||
            !MakeTestCertificate(otherCertificate(), m_dir.filePath(QStringLiteral("other-key.pem"))))
            return;
        // The byte arrays are temporaries that live until this statement ends, so the pointers
        // hold while the server loads both files.
        m_server = std::make_unique<httplib::SSLServer>(certificate().toLocal8Bit().constData(),
                                                        key.toLocal8Bit().constData());
    }
    if (!m_server->is_valid())
        return;
    // One request per connection, so no idle connection keeps a server thread waiting at the stop.
    m_server->set_keep_alive_max_count(1);
    const auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
    m_server->Get(".*", serve);
    m_server->Post(".*", serve);
    const int port = m_server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() works only on a running server; returning earlier could leave the destructor joining
    // a thread that goes on listening.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_port = port;
}

ServiceServer::~ServiceServer()
{
    // Stopping first makes the listening call return; the join then ends before the members Serve
    // uses are destroyed.
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void ServiceServer::Serve(const httplib::Request& req, httplib::Response& res)
{
    // A copy, so the handler can block or the test can replace it without holding up the mutex.
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        Recorded r{req.method, req.path, req.target, req.body, req.params};
        // For a POST the values come from the body alone; those of the query are replaced.
        if (req.method == "POST")
            r.params = FormValues(req.body);
        m_requests.push_back(std::move(r));
        if (const auto it = m_handlers.find(req.path); it != m_handlers.end())
            handler = it->second;
    }
    const Reply reply = handler ? handler(req) : Reply{};
    res.status = reply.status;
    if (reply.cut) {
        const std::string body = reply.body;
        // With a body of 4 bytes 8 are announced: the call at offset 0 sends 4, the call at offset
        // 4 returns false, which breaks the transfer off.
        res.set_content_provider(body.size() * 2, "text/plain; charset=utf-8",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < body.size())
                                         sink.write(body.data() + offset, body.size() - offset);
                                     return offset < body.size();
                                 });
        return;
    }
    if (reply.slowMs > 0) {
        const std::string body = reply.body;
        const int pause = reply.slowMs;
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [body, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                     // 12000 bytes go out as 5000, 5000 and 2000, with the pause
                                     // before each piece.
                                     sink.write(body.data() + offset, std::min<size_t>(body.size() - offset, 5000));
                                     return true;
                                 });
        return;
    }
    if (reply.chunked) {
        const std::string body = reply.body;
        res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            sink.write(body.data() + offset, std::min<size_t>(body.size() - offset, 5000));
            return true;
        });
        return;
    }
    res.set_content(reply.body, "text/plain; charset=utf-8");
}

void ServiceServer::answer(const std::string& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

void ServiceServer::answer(const std::string& path, std::string body, int status)
{
    answer(path, [body = std::move(body), status](const httplib::Request&) { return Reply{status, body}; });
}

std::vector<ServiceServer::Recorded> ServiceServer::requests()
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<ServiceServer::Recorded> ServiceServer::requests(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    std::vector<Recorded> out;
    for (const Recorded& r : m_requests) {
        if (r.path == path)
            out.push_back(r);
    }
    return out;
}

std::vector<std::string> ServiceServer::paths()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const Recorded& r : m_requests)
        out.push_back(r.method + " " + r.path);
    return out;
}

void ServiceServer::clear()
{
    std::lock_guard lock(m_mutex);
    // Only the records go; the answers set stay.
    m_requests.clear();
}

httplib::Params FormValues(const std::string& body)
{
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    return params;
}
