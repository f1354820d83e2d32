#include "CRestoreCandidate.h"

#include "CDataBackup.h"

#include <CompareVersion.h>

CRestoreCandidate CRestoreCandidate::Check(const QString& file, const QString& programVersion)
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
    }
    return c;
}

QString CRestoreCandidate::Reason() const
{
    if (m_verdict == Verdict::Newer)
        return QStringLiteral("数据文件版本高于本程序（文件 %1，本程序 %2），请先升级钧衡簿")
            .arg(m_version, m_programVersion);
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
        break;
    }
    return {};
}
