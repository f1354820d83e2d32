/*
 * Exercises CUtil's HTTP calls, the PerformHttp transfer beneath them and the NetConnection probe
 * against httplib servers that the test process runs on 127.0.0.1. One plain server is started for
 * the whole suite and answers on threads of its own, while the test thread makes a client call and
 * compares the returned text, the written file or the log. Two pieces of state cross between those
 * threads: the last POST, kept under a mutex, and an atomic flag that lets held replies go. The
 * redirect test starts a TLS server besides, for its own duration.
 */
#include "CUtil.h"
#include "EventWait.h"
#include "HttpTransfer.h"
#include "NetConnection.h"
#include "TempProgramFolder.h"
#include "TestCertificate.h"

#include <IniFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A server of the test's own, on 127.0.0.1 only.
class LocalServer {
public:
    // Routes are registered and the port is bound before the listening thread starts, so m_port is
    // final before a client can ask for a URL. The constructor then waits for the running state,
    // so that the first request finds a listener and stop() in the destructor has a running server
    // to end.
    LocalServer()
    {
        // One request per connection: a client that keeps its connection open would otherwise
        // occupy a worker thread between requests.
        m_svr.set_keep_alive_max_count(1);
        m_svr.set_read_timeout(2, 0);
        routes();
        // The system picks a free port, so several runs on one machine do not compete for a fixed
        // number.
        m_port = m_svr.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_svr.listen_after_bind(); });
        while (!m_svr.is_running())
            std::this_thread::sleep_for(5ms);
    }
    ~LocalServer()
    {
        // The flag must be raised before stop() and join(): a handler still inside waitForRelease
        // would otherwise keep its worker busy, and the join would wait until the cap runs out.
        m_release = true;
        m_svr.stop();
        m_thread.join();
    }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + QString::fromUtf8(path);
    }
    // What the last POST brought.
    [[nodiscard]] httplib::Request lastPost()
    {
        // The copy is made under the lock, because the /echo handler writes this member from a
        // server thread.
        std::lock_guard lock(m_mutex);
        return m_lastPost;
    }

