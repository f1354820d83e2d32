#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The start-up and exit copies of data.db: one file per day and kind in the
// folder "jhbData" below a backup root, "dataOn_yyyymmdd.db" at start-up and
// "data_yyyymmdd.db" at exit; copies more than seven days old are removed.
//
// A copy is taken with SQLite's online backup, so it is a consistent
// database even while another connection has a transaction open; it is
// written beside its final name, checked with PRAGMA quick_check and only
// then moved over the day's earlier copy, which a failed copy leaves alone.
class CDataBackup {
public:
    enum class Kind { Startup, Exit };
    static constexpr qint64 kKeepMs = 7LL * 24 * 3600 * 1000;

    // sourceFile: data.db; root: the folder that holds "jhbData".
    CDataBackup(QString sourceFile, const QString& root, std::function<QDateTime()> clock);

    // root + "/jhbData/".
    [[nodiscard]] const QString& Folder() const { return m_folder; }
    [[nodiscard]] QString FileName(Kind kind, const QDate& day) const;

    // Makes today's copy of the kind. false when none was made: error is
    // empty when there is no source file yet (a first start), else it says
    // what failed.
    bool Copy(Kind kind, QString& copyPath, QString& error) const;
    // Removes every file of the folder whose name contains ".db" and that
    // was written more than seven days ago (exactly seven is kept), except
    // the newest copy of each kind; folders and other files stay. Returns
    // the number removed.
    int Prune() const;

    // The online backup of one database file into another (replaced).
    static bool OnlineBackup(const QString& source, const QString& target, QString& error);
    // true when the file opens as a database and quick_check answers "ok".
    static bool QuickCheck(const QString& file, QString& error);

private:
    QString m_source;
    QString m_folder;
    std::function<QDateTime()> m_clock;
};
