#pragma once
#include <QString>

#include <optional>

// What the newest checked copy of a database file was taken from, kept
// beside the copies ("<stem>.lastcopy" in the backup folder), so that a start
// whose file has not changed since need not copy it again: on a shop of some
// hundred megabytes the copy and its check are most of the start.
//
// The file counts as unchanged only when all of these still hold:
//   - the same file (device and inode: a restore or a copy put over it is
//     another file), the same size, the same modification and status-change
//     times to the nanosecond (every write and every change of the times
//     moves the status-change time, which no program can set back);
//   - the same change counter of the SQLite header (bytes 24..27), in a
//     rollback-journal file (header bytes 18 and 19 are 1): there every
//     committed write transaction increments it;
//   - no -wal file (in WAL mode the counter does not move with a commit) and
//     no -journal with content (a writer's unfinished transaction, whose
//     pages may be in the file);
//   - the copy it names is still there as it was written (same inode, size
//     and modification time).
// The source's state is read before the copy, so a write during the copy
// leaves a record that no longer matches: the next start copies again.
class LastCopyRecord {
public:
    struct Kept {
        QString copy;
        qint64 bills = 0;
    };

    // folder: the backup folder (ending in "/"); stem: "data" or "syscfg".
    LastCopyRecord(QString folder, QString stem);

    // The state of the source now, as the record keeps it; empty when the
    // file may not be judged by it (no SQLite header, WAL mode, a journal
    // with content, no file).
    [[nodiscard]] static std::optional<QString> SourceState(const QString& source);

    // The copy the record names when the source is in the recorded state
    // and the copy is as it was written; empty otherwise.
    [[nodiscard]] std::optional<Kept> Unchanged(const QString& source) const;
    // After a good copy: sourceState (SourceState before the copy) and the
    // copy. An empty sourceState forgets the record.
    void Write(const std::optional<QString>& sourceState, const QString& copy, qint64 bills) const;
    void Forget() const;

    [[nodiscard]] QString File() const;

private:
    QString m_folder;
    QString m_stem;
};
