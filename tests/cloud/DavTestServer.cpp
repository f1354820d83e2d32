/*
 * Accepts loopback connections, reads one request head from each and hands it to the handler
 * together with a connection for the body. An accept thread starts a worker per connection; the
 * worker does the TLS handshake if a certificate was given, parses the head, calls the handler and
 * closes the socket. The handler must write the answer itself, usually through Respond, after
 * Drain has taken the body. Handlers run on several threads at once, so state they share needs its
 * own lock.
 */
#include "DavTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Limits one blocking receive or send, so a silent peer cannot hold a worker, and the destructor
// that joins it, for good.
constexpr int kIoTimeoutSec = 10;
// Tested before a read, so the collected data can pass it by up to one 4096-byte buffer.
constexpr size_t kMaxHead = 64 * 1024;

// Borrows the socket and the TLS session; serve() creates both and releases them after this object
// is gone.
class SocketConnection : public DavConnection {
public:
    SocketConnection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}

    // End of stream, timeout and error all come back as 0, so callers need one test to stop.
    long rawRead(char* buffer, long max)
    {
        if (m_ssl) {
            const int n = SSL_read(m_ssl, buffer, int(max));
            return n > 0 ? n : 0;
        }
        const ssize_t n = ::recv(m_fd, buffer, size_t(max), 0);
        return n > 0 ? long(n) : 0;
    }

    long read(char* buffer, long max) override
    {
        // Body bytes that arrived with the head must go out first, or the body would lose its
        // start. With 100 pending and max 40, this returns 40 and keeps 60.
        if (!m_pending.empty()) {
            const long n = std::min<long>(max, long(m_pending.size()));
            std::memcpy(buffer, m_pending.data(), size_t(n));
            m_pending.erase(0, size_t(n));
            return n;
        }
        return rawRead(buffer, max);
    }

    bool write(const std::string& bytes) override
    {
        size_t sent = 0;
        // One send may take only part of the bytes. On a plain socket MSG_NOSIGNAL makes a
        // departed peer an error here instead of a signal that ends the test process.
        while (sent < bytes.size()) {
            long n = 0;
            if (m_ssl)
                n = SSL_write(m_ssl, bytes.data() + sent, int(bytes.size() - sent));
            else
                n = long(::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    bool peerClosed(int waitMs) override
    {
        // The client's unsent body may still wait in the buffer: ask for
        // its end of the stream, not for data.
        pollfd p{m_fd, POLLRDHUP, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        return (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

    // Reads the head; what follows it stays for read().
    bool readHead(DavRequest& request)
    {
        std::string data;
        char buffer[4096];
        size_t end = std::string::npos;
        // The whole text is searched again after a read because the blank line may be split
        // between two reads.
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > kMaxHead)
                return false;
            const long n = rawRead(buffer, sizeof buffer);
            if (n <= 0)
                return false;
            data.append(buffer, size_t(n));
        }
        // The 4 skips the blank line's own bytes; the rest is the start of the body.
        m_pending = data.substr(end + 4);
        const std::string head = data.substr(0, end);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t s1 = first.find(' ');
        const size_t s2 = first.find(' ', s1 + 1);
        // For "PUT /dav/a HTTP/1.1" s1 is 3 and s2 is 10, which gives the six characters of
        // "/dav/a" as target.
        if (s1 == std::string::npos || s2 == std::string::npos)
            return false;
        request.method = first.substr(0, s1);
        request.target = first.substr(s1 + 1, s2 - s1 - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string name = line.substr(0, colon);
            // DavRequest::header() looks names up as given, so callers must ask in lower case.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            // A repeated header keeps its last value.
            request.headers[name] = line.substr(v);
        }
        return true;
    }

private:
    int m_fd;
    SSL* m_ssl;
    std::string m_pending;
};

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 207: return "Multi-Status";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 507: return "Insufficient Storage";
    default: return "Status";
    }
}

}  // namespace

DavTestServer::DavTestServer(Handler handler, const QString& certFile, const QString& keyFile)
    : m_handler(std::move(handler))
{
    // Without a certificate the server speaks plain HTTP. Any early return from here on leaves
    // m_port at 0, so ok() is false and no thread runs.
    if (!certFile.isEmpty()) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || SSL_CTX_use_certificate_file(ctx, certFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1) {
            if (ctx)
                SSL_CTX_free(ctx);
            return;
        }
        m_ssl = ctx;
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then tells which.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 32) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

DavTestServer::~DavTestServer()
{
    // The order matters: once the acceptor has ended, no worker can be added while the list is
    // joined. The listening socket and the TLS context go last because those threads use them.
    m_stop.store(true);
    if (m_acceptor.joinable())
        m_acceptor.join();
    {
        std::lock_guard lock(m_mutex);
        for (std::thread& t : m_workers)
            t.join();
    }
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_ssl)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_ssl));
}

std::string DavTestServer::url(const std::string& path, const std::string& host) const
{
    return std::string(m_ssl ? "https://" : "http://") + host + ":" + std::to_string(m_port) + path;
}

void DavTestServer::acceptLoop()
{
    while (!m_stop.load() && m_connections.load() < kMaxConnections) {
        pollfd p{m_listen, POLLIN, 0};
        // The short wait lets the loop notice m_stop within about 50 ms when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_connections;
        std::lock_guard lock(m_mutex);
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

void DavTestServer::serve(int fd)
{
    // Set before the TLS handshake so that it is bounded too.
    timeval timeout{kIoTimeoutSec, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    SSL* ssl = nullptr;
    if (m_ssl) {
        ssl = SSL_new(static_cast<SSL_CTX*>(m_ssl));
        SSL_set_fd(ssl, fd);
        // A client that rejects the certificate ends here, and the handler never sees a request.
        if (SSL_accept(ssl) != 1) {
            SSL_free(ssl);
            ::close(fd);
            return;
        }
    }
    {
        SocketConnection conn(fd, ssl);
        DavRequest request;
        // An unreadable head closes the connection without an answer.
        if (conn.readHead(request))
            m_handler(request, conn);
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

void DavTestServer::Respond(DavConnection& conn, int status, const std::string& body,
                            const std::vector<std::string>& headers)
{
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    for (const std::string& h : headers)
        out += h + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    conn.write(out);
}

void DavTestServer::Drain(const DavRequest& request, DavConnection& conn)
{
    // A missing length reads as 0, so nothing is drained. Closing a socket with unread bytes can
    // reset the connection and cost the client the answer, hence the draining before Respond.
    long left = std::atol(request.header("content-length").c_str());
    char buffer[16384];
    while (left > 0) {
        const long n = conn.read(buffer, std::min<long>(left, sizeof buffer));
        if (n <= 0)
            return;
        left -= n;
    }
}
