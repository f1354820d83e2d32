#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the start-up does with data.db and syscfg before and when it opens
// them: it looks at each file first (missing or empty, in use by another
// program, not writable, damaged), stops with a message rather than going
// on with closed connections, and offers the newest copy of the backup
// folders that a restore may take only for a file that SQLite reports
// damaged, or (for data.db) one that is missing or empty; when every copy
// is refused it says why. A restore never loses the file it replaces: that
// is kept beside it under another name.
namespace StartupDatabase {

enum class FileState {
    Good,
    Missing,   // no file (a first start, or a lost one)
    Empty,     // 0 bytes
    Busy,      // another connection holds a lock past the busy time-out
    ReadOnly,  // the file or its folder cannot be written
    Damaged,   // SQLITE_CORRUPT, SQLITE_NOTADB or a failing quick check
    Failed,    // any other error: reported, never restored over
};

struct FileCheck {
    FileState state = FileState::Good;
    QString error;  // what the engine found, in Chinese, where it said
};

// Looks at a database file without changing it: opens it read-write
// without creating it, takes and gives back the write lock (waiting up to
// busyMs for another connection), reads the schema and runs the quick check;
// the folder is tried with a file of its own, made and removed.
[[nodiscard]] FileCheck CheckFile(const QString& file, int busyMs);

// A file an older copy of the program left in WAL mode switched back to
// rollback-journal mode, before the start-up copy is taken of it and before
// the program's connections open it; false when it stays in WAL mode
// (another connection holds it), which the log says: it still opens.
bool ToRollbackJournal(const QString& file);

// The copy the start-up may offer, and why newer ones were passed over.
struct BackupChoice {
    QString file;  // empty when no copy may be restored
    qint64 bills = 0;
    // The newest copy passed over and why (CRestoreCandidate::Reason, or
    // its words for a copy of syscfg); empty when there was none.
    QString refused;
    QString refusal;
};

// The newest copy of the database (stem "data" or "syscfg") in the folders
// (start-up and exit copies, by the time they were written) that a restore
// may take: for data.db what CRestoreCandidate passes against the program's
// version (the file version when empty), for syscfg a good copy.
[[nodiscard]] BackupChoice NewestBackup(const QStringList& folders, const QString& stem = QStringLiteral("data"),
                                        const QString& programVersion = {});

// Renames dataFile to "<name>.damaged-yyyyMMdd-hhmmss" (keptAs; empty when
// there was no file) and puts a copy of the backup in its place. On failure
// error says why and the damaged file is back under its own name.
bool RestoreFromBackup(const QString& dataFile, const QString& backup, const QDateTime& now, QString& keptAs,
                       QString& error);

// The messages of the start-up.
[[nodiscard]] QString OfferText(const QString& failedFile, const QString& error, const QString& backup);
[[nodiscard]] QString MissingOfferText(const QString& dataFile, bool empty, const QString& backup, qint64 bills);
[[nodiscard]] QString NewShopText(const QString& dataFile);
// When the folder's copies were all refused: the newest and why; for a
// missing or empty data.db with the question of a new shop.
[[nodiscard]] QString RefusedCopyText(const QString& backup, const QString& refusal);
[[nodiscard]] QString MissingRefusedText(const QString& dataFile, bool empty, const QString& backup,
                                         const QString& refusal);
[[nodiscard]] QString BusyText();
[[nodiscard]] QString ReadOnlyText(const QString& file);
[[nodiscard]] QString StopText(const QString& failedFile, const QString& error);
// After a restore; without keptAs when there was no file to keep.
[[nodiscard]] QString RestoredText();
[[nodiscard]] QString RestoredText(const QString& keptAs);
[[nodiscard]] QString RestoreFailedText(const QString& error);

}  // namespace StartupDatabase
