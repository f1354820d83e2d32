/*
 * Takes print jobs over a local socket and also holds the sending side, which uses the same path
 * and frame format. A connection gets a slot whose number is also its timer id; its bytes gather
 * in the slot's buffer until PrintJobFrame::Read finds a whole request or a bad one. The reply
 * goes out through Answer, and Release empties the slot on disconnect, at the deadline or in the
 * destructor. m_buffered must equal the sum of the slots' buffers, so code that drops a buffer
 * first subtracts its size. A job is stored later from the event loop, and the slot's serial tells
 * whether its sender is still there.
 */
#include "CPrintJobServer.h"

#include <CSuperLog.h>
#include <QtTimerBackend.h>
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
// What Qt takes from the system for one sender before it is read.
constexpr qint64 kReadChunkBytes = 64 * 1024;

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// A folder only its owner, this user, can enter.
bool privateFolder(const QString& path)
{
    // lstat looks at the path itself, so a symbolic link fails the folder test instead of being
    // followed.
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // No permission bit may be set for group or others: 0700 & 077 is 0 and passes, 0755 & 077 is
    // 055 and fails.
    return (st.st_mode & 077) == 0;
}

// Blocks the caller. The timeout applies to each wait and not to the whole exchange, so the call
// can last longer than timeoutMs.
QString ask(const QByteArray& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(CPrintJobServer::SocketPath());
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    // waitForBytesWritten also returns false when nothing is left to write, so only bytes still
    // pending count as a failure.
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0)
        return {};
    QByteArray answer;
    // Ends at the newline, or when a wait fails because time ran out or the server closed the
    // connection.
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    answer += socket.readAll();
    socket.disconnectFromServer();
    // Without a newline indexOf gives -1 and left(-1) is empty, so half an answer counts as none;
    // "OK\n" gives "OK".
    return QString::fromLatin1(answer.left(answer.indexOf('\n')));
}

}  // namespace

CPrintJobServer::CPrintJobServer(std::function<bool(const QString&)> store, QObject* parent)
    : QObject(parent), m_store(std::move(store))
{
    SetTimerBackend(std::make_unique<QtTimerBackend>());
}

CPrintJobServer::~CPrintJobServer()
{
    for (int slot = 0; slot < kMaxClients; ++slot)
        Release(slot, true);
    if (m_server)
        m_server->close();
}

// The tick handler belongs to the backend, so it is bound again here. Deadlines already running on
// the old backend are not carried over.
void CPrintJobServer::SetTimerBackend(std::unique_ptr<ITimerBackend> timers)
{
    m_timers = std::move(timers);
    m_timers->SetTickHandler([this](int slot) { OnDeadline(slot); });
}

int CPrintJobServer::Clients() const
{
    int n = 0;
    for (const Client& c : m_clients)
        n += c.socket ? 1 : 0;
    return n;
}

QString CPrintJobServer::RuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && privateFolder(xdg))
        return xdg;
    // The user id in the name keeps users apart in the shared temp folder: user 1000 gets
    // qv-runtime-1000.
    const QString own = QDir::tempPath() + QStringLiteral("/qv-runtime-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(own);
    // EEXIST is the normal case after the first run. Someone else may have made the folder, so it
    // is checked below like the first candidate.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return privateFolder(own) ? own : QString();
}

// Listen and ask both build the path here, so the two programs meet only if they resolve the same
// runtime folder.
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
    // The option takes effect only when set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the program's single-instance lock: a socket left
    // here belongs to a copy that died.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        log(QStringLiteral("快递单打印任务通道无法建立：%1").arg(server->errorString()));
        return false;
    }
    // m_server is set only after success, so ServerPath stays empty after a failed Listen. The
    // move keeps the object's address, and with it the connection made here.
    connect(server.get(), &QLocalServer::newConnection, this, &CPrintJobServer::OnNewConnection);
    m_server = std::move(server);
    return true;
}

