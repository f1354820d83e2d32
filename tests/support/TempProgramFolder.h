#pragma once
#include <QString>
#include <QTemporaryDir>

// A program folder of the test's own: sets $QV_HOME to a fresh temporary
// folder, gives the log a shared-memory name of its own and restarts the
// log there. The destructor restarts the log where it was before and removes
// the folder. Password hashes made meanwhile use kPasswordWorkFactor
// iterations, so tests that set passwords stay quick under the sanitizers;
// a test of the real work factor restores it itself.
class TempProgramFolder {
public:
    static constexpr int kPasswordWorkFactor = 1000;

    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // Absolute path ending in "/".
    [[nodiscard]] QString path() const;
    [[nodiscard]] QString file(const QString& relative) const { return path() + relative; }
    // The whole log text so far (log1.txt to log3.txt, in that order).
    [[nodiscard]] QString logText() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldShm;
};
