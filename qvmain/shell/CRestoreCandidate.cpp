#include "CRestoreCandidate.h"

#include "CDataBackup.h"
#include "CRestoreSource.h"

#include <CSysBLL.h>
#include <CompareVersion.h>
#include <CppSQLite3DB.h>
#include <ProgramFolder.h>
#include <SchemaCreator.h>
#include <SchemaShape.h>


CRestoreCandidate CRestoreCandidate::Check(const QString& file, const QString& programVersion,
                                           const QString& programFolder, QuickCheck quickCheck)
{
    CRestoreCandidate c;
    c.m_programVersion = programVersion;
    // Only the file's catalogue is read until its shape is known to be the
    // program's: no row, and nothing that evaluates the file's own
    // expressions (a computed column, a rule).
    switch (CDataBackup::CheckContent(file, QStringLiteral("data"), nullptr, c.m_detail)) {
    case CDataBackup::CopyState::Good:
        break;
    case CDataBackup::CopyState::Foreign:
        c.m_verdict = Verdict::NotOurs;
        return c;
    case CDataBackup::CopyState::Damaged:
        c.m_verdict = Verdict::Damaged;
        return c;
    }
    if (!c.ReadShapes(file, programFolder.isEmpty() ? ProgramFolder::path() : programFolder))
        return c.Finished();
    // The version is read first, so a newer program's file is told as such
    // however its tables differ; only from a SystemInfo as the program
    // declares it.
    if (!c.m_ownShape.TableAsExpected(QStringLiteral("SystemInfo"), c.m_expected) &&
        c.RefuseExtra(c.m_ownShape.BeyondOf(c.m_expected)))
        return c.Finished();
    // Every shop has its SystemInfo row; a file without one holds no books,
    // unless the table cannot be read (the quick check only of a file that
    // holds nothing but the program's tables, see below).
    if (!CDataBackup::StoredVersion(file, c.m_version, c.m_detail)) {
        QString check;
        const bool damaged = c.m_detail.contains(ReasonOf(Verdict::Damaged)) ||
                             (c.m_ownShape.TablesBeyond(c.m_expected).isEmpty() && !CDataBackup::QuickCheck(file, check));
        c.m_verdict = damaged ? Verdict::Damaged : Verdict::NotOurs;
        return c.Finished();
    }
    // The scripts only lead forward: a file of a newer program would run
    // on tables this one does not know.
    if (IsNewerVersion(c.m_version, programVersion)) {
        c.m_verdict = Verdict::Newer;
        c.m_detail = QStringLiteral("%1 > %2").arg(c.m_version, programVersion);
        return c.Finished();
    }
    if (c.RefuseExtra(c.m_ownShape.BeyondOf(c.m_expected)))
        return c.Finished();
    // An older file takes what its version lacked from the new shop its
    // rows move into, as the start-up's creators give an older shop; a file
    // of this version holds every table and column a new shop gets.
    if (CompareVersion(c.m_version, programVersion) != -1 && c.RefuseGap(c.m_ownShape.MissingOf(c.m_expected)))
        return c.Finished();
    if (CDataBackup::CheckContent(file, QStringLiteral("data"), &c.m_bills, c.m_detail) != CDataBackup::CopyState::Good) {
        c.m_verdict = Verdict::Damaged;
        return c.Finished();
    }
    // The quick check evaluates every expression of the schema: only of a
    // file that holds nothing but the program's tables. The rows of any
    // other file are read as they move, which finds the damage that counts.
    c.m_foreign = c.m_ownShape.TablesBeyond(c.m_expected);
    if (c.m_foreign.isEmpty() && quickCheck == QuickCheck::Later)
        c.m_quickCheckDue = true;
    else if (c.m_foreign.isEmpty() && !CDataBackup::QuickCheck(file, c.m_detail))
        c.m_verdict = Verdict::Damaged;
    return c.Finished();
}

void CRestoreCandidate::Damaged(const QString& detail)
{
    m_verdict = Verdict::Damaged;
    m_detail = detail;
    m_quickCheckDue = false;
    DropFresh();
}

CRestoreCandidate CRestoreCandidate::Finished()
{
    if (!IsGood())
        DropFresh();
    return std::move(*this);
}

void CRestoreCandidate::DropFresh()
{
    m_scratch.reset();
    m_freshShop.clear();
}

bool CRestoreCandidate::ReadShapes(const QString& file, const QString& programFolder)
{
    m_scratch = CRestoreSource::PrivateFolder(programFolder);
    try {
        if (!m_scratch->isValid())
            throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, m_scratch->errorString());
        const QString folder = m_scratch->path() + QLatin1Char('/');
        m_expected = SchemaShape::Fresh(folder);
        m_freshShop = folder + QStringLiteral("data.db");
        m_ownShape = SchemaShape::OfFile(file);
    } catch (const CppSQLite3Exception& e) {
        m_verdict = Verdict::Incomplete;
        m_shapeReason = QStringLiteral("无法检查备份文件的表");
        m_detail = e.errorMessage();
        return false;
    }
    return true;
}

bool CRestoreCandidate::RefuseGap(const SchemaShape::Gap& gap)
{
    // Every page reads its tables by their columns.
    if (gap.table.isEmpty())
        return false;
    m_verdict = Verdict::Incomplete;
    m_shapeReason = gap.column.isEmpty() ? QStringLiteral("备份文件缺少表 %1").arg(gap.table)
                                         : QStringLiteral("备份文件缺少表 %1 的列 %2").arg(gap.table, gap.column);
    m_detail = QStringLiteral("%1（共缺 %2 项）").arg(m_shapeReason).arg(gap.count);
    return true;
}

QString CRestoreCandidate::ForeignText() const
{
    if (m_foreign.isEmpty())
        return {};
    if (m_foreign.size() == 1)
        return QStringLiteral("备份文件中的表 %1 不是本程序的，没有恢复").arg(m_foreign.first());
    return QStringLiteral("备份文件中的表 %1 等 %2 个表不是本程序的，没有恢复").arg(m_foreign.first()).arg(m_foreign.size());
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
