// Usage records, use time, the unit list, application records and the
// stored web-service account.
#include "CQVMainServices.h"

#include "CBaseBLL.h"
#include "CBusyGuard.h"
#include "CSuperLog.h"
#include "SchemaCreator.h"
#include "SplitString.h"

namespace {

// Whole minutes above this count are recorded (6 minutes are a tenth of an
// hour, which is not yet more than one).
constexpr qint64 kMinMinutes = 6;

}  // namespace

void CQVMainServices::AddOperateInfo(const QString& funcId)
{
    try {
        if (m_arrFunList.isEmpty() || !m_arrFunList.contains(funcId)) {
            m_sysBll.AddOperateInfo(m_dbCfg, funcId, m_bPostingStats.load());
            return;
        }
        const QString time = CSysBLL::GetTimeNowLong().replace(u'-', u'/');
        m_sysBll.AddOperateInfoByTime(m_dbCfg, funcId, time, m_bPostingStats.load());
    } catch (const CppSQLite3Exception& e) {
        // A lost count must never stop the page that records it.
        CSuperLog::WriteLog(QStringLiteral("AddOperateInfo() 异常.") + e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}

void CQVMainServices::AddUsedHour()
{
    const QDateTime now = m_clock();
    const qint64 minutes = m_tLastUseRecord.secsTo(now) / 60;
    if (minutes <= kMinMinutes)
        return;
    const CBusyGuard busy(*this, CBusyGuard::TryTag{});
    if (!busy.held())
        return;
    try {
        m_sysBll.AddUsedHour(m_db, double(minutes) / 60.0);
        // Only the whole minutes are counted; the seconds left over go into
        // the next record instead of being lost.
        m_tLastUseRecord = m_tLastUseRecord.addSecs(minutes * 60);
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("AddUsedHour() 异常."), LOG_LEVEL_INFO, true);
    }
}

void CQVMainServices::LoadUnitList()
{
    QStringList units;
    CppSQLite3Query q = CBaseBLL().ListBaseData(m_db, CBaseBLL::kUnit);
    for (; !q.eof(); q.nextRow())
        units.append(q.fieldValue(QStringLiteral("BaseName")) + QLatin1Char('|') +
                     q.fieldValue(QStringLiteral("SearchCode")));
    const QMutexLocker lock(&m_unitLock);
    m_arrUnitCache = units;
}

QStringList CQVMainServices::UnitList() const
{
    const QMutexLocker lock(&m_unitLock);
    return m_arrUnitCache;
}

int CQVMainServices::UpdateFuncValues(const QStringList& values, bool byCode)
{
    return byCode ? m_sysBll.UpdateFunc(m_db, values) : m_sysBll.UpdateFuncByName(m_db, values);
}

QString CQVMainServices::GetScriptFileName(const QString& version) { return SchemaCreator::GetScriptFileName(version); }

bool CQVMainServices::IsInCommaList(const QString& list, const QString& item)
{
    QStringList parts;
    SplitString(list, u',', parts);
    return parts.contains(item, Qt::CaseSensitive);
}

void CQVMainServices::GetOnlineAccount(QString& user, QString& password)
{
    try {
        if (m_sysBll.isRegister(m_db) == 0)
            return;
        {
            const CppSQLite3Query q = m_sysBll.GetOnlineUser(m_db);
            if (q.eof())
                return;
            user = q.fieldValue(QStringLiteral("UserName"));
        }
        password = m_sysBll.GetOnlineUserPassword(m_db);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}