void CPrintJobServer::OnNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        uid_t peer = 0;
        if (!SingleInstance::PeerUid(*socket, peer) || !SingleInstance::AcceptsPeer(peer)) {
            log(QStringLiteral("拒绝了其他用户的快递单打印任务"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        int slot = 0;
        while (slot < kMaxClients && m_clients[slot].socket)
            ++slot;
        if (slot == kMaxClients) {
            // Four bytes go out at once on a new connection; then it is cut.
            log(QStringLiteral("快递单打印任务通道忙，拒绝了一个连接"));
            socket->write(QByteArrayLiteral("ERR\n"));
            socket->flush();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Serials start at 1, so a live sender never has the 0 of an empty slot.
        m_clients[slot] = Client{socket, {}, false, ++m_serials};
        socket->setReadBufferSize(kReadChunkBytes);
        // Started once and not renewed by incoming data, so a sender that trickles bytes is still
        // cut off after 30 seconds.
        m_timers->SetTimer(slot, kClientDeadlineMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, slot] { OnReadyRead(slot); });
        // The socket is compared because the slot may already belong to a later sender.
        connect(socket, &QLocalSocket::disconnected, this, [this, slot, socket] {
            if (m_clients[slot].socket == socket)
                Release(slot, false);
        });
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // read now.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(slot);
    }
}

void CPrintJobServer::OnDeadline(int slot)
{
    if (slot < 0 || slot >= kMaxClients)
        return;
    m_timers->KillTimer(slot);
    if (!m_clients[slot].socket)
        return;
    log(QStringLiteral("快递单打印任务的发送方超时未完成，已断开"));
    Release(slot, true);
}

// An empty slot is left alone, so a second call does no harm. The slot is cleared and the signals
// are disconnected before abort, which would otherwise emit disconnected and come back here.
// deleteLater is needed because the call may come from a signal of this very socket.
void CPrintJobServer::Release(int slot, bool abort)
{
    Client& c = m_clients[slot];
    QLocalSocket* socket = c.socket;
    if (!socket)
        return;
    m_timers->KillTimer(slot);
    m_buffered -= c.buffer.size();
    c = Client{};
    disconnect(socket, nullptr, this, nullptr);
    if (abort)
        socket->abort();
    socket->deleteLater();
}

// The slot must hold a socket. The disconnect can end at once and empty the slot through Release,
// so neither this method nor its callers may use the client afterwards.
void CPrintJobServer::Answer(int slot, const QByteArray& answer)
{
    Client& c = m_clients[slot];
    m_buffered -= c.buffer.size();
    c.buffer = QByteArray();
    c.done = true;
    c.socket->write(answer);
    c.socket->flush();
    // The slot is freed when the connection is gone, or at the deadline.
    c.socket->disconnectFromServer();
}

void CPrintJobServer::OnReadyRead(int slot)
{
    Client& c = m_clients[slot];
    if (!c.socket)
        return;
    // Read even when the request is done, so that late bytes are drained and dropped.
    const QByteArray incoming = c.socket->readAll();
    if (c.done)
        return;
    // Checked before appending, over all slots together. The new chunk is never added, and Answer
    // gives back what this slot had gathered so far.
    if (m_buffered + incoming.size() > kMaxBufferedBytes) {
        log(QStringLiteral("快递单打印任务通道的缓冲已满，拒绝了一个任务"));
        Answer(slot, QByteArrayLiteral("ERR\n"));
        return;
    }
    c.buffer += incoming;
    m_buffered += incoming.size();
    const PrintJobFrame::Frame frame = PrintJobFrame::Read(c.buffer);
    switch (frame.kind) {
    case PrintJobFrame::Kind::Incomplete:
        return;
    case PrintJobFrame::Kind::Bad:
        Answer(slot, QByteArrayLiteral("ERR\n"));
        return;
    case PrintJobFrame::Kind::Show:
        Answer(slot, QByteArrayLiteral("OK\n"));
        emit showRequested();
        return;
    case PrintJobFrame::Kind::Job:
        break;
    }
    const QString json = QString::fromUtf8(c.buffer.mid(frame.bodyAt, frame.bodySize));
    // The body now lives in json, so the buffer is released before the store runs. Answer later
    // subtracts an empty buffer, which changes nothing.
    m_buffered -= c.buffer.size();
    c.buffer = QByteArray();
    c.done = true;
    // Stored from the event loop, not inside the socket's signal: a message
    // box of the store runs events, and the sender may be gone after it.
    const quint64 serial = c.serial;
    // With this as context, the queued call is dropped if the server is destroyed first. The
    // deadline keeps running meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, slot, serial, json] {
            const bool stored = m_store && m_store(json);
            // If sender 5 left slot 0 while its job was being stored and sender 9 took the slot,
            // the serials differ and 9 does not get the answer meant for 5. jobHandled is emitted
            // either way.
            if (m_clients[slot].socket && m_clients[slot].serial == serial)
                Answer(slot, stored ? QByteArrayLiteral("OK\n") : QByteArrayLiteral("ERR\n"));
            emit jobHandled(stored);
        },
        Qt::QueuedConnection);
}

QString CPrintJobServer::SendJob(const QString& json, int timeoutMs)
{
    // The header counts UTF-8 bytes, not characters: {"a":"单"} has 9 characters but is sent as
    // "JOB 11".
    const QByteArray body = json.toUtf8();
    return ask("JOB " + QByteArray::number(body.size()) + '\n' + body, timeoutMs);
}

QString CPrintJobServer::SendShow(int timeoutMs) { return ask(QByteArrayLiteral("SHOW\n"), timeoutMs); }
