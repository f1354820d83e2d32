#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TaskProgress;

// The file chosen for a restore, read once into a private copy in the
// program folder: the check and the restore both read that copy, so a file
// replaced meanwhile (in a shared or synced folder) changes nothing. Only a
// regular file (links followed) that is not the shop's own data file is
// read; a pipe or a device is never opened for reading, so nothing waits
// on one, and the bytes of the descriptor looked at are what the engine
// reads (CheckedBytes), under the engine's shared lock: one committed state
// of a file another program writes. A file in rollback-journal mode with
// nothing beside it is its bytes; else the copy is the engine's
// (SqliteSnapshot): its -wal read, a file with an unfinished write
// refused. It is as large as the database the file's header says,
// and the free space for it (two copies at once) is looked at first. The copy and its folder go
// with the object; a start removes what a killed restore left.
class CRestoreSource {
public:
    enum class State {
        Copied,
        Missing,     // no such file, or it cannot be opened for reading
        NotAFile,    // a folder, pipe, device or socket
        ShopData,    // the shop's own data.db (or a link to it)
        Unreadable,  // reading it failed part-way
        NoCopy,      // the private copy could not be written
        NotOurs,     // no database file
        Damaged,     // the engine reports corruption
        HotJournal,  // an unfinished write of another program lies beside it
        Busy,        // another program keeps writing it
        Oversized,   // larger than the database its header describes
        NoSpace,     // the program folder's disk cannot hold the copy
        DiskFull,    // the disk filled up while the copy was written
    };

    // What the chosen file is, asked without opening it: Copied when it
    // may be read.
    [[nodiscard]] static State Inspect(const QString& chosen, const QString& dataFile);

    // Reads chosen into a new owner-only folder of programFolder (ending
    // in "/"). progress (when given) sees the pages read, and a cancel
    // stops the reading (Unreadable, no copy left).
    CRestoreSource(const QString& chosen, const QString& dataFile, const QString& programFolder,
                   TaskProgress* progress = nullptr);

    [[nodiscard]] State Result() const { return m_state; }
    // The private copy; empty unless Copied.
    [[nodiscard]] const QString& Copy() const { return m_copy; }
    // Why the file is not taken, for the owner; empty when copied.
    [[nodiscard]] QString Reason() const;
    // The system's own words, for the log.
    [[nodiscard]] const QString& Detail() const { return m_detail; }

    // The refusal of a restore whose copies filled the disk.
    [[nodiscard]] static QString DiskFullReason();
    // A new owner-only folder "restore-XXXXXX" of programFolder for a
    // restore's copies.
    [[nodiscard]] static std::unique_ptr<QTemporaryDir> PrivateFolder(const QString& programFolder);
    // Removes the folders PrivateFolder made that a killed restore left
    // behind (each a whole copy of some books); a link of such a name is
    // neither followed nor removed. The number removed.
    static int RemoveLeftovers(const QString& programFolder);

private:
    // The copy from the opened file: bounded, with the space for it first.
    void Snapshot(const QString& chosen, int fd, qint64 fileSize, const QString& programFolder,
                  TaskProgress* progress);

    State m_state = State::Missing;
    QString m_copy;
    QString m_detail;
    qint64 m_need = 0;  // the bytes of the copy, and those free, when NoSpace
    qint64 m_free = 0;
    std::unique_ptr<QTemporaryDir> m_folder;
};
