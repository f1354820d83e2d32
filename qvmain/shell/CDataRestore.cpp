#include "CDataRestore.h"

#include "CBusyGuard.h"
#include "CDataBackup.h"
#include "CQVMainServices.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CompareVersion.h>
#include <SchemaCreator.h>

CDataRestore::CDataRestore(CQVMainServices& main, QString programVersion)
    : m_main(main), m_programVersion(programVersion.isEmpty() ? CUtil::GetFileVersion() : std::move(programVersion))
{
}

QString CDataRestore::DataFile() const { return m_main.m_strAppFolder + QStringLiteral("data.db"); }

QString CDataRestore::KeptCopy() const { return m_main.m_strAppFolder + QStringLiteral("data_restore.bak"); }

CDataRestore::Outcome CDataRestore::Restore(const QString& backupFile)
{
    m_error.clear();
    m_scriptsRan = false;
    if (!CDataBackup::IsRestorable(backupFile, m_backupVersion, m_error))
        return Outcome::NotABackup;
    const CBusyGuard hold(m_main);
    // The data being replaced stays at hand until the next restore.
    if (!CDataBackup::CheckedCopy(DataFile(), KeptCopy(), QStringLiteral("data"), nullptr, m_error))
        return Outcome::Failed;
    if (!CDataBackup::RestoreInto(m_main.m_db.handle(), backupFile, m_error))
        return Outcome::Failed;
    if (CompareVersion(m_backupVersion, m_programVersion) == -1) {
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
