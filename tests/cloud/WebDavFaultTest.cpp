// The cloud disk against servers that misbehave, one fault per case.
#include "DavTestServer.h"
#include "TempProgramFolder.h"
#include "WebDavDisk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

const QString kPassword = QStringLiteral("F4ult-口令-1192");

// The smallest listing that passes for a folder. It uses a default namespace while response() uses
// the "D:" prefix, so the client has to read names by namespace and not by prefix.
const std::string kRootListing =
    "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response><href>/dav/</href><propstat><prop>"
    "<resourcetype><collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
    "</multistatus>";

// The href goes into the XML as it stands, so callers must pass it percent-encoded and free of
// markup characters. Every entry claims 3 bytes; only the collection element tells a folder from a
// file.
std::string response(const std::string& href, bool folder)
{
    return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop><D:resourcetype>" +
           (folder ? "<D:collection/>" : "") +
           "</D:resourcetype><D:getcontentlength>3</D:getcontentlength></D:prop>"
           "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
}

// A server whose login works and whose other answers the case decides.
class FaultServer {
public:
    using Answer = std::function<void(const DavRequest&, DavConnection&, const DavTestServer&)>;
    explicit FaultServer(Answer answer)
        : m_answer(std::move(answer)),
          m_server([this](const DavRequest& r, DavConnection& c) {
              {
                  // The request is noted before it is answered, so saw() finds it even if the
                  // answer stalls. The lock ends with this block because a stalling answer would
                  // otherwise hold up other requests and saw().
                  std::lock_guard lock(m_mutex);
                  m_methods.push_back(r.method + " " + r.target);
              }
              // Depth 0 is what the login asks, so it succeeds in each case with any account.
              // Listings, with another depth, and the other methods go to the case's answer.
              if (r.method == "PROPFIND" && r.header("depth") == "0") {
                  DavTestServer::Drain(r, c);
                  DavTestServer::Respond(c, 207, kRootListing);
                  return;
              }
              // The server passes itself so that an answer can build addresses with its own port
              // or stop waiting when the server shuts down.
              m_answer(r, c, m_server);
          })
    {
    }
    [[nodiscard]] QString base() const { return QString::fromStdString(m_server.url("/dav/")); }
    [[nodiscard]] const DavTestServer& server() const { return m_server; }
    // The line is the method, a space and the encoded target, for example "GET
    // /dav/moved/data_1.db", and must match in full.
    [[nodiscard]] bool saw(const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        return std::find(m_methods.begin(), m_methods.end(), line) != m_methods.end();
    }

private:
    Answer m_answer;
    std::mutex m_mutex;
    std::vector<std::string> m_methods;
    // Last on purpose: it is built after the members its handler uses and destroyed before them,
    // and its destructor joins the threads that use them.
    DavTestServer m_server;
};

class WebDavFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.connectTimeoutMs = 3000;
        // One second without enough speed ends a transfer, which keeps the stall case short.
        options.lowSpeedTimeSec = 1;
        local = dir.filePath(QStringLiteral("data.bak"));
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 204800 bytes, written to disk when f closes at the end of SetUp. Tests that count the
        // files in dir count this one too.
        f.write(QByteArray(200 * 1024, 'x'));
    }

    QString login(WebDavDisk& disk, FaultServer& server)
    {
        QString ticket;
        EXPECT_EQ(disk.Login(server.base(), QStringLiteral("shop"), kPassword, ticket), CloudCode::Ok);
        return ticket;
    }

    TempProgramFolder folder;
    QTemporaryDir dir;
    QString local;
    WebDavOptions options;
};

