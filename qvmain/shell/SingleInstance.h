#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLocalServer;

// One running copy per program folder (the folder holds the data it
// guards). The copy that holds the lock file "QVMain.lock" of the folder
// listens on a local socket; a later start that finds the lock taken asks
// it, through that socket, to bring its window forward.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // programFolder ends in "/".
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and starts answering; false when another copy holds it.
    // A lock left behind by a copy that died is taken over.
    bool TryBecomePrimary();
    // Tells the running copy to come forward; false when no copy answered.
    bool AskPrimaryToComeForward(int timeoutMs = 2000);
    // After a restart the old copy still holds the lock for a moment: keep
    // trying every pollMs until it is free, then answer later starts.
    void TakeOverWhenFree(int pollMs = 200);

    [[nodiscard]] bool IsPrimary() const { return m_primary; }
    [[nodiscard]] const QString& ServerName() const { return m_serverName; }
    [[nodiscard]] QString LockFilePath() const;

signals:
    // A later start asked this copy to come forward.
    void comeForwardRequested();
    // TakeOverWhenFree got the lock.
    void becamePrimary();

private:
    bool Listen();
    void OnNewConnection();

    QString m_folder;
    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QTimer m_retry;
    bool m_primary = false;
};