private:
    // Holds a reply back until the test ends (the cap only against a hang).
    void waitForRelease() const
    {
        // Each round sleeps at least 10 ms, so kEventWaitMs / 10 rounds give a cap of roughly
        // kEventWaitMs.
        for (int i = 0; i < kEventWaitMs / 10 && !m_release; ++i)
            std::this_thread::sleep_for(10ms);
    }

    void routes()
    {
        m_svr.Get("/ten", [](const auto&, auto& res) { res.set_content("0123456789", "text/plain"); });
        // url() is called when a request arrives, not when the route is registered. That matters
        // because routes() runs before the port is bound, while m_port is still 0.
        m_svr.Get("/hop", [this](const auto&, auto& res) { res.set_redirect(url("/ten").toStdString()); });
        m_svr.Get("/empty", [](const auto&, auto& res) { res.set_content("", "text/plain"); });
        m_svr.Get("/utf8", [](const auto&, auto& res) { res.set_content("\xe4\xb8\xad\xe6\x96\x87", "text/plain"); });
        // The same two characters as /utf8, here in GBK with two bytes each instead of three. The
        // content type names no charset, so the caller has to say which encoding to read; the
        // tests pass true for this route.
        m_svr.Get("/gbk", [](const auto&, auto& res) { res.set_content("\xd6\xd0\xce\xc4", "text/plain"); });
        // The length 5 is given explicitly, since a string built from the bare literal would end
        // at the zero byte and send two bytes.
        m_svr.Get("/zero", [](const auto&, auto& res) { res.set_content(std::string("ab\0cd", 5), "text/plain"); });
        m_svr.Get("/missing", [](const auto&, auto& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        m_svr.Get("/chunked", [](const auto&, auto& res) {
            // 40000 bytes without a Content-Length
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes already sent: ten blocks of 4000 go out at offsets 0
                // to 36000, and the call at 40000 ends the body with done().
                if (offset >= 40000) {
                    sink.done();
                    return true;
                }
                const std::string block(4000, 'c');
                return sink.write(block.data(), block.size());
            });
        });
        // Sends not even a header until released, so a client runs into its time limit while still
        // waiting for the response to begin.
        m_svr.Get("/silent", [this](const auto&, auto& res) {
            waitForRelease();
            res.set_content("late", "text/plain");
        });
        // Sends the headers and 10 of the 100 announced bytes, then holds. Unlike /silent, this
        // makes a client time out in the middle of reading the body.
        m_svr.Get("/stall", [this](const auto&, auto& res) {
            res.set_content_provider(100, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) {
                    waitForRelease();
                    // Returning false gives up the reply with 90 bytes unsent, which closes the
                    // connection.
                    return false;
                }
                return sink.write("0123456789", 10);
            });
        });
        m_svr.Get("/file", [](const auto&, auto& res) { res.set_content(std::string(1000, 'N'), "application/octet-stream"); });
        m_svr.Get("/cut", [](const auto&, auto& res) {
            // announces 1000 bytes, sends 500, then drops the connection
            res.set_content_provider(1000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call comes with offset 0 and sends 500 bytes;
                                         // the second comes with offset 500 and breaks off.
                                         if (offset >= 500)
                                             return false;
                                         const std::string half(500, 'N');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        m_svr.Post("/echo", [this](const auto& req, auto& res) {
            {
                // Stored before the reply goes out, so a test that has received the reply finds
                // its own request in lastPost().
                std::lock_guard lock(m_mutex);
                m_lastPost = req;
            }
            res.set_content(req.body + "|回复", "text/plain; charset=utf-8");
        });
        m_svr.Post("/fail", [](const auto&, auto& res) {
            res.status = 500;
            res.set_content("server error", "text/plain");
        });
        m_svr.Post("/big", [](const auto&, auto& res) { res.set_content(std::string(300000, 'B'), "text/plain"); });
        // 262144 is 256 * 1024, exactly the largest POST reply that is accepted; the 300000 bytes
        // of /big lie above it.
        m_svr.Post("/full", [](const auto&, auto& res) { res.set_content(std::string(262144, 'F'), "text/plain"); });
        // "?n=" bytes, streamed in blocks, with their length announced or
        // ("&chunked") not; "&lie=" announces that many while sending n.
        m_svr.Get("/bytes", [](const auto& req, auto& res) {
            const size_t n = std::stoull(req.get_param_value("n"));
            // Sends the next piece of at most 65536 bytes. With n = 100000 that is 65536 and then
            // 34464. Callers must make sure that offset is below n, because n - offset is unsigned
            // and would wrap round to a huge size.
            const auto block = [n](size_t offset, httplib::DataSink& sink) {
                static const std::string kBlock(65536, 'b');
                return sink.write(kBlock.data(), std::min(kBlock.size(), n - offset));
            };
            if (req.has_param("chunked")) {
                // The provider runs after this handler has returned, so block and n are captured
                // by value.
                res.set_chunked_content_provider("text/plain", [block, n](size_t offset, httplib::DataSink& sink) {
                    if (offset >= n) {
                        sink.done();
                        return true;
                    }
                    return block(offset, sink);
                });
                return;
            }
            // For "n=10&lie=1001" the header announces 1001 bytes; the provider sends 10, finds
            // offset 10 no longer below n and returns false, which drops the connection.
            const size_t announced = req.has_param("lie") ? std::stoull(req.get_param_value("lie")) : n;
            res.set_content_provider(announced, "text/plain", [block, n](size_t offset, size_t, httplib::DataSink& sink) {
                return offset < n && block(offset, sink);
            });
        });
    }

    httplib::Server m_svr;
    int m_port = 0;
    std::thread m_thread;
    // Raised once by the destructor and polled by handler threads, hence atomic. It is never
    // lowered again.
    std::atomic<bool> m_release{false};
    // Guards m_lastPost.
    std::mutex m_mutex;
    httplib::Request m_lastPost;
};

// An HTTPS server of the test's own on 127.0.0.1 with a certificate made
// for the run; its "/to" answers with a redirect to the address in the
// query ("?u=...").
class LocalTlsServer {
public:
    // Returns early when the certificate cannot be made or the server rejects it. No thread is
    // started then and m_port stays 0, which ok() reports as false; a test has to check ok()
    // before it uses the URLs.
    LocalTlsServer()
    {
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        if (!MakeTestCertificate(certificate(), key))
            return;
        m_svr = std::make_unique<httplib::SSLServer>(certificate().toLocal8Bit().constData(),
                                                     key.toLocal8Bit().constData());
        if (!m_svr->is_valid())
            return;
        m_svr->set_keep_alive_max_count(1);
        m_svr->Get("/ten", [](const auto&, auto& res) { res.set_content("tls-ten", "text/plain"); });
        // get_param_value returns the decoded value, so a caller percent-encodes the whole target
        // address inside "u".
        m_svr->Get("/to", [](const auto& req, auto& res) { res.set_redirect(req.get_param_value("u")); });
        m_port = m_svr->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_svr->listen_after_bind(); });
        while (!m_svr->is_running())
            std::this_thread::sleep_for(5ms);
    }
    // Has to cope with a constructor that returned early: m_svr may be null, and the thread may
    // never have been started, in which case join() would throw.
    ~LocalTlsServer()
    {
        if (m_svr)
            m_svr->stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    [[nodiscard]] bool ok() const { return m_port > 0; }
    [[nodiscard]] QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    [[nodiscard]] QByteArray url(const char* path) const
    {
        return QStringLiteral("https://127.0.0.1:%1").arg(m_port).toUtf8() + path;
    }

private:
    // Holds both PEM files and removes them when destroyed. Clients read cert.pem as their CA
    // file, so this object must live as long as their transfers.
    QTemporaryDir m_dir;
    std::unique_ptr<httplib::SSLServer> m_svr;
    int m_port = 0;
    std::thread m_thread;
};