// Each status is given to the PUT while other requests get 204, so the failure can come from the
// upload alone. 500 and 502 keep their number inside the code, while 503 has a code of its own.
TEST_F(WebDavFaultTest, UploadAnswersGiveTheirCodesAndThePartIsDeleted)
{
    const struct {
        int status;
        std::uint32_t code;
    } cases[] = {{507, CloudCode::NoSpace},
                 {500, CloudCode::OfServerFault(500)},
                 {502, CloudCode::OfServerFault(502)},
                 {503, CloudCode::ServerError},  // busy: a later try may pass
                 {403, CloudCode::WrongPassword},
                 {413, CloudCode::TooLarge}};
    for (const auto& c : cases) {
        FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer&) {
            DavTestServer::Drain(r, conn);
            // The DELETE that cleans up is answered with success, so the code checked below is the
            // PUT's and not that of the clean-up.
            DavTestServer::Respond(conn, r.method == "PUT" ? c.status : 204);
        });
        WebDavDisk disk(options);
        const QString ticket = login(disk, server);
        CloudProgress progress;
        QString fileId;
        EXPECT_EQ(disk.Upload(ticket, QStringLiteral("f/"), QStringLiteral("data.db"), local, fileId, progress), c.code)
            << c.status;
        EXPECT_TRUE(fileId.isEmpty());
        // A failed PUT may leave part of the file on the server, so the part must be deleted; a
        // MOVE would publish it under the final name.
        EXPECT_TRUE(server.saw("DELETE /dav/f/data.db.part")) << c.status;
        EXPECT_FALSE(server.saw("MOVE /dav/f/data.db.part")) << c.status;
    }
}

TEST_F(WebDavFaultTest, AServerThatIsNotThereIsToldFromABusyOne)
{
    // A port that was free a moment ago and has nobody listening now.
    int port = 0;
    {
        DavTestServer gone([](const DavRequest& r, DavConnection& c) {
            DavTestServer::Drain(r, c);
            DavTestServer::Respond(c, 500);
        });
        ASSERT_TRUE(gone.ok());
        // Kept for use after the block. Leaving the block destroys the server and closes its
        // listening socket, so a connection to this port is refused at once.
        port = gone.port();
    }
    WebDavDisk disk(options);
    QString ticket;
    EXPECT_EQ(disk.Login(QStringLiteral("http://127.0.0.1:%1/dav/").arg(port), QStringLiteral("shop"), kPassword, ticket),
              CloudCode::NoConnection);
    EXPECT_TRUE(ticket.isEmpty());
}

// The head promises 100000 bytes in both cases. One server sends 4000 and closes, which is a
// network error; the other sends none and keeps the connection open, which has to end as a
// timeout.
TEST_F(WebDavFaultTest, ShortOrStalledDownloadFailsAndKeepsTheOldTarget)
{
    const struct {
        bool stall;
        std::uint32_t code;
    } cases[] = {{false, CloudCode::Network}, {true, CloudCode::Timeout}};
    for (const auto& c : cases) {
        FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer& self) {
            // The stall starts right after the head: the client's speed is
            // an average over seconds, and early bytes would keep it up.
            conn.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" +
                       std::string(c.stall ? 0 : 4000, 'n'));
            if (c.stall) {
                // Eight seconds is well above the client's one-second limit, so it is the client
                // that gives up first. The loop also ends when the client leaves or the server
                // stops, so the destructor need not wait for the full time.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
                while (!self.stopping() && std::chrono::steady_clock::now() < end && !conn.peerClosed(50)) {
                }
            }
            (void)r;
        });
        const QString target = dir.filePath(QStringLiteral("data_1.db"));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Three bytes that must survive the failed download: the new content may replace the
            // target only once it is complete.
            f.write("old");
        }
        WebDavDisk disk(options);
        const QString ticket = login(disk, server);
        CloudProgress progress;
        EXPECT_EQ(disk.Download(ticket, QStringLiteral("f/data_1.db"), target, progress), c.code) << c.stall;
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
}

