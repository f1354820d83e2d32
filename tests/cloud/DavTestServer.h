#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One request as the test server read it: the head, the body left to the
// handler (it may stream, stall or refuse it).
struct DavRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case

    [[nodiscard]] std::string header(const std::string& name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class DavConnection {
public:
    virtual ~DavConnection() = default;
    // Up to max bytes of the body; 0 at its end or when the peer left.
    virtual long read(char* buffer, long max) = 0;
    virtual bool write(const std::string& bytes) = 0;
    // True when the peer closed the connection within waitMs.
    virtual bool peerClosed(int waitMs) = 0;
};

// A small HTTP/1.1 server on 127.0.0.1 at a free port, plain or TLS, one
// request per connection, each connection on its own thread, at most
// kMaxConnections in its life. The WebDAV methods are the handler's.
class DavTestServer {
public:
    static constexpr int kMaxConnections = 400;
    using Handler = std::function<void(const DavRequest&, DavConnection&)>;

    explicit DavTestServer(Handler handler, const QString& certFile = {}, const QString& keyFile = {});
    ~DavTestServer();
    DavTestServer(const DavTestServer&) = delete;
    DavTestServer& operator=(const DavTestServer&) = delete;

    [[nodiscard]] bool ok() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] bool stopping() const { return m_stop.load(); }
    [[nodiscard]] int connections() const { return m_connections.load(); }
    [[nodiscard]] std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

    // Writes a whole answer with Content-Length and "Connection: close".
    static void Respond(DavConnection& conn, int status, const std::string& body = {},
                        const std::vector<std::string>& headers = {});
    // Reads and drops the body the request announced.
    static void Drain(const DavRequest& request, DavConnection& conn);

private:
    void acceptLoop();
    void serve(int fd);

    Handler m_handler;
    void* m_ssl = nullptr;  // SSL_CTX*
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};
