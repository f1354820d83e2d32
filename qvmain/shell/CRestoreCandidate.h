#pragma once
#include <SchemaShape.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Whether a file may replace data.db: the one check of every restore (the
// local and the cloud restore, the start-up's offer of a backup copy). The
// file must be a copy of a shop's books (the program's tables), hold
// nothing of a schema beyond the program's own (no trigger, view, index,
// table rule or column declaration a new shop of this program lacks),
// hold a SystemInfo row, not come from a newer program than the running
// one (its Version compared as the start-up compares it before the
// upgrade scripts), and, when of this version, every table and column a
// new shop gets. The schema is looked at first, before any row is read.
// Tables of names the program does not know are no refusal: their rows
// stay behind (Foreign), since a restore moves only the program's tables
// into a new shop (FreshShop, RestoreRows). The quick check runs only on a
// file without such tables, the others are checked by reading their rows.
// The file itself is only read.
class CRestoreCandidate {
public:
    enum class Verdict {
        Good,
        NotOurs,     // no database, or not one of this program's shops
        Newer,       // written by a newer version of the program
        Damaged,     // the engine reports corruption or the quick check fails
        Incomplete,  // lacks a table or column of the program's schema
        Foreign,     // holds a trigger, view, index or table definition the program's schema lacks
    };

    // When the quick check runs: within Check, or left to the caller
    // (QuickCheckDue, Damaged), which runs it beside the move of the rows.
    enum class QuickCheck { Now, Later };

    // programVersion: the running program's "%d.%d.%d.%d"; programFolder
    // (ending in "/"; the program's own when empty): its upgrade scripts,
    // and a scratch folder of the check's own while it runs.
    [[nodiscard]] static CRestoreCandidate Check(const QString& file, const QString& programVersion,
                                                 const QString& programFolder = {},
                                                 QuickCheck quickCheck = QuickCheck::Now);

    [[nodiscard]] Verdict Result() const { return m_verdict; }
    [[nodiscard]] bool IsGood() const { return m_verdict == Verdict::Good; }
    // A good file whose quick check was left for later and is still to run.
    [[nodiscard]] bool QuickCheckDue() const { return m_quickCheckDue; }
    // The quick check left for later failed: the file is Damaged (detail
    // for the log), its new shop goes.
    void Damaged(const QString& detail);
    // SystemInfo's Version, once it was read.
    [[nodiscard]] const QString& Version() const { return m_version; }
    // The sale and purchase bills the file holds.
    [[nodiscard]] qint64 Bills() const { return m_bills; }
    // The engine's or the check's own words, for the log.
    [[nodiscard]] const QString& Detail() const { return m_detail; }
    // Why the file is refused, for the owner ("不是钧衡簿的数据文件",
    // "数据文件版本高于本程序（…）", "文件已损坏", "备份文件缺少表 X 的列 Y",
    // "备份文件含有本程序没有的触发器 X"); empty when good.
    [[nodiscard]] QString Reason() const;
    // The words of a refusal without versions (NotOurs, Damaged).
    [[nodiscard]] static QString ReasonOf(Verdict verdict);

    // A new shop's data.db as the program makes it, in a private folder
    // that lives as long as the check; empty when no shape was read.
    [[nodiscard]] const QString& FreshShop() const { return m_freshShop; }
    [[nodiscard]] QString ScratchFolder() const { return m_scratch ? m_scratch->path() + QLatin1Char('/') : QString(); }
    // The file's tables the program does not have: their rows are not
    // restored, and the owner is told ("备份文件中的表 X 不是本程序的，没有
    // 恢复"; empty when there are none).
    [[nodiscard]] const QStringList& Foreign() const { return m_foreign; }
    [[nodiscard]] QString ForeignText() const;
    // The new shop and its folder go (once it was written into data.db, or
    // the restore stopped).
    void DropFresh();

private:
    // The new shop and the file's schema; false (Incomplete) when either
    // cannot be read.
    bool ReadShapes(const QString& file, const QString& programFolder);
    // Foreign when the file holds something extra; true then.
    bool RefuseExtra(const SchemaShape::Extra& extra);
    // The check as it ends: the new shop of a refused file goes.
    [[nodiscard]] CRestoreCandidate Finished();
    // Incomplete when something is missing; true then.
    bool RefuseGap(const SchemaShape::Gap& gap);

    Verdict m_verdict = Verdict::Good;
    QString m_version;
    QString m_programVersion;
    QString m_detail;
    QString m_shapeReason;  // what an Incomplete file lacks or a Foreign one holds, for the owner
    qint64 m_bills = 0;
    bool m_quickCheckDue = false;
    std::shared_ptr<QTemporaryDir> m_scratch;  // shared: a check is copied into its restore
    QString m_freshShop;
    SchemaShape m_expected;
    SchemaShape m_ownShape;
    QStringList m_foreign;
};