// The client lists "/dav/f/" and may take only direct children of that folder on the same origin.
// The server mixes good entries with bad ones in a single answer, so a bad entry must be dropped
// without spoiling the rest.
TEST_F(WebDavFaultTest, ListingEntriesOutsideTheFolderAreSkipped)
{
    std::string body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";
    FaultServer* self = nullptr;
    FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer& s) {
        DavTestServer::Drain(r, conn);
        // A copy, because the handler may run more than once and must not add to the shared start
        // of the document.
        std::string b = body;
        // Two of these are kept: "a.db" and the full address on the same host and port. Dropped
        // are the folder itself, other hosts (including "localhost" on the same port), names with
        // ".." plain or encoded, encoded slashes, other folders, deeper levels, "/dav/ff/", which
        // merely begins like "/dav/f", and a relative path.
        for (const std::string& href : {std::string("/dav/f/"), std::string("/dav/f/a.db"),
                                        s.url("/dav/f/same-origin.db"), std::string("http://other.test/dav/f/b.db"),
                                        s.url("/dav/f/c.db", "localhost"), std::string("/dav/f/../c.db"),
                                        std::string("/dav/f/%2e%2e/d.db"), std::string("/dav/f/x..y.db"),
                                        std::string("/dav/f/a%2Fb.db"), std::string("/dav/f/a%5Cb.db"),
                                        std::string("/dav/g/e.db"), std::string("/dav/f/sub/e.db"),
                                        std::string("/dav/ff/e.db"), std::string("f/e.db")})
            b += response(href, href.back() == '/');
        // A folder with an encoded name: it must be kept, decoded and given type 2.
        b += response("/dav/f/%E8%B5%84%E6%96%99/", true);
        b += "</D:multistatus>";
        DavTestServer::Respond(conn, 207, b);
    });
    (void)self;
    WebDavDisk disk(options);
    const QString ticket = login(disk, server);
    QList<CloudFileEntry> entries;
    ASSERT_EQ(disk.EnumFiles(ticket, QStringLiteral("f/"), entries), CloudCode::Ok);
    QStringList names;
    for (const CloudFileEntry& e : entries)
        names << e.name + QLatin1Char(':') + QString::number(e.type);
    // The order is that of the answer, and the type after the colon is 1 for a file and 2 for a
    // folder.
    EXPECT_EQ(names, QStringList({QStringLiteral("a.db:1"), QStringLiteral("same-origin.db:1"), QStringLiteral("资料:2")}));
}

// Two ways a listing can be bad, both with the same code. The oversized one is well-formed, so its
// size alone is at fault; the broken one is small but lacks its closing tag.
TEST_F(WebDavFaultTest, OversizedOrBrokenListingIsRefused)
{
    for (const bool oversized : {true, false}) {
        FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer&) {
            DavTestServer::Drain(r, conn);
            std::string b = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";
            if (oversized) {
                // Stops at the first entry that takes the text past the limit.
                while (b.size() <= size_t(WebDavOptions::kMaxListingBytes))
                    b += response("/dav/f/a.db", false);
                b += "</D:multistatus>";
            } else {
                b += response("/dav/f/a.db", false);  // never closed
            }
            DavTestServer::Respond(conn, 207, b);
        });
        WebDavDisk disk(options);
        const QString ticket = login(disk, server);
        QList<CloudFileEntry> entries;
        EXPECT_EQ(disk.EnumFiles(ticket, QStringLiteral("f/"), entries), CloudCode::BadReply) << oversized;
        // The broken text holds one complete entry before it ends, and even that one must not be
        // handed out.
        EXPECT_TRUE(entries.isEmpty());
    }
}

// A second server that counts what reaches it.
class OtherHost {
public:
    OtherHost()
        : m_server([this](const DavRequest& r, DavConnection& conn) {
              // Counted before anything else, so a request is noticed whatever becomes of it.
              ++m_requests;
              DavTestServer::Drain(r, conn);
              DavTestServer::Respond(conn, 200, "other");
          })
    {
    }
    // The same machine under another host name: another origin for the client.
    [[nodiscard]] std::string url() const { return m_server.url("/dav/f/data_1.db", "localhost"); }
    // Scheme, host and port without the path: the form in which the refused host appears in the
    // progress and in the log.
    [[nodiscard]] std::string origin() const { return "http://localhost:" + std::to_string(m_server.port()); }
    [[nodiscard]] int requests() const { return m_requests.load(); }

private:
    std::atomic<int> m_requests{0};
    // After the counter, so that the worker threads are joined before the counter is gone.
    DavTestServer m_server;
};

