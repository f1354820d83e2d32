#pragma once
#include "CppSQLite3DB.h"
#include "CSysBLL.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TableDefinition;

// What the schema step of the start-up did.
struct SchemaStartResult {
    // false when a database error stopped the step (a file that cannot be
    // opened or is no database, a failing version query); the rest of the
    // step was then passed over and the message written to the log.
    bool ok = true;
    QString errorMessage;
    // The file that could not be opened, when that was the error.
    QString failedFile;
    bool scriptsRan = false;
};

// Creates and seeds whatever is missing of data.db and syscfg, rebuilds an
// old industry catalogue and brings an older database forward with the
// upgrade scripts of the program folder's "scripts" folder. The main window
// owns the two connections and calls these once per start; a restore calls
// UpdateByScripts on the restored file.
//
// Each creator tests table by table and touches only what is missing; it
// works in one unit of work (a savepoint, so it nests in a caller's
// transaction), and on a database error rolls that unit back, writes one log
// line and returns false, so the start goes on with the next creator.
class SchemaCreator {
public:
    // programFolder ends in "/".
    SchemaCreator(CppSQLite3DB& db, CppSQLite3DB& statsDb, QString programFolder);

    // The whole schema step, in order: delete the two retired scripts, open
    // data.db and syscfg, run the five creators, compare the versions and
    // run the scripts when the program is newer.
    SchemaStartResult RunStartup();

    // The five creators in the start-up's order, each run whatever the one
    // before did; false when one of them failed.
    bool CreateAll();
    bool CreateTable();
    bool CreatProjectTable();
    // Inside CreateTable's unit of work; a failure reaches CreateTable.
    void CreateClothingTables();
    void SeedClothingData();
    bool CreatPrintTestTable();
    bool CreatPrintTable();
    bool CreatProdTypeTable();

    // Runs, in version order, every script newer than dbVersion, then stamps
    // SystemInfo with the running program's version, all in one unit of
    // work. A failing statement or an unreadable file is logged and passed
    // over; a failure that ends the unit (storing the version, a full disk)
    // rolls the whole run back and reaches the caller.
    void UpdateByScripts(const QString& dbVersion);
    static void SortScriptFiles(const QStringList& source, QStringList& target);
    // One script in one unit of work (nested in the caller's when there is
    // one); each statement in a savepoint of its own.
    void ExecSrciptFile(const QString& path);
    // "3.0.0.2.sql" -> "3.0.0.2.0.sql"; any name not of five dotted pieces
    // comes back unchanged.
    [[nodiscard]] static QString GetScriptFileName(QString name);

    // The running program's file version, "%d.%d.%d.%d".
    [[nodiscard]] const QString& programVersion() const { return m_programVersion; }
    [[nodiscard]] QString scriptFolder() const { return m_programFolder + QStringLiteral("scripts/"); }

private:
    void execScriptStatement(const QString& statement);
    // Creates the table with its indexes, ALTER and seed rows when missing.
    void createIfMissing(const TableDefinition& table);
    void exec(const QString& sql);
    void seed(const QString& table, const QString& seedName);
    [[nodiscard]] QString substitute(const QString& value, const QStringList& columns, const QStringList& row) const;
    // The common frame: one unit of work, rollback and one log line on error.
    // A failure to begin reaches the caller.
    bool inUnitOfWork(const QString& creator, const std::function<void()>& work);

    CppSQLite3DB& m_db;
    CppSQLite3DB& m_statsDb;
    QString m_programFolder;
    QString m_programVersion;
    QString m_startDate;
    QString m_webHost;
    // The statement in hand, for the log line of a failure.
    QString m_lastSql;
    CSysBLL m_sysBll;
};
