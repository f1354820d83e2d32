#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// Where the main program hands print jobs to the waybill program: a local
// socket "qv-waybiller" in the user's runtime folder, reachable by that
// user only, and answered only when the peer is that user. One request per
// connection:
//   "JOB <bytes>\n" and that many bytes of UTF-8 JSON  ->  "OK\n" / "ERR\n"
//   "SHOW\n"                                           ->  "OK\n"
class CPrintJobServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxJobBytes = 8LL * 1024 * 1024;
    static constexpr qsizetype kMaxLineBytes = 64;

    // store answers whether the job was stored.
    explicit CPrintJobServer(std::function<bool(const QString& json)> store, QObject* parent = nullptr);
    ~CPrintJobServer() override;

    // false when the socket cannot be made (the reason is logged).
    bool Listen();
    [[nodiscard]] QString ServerPath() const;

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
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    std::function<bool(const QString&)> m_store;
    std::unique_ptr<QLocalServer> m_server;
};