TEST_F(WebDavFaultTest, RedirectToAnotherHostIsRefusedAndReachesNothing)
{
    // The login, the upload and the restore each answered with a redirect.
    for (const std::string method : {"PROPFIND", "PUT", "GET"}) {
        SCOPED_TRACE(method);
        OtherHost other;
        // Just the method under test is redirected. In the PUT and GET rounds the login therefore
        // succeeds, and the redirect meets a transfer that is already authenticated.
        const auto redirect = [&](const DavRequest& r, DavConnection& conn) {
            DavTestServer::Drain(r, conn);
            if (r.method == method)
                DavTestServer::Respond(conn, 307, {}, {"Location: " + other.url()});
            else
                DavTestServer::Respond(conn, r.method == "PROPFIND" ? 207 : 204, kRootListing);
        };
        DavTestServer first([&](const DavRequest& r, DavConnection& conn) {
            // The client must first show its credentials here. The redirect then comes when it has
            // them at hand, which is the moment they could be passed on to another host.
            if (r.header("authorization").empty()) {
                DavTestServer::Drain(r, conn);
                DavTestServer::Respond(conn, 401, "no", {"WWW-Authenticate: Basic realm=\"first\""});
                return;
            }
            redirect(r, conn);
        });
        ASSERT_TRUE(first.ok());
        WebDavDisk disk(options);
        QString ticket;
        // Not checked yet, since the expected result depends on the round: refused for PROPFIND,
        // Ok for the other two.
        const std::uint32_t login =
            disk.Login(QString::fromStdString(first.url("/dav/")), QStringLiteral("shop"), kPassword, ticket);
        CloudProgress progress;
        QString fileId;
        const QString target = dir.filePath(QStringLiteral("data_1.db"));
        {
            // Written anew in each round, so the check for "old" at the end does not depend on the
            // round before.
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        if (method == "PROPFIND") {
            EXPECT_EQ(login, CloudCode::RefusedAddress);
        } else if (method == "PUT") {
            ASSERT_EQ(login, CloudCode::Ok);
            EXPECT_EQ(disk.Upload(ticket, QStringLiteral("f/"), QStringLiteral("data.db"), local, fileId, progress),
                      CloudCode::RefusedAddress);
            EXPECT_TRUE(fileId.isEmpty());
        } else {
            ASSERT_EQ(login, CloudCode::Ok);
            EXPECT_EQ(disk.Download(ticket, QStringLiteral("f/data_1.db"), target, progress), CloudCode::RefusedAddress);
        }
        // The transfer names the host to the window that tells the user.
        if (method != "PROPFIND")
            EXPECT_EQ(progress.refusedHost(), QString::fromStdString(other.origin()));
        // The main check: not even a request without credentials may reach the other server.
        EXPECT_EQ(other.requests(), 0);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        EXPECT_TRUE(folder.logText().contains(QStringLiteral("重定向到其他主机 %1").arg(QString::fromStdString(other.origin()))));
        // The log names the other host but must not give away the password along with it.
        EXPECT_FALSE(folder.logText().contains(kPassword));
    }
}

TEST_F(WebDavFaultTest, RedirectWithinTheServerIsFollowed)
{
    FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer& self) {
        DavTestServer::Drain(r, conn);
        // The new address has the same host name and port, so it is the same origin, unlike
        // OtherHost with "localhost".
        if (r.target == "/dav/f/data_1.db")
            DavTestServer::Respond(conn, 307, {}, {"Location: " + self.url("/dav/moved/data_1.db")});
        else
            DavTestServer::Respond(conn, 200, "new");
    });
    WebDavDisk disk(options);
    const QString ticket = login(disk, server);
    CloudProgress progress;
    const QString target = dir.filePath(QStringLiteral("data_1.db"));
    ASSERT_EQ(disk.Download(ticket, QStringLiteral("f/data_1.db"), target, progress), CloudCode::Ok);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    // The content alone would not show where it came from; this shows that the second request went
    // to the new path and kept its method.
    EXPECT_TRUE(server.saw("GET /dav/moved/data_1.db"));
}

