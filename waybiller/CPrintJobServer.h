#pragma once
#include "PrintJobFrame.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class ITimerBackend;
class QLocalServer;
class QLocalSocket;

// Where the main program hands print jobs to the waybill program: a local
// socket "qv-waybiller" in the user's runtime folder, reachable by that
// user only, and answered only when the peer is that user. One request per
// connection:
//   "JOB <bytes>\n" and that many bytes of UTF-8 JSON  ->  "OK\n" / "ERR\n"
//   "SHOW\n"                                           ->  "OK\n"
// No sender holds it for long: a few are served at once and the rest are
// answered "ERR" at once, each has a deadline from connecting to its answer,
// and the bytes of unfinished requests are bounded over all of them.
class CPrintJobServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxJobBytes = PrintJobFrame::kMaxJobBytes;
    static constexpr qsizetype kMaxLineBytes = PrintJobFrame::kMaxLineBytes;
    static constexpr int kMaxClients = 8;
    // A sender that has not had its answer by then is cut off.
    static constexpr int kClientDeadlineMs = 30000;
    // Two requests of the largest size fit at once.
    static constexpr qint64 kMaxBufferedBytes = 2 * (kMaxJobBytes + kMaxLineBytes);

    // store answers whether the job was stored.
    explicit CPrintJobServer(std::function<bool(const QString& json)> store, QObject* parent = nullptr);
    ~CPrintJobServer() override;

    // The deadlines run on QTimer unless a test gives timers on its own
    // clock; set before Listen.
    void SetTimerBackend(std::unique_ptr<ITimerBackend> timers);

    // false when the socket cannot be made (the reason is logged).
    bool Listen();
    [[nodiscard]] QString ServerPath() const;
    // The senders connected now and the bytes of their unfinished requests.
    [[nodiscard]] int Clients() const;
    [[nodiscard]] qint64 BufferedBytes() const { return m_buffered; }

    // $XDG_RUNTIME_DIR, or else a folder of our own (mode 0700, checked to
    // be ours); empty when neither is usable.
    [[nodiscard]] static QString RuntimeFolder();
    [[nodiscard]] static QString SocketPath();

    // The sender's side: "OK", "ERR", or empty when nothing answered.
    [[nodiscard]] static QString SendJob(const QString& json, int timeoutMs = 10000);
    [[nodiscard]] static QString SendShow(int timeoutMs = 5000);

signals:
    void showRequested();
    // A job came in, stored or not; the list reloads.
    void jobHandled(bool stored);

private:
    // A connected sender in its slot; the slot number is its timer's id.
    struct Client {
        QLocalSocket* socket = nullptr;
        QByteArray buffer;
        // The request is whole (stored or answered); later bytes are dropped.
        bool done = false;
        // Tells this sender from a later one in the same slot.
        quint64 serial = 0;
    };

    void OnNewConnection();
    void OnReadyRead(int slot);
    void OnDeadline(int slot);
    void Answer(int slot, const QByteArray& answer);
    // Forgets the sender; abort cuts it off first.
    void Release(int slot, bool abort);

    std::function<bool(const QString&)> m_store;
    std::unique_ptr<ITimerBackend> m_timers;
    std::array<Client, kMaxClients> m_clients;
    qint64 m_buffered = 0;
    quint64 m_serials = 0;
    std::unique_ptr<QLocalServer> m_server;
};
