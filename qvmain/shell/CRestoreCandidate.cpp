#include "CRestoreCandidate.h"

#include "CDataBackup.h"
#include "CRestoreSource.h"

#include <CSysBLL.h>
#include <CompareVersion.h>
#include <CppSQLite3DB.h>
#include <ProgramFolder.h>
#include <SchemaCreator.h>
#include <SchemaShape.h>

#include <QFile>

namespace {

// The shape of the file once the program has brought it to its version:
// a copy of it through the restore's upgrade scripts and the next start's
// creators.
SchemaShape UpgradedShape(const QString& file, const QString& scratch, const QString& programFolder)
{
    const QString copy = scratch + QStringLiteral("upgrade.db");
    if (!QFile::copy(file, copy))
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, QStringLiteral("无法复制备份文件"));
    CppSQLite3DB db;
    CppSQLite3DB statsDb;
    db.open(copy);
    statsDb.open(scratch + QStringLiteral("upgrade-syscfg"));
    SchemaCreator creator(db, statsDb, programFolder);
    creator.UpdateByScripts(CSysBLL().GetAppVersion(db));
    // A creator that fails leaves its tables missing, which the shape shows.
    creator.CreateAll();
    return SchemaShape::Of(db.handle());
}

}  // namespace

CRestoreCandidate CRestoreCandidate::Check(const QString& file, const QString& programVersion,
                                           const QString& programFolder)
{
    CRestoreCandidate c;
    c.m_programVersion = programVersion;
    switch (CDataBackup::CheckCopy(file, QStringLiteral("data"), &c.m_bills, c.m_detail)) {
    case CDataBackup::CopyState::Good:
        break;
    case CDataBackup::CopyState::Foreign:
        c.m_verdict = Verdict::NotOurs;
        return c;
    case CDataBackup::CopyState::Damaged:
        c.m_verdict = Verdict::Damaged;
        return c;
    }
    // Every shop has its SystemInfo row; a file without one holds no books.
    if (!CDataBackup::StoredVersion(file, c.m_version, c.m_detail)) {
        c.m_verdict = Verdict::NotOurs;
        return c;
    }
    // The scripts only lead forward: a file of a newer program would run
    // on tables this one does not know.
    if (IsNewerVersion(c.m_version, programVersion)) {
        c.m_verdict = Verdict::Newer;
        c.m_detail = QStringLiteral("%1 > %2").arg(c.m_version, programVersion);
        return c;
    }
    c.CheckShape(file, programFolder.isEmpty() ? ProgramFolder::path() : programFolder);
    return c;
}

void CRestoreCandidate::CheckShape(const QString& file, const QString& programFolder)
{
    // Every page reads its tables by their columns: a file without one
    // would be restored and fail at every save.
    const auto scratch = CRestoreSource::PrivateFolder(programFolder);
    // The restore runs the scripts when the file is older, and only then.
    const bool older = CompareVersion(m_version, m_programVersion) == -1;
    try {
        if (!scratch->isValid())
            throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, scratch->errorString());
        const QString folder = scratch->path() + QLatin1Char('/');
        const SchemaShape expected = SchemaShape::Fresh(folder);
        // Before the upgrade, which would fire a trigger of the file.
        const SchemaShape own = SchemaShape::OfFile(file);
        if (RefuseExtra(own.BeyondOf(expected)))
            return;
        const SchemaShape shape = older ? UpgradedShape(file, folder, programFolder) : own;
        const SchemaShape::Gap gap = shape.MissingOf(expected);
        if (gap.table.isEmpty())
            return;
        m_verdict = Verdict::Incomplete;
        m_shapeReason = gap.column.isEmpty()
                            ? QStringLiteral("备份文件缺少表 %1").arg(gap.table)
                            : QStringLiteral("备份文件缺少表 %1 的列 %2").arg(gap.table, gap.column);
        m_detail = QStringLiteral("%1（共缺 %2 项%3）")
                       .arg(m_shapeReason)
                       .arg(gap.count)
                       .arg(older ? QStringLiteral("，升级之后") : QString());
    } catch (const CppSQLite3Exception& e) {
        m_verdict = Verdict::Incomplete;
        m_shapeReason =
            older ? QStringLiteral("备份文件无法升级到本程序的版本") : QStringLiteral("无法检查备份文件的表");
        m_detail = e.errorMessage();
    }
}

bool CRestoreCandidate::RefuseExtra(const SchemaShape::Extra& extra)
{
    if (extra.type.isEmpty())
        return false;
    m_verdict = Verdict::Foreign;
    if (extra.type == QLatin1String("trigger"))
        m_shapeReason = QStringLiteral("备份文件含有本程序没有的触发器 %1").arg(extra.name);
    else if (extra.type == QLatin1String("view"))
        m_shapeReason = QStringLiteral("备份文件含有本程序没有的视图 %1").arg(extra.name);
    else if (extra.type == QLatin1String("index"))
        m_shapeReason = QStringLiteral("备份文件含有本程序没有的索引 %1").arg(extra.name);
    else
        m_shapeReason = QStringLiteral("备份文件含有本程序没有的表定义（表 %1）").arg(extra.name);
    m_detail = QStringLiteral("%1：%2（共 %3 项）").arg(m_shapeReason, extra.detail).arg(extra.count);
    return true;
}

QString CRestoreCandidate::Reason() const
{
    if (m_verdict == Verdict::Newer)
        return QStringLiteral("数据文件版本高于本程序（文件 %1，本程序 %2），请先升级钧衡簿")
            .arg(m_version, m_programVersion);
    if (m_verdict == Verdict::Incomplete || m_verdict == Verdict::Foreign)
        return m_shapeReason;
    return ReasonOf(m_verdict);
}

QString CRestoreCandidate::ReasonOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::NotOurs:
        return QStringLiteral("不是钧衡簿的数据文件");
    case Verdict::Damaged:
        return QStringLiteral("文件已损坏");
    case Verdict::Good:
    case Verdict::Newer:
    case Verdict::Incomplete:
    case Verdict::Foreign:
        break;
    }
    return {};
}
