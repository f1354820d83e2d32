// Print jobs over the local socket: framing, answers, and only our user.
#include "PrivateRuntimeFolder.h"

#include <CDBAdapter.h>
#include <CPrintJobServer.h>
#include <MsgBoxRecorder.h>
#include <SingleInstance.h>
#include <TempProgramFolder.h>

#include <QCoreApplication>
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

class PrintJobServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().OpenDB();
        store().CreatTable();
        server = std::make_unique<CPrintJobServer>([](const QString& json) {
            return store().ParseJsonData2DB(json) == 0;
        });
        ASSERT_TRUE(server->Listen());
    }
    void TearDown() override
    {
        server.reset();
        store().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
    static CDBAdapter& store() { return CDBAdapter::GetInstance(); }
    // The sender blocks; the server answers on this thread meanwhile.
    template <typename F>
    QString fromOtherThread(F send)
    {
        auto answer = std::async(std::launch::async, send);
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    }
    int bills() { return store().Db().execScalar(QStringLiteral("SELECT COUNT(*) FROM ExpressBill;")); }

    TempProgramFolder folder;
    PrivateRuntimeFolder runtime;
    std::unique_ptr<CPrintJobServer> server;
};

}  // namespace

TEST_F(PrintJobServer, JobsAreAnsweredByWhatTheStoreDid)
{
    struct Case {
        const char* json;
        int rows;
        const char* answer;
    };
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
        store().Db().execDML(QStringLiteral("DELETE FROM ExpressBill;"));
        const QString json = QString::fromUtf8(c.json);
        EXPECT_EQ(fromOtherThread([json] { return CPrintJobServer::SendJob(json); }), QString::fromLatin1(c.answer));
        EXPECT_EQ(bills(), c.rows);
    }
    EXPECT_EQ(handled.size(), 4);
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(PrintJobServer, ShowAndMalformedRequests)
{
    QSignalSpy show(server.get(), &CPrintJobServer::showRequested);
    EXPECT_EQ(fromOtherThread([] { return CPrintJobServer::SendShow(); }), QStringLiteral("OK"));
    EXPECT_EQ(show.size(), 1);
    const auto raw = [](QByteArray request) {
        return [request] {
            QLocalSocket s;
            s.connectToServer(CPrintJobServer::SocketPath());
            if (!s.waitForConnected(5000))
                return QString();
            s.write(request);
            s.waitForBytesWritten(5000);
            QByteArray answer;
            while (!answer.contains('\n') && s.waitForReadyRead(5000))
                answer += s.readAll();
            return QString::fromLatin1(answer.trimmed());
        };
    };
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
    for (int i = 0; i < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(bills(), 0);
}