// The server is shared by the tests of the suite, while folder and util are created anew for each
// test. A handler held by /silent or /stall may therefore still be waiting when later tests run;
// it ends at its cap or at the suite's teardown.
class Http : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A proxy of the machine must not stand between the test and its server.
        qputenv("no_proxy", "127.0.0.1");
        // libcurl looks for the lower-case name first and then for the upper-case one, so both are
        // set, and before the first transfer.
        qputenv("NO_PROXY", "127.0.0.1");
        server = std::make_unique<LocalServer>();
    }
    // Stops and joins the server here rather than during static destruction at process exit.
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        // Where no network interface is up, the offline test probes this.
        IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("NETWORK"),
                             QStringLiteral("ProbeUrl"), server->url("/"));
    }

    static QByteArray readFile(const QString& path)
    {
        // A file that cannot be opened reads as empty, so comparisons should expect some content;
        // an empty expectation would also match a missing file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed ASSERT returns from this helper alone; the calling test carries on and is
        // reported as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static std::unique_ptr<LocalServer> server;
    TempProgramFolder folder;
    CUtil util;
};
std::unique_ptr<LocalServer> Http::server;

// This read differs from HttpGet in two ways: an empty body counts as "Error", and the status is
// not looked at, so the text of a 404 page comes back as the answer. The text ends at the first
// zero byte, which turns the five bytes of /zero into "ab".
TEST_F(Http, AsyncGetReadsByContentLength)
{
    struct {
        const char* path;
        QString expected;
    } cases[] = {
        {"/ten", QStringLiteral("0123456789")},
        {"/empty", QStringLiteral("Error")},  // Content-Length 0
        {"/utf8", QStringLiteral("中文")},
        {"/zero", QStringLiteral("ab")},
        {"/ten?q=a b&n=中", QStringLiteral("0123456789")},  // blank and Chinese are escaped on the way
        {"/missing", QStringLiteral("not here")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util.HttpPostAndResponeAsync(server->url(c.path), false, kEventWaitMs), c.expected) << c.path;
    EXPECT_EQ(util.HttpPostAndResponeAsync(server->url("/gbk"), true, kEventWaitMs), QStringLiteral("中文"));
}

TEST_F(Http, AsyncGetWithoutContentLengthTakesAtMost32768Bytes)
{
    // 32768 bytes sit exactly on the bound and still pass; /chunked streams 40000 and fails.
    EXPECT_EQ(util.HttpPostAndResponeAsync(server->url("/bytes?chunked&n=32768"), false, kEventWaitMs),
              QString(32768, QLatin1Char('b')));
    // Longer is an error, never the first 32768 bytes taken as the answer.
    EXPECT_EQ(util.HttpPostAndResponeAsync(server->url("/chunked"), false, kEventWaitMs), QStringLiteral("Error"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HttpPostAndResponeAsync: 回复过长")));
}

// Each CUtil read against an answer one byte over its bound, and one just
// within it; the bound of a few MiB is passed by streaming.
TEST_F(Http, AnswersOverTheirBoundFailAsTheCallersFailure)
{
    const std::string reply = std::to_string(HttpBodyLimit::kReplyBytes);
    const std::string over = std::to_string(HttpBodyLimit::kReplyBytes + 1);
    const struct {
        std::string query;
        // True when the complete body is expected, false when the call must report its failure.
        bool whole;
    } gets[] = {
        {"n=" + reply, true},
        {"chunked&n=" + reply, true},
        {"n=" + over, false},
        {"chunked&n=" + over, false},
        {"n=10&lie=" + over, false},  // refused by its announced length
    };
    // Sizes only: a failing comparison must not print MiBs.
    const auto sizeOf = [](const QString& text) { return text == QLatin1String("Error") ? -1 : text.size(); };
    for (const auto& c : gets) {
        const QString url = server->url(("/bytes?" + c.query).c_str());
        // -1 stands for the text "Error", as no real text has that size.
        const qsizetype expected = c.whole ? HttpBodyLimit::kReplyBytes : -1;
        EXPECT_EQ(sizeOf(util.HttpGet(url)), expected) << c.query;
        // rfind with position 0 matches only at the start, so this tests for the prefix "chunked".
        // Those rows are left out here because their kReplyBytes would exceed the 32768 bytes
        // checked above.
        if (c.query.rfind("chunked", 0) != 0) {  // the asynchronous GET bounds unannounced answers tighter
            EXPECT_EQ(sizeOf(util.HttpPostAndResponeAsync(url, false, kEventWaitMs)), expected) << c.query;
        }
    }
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("CUtil::HttpGet: 回复过长")));

    const QString target = folder.file(QStringLiteral("big.dat"));
    // The failing download comes first, while no target exists, so that the check below proves it
    // left nothing behind. The second one is exactly kFileBytes long and must succeed.
    EXPECT_FALSE(util.DownloadFile(
        server->url(("/bytes?chunked&n=" + std::to_string(HttpBodyLimit::kFileBytes + 1)).c_str()), target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(util.DownloadFile(server->url(("/bytes?n=" + std::to_string(HttpBodyLimit::kFileBytes)).c_str()),
                                  target));
    EXPECT_EQ(QFileInfo(target).size(), HttpBodyLimit::kFileBytes);
}

// The shared transfer with a bound of its caller's, to the buffer and to a
// sink: an announced length over it reaches neither.
TEST_F(Http, TransferBoundHoldsForBufferAndSink)
{
    const struct {
        const char* path;
        bool ok;
        // 1001 announced bytes are refused before the sink is called, hence 0. Without an
        // announced length the excess shows only while data arrives, and how much was passed on by
        // then depends on how the stream was cut; so the chunked row merely requires no more than
        // 1000.
        qsizetype reachesSink;  // -1: at most the bound
    } cases[] = {
        {"/bytes?n=1000", true, 1000},
        {"/bytes?chunked&n=1000", true, 1000},
        {"/bytes?n=1001", false, 0},
        {"/bytes?n=10&lie=1001", false, 0},
        {"/bytes?chunked&n=1001", false, -1},
    };
    for (const auto& c : cases) {
        for (const bool toSink : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (toSink ? " sink" : " buffer"));
            HttpRequest r;
            r.url = server->url(c.path).toUtf8();
            r.maxBytes = 1000;
            qsizetype sunk = 0;
            if (toSink)
                r.sink = [&](long, const char*, qsizetype size) {
                    sunk += size;
                    return true;
                };
            const HttpResult res = PerformHttp(r);
            EXPECT_EQ(res.ok(), c.ok);
            // An exceeded bound has its own failure kind, which callers can tell from a network
            // error.
            EXPECT_EQ(res.failure, c.ok ? HttpResult::Failure::None : HttpResult::Failure::TooLarge);
            if (toSink) {
                EXPECT_LE(sunk, 1000);
                if (c.reachesSink >= 0) {
                    EXPECT_EQ(sunk, c.reachesSink);
                }
            }
            // The body is filled only by a successful transfer without a sink. After a failure it
            // is empty, so no partial answer can be mistaken for a whole one.
            EXPECT_EQ(res.body.size(), !toSink && c.ok ? 1000 : 0);
        }
    }
}

TEST_F(Http, AsyncGetGivesUpOnASilentServer)
{
    // Each phase of the wait has its own log message: no response at all is logged as a timeout, a
    // body that stops halfway as a read error.
    EXPECT_EQ(util.HttpPostAndResponeAsync(server->url("/silent"), false, 1000), QStringLiteral("Error"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("InternetOpenUrl: 网络超时!")));
    EXPECT_EQ(util.HttpPostAndResponeAsync(server->url("/stall"), false, 1000), QStringLiteral("Error"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("网络读取数据出错!错误码=")));
}

TEST_F(Http, GetTreatsOtherThan2xxAndFailuresAsError)
{
    EXPECT_EQ(util.HttpGet(server->url("/ten")), QStringLiteral("0123456789"));
    EXPECT_EQ(util.HttpGet(server->url("/empty")), QString());
    // HttpGet's bound is larger than 32768 bytes even for unannounced lengths, so all 40000
    // arrive.
    EXPECT_EQ(util.HttpGet(server->url("/chunked")).size(), 40000);
    EXPECT_EQ(util.HttpGet(server->url("/gbk"), true), QStringLiteral("中文"));
    EXPECT_EQ(util.HttpGet(server->url("/missing")), QStringLiteral("Error"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HTTP 状态 404")));
    // Port 1 is taken to have no listener, which makes the connection fail; the next line checks
    // that a file address is refused as well.
    EXPECT_EQ(util.HttpGet(QStringLiteral("http://127.0.0.1:1/")), QStringLiteral("Error"));
    EXPECT_EQ(util.HttpGet(QStringLiteral("file:///etc/hostname")), QStringLiteral("Error"));
}

TEST_F(Http, PostSendsTheFormAndReadsAStatus200Reply)
{
    const QByteArray body = "a=1&b=%E4%B8%ADEXTRA";
    QString reply = QStringLiteral("before");
    // The body holds 20 bytes and 15 are given as its length, so "EXTRA" must not be sent. The
    // trailing "?" of the path is an empty query and still reaches the /echo route.
    ASSERT_TRUE(util.HttpPost(QStringLiteral("127.0.0.1"), QStringLiteral("/echo?"), body, body.size() - 5, reply,
                              false, server->port()));
    EXPECT_EQ(reply, QStringLiteral("a=1&b=%E4%B8%AD|回复"));
    const httplib::Request req = server->lastPost();
    EXPECT_EQ(req.body, "a=1&b=%E4%B8%AD");  // exactly the given length
    EXPECT_EQ(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_EQ(req.get_header_value("Accept-Language"), "zh-cn,en-us;q=0.5");
    EXPECT_FALSE(req.has_header("Expect"));
}

TEST_F(Http, PostFailuresLeaveTheReplyAlone)
{
    // The marker text shows whether a failed call touched its output argument; reply may be
    // written on success only.
    QString reply = QStringLiteral("before");
    EXPECT_FALSE(util.HttpPost(QStringLiteral("127.0.0.1"), QStringLiteral("/fail"), "x", 1, reply, false, server->port()));
    EXPECT_EQ(reply, QStringLiteral("before"));
    // TLS towards a plain server fails; so does a closed port.
    EXPECT_FALSE(util.HttpsPost(QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("/echo?"), "x", 1, reply));
    EXPECT_FALSE(util.HttpPost(QStringLiteral("127.0.0.1"), QStringLiteral("/echo"), "x", 1, reply, false, 1));
    EXPECT_EQ(reply, QStringLiteral("before"));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("CUtil::HttpPost: HTTP 状态 500")));
}

TEST_F(Http, PostReplyOver256KiBFails)
{
    QString reply;
    EXPECT_TRUE(util.HttpPost(QStringLiteral("127.0.0.1"), QStringLiteral("/full"), "x", 1, reply, false, server->port()));
    EXPECT_EQ(reply.size(), 262144);
    reply = QStringLiteral("before");
    EXPECT_FALSE(util.HttpPost(QStringLiteral("127.0.0.1"), QStringLiteral("/big"), "x", 1, reply, false, server->port()));
    EXPECT_EQ(reply, QStringLiteral("before"));
}

TEST_F(Http, SecurePostGoesToPort443)
{
    // For a secure address the port argument is ignored: 8080 goes in and 443 comes out. This only
    // builds text, no connection is made.
    EXPECT_EQ(CUtil::PostUrl(QStringLiteral("h.example"), QStringLiteral("/api/portal.do?"), true, 8080),
              QStringLiteral("https://h.example:443/api/portal.do?"));
    EXPECT_EQ(CUtil::PostUrl(QStringLiteral("h.example"), QStringLiteral("/p"), false, 8080),
              QStringLiteral("http://h.example:8080/p"));
}

TEST_F(Http, DownloadReplacesTheTargetOnlyWhenComplete)
{
    const QString target = folder.file(QStringLiteral("tpl/express.dat"));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("tpl"))));

    EXPECT_FALSE(util.DownloadFile(server->url("/missing"), target));
    EXPECT_FALSE(QFile::exists(target)) << "a 404 creates no file";

    // The known old content tells the outcomes apart: the 500 bytes that /cut delivers must
    // neither replace nor shorten it.
    writeFile(target, "OLD");
    EXPECT_FALSE(util.DownloadFile(server->url("/cut"), target));
    EXPECT_EQ(readFile(target), QByteArray("OLD")) << "an interrupted download keeps the old file";
    EXPECT_FALSE(util.DownloadFile(server->url("/missing"), target));
    EXPECT_EQ(readFile(target), QByteArray("OLD"));

    EXPECT_TRUE(util.DownloadFile(server->url("/file"), target));
    EXPECT_EQ(readFile(target), QByteArray(1000, 'N'));
    EXPECT_EQ(QDir(folder.file(QStringLiteral("tpl"))).entryList(QDir::Files), QStringList{QStringLiteral("express.dat")})
        << "no temporary file is left behind";

    // Missing parent folders are not created; the download fails instead.
    EXPECT_FALSE(util.DownloadFile(server->url("/file"), folder.file(QStringLiteral("no/such/dir/f"))));
}

