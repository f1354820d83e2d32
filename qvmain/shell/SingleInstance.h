#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// One running copy per program folder and program name (the folder holds
// the data it guards). The copy that holds the lock file "<name>.lock" of
// the folder listens on a local socket that only its user can reach; a
// later start that finds the lock taken asks it, through that socket, to
// bring its window forward. The updater asks the main program to quit the
// same way before it replaces its files. Requests from another user are
// dropped unread. The running copy also keeps its state beside the lock
// ("<name>.state": starting, running or backing up at exit, with its process
// id), which a later start reads without waiting on the copy's event loop.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultName = "QVMain";
    enum class State { Starting, Running, BackingUp };

    // programFolder ends in "/".
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    SingleInstance(const QString& programFolder, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and starts answering; false when another copy holds it.
    // A lock left behind by a copy that died is taken over. The state last
    // set (Running unless set) is written for later starts.
    bool TryBecomePrimary();
    // This copy's state, written for later starts while it is the primary.
    void SetState(State state);
    [[nodiscard]] State OwnState() const { return m_state; }
    // The state the living copy that holds the lock last wrote; Running
    // when it wrote none (a version without states) or it is not the
    // holder's.
    [[nodiscard]] State PrimaryState() const;
    // Tells the running copy to come forward; false when no copy answered.
    bool AskPrimaryToComeForward(int timeoutMs = 2000);
    // Asks the running copy to end the way its user would end it (its exit
    // steps run); false when no copy answered.
    bool AskPrimaryToQuit(int timeoutMs = 2000);
    // After a restart the old copy still holds the lock for a moment: keep
    // trying every pollMs until it is free, then answer later starts.
    void TakeOverWhenFree(int pollMs = 200);

    [[nodiscard]] bool IsPrimary() const { return m_primary; }
    [[nodiscard]] const QString& ServerName() const { return m_serverName; }
    [[nodiscard]] QString LockFilePath() const;
    [[nodiscard]] QString StateFilePath() const;

    // Whether a living process holds the lock of name in programFolder
    // (without taking it: a copy starting meanwhile must not fail).
    [[nodiscard]] static bool IsHeld(const QString& programFolder, const QString& name);
    // Whether a request from a peer of this uid is answered: only our own.
    [[nodiscard]] static bool AcceptsPeer(uid_t peerUid);
    // The uid at the other end of a connected local socket; false when the
    // system does not tell.
    static bool PeerUid(const QLocalSocket& socket, uid_t& uid);
signals:
    // A later start asked this copy to come forward.
    void comeForwardRequested();
    // A program of the same user asked this copy to end.
    void quitRequested();
    // TakeOverWhenFree got the lock.
    void becamePrimary();

private:
    bool Listen();
    void OnNewConnection();
    bool Send(const QByteArray& request, int timeoutMs);
    void WriteState() const;

    QString m_folder;
    QString m_name;
    QString m_serverName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QTimer m_retry;
    bool m_primary = false;
    State m_state = State::Running;
};
