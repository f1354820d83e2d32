#include "CDataRestore.h"

#include "CBusyGuard.h"
#include "CDataBackup.h"
#include "CQVMainServices.h"
#include "CRestoreSource.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CompareVersion.h>
#include <SchemaCreator.h>

#include <QDir>

CDataRestore::CDataRestore(CQVMainServices& main, QString programVersion)
    : m_main(main), m_programVersion(programVersion.isEmpty() ? CUtil::GetFileVersion() : std::move(programVersion))
{
}

QString CDataRestore::DataFile() const { return m_main.m_strAppFolder + QStringLiteral("data.db"); }

CDataRestore::Outcome CDataRestore::Restore(const QString& backupFile)
{
    m_error.clear();
    m_refusal.clear();
    m_keptCopy.clear();
    m_scriptsRan = false;
    m_candidate = {};
    const auto refuse = [this, &backupFile](const QString& reason, const QString& detail) {
        m_refusal = reason;
        m_error = detail;
        CSuperLog::WriteLog(QStringLiteral("拒绝恢复 %1：%2（%3）").arg(backupFile, reason, detail), LOG_LEVEL_INFO,
                            true);
        return Outcome::NotABackup;
    };
    // What is checked and what is restored is this one reading of the file.
    const CRestoreSource source(backupFile, DataFile(), m_main.m_strAppFolder);
    if (source.Result() == CRestoreSource::State::NoCopy) {
        m_error = source.Reason() + QStringLiteral("：") + source.Detail();
        return Outcome::Failed;
    }
    if (source.Result() != CRestoreSource::State::Copied)
        return refuse(source.Reason(), source.Detail());
    m_candidate = CRestoreCandidate::Check(source.Copy(), m_programVersion, m_main.m_strAppFolder);
    if (!m_candidate.IsGood())
        return refuse(m_candidate.Reason(), m_candidate.Detail());
    const CBusyGuard hold(m_main);
    // The data being replaced stays, under a name no later restore takes.
    if (!m_main.Backups(QStringLiteral("data.db")).KeepBeforeRestore(m_keptCopy, m_error))
        return Outcome::Failed;
    if (!CDataBackup::RestoreInto(m_main.m_db.handle(), source.Copy(), m_error))
        return Outcome::Failed;
    if (CompareVersion(m_candidate.Version(), m_programVersion) == -1) {
        // A failed upgrade is logged; the next start compares the versions
        // again and runs the scripts then.
        try {
            SchemaCreator(m_main.m_db, m_main.m_dbCfg, m_main.m_strAppFolder)
                .UpdateByScripts(CSysBLL().GetAppVersion(m_main.m_db));
            m_scriptsRan = true;
        } catch (const CppSQLite3Exception& e) {
            CSuperLog::WriteLog(QStringLiteral("恢复数据后升级数据库失败：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR,
                                true);
        }
    }
    return Outcome::Restored;
}

bool CDataRestore::Backup(const QString& target)
{
    m_error.clear();
    return CDataBackup::CheckedCopy(DataFile(), target, QStringLiteral("data"), nullptr, m_error);
}

QString CDataRestore::RefusedText(const QString& what) const
{
    return QStringLiteral("%1不能恢复：%2。\n原数据未改变。").arg(what, Refusal());
}

QString CDataRestore::RestoredText() const
{
    return QStringLiteral("数据恢复成功！钧衡簿软件稍后会重新启动！\n原来的数据已保留为：\n%1")
        .arg(QDir::toNativeSeparators(m_keptCopy));
}