TEST_F(Http, RedirectsFromHttpsStayOnHttps)
{
    LocalTlsServer tls;
    ASSERT_TRUE(tls.ok());
    const QByteArray plain = server->url("/ten").toUtf8();
    const struct {
        const char* what;
        QByteArray url;
        bool followed;
        // Compared only where the redirect is followed; the refused case must have an empty body.
        const char* body;
    } cases[] = {
        {"https to plain http", tls.url("/to?u=") + QUrl::toPercentEncoding(QString::fromUtf8(plain)), false, ""},
        {"https to https", tls.url("/to?u=") + QUrl::toPercentEncoding(QString::fromUtf8(tls.url("/ten"))), true,
         "tls-ten"},
        {"http to http", server->url("/hop").toUtf8(), true, "0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The transfer CUtil::HttpGet and CUtil::DownloadFile make.
        HttpRequest r;
        r.url = c.url;
        // The certificate was made for this run and no system store knows it, so it is handed over
        // as its own CA. The plain HTTP case does not use it.
        r.caFile = tls.certificate().toLocal8Bit();
        r.followRedirects = true;
        const HttpResult res = PerformHttp(r);
        EXPECT_EQ(res.ok(), c.followed) << res.errorText.toStdString();
        if (c.followed) {
            EXPECT_EQ(res.status, 200);
            EXPECT_EQ(res.body, QByteArray(c.body));
        } else {
            // libcurl's code for a redirect to a protocol outside the allowed ones; it shows that
            // the redirect was refused, not that the connection failed.
            EXPECT_EQ(res.code, CURLE_UNSUPPORTED_PROTOCOL);
            EXPECT_TRUE(res.body.isEmpty());
        }
    }
    // Through CUtil, a plain start still follows a plain redirect, and the
    // downloaded file is the one redirected to.
    EXPECT_EQ(util.HttpGet(server->url("/hop"), false), QStringLiteral("0123456789"));
    const QString target = folder.file(QStringLiteral("hop.dat"));
    EXPECT_TRUE(util.DownloadFile(server->url("/hop"), target));
    EXPECT_EQ(readFile(target), QByteArray("0123456789"));
}

TEST_F(Http, ConnectivityProbe)
{
    // The server has no route for "/" and answers 404, so the probe counts an answer with an error
    // status as a working connection.
    EXPECT_TRUE(NetConnection::Probe(server->url("/"), kEventWaitMs));
    EXPECT_FALSE(NetConnection::Probe(QStringLiteral("http://127.0.0.1:1/"), 2000));
    EXPECT_FALSE(NetConnection::Probe(QString(), 2000));
    // The address that SetUp wrote into the INI file of this test's folder.
    EXPECT_EQ(NetConnection::ProbeUrl(), server->url("/"));
    EXPECT_TRUE(NetConnection::IsOnline());
}

}  // namespace
