// Print jobs over the local socket: framing, answers, only our user, and
// no sender holding it: the deadline on the drivable clock, the number of
// senders and the bytes they may leave unfinished.
#include "PrivateRuntimeFolder.h"

#include <CDBAdapter.h>
#include <CPrintJobServer.h>
#include <ManualTimerBackend.h>
#include <MsgBoxRecorder.h>
#include <SingleInstance.h>
#include <TempProgramFolder.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the server on the test's own thread, so it answers only while a test pumps events. Time for
// the deadline comes from a manual clock that stands still until a test advances it.
class PrintJobServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is opened before the server exists because the job handler writes straight
        // into it. The handler reports success when parsing returns 0, and that decides between OK
        // and ERR.
        store().OpenDB();
        store().CreatTable();
        server = std::make_unique<CPrintJobServer>([](const QString& json) {
            return store().ParseJsonData2DB(json) == 0;
        });
        auto clock = std::make_unique<ManualTimerBackend>();
        // The plain pointer is taken before ownership moves to the server; it stays usable until
        // TearDown resets the server.
        timers = clock.get();
        server->SetTimerBackend(std::move(clock));
        ASSERT_TRUE(server->Listen());
    }
    void TearDown() override
    {
        // The server goes first, since its handler reaches into the store that is closed next.
        server.reset();
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    // The sender blocks; the server answers on this thread meanwhile.
    template <typename F>
    QString fromOtherThread(F send)
    {
        // The async policy forces a real second thread. A deferred call would run inside get() on
        // this thread, where nobody would be left to serve it.
        auto answer = std::async(std::launch::async, send);
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
    int bills() { return store().Db().execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")); }

    // Runs events on this thread, where the server and these senders live,
    // until done holds; the guard only stops a broken run from hanging.
    template <typename P>
    static bool pumpUntil(P done)
    {
        const QDeadlineTimer guard(20000);
        while (!done() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Asks the condition once more, so a run stopped by the guard returns false unless the
        // condition has just come true.
        return done();
    }
    // A sender on this thread that has written its request and gone quiet;
    // what comes back is kept as it arrives.
    struct Sender {
        QLocalSocket socket;
        QByteArray got;
    };
    std::unique_ptr<Sender> sender(const QByteArray& request)
    {
        // The sender lives on the heap because the lambda below keeps its address, which must stay
        // the same when the owner is passed on or stored in a vector.
        auto s = std::make_unique<Sender>();
        QObject::connect(&s->socket, &QLocalSocket::readyRead, [raw = s.get()] { raw->got += raw->socket.readAll(); });
        s->socket.connectToServer(CPrintJobServer::SocketPath());
        EXPECT_TRUE(s->socket.waitForConnected(5000));
        s->socket.write(request);
        // Out before the server looks, as a blocking sender's would be.
        s->socket.flush();
        return s;
    }
    // What the server said before it closed the sender.
    static QString answerOf(Sender& s)
    {
        // Waits for the close, not for the first bytes, so an empty result means the server hung
        // up without a word.
        EXPECT_TRUE(pumpUntil([&s] { return s.socket.state() == QLocalSocket::UnconnectedState; }));
        return QString::fromLatin1(s.got.trimmed());
    }
    // The size counts bytes, not characters: "{}" becomes "JOB 2\n{}", and one Chinese character
    // in UTF-8 adds three.
    static QByteArray jobOf(const QByteArray& json) { return "JOB " + QByteArray::number(json.size()) + '\n' + json; }

    TempProgramFolder folder;
    PrivateRuntimeFolder runtime;
    std::unique_ptr<CPrintJobServer> server;
    ManualTimerBackend* timers = nullptr;
};

}  // namespace

TEST_F(PrintJobServer, JobsAreAnsweredByWhatTheStoreDid)
{
    struct Case {
        const char* json;
        int rows;
        const char* answer;
    };
    // An empty Items list is a valid job that stores nothing, whereas a missing list or text that
    // is no JSON is an error.
    const Case cases[] = {
        {R"({"Jsondata":{"Items":[{"SellerName":"甲"},{"SellerName":"乙"}]}})", 2, "OK"},
        {R"({"Jsondata":{"Items":[]}})", 0, "OK"},
        {R"({"Jsondata":{}})", 0, "ERR"},
        {"abc", 0, "ERR"},
    };
    MsgBoxRecorder boxes;
    QSignalSpy handled(server.get(), &CPrintJobServer::jobHandled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Empties the table so that the row count belongs to this case alone.
        store().Db().execDML(QStringLiteral("DELETE FROM ExpressBill;"));
        const QString json = QString::fromUtf8(c.json);
        EXPECT_EQ(fromOtherThread([json] { return CPrintJobServer::SendJob(json); }), QString::fromLatin1(c.answer));
        EXPECT_EQ(bills(), c.rows);
    }
    EXPECT_EQ(handled.size(), 4);
    // All four jobs are reported as handled, yet the two that fail raise a single message box
    // between them.
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(PrintJobServer, ShowAndMalformedRequests)
{
    QSignalSpy show(server.get(), &CPrintJobServer::showRequested);
    EXPECT_EQ(fromOtherThread([] { return CPrintJobServer::SendShow(); }), QStringLiteral("OK"));
    EXPECT_EQ(show.size(), 1);
    // Builds a blocking sender for raw bytes, to be run on the other thread. It goes past SendJob,
    // which frames its own requests, so malformed ones can be sent.
    const auto raw = [](QByteArray request) {
        return [request] {
            QLocalSocket s;
            s.connectToServer(CPrintJobServer::SocketPath());
            if (!s.waitForConnected(5000))
                return QString();
            s.write(request);
            s.waitForBytesWritten(5000);
            QByteArray answer;
            // Stops at the newline that ends an answer, or when five seconds bring nothing more.
            while (!answer.contains('\n') && s.waitForReadyRead(5000))
                answer += s.readAll();
            return QString::fromLatin1(answer.trimmed());
        };
    };
    // The 100 letters carry no newline, so the refusal must come from the length of the line and
    // not from its content.
    for (const QByteArray& bad : {QByteArrayLiteral("JOB -1\n"), QByteArrayLiteral("JOB 99999999999\n"),
                                  QByteArrayLiteral("HELLO\n"), QByteArray(100, 'x')})
        EXPECT_EQ(fromOtherThread(raw(bad)), QStringLiteral("ERR")) << bad.left(20).toStdString();
    EXPECT_EQ(bills(), 0);
}

TEST_F(PrintJobServer, OtherUsersCannotDeliver)
{
    EXPECT_FALSE(SingleInstance::AcceptsPeer(::getuid() + 1));
    const passwd* nobody = ::getpwnam("nobody");
    if (::getuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to become another user";
    // Worked out before the fork, so the child has plain bytes at hand and needs no Qt call.
    const QByteArray path = QFile::encodeName(CPrintJobServer::SocketPath());
    const pid_t child = ::fork();
    if (child == 0) {
        // The child: another user, plain sockets, no Qt.
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(0);  // refused at the door
        const char job[] = "JOB 26\n{\"Jsondata\":{\"Items\":[{}]}}";
        if (::write(fd, job, sizeof(job) - 1) < 0)
            ::_exit(0);
        char answer[8] = {};
        const ssize_t n = ::read(fd, answer, sizeof(answer) - 1);
        ::_exit(n > 0 && std::strncmp(answer, "OK", 2) == 0 ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Polls instead of blocking in waitpid, because the server needs this thread's events to
    // answer the child. The limit is about five seconds, 1000 rounds of 5 ms.
    for (int i = 0; i < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(WIFEXITED(status));
    // Zero covers a refused connection, a failed write and any answer but OK. The child exits with
    // 1 if its job was accepted and with 3 if it could not change user.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(bills(), 0);
}

TEST_F(PrintJobServer, SenderThatDoesNotFinishIsCutOffAtTheDeadline)
{
    const QByteArray job = jobOf(R"({"Jsondata":{"Items":[{"SellerName":"甲"}]}})");
    // The sender goes quiet at three stages: before any byte, inside the request line, and five
    // bytes short of a whole job.
    for (const QByteArray& partial : {QByteArray(), QByteArrayLiteral("JOB 4"), job.left(job.size() - 5)}) {
        SCOPED_TRACE(partial.toStdString());
        auto s = sender(partial);
        // The clock may move only after the server has taken in the sender and its bytes;
        // otherwise the deadline would not yet cover them.
        ASSERT_TRUE(pumpUntil([&] { return server->Clients() == 1 && server->BufferedBytes() == partial.size(); }));
        // One millisecond before the deadline the sender is still held; the next one drops it
        // together with its buffered bytes, and no answer is sent.
        timers->Advance(CPrintJobServer::kClientDeadlineMs - 1);
        EXPECT_EQ(server->Clients(), 1);
        timers->Advance(1);
        EXPECT_EQ(server->Clients(), 0);
        EXPECT_EQ(server->BufferedBytes(), 0);
        EXPECT_EQ(answerOf(*s), QString());
    }
    // The deadline is each sender's own: a fresh one is served.
    timers->Advance(CPrintJobServer::kClientDeadlineMs / 2);
    EXPECT_EQ(fromOtherThread([] { return CPrintJobServer::SendShow(); }), QStringLiteral("OK"));
    EXPECT_EQ(bills(), 0);
}

TEST_F(PrintJobServer, SendersBeyondTheFewServedAtOnceAreRefused)
{
    QSignalSpy show(server.get(), &CPrintJobServer::showRequested);
    std::vector<std::unique_ptr<Sender>> holding;
    // Each sender announces ten bytes and sends none of them, so it keeps its place while the
    // manual clock stands still.
    for (int i = 0; i < CPrintJobServer::kMaxClients; ++i)
        holding.push_back(sender("JOB 10\n"));
    ASSERT_TRUE(pumpUntil([&] { return server->Clients() == CPrintJobServer::kMaxClients; }));
    EXPECT_EQ(fromOtherThread([] { return CPrintJobServer::SendShow(); }), QStringLiteral("ERR"));
    auto extra = sender("SHOW\n");
    EXPECT_EQ(answerOf(*extra), QStringLiteral("ERR"));
    // The refused requests were complete and valid, so the missing signal shows they were turned
    // away for their number and not acted on.
    EXPECT_EQ(show.size(), 0);
    EXPECT_EQ(server->Clients(), CPrintJobServer::kMaxClients);
    // One that leaves frees its place.
    holding.front()->socket.abort();
    ASSERT_TRUE(pumpUntil([&] { return server->Clients() == CPrintJobServer::kMaxClients - 1; }));
    EXPECT_EQ(fromOtherThread([] { return CPrintJobServer::SendShow(); }), QStringLiteral("OK"));
    EXPECT_EQ(show.size(), 1);
}

TEST_F(PrintJobServer, UnfinishedBytesAreBoundedOverAllSenders)
{
    // Two senders each one byte short of the largest job fill the bound.
    const QByteArray almost = "JOB " + QByteArray::number(CPrintJobServer::kMaxJobBytes) + '\n' +
                              QByteArray(CPrintJobServer::kMaxJobBytes - 1, 'x');
    auto first = sender(almost);
    auto second = sender(almost);
    ASSERT_TRUE(pumpUntil([&] { return server->BufferedBytes() == 2 * almost.size(); }));
    ASSERT_LE(server->BufferedBytes(), CPrintJobServer::kMaxBufferedBytes);
    // The line "JOB 300\n" takes 8 bytes, which leaves 192 of the 300 body bytes. The request is
    // small and still unfinished, so the ERR comes from the total over all senders.
    auto third = sender(jobOf(QByteArray(300, ' ')).left(200));
    EXPECT_EQ(answerOf(*third), QStringLiteral("ERR"));
    // The refused bytes are not counted, and the two earlier senders keep what they have.
    EXPECT_EQ(server->BufferedBytes(), 2 * almost.size());
    timers->Advance(CPrintJobServer::kClientDeadlineMs);
    EXPECT_EQ(server->BufferedBytes(), 0);
    // A job far larger than one read comes through whole afterwards.
    const QString big = QStringLiteral(R"({"Jsondata":{"Items":[{"SellerName":"%1"}]}})").arg(QString(300000, u'甲'));
    EXPECT_EQ(fromOtherThread([big] { return CPrintJobServer::SendJob(big); }), QStringLiteral("OK"));
    EXPECT_EQ(bills(), 1);
}
