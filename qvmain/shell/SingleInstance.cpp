/*
 * Keeps one copy of a program per folder and name, and lets later copies talk to the running one.
 * A lock file decides who is primary; the primary then writes a state file beside it and listens
 * on a local socket. A later copy reads the state through the lock holder's pid, or sends a
 * one-line request that the primary turns into a signal. It can also poll until the lock comes
 * free and take over. The lock must be held before the state is written or the socket opened,
 * since both steps replace what an earlier owner left.
 */
#include "SingleInstance.h"

#include "CSuperLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The newline belongs to the request: a word cut off in transit does not match until its end has
// arrived.
const QByteArray kComeForward = QByteArrayLiteral("activate\n");
const QByteArray kQuit = QByteArrayLiteral("quit\n");

QString NameOrDefault(const QString& name)
{
    return name.isEmpty() ? QString::fromLatin1(SingleInstance::kDefaultName) : name;
}

// Joined without a separator, so the folder must end in "/".
QString LockPathFor(const QString& folder, const QString& name) { return folder + name + QStringLiteral(".lock"); }

const char* WordOf(SingleInstance::State state)
{
    switch (state) {
    case SingleInstance::State::Starting:
        return "starting";
    case SingleInstance::State::BackingUp:
        return "backup";
    case SingleInstance::State::Running:
        break;
    }
    return "running";
}

// A socket name of plain letters, short enough for any temp folder, that
// differs per program folder, program and user.
QString ServerNameFor(const QString& folder, const QString& name)
{
    QByteArray key = QDir(folder).canonicalPath().toUtf8() + '\n' + QByteArray::number(uint(::getuid()));
    // The main program's name stays what it always was.
    if (name != QLatin1String(SingleInstance::kDefaultName))
        key += '\n' + name.toUtf8();
    // Characters outside a-z go from the prefix but still count in the hash: "Tool2" and "Tool3"
    // both begin "tool-" and differ in the 20 hex digits after it.
    return name.toLower().remove(QRegularExpression(QStringLiteral("[^a-z]"))) + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(20));
}

}  // namespace

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : SingleInstance(programFolder, QString(), parent)
{
}

// m_serverName is built from m_name, so the class must declare m_name first: members are
// initialised in declaration order.
SingleInstance::SingleInstance(const QString& programFolder, const QString& name, QObject* parent)
    : QObject(parent),
      m_folder(programFolder),
      m_name(NameOrDefault(name)),
      m_serverName(ServerNameFor(programFolder, m_name)),
      m_lock(LockPathFor(programFolder, m_name))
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
    // Removed while the lock is still held: after the unlock a successor may already have written
    // its own state here.
    if (m_primary)
        QFile::remove(StateFilePath());
    m_lock.unlock();
}

QString SingleInstance::LockFilePath() const { return LockPathFor(m_folder, m_name); }

QString SingleInstance::StateFilePath() const { return m_folder + m_name + QStringLiteral(".state"); }

// Before this copy is primary the state is only remembered; TryBecomePrimary writes it out once
// the lock is won.
void SingleInstance::SetState(State state)
{
    m_state = state;
    if (m_primary)
        WriteState();
}

void SingleInstance::WriteState() const
{
    // Whole or not at all: a later start never reads half a state.
    QSaveFile file(StateFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    // For example "backup 4321": PrimaryState compares the pid with the lock's holder.
    file.write(QByteArray(WordOf(m_state)) + ' ' + QByteArray::number(qint64(::getpid())) + '\n');
    (void)file.commit();
}

// Running is the answer whenever the lock, the file or its words leave a doubt.
SingleInstance::State SingleInstance::PrimaryState() const
{
    qint64 holder = 0;
    QString host;
    QString app;
    QLockFile lock(LockFilePath());
    if (!lock.getLockInfo(&holder, &host, &app) || holder <= 0)
        return State::Running;
    QFile file(StateFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return State::Running;
    // With "starting 4321" and holder 4321 the answer is Starting; with holder 5000 it is Running.
    const QList<QByteArray> words = file.readLine(64).trimmed().split(' ');
    // A state a dead copy left is not the holder's.
    if (words.size() != 2 || words[1].toLongLong() != holder)
        return State::Running;
    for (const State state : {State::Starting, State::BackingUp})
        if (words[0] == WordOf(state))
            return state;
    return State::Running;
}

bool SingleInstance::IsHeld(const QString& programFolder, const QString& name)
{
    QLockFile lock(LockPathFor(programFolder, NameOrDefault(name)));
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, under
    // another user. The pid must be positive, as kill takes zero and negative values for process
    // groups.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool SingleInstance::AcceptsPeer(uid_t peerUid) { return peerUid == ::getuid(); }

bool SingleInstance::PeerUid(const QLocalSocket& socket, uid_t& uid)
{
    // The kernel supplies these credentials, so the peer's uid does not rest on anything it sends.
    ucred cred{};
    socklen_t size = sizeof(cred);
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof(cred))
        return false;
    uid = cred.uid;
    return true;
}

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
    WriteState();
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
    // Kept only once it listens, so m_server stays null after a failure and the destructor skips
    // it.
    m_server = std::move(server);
    return true;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        uid_t peer = 0;
        if (!PeerUid(*socket, peer) || !AcceptsPeer(peer)) {
            CSuperLog::WriteLog(QStringLiteral("单实例通知来自其他用户，已拒绝"), LOG_LEVEL_INFO, true);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The request may arrive in pieces; one request, one signal.
        auto read = [this, socket] {
            if (socket->property("qvDone").toBool())
                return;
            // "acti" followed by "vate\n" is joined here and matches. The search runs over the
            // whole text before it is cut to its last 64 bytes, which is ample for the unfinished
            // start of a request.
            const QByteArray text = socket->property("qvText").toByteArray() + socket->readAll();
            socket->setProperty("qvText", text.right(64));
            if (text.contains(kComeForward)) {
                socket->setProperty("qvDone", true);
                emit comeForwardRequested();
            } else if (text.contains(kQuit)) {
                socket->setProperty("qvDone", true);
                emit quitRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        // A sender may write and close at once, so what is left is read before the socket goes;
        // qvDone prevents a second signal.
        connect(socket, &QLocalSocket::disconnected, this, [socket, read] {
            read();
            socket->deleteLater();
        });
        // Bytes that came before readyRead was connected would raise no signal here.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

bool SingleInstance::AskPrimaryToComeForward(int timeoutMs) { return Send(kComeForward, timeoutMs); }

bool SingleInstance::AskPrimaryToQuit(int timeoutMs) { return Send(kQuit, timeoutMs); }

// True means the request left this process, not that the primary acted on it. The timeout applies
// to each wait separately, so 500 ms can become about 1500.
bool SingleInstance::Send(const QByteArray& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    // waitForBytesWritten also returns false when nothing is left to write, hence the second test.
    const bool sent = socket.waitForBytesWritten(timeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

// Returns at once; the attempts run from the event loop, the first after pollMs, and becamePrimary
// reports success.
void SingleInstance::TakeOverWhenFree(int pollMs)
{
    if (IsPrimary())
        return;
    m_retry.start(pollMs);
}
