#include "CPrintJobServer.h"

#include <CSuperLog.h>
#include <SingleInstance.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSocketName = QStringLiteral("qv-waybiller");

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// A folder only its owner, this user, can enter.
bool privateFolder(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 077) == 0;
}

QString ask(const QByteArray& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(CPrintJobServer::SocketPath());
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0)
        return {};
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    socket.disconnectFromServer();
    return QString::fromLatin1(answer.left(answer.indexOf('\n')));
}

}  // namespace

CPrintJobServer::CPrintJobServer(std::function<bool(const QString&)> store, QObject* parent)
    : QObject(parent), m_store(std::move(store))
{
}

CPrintJobServer::~CPrintJobServer()
{
    if (m_server)
        m_server->close();
}

QString CPrintJobServer::RuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && privateFolder(xdg))
        return xdg;
    const QString own = QDir::tempPath() + QStringLiteral("/qv-runtime-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(own);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return privateFolder(own) ? own : QString();
}

QString CPrintJobServer::SocketPath()
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kSocketName;
}

QString CPrintJobServer::ServerPath() const { return m_server ? m_server->fullServerName() : QString(); }

bool CPrintJobServer::Listen()
{
    const QString path = SocketPath();
    if (path.isEmpty()) {
        log(QStringLiteral("快递单打印任务通道无法建立：没有私有的运行目录"));
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the program's single-instance lock: a socket left
    // here belongs to a copy that died.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        log(QStringLiteral("快递单打印任务通道无法建立：%1").arg(server->errorString()));
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &CPrintJobServer::OnNewConnection);
    m_server = std::move(server);
    return true;
}

void CPrintJobServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        uid_t peer = 0;
        if (!SingleInstance::PeerUid(*socket, peer) || !SingleInstance::AcceptsPeer(peer)) {
            log(QStringLiteral("拒绝了其他用户的快递单打印任务"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void CPrintJobServer::OnReadyRead(QLocalSocket* socket)
{
    if (socket->property("qvDone").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("qvBuffer").toByteArray() + socket->readAll();
    const auto finish = [socket](const QByteArray& answer) {
        socket->setProperty("qvDone", true);
        socket->setProperty("qvBuffer", QByteArray());
        socket->write(answer);
        socket->flush();
        socket->disconnectFromServer();
    };
    const qsizetype eol = buffer.indexOf('\n');
    if (eol < 0) {
        if (buffer.size() > kMaxLineBytes)
            finish(QByteArrayLiteral("ERR\n"));
        else
            socket->setProperty("qvBuffer", buffer);
        return;
    }
    const QByteArray line = buffer.left(eol);
    if (line == "SHOW") {
        finish(QByteArrayLiteral("OK\n"));
        emit showRequested();
        return;
    }
    bool ok = false;
    const qint64 size = line.startsWith("JOB ") ? line.mid(4).toLongLong(&ok) : -1;
    if (!ok || size < 0 || size > kMaxJobBytes) {
        finish(QByteArrayLiteral("ERR\n"));
        return;
    }
    const QByteArray body = buffer.mid(eol + 1);
    if (body.size() < size) {
        socket->setProperty("qvBuffer", buffer);
        return;
    }
    const bool stored = m_store && m_store(QString::fromUtf8(body.left(size)));
    finish(stored ? QByteArrayLiteral("OK\n") : QByteArrayLiteral("ERR\n"));
    emit jobHandled(stored);
}

QString CPrintJobServer::SendJob(const QString& json, int timeoutMs)
{
    const QByteArray body = json.toUtf8();
    return ask("JOB " + QByteArray::number(body.size()) + '\n' + body, timeoutMs);
}

QString CPrintJobServer::SendShow(int timeoutMs) { return ask(QByteArrayLiteral("SHOW\n"), timeoutMs); }
