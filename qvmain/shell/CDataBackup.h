#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// The start-up and exit copies of data.db and syscfg: one file per day, kind
// and database in the folder "jhbData" below a backup root,
// "<stem>On_yyyymmdd.db" at start-up and "<stem>_yyyymmdd.db" at exit
// (stem "data" for data.db, "syscfg" for syscfg); copies more than seven days
// old are removed.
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
    static constexpr qint64 kKeepMs = 7LL * 24 * 3600 * 1000;

    // sourceFile: data.db or syscfg; root: the folder that holds "jhbData".
    CDataBackup(QString sourceFile, const QString& root, std::function<QDateTime()> clock);

    // root + "/jhbData/".
    [[nodiscard]] const QString& Folder() const { return m_folder; }
    [[nodiscard]] QString FileName(Kind kind, const QDate& day) const;
    // "data" or "syscfg": the start of the copies' names.
    [[nodiscard]] static QString StemOf(const QString& sourceFile);

    // Makes today's copy of the kind. false when none was made: error is
    // empty when there is no source file yet (a first start), else it says
    // what failed. bills (when given) receives the new copy's bill count.
    bool Copy(Kind kind, QString& copyPath, QString& error, qint64* bills = nullptr) const;
    // Removes every file of the folder whose name contains ".db" and that
    // was written more than seven days ago (exactly seven is kept), except
    // the newest copy of each kind and database, and except the newest good
    // copy of this database that holds more bills than newBills (so a
    // copy of a file that lost its bills never costs the last copy that
    // has them; -1 spares the newest good copy). Folders and other files
    // stay. Returns the number removed.
    int Prune(qint64 newBills = -1) const;

    // A good copy of source (see IsGoodCopy) written beside target and
    // renamed over it, so target is either its old self or the whole copy.
    static bool CheckedCopy(const QString& source, const QString& target, const QString& stem, qint64* bills,
                            QString& error);
    // The online backup of one database file into another (replaced); a
    // target that does not exist yet is made owner-only.
    static bool OnlineBackup(const QString& source, const QString& target, QString& error);
    // Replaces the whole database of an open connection by the pages of
    // the source file, in one write transaction of that connection: a
    // failure part-way leaves the database as it was, and other
    // connections to the file see either the old or the new database.
    static bool RestoreInto(sqlite3* target, const QString& source, QString& error);
    // A file a restore may take: it opens read-only, holds table SystemInfo
    // with at least one row and passes the quick check; version receives
    // SystemInfo's Version.
    static bool IsRestorable(const QString& file, QString& version, QString& error);
    // true when the file opens as a database and quick_check answers "ok".
    static bool QuickCheck(const QString& file, QString& error);
    // The tables a good copy of the database of that stem holds.
    [[nodiscard]] static QStringList RequiredTables(const QString& stem);
    // A good copy of the database of that stem: it opens, holds the
    // required tables and passes the quick check. bills (when given)
    // receives the number of sale and purchase bills it holds.
    static bool IsGoodCopy(const QString& file, const QString& stem, qint64* bills, QString& error);
    // The copies of the stem in the folder (both kinds), newest first.
    [[nodiscard]] static QStringList CopiesOf(const QString& folder, const QString& stem);

private:
    QString m_source;
    QString m_stem;
    QString m_folder;
    std::function<QDateTime()> m_clock;
};
