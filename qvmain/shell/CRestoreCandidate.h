#pragma once
#include <SchemaShape.h>

#include <QString>

// Whether a file may replace data.db: the one check of every restore (the
// local and the cloud restore, the start-up's offer of a backup copy). The
// file must be a good copy of a shop's books as a backup must be (the
// program's tables, the quick check), hold a SystemInfo row, not come from
// a newer program than the running one (its Version compared as the
// start-up compares it before the upgrade scripts), hold nothing of a
// schema beyond the program's own (no trigger, view, index, table rule or
// column declaration a new shop of this program lacks: they would run in
// the shop's books at its next save, or already in the upgrade), and hold
// every table and column a new shop gets. That first look is at the file
// as it is, before anything in it runs. A file older than the program is
// then held against the tables and columns after a private copy of it went
// through what the program does to a restored file: the upgrade scripts of
// the program folder, then the start-up's creators, which make the tables
// an older version did not have. The file itself is only read.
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

    // programVersion: the running program's "%d.%d.%d.%d"; programFolder
    // (ending in "/"; the program's own when empty): its upgrade scripts,
    // and a scratch folder of the check's own while it runs.
    [[nodiscard]] static CRestoreCandidate Check(const QString& file, const QString& programVersion,
                                                 const QString& programFolder = {});

    [[nodiscard]] Verdict Result() const { return m_verdict; }
    [[nodiscard]] bool IsGood() const { return m_verdict == Verdict::Good; }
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

private:
    // The schema's objects (Foreign when one is not the program's), then
    // the tables and columns (Incomplete when one is missing).
    void CheckShape(const QString& file, const QString& programFolder);
    // Foreign when the file holds something extra; true then.
    bool RefuseExtra(const SchemaShape::Extra& extra);

    Verdict m_verdict = Verdict::Good;
    QString m_version;
    QString m_programVersion;
    QString m_detail;
    QString m_shapeReason;  // what an Incomplete file lacks or a Foreign one holds, for the owner
    qint64 m_bills = 0;
};
