#include "SingleInstance.h"

#include "CSuperLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray kComeForward = QByteArrayLiteral("activate\n");

// A socket name of plain letters, short enough for any temp folder, that
// differs per program folder and per user.
QString ServerNameFor(const QString& folder)
{
    const QByteArray key = QDir(folder).canonicalPath().toUtf8() + '\n' + QByteArray::number(uint(::getuid()));
    return QStringLiteral("qvmain-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(20));
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent),
      m_folder(programFolder),
      m_serverName(ServerNameFor(programFolder)),
      m_lock(programFolder + QStringLiteral("QVMain.lock"))
{
    // A running copy holds the lock for its whole life; only a dead owner's
    // lock is stale (QLockFile checks the process).
    m_lock.setStaleLockTime(0);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (TryBecomePrimary()) {
            m_retry.stop();
            emit becamePrimary();
        }
    });
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    m_lock.unlock();
}

QString SingleInstance::LockFilePath() const { return m_folder + QStringLiteral("QVMain.lock"); }

bool SingleInstance::TryBecomePrimary()
{
    if (IsPrimary())
        return true;
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        // No lock file can be made here (a read-only folder): run without
        // the guard rather than not at all.
        CSuperLog::WriteLog(QStringLiteral("单实例锁文件无法建立：%1").arg(LockFilePath()), LOG_LEVEL_INFO, true);
    }
    m_primary = true;
    if (!Listen()) {
        // Still the only copy: the lock alone keeps others out; they then
        // end without a window to bring forward.
        CSuperLog::WriteLog(QStringLiteral("单实例通知通道建立失败：%1").arg(m_serverName), LOG_LEVEL_INFO, true);
    }
    return true;
}

bool SingleInstance::Listen()
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket of this name is a dead copy's.
    QLocalServer::removeServer(m_serverName);
    if (!server->listen(m_serverName))
        return false;
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    m_server = std::move(server);
    return true;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The request may arrive in pieces; one request, one signal.
        auto read = [this, socket] {
            if (socket->property("qvDone").toBool())
                return;
            const QByteArray text = socket->property("qvText").toByteArray() + socket->readAll();
            socket->setProperty("qvText", text);
            if (text.contains(kComeForward)) {
                socket->setProperty("qvDone", true);
                emit comeForwardRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        connect(socket, &QLocalSocket::disconnected, this, [socket, read] {
            read();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            read();
    }
}

bool SingleInstance::AskPrimaryToComeForward(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kComeForward);
    const bool sent = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

void SingleInstance::TakeOverWhenFree(int pollMs)
{
    if (IsPrimary())
        return;
    m_retry.start(pollMs);
}
