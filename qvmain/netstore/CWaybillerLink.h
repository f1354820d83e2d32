#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// How the main program reaches the waybill program: finds its executable
// (the path it registered, else the one in our program folder), and hands
// it a print job over its job socket, starting it first when nobody
// answers there. No widgets; the calls block the calling thread.
class CWaybillerLink {
public:
    // Starts the program detached; true and its process id when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments, qint64& pid)>;

    enum class Delivery {
        Stored,    // the waybill program answered OK: the waybills are stored
        Refused,   // it answered ERR: nothing was stored
        NoAnswer,  // nothing listened on the socket, even after starting it
    };

    static constexpr int kStartWaitMs = 10000;
    static constexpr int kPollMs = 100;

    CWaybillerLink();

    // The path registered in Registry.ini, else <program folder>/Waybiller,
    // which is then registered. true when a file is at the path given back
    // (a registered path naming no file is not replaced).
    static bool FindProgram(QString& path);

    // Sends the job to the running waybill program, or starts the program at
    // path with its job argument and waits for its socket first.
    Delivery Deliver(const QString& path, const QString& job);

    void SetStarter(Starter starter) { m_start = std::move(starter); }
    void SetStartWait(int ms) { m_startWaitMs = ms; }
    [[nodiscard]] int Starts() const { return m_starts; }
    [[nodiscard]] qint64 LastStartedPid() const { return m_lastPid; }

private:
    [[nodiscard]] bool StartAndWait(const QString& path);

    Starter m_start;
    int m_startWaitMs = kStartWaitMs;
    int m_starts = 0;
    qint64 m_lastPid = 0;
};
