#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;
class TaskProgress;

// The start-up and exit copies of data.db and syscfg: one file per day, kind
// and database in the program folder's own folder below "jhbData" of a
// backup root (see FolderFor), "<stem>On_yyyymmdd.db" at start-up and
// "<stem>_yyyymmdd.db" at exit (stem "data" for data.db, "syscfg" for
// syscfg); copies more than seven days old are removed. Beside them lie the
// copies of data.db taken before a restore, "dataRestore_yyyymmdd_hhmmss.db",
// each under a name of its own and pruned by the same rule.
//
// A copy is taken with SQLite's online backup, so it is a consistent
// database even while another connection has a transaction open; it is
// written beside its final name, checked and only then moved over the day's
// earlier copy, which a failed copy leaves alone. Only a good copy is kept:
// it passes PRAGMA quick_check and holds the program's own tables, so an
// empty or foreign file never becomes "the newest copy". The copies and
// their folder are the owner's alone (0600, 0700): they hold the books.
class CDataBackup {
public:
    enum class Kind { Startup, Exit };
    // What a file is as a copy of a database: good, no copy of it at all
    // (no database, or without the program's tables), or damaged (the
    // engine reports corruption or the quick check fails).
    enum class CopyState { Good, Foreign, Damaged };
    static constexpr qint64 kKeepMs = 7LL * 24 * 3600 * 1000;

    // sourceFile: data.db or syscfg of a program folder; root: the folder
    // that holds "jhbData".
    CDataBackup(QString sourceFile, const QString& root, std::function<QDateTime()> clock);

    // FolderFor(root, the source's program folder).
    [[nodiscard]] const QString& Folder() const { return m_folder; }
    // The copies of one program folder: root + "/jhbData/<name>-<hash>/",
    // the program folder's name and a hash of its whole path, so two shops
    // under one root keep their copies apart. The folder holds
    // "ProgramFolder.txt" naming the program folder it belongs to.
    [[nodiscard]] static QString FolderFor(const QString& root, const QString& programFolder);
    // root + "/jhbData/": where every program folder's copies went before
    // each had its own folder; still searched for a copy, never written.
    [[nodiscard]] static QString SharedFolder(const QString& root);
    [[nodiscard]] QString FileName(Kind kind, const QDate& day) const;
    // "data" or "syscfg": the start of the copies' names.
    [[nodiscard]] static QString StemOf(const QString& sourceFile);

    // Makes today's copy of the kind. false when none was made: error is
    // empty when there is no source file yet (a first start), else it says
    // what failed. bills (when given) receives the new copy's bill count.
    // At start-up a source unchanged since the newest checked copy of
    // either kind (LastCopyRecord) is not copied again: copyPath and bills
    // are that copy's. progress (when given) sees the pages copied and the
    // check.
    bool Copy(Kind kind, QString& copyPath, QString& error, qint64* bills = nullptr,
              TaskProgress* progress = nullptr) const;
    // A good copy of the source taken before a restore replaces it, under
    // a new name of the moment ("dataRestore_yyyymmdd_hhmmss.db", a
    // number added when that name is taken): no later restore overwrites
    // it. false with error when none could be made. progress: see
    // CheckedCopy.
    bool KeepBeforeRestore(QString& keptAs, QString& error, TaskProgress* progress = nullptr) const;
    // The same in two parts, for a restore that finishes the copy beside
    // other work: the pages of the source into "<keptAs>.part", not yet
    // synced (nothing left on failure or a cancel of the progress) ...
    bool CopyBeforeRestore(QString& keptAs, QString& error, TaskProgress* progress = nullptr) const;
    // ... then synced, checked as a good copy of data.db and renamed to
    // keptAs, its name synced too; false, nothing left, when it is not good
    // or stop() said so. Safe on another thread than the copy's.
    static bool FinishKept(const QString& keptAs, QString& error, const std::function<bool()>& stop);
    // Removes every file of the folder whose name contains ".db" and that
    // was written more than seven days ago (exactly seven is kept), except
    // the newest copy of each kind and database (the copies taken before a
    // restore are a kind of data.db), and except the newest good
    // copy of this database that holds more bills than newBills (so a
    // copy of a file that lost its bills never costs the last copy that
    // has them; -1 spares the newest good copy). Folders and other files
    // stay. Returns the number removed.
    int Prune(qint64 newBills = -1) const;

    // A good copy of source (see IsGoodCopy) written beside target and
    // renamed over it, so target is either its old self or the whole copy.
    // progress (when given) sees the pages copied, then the check as a step
    // of its own; a cancel before the rename leaves target as it was.
    static bool CheckedCopy(const QString& source, const QString& target, const QString& stem, qint64* bills,
                            QString& error, TaskProgress* progress = nullptr);
    // The online backup of one database file into another (replaced); a
    // target that does not exist yet is made owner-only. progress (when
    // given) sees the pages copied and may stop the copy.
    static bool OnlineBackup(const QString& source, const QString& target, QString& error,
                             TaskProgress* progress = nullptr);
    // Whether the copy reaches the disk when the engine commits it, or when
    // its maker syncs it (FinishKept).
    enum class Sync { OnCommit, Later };
    static bool OnlineBackup(const QString& source, const QString& target, QString& error, TaskProgress* progress,
                             Sync sync);
    // Replaces the whole database of an open connection by the pages of
    // the source file, in one write transaction of that connection: a
    // failure part-way leaves the database as it was, and other
    // connections to the file see either the old or the new database.
    // progress (when given) sees the pages written.
    static bool RestoreInto(sqlite3* target, const QString& source, QString& error,
                            TaskProgress* progress = nullptr);
    // The Version of SystemInfo's first row; false with error when the
    // table holds no row or cannot be read.
    static bool StoredVersion(const QString& file, QString& version, QString& error);
    // true when the file opens as a database and quick_check answers "ok".
    static bool QuickCheck(const QString& file, QString& error);
    // The same, stopped once stop() says so (false, error "已取消"); stop is
    // asked on the thread the check runs on, now and then.
    static bool QuickCheck(const QString& file, QString& error, const std::function<bool()>& stop);
    // The tables a good copy of the database of that stem holds.
    [[nodiscard]] static QStringList RequiredTables(const QString& stem);
    // The file opens and holds the required tables; nothing of its own
    // schema runs (no quick check). bills: see CheckCopy.
    static CopyState CheckContent(const QString& file, const QString& stem, qint64* bills, QString& error);
    // A good copy of the database of that stem: it opens, holds the
    // required tables and passes the quick check. bills (when given)
    // receives the number of sale and purchase bills it holds.
    static CopyState CheckCopy(const QString& file, const QString& stem, qint64* bills, QString& error);
    static bool IsGoodCopy(const QString& file, const QString& stem, qint64* bills, QString& error)
    {
        return CheckCopy(file, stem, bills, error) == CopyState::Good;
    }
    // The start-up and exit copies of the stem in the folders, newest first.
    [[nodiscard]] static QStringList CopiesOf(const QStringList& folders, const QString& stem);

private:
    // Makes the folder (owner-only) and its label file.
    bool PrepareFolder(QString& error) const;
    // A new name of the moment for the copy kept before a restore.
    [[nodiscard]] QString KeptName() const;

    QString m_source;
    QString m_stem;
    QString m_folder;
    std::function<QDateTime()> m_clock;
};