TEST_F(WebDavFaultTest, DownloadOverItsBoundFailsAndKeepsTheOldTarget)
{
    // Must be set before the disk is built from these options.
    options.maxDownloadBytes = 100000;
    const struct {
        size_t size;
        bool chunked;
        std::uint32_t code;
    } cases[] = {{100000, false, CloudCode::Ok},
                 {100000, true, CloudCode::Ok},
                 {100001, false, CloudCode::BadReply},
                 {100001, true, CloudCode::BadReply}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.chunked ? " chunked" : ""));
        FaultServer server([&](const DavRequest& r, DavConnection& conn, const DavTestServer&) {
            DavTestServer::Drain(r, conn);
            const std::string body(c.size, 'n');
            if (!c.chunked) {
                DavTestServer::Respond(conn, 200, body);
                return;
            }
            std::ostringstream head;
            // A chunk's size is written in hexadecimal: 100000 becomes 186a0 and 100001 becomes
            // 186a1. The body goes out as one chunk, and the chunk of size 0 marks its end.
            head << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                 << std::hex << body.size() << "\r\n";
            conn.write(head.str() + body + "\r\n0\r\n\r\n");
        });
        const QString target = dir.filePath(QStringLiteral("data_1.db"));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        WebDavDisk disk(options);
        const QString ticket = login(disk, server);
        CloudProgress progress;
        EXPECT_EQ(disk.Download(ticket, QStringLiteral("f/data_1.db"), target, progress), c.code);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // On failure the 3 bytes of "old" must still be there.
        EXPECT_EQ(f.size(), c.code == CloudCode::Ok ? qint64(c.size) : 3);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file is left
    }
}

TEST_F(WebDavFaultTest, RedirectsAreBoundedAndStayOnAllowedAddresses)
{
    std::atomic<int> hops{0};
    // Read by the handler through a reference, so it can be set after the server has its port and
    // changed between the two logins, while no request is under way.
    std::string target;
    DavTestServer loop([&](const DavRequest& r, DavConnection& conn) {
        ++hops;
        DavTestServer::Drain(r, conn);
        DavTestServer::Respond(conn, 307, {}, {"Location: " + target});
    });
    ASSERT_TRUE(loop.ok());
    WebDavDisk disk(options);
    QString ticket;
    // The server answers this address with the same redirect again, so the chain has no end of its
    // own.
    target = loop.url("/dav/again/");
    EXPECT_EQ(disk.Login(QString::fromStdString(loop.url("/dav/")), QStringLiteral("shop"), kPassword, ticket),
              CloudCode::ServerError);
    // The first request plus the allowed redirects; the answer to the last one is not followed any
    // more.
    EXPECT_EQ(hops.load(), 1 + WebDavOptions::kMaxRedirects);
    // Plain http away from this machine is refused, not followed.
    hops = 0;
    // The redirect must pass the same check as an address the user types: plain http is for this
    // machine alone.
    target = "http://192.0.2.7/dav/";
    EXPECT_EQ(disk.Login(QString::fromStdString(loop.url("/dav/")), QStringLiteral("shop"), kPassword, ticket),
              CloudCode::RefusedAddress);
    // One request was made, the one that got the redirect, so the refusal came before a second
    // one.
    EXPECT_EQ(hops.load(), 1);
}

}  // namespace
