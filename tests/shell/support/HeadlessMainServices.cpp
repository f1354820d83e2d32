/*
 * Stands in for the main window by turning its operations into text lines in calls and answering
 * from fields the test fills beforehand. OpenDatabases has to come before LogIn, which writes a
 * setting and loads settings and rights through m_db. Some operations do a little more than
 * record: a print request passes through the test's runner, a search hands back prepared hits, and
 * the keep-alive stores its account.
 */
#include "HeadlessMainServices.h"

#include <SysSettings.h>

void HeadlessMainServices::OpenDatabases()
{
    // The names are appended as they are, so m_strAppFolder has to end with a separator.
    m_db.open(m_strAppFolder + QStringLiteral("data.db"));
    m_dbCfg.open(m_strAppFolder + QStringLiteral("syscfg"));
}

void HeadlessMainServices::LogIn(const QString& name, const QString& userId, bool isAdmin)
{
    // The operator is set before the loads below, because LoadUserRights depends on the id and the
    // administrator flag.
    m_strUserName = name;
    m_strUserID = userId;
    m_bIsAdmin = isAdmin;
    // A test shop shows no product codes unless its test turns them on; a
    // real shop that never chose reads the setting's default (codes on).
    CSysBLL().KeepSysSettingDefault(m_db, SysSettings::kIsProdCode.Key(), QStringLiteral("0"));
    LoadSysSetting();
    LoadUserRights();
}

void HeadlessMainServices::OpenFunction(int source, const QString& name, int flag)
{
    Record(QStringLiteral("OpenFunction(%1,%2,%3)").arg(source).arg(name).arg(flag));
}

void HeadlessMainServices::ClosePage(const QString& tabTitle) { Record(QStringLiteral("ClosePage(%1)").arg(tabTitle)); }

QWidget* HeadlessMainServices::FindPage(const QString& tabTitle) const
{
    // A title the test did not register gives nullptr, as for a tab that is not open.
    return pages.value(tabTitle, nullptr);
}

void HeadlessMainServices::LayoutControls() { Record(QStringLiteral("LayoutControls()")); }

void HeadlessMainServices::RefreshHeadInfo() { Record(QStringLiteral("RefreshHeadInfo()")); }

void HeadlessMainServices::SetEmotionText(const QString& shopName, const QString& mood)
{
    Record(QStringLiteral("SetEmotionText(%1,%2)").arg(shopName, mood));
}

void HeadlessMainServices::SetShopName(const QString& shopName)
{
    Record(QStringLiteral("SetShopName(%1)").arg(shopName));
}

void HeadlessMainServices::Unlock() { Record(QStringLiteral("Unlock()")); }

int HeadlessMainServices::OpenAlipayCashier(double amount)
{
    // Always two decimals, so 12.5 is recorded as "OpenAlipayCashier(12.50)".
    Record(QStringLiteral("OpenAlipayCashier(%1)").arg(amount, 0, 'f', 2));
    return cashierResult;
}

void HeadlessMainServices::OpenSendSMSDlg() { Record(QStringLiteral("OpenSendSMSDlg()")); }

void HeadlessMainServices::OpenWebApp(const QString& name) { Record(QStringLiteral("OpenWebApp(%1)").arg(name)); }

bool HeadlessMainServices::RunExcelImport(int kind)
{
    Record(QStringLiteral("RunExcelImport(%1)").arg(kind));
    return importResult;
}

int HeadlessMainServices::RunPrintTemplate(PrintTemplateRequest& request)
{
    // Recorded before the runner can change the request, so the line shows what the caller passed.
    // The three texts go in with one arg call, so a "%4" inside a caption is not taken for a place
    // to fill.
    Record(QStringLiteral("RunPrintTemplate(%1,%2,%3,%4,%5,%6)")
               .arg(request.type, request.templateFile, request.caption)
               .arg(request.entries)
               .arg(request.mode)
               .arg(request.copies));
    if (printRunner)
        printRunner(request);
    // Comes after the runner and so wins over the copies it set. The request is the caller's own
    // object, which sees the change, and lastPrint keeps this final state.
    if (printCopies > 0)
        request.copies = printCopies;
    lastPrint = request;
    return printResult;
}

void HeadlessMainServices::LoadProdListCache(int mode) { Record(QStringLiteral("LoadProdListCache(%1)").arg(mode)); }

void HeadlessMainServices::UpdateProdListCache() { Record(QStringLiteral("UpdateProdListCache()")); }

void HeadlessMainServices::SearchProdCache(const QString& keyword, int maxHits, QStringList& result,
                                           const QString& typeName, bool includeListB)
{
    Record(QStringLiteral("SearchProdCache(%1,%2,%3,%4)").arg(keyword).arg(maxHits).arg(typeName).arg(includeListB));
    // Replaces what the caller had in result. The keyword does not filter: with five prepared hits
    // and maxHits 3, the first three come back.
    result = searchResult.mid(0, maxHits);
}

QStringList HeadlessMainServices::ProdCacheListA() const { return prodListA; }

void HeadlessMainServices::ClearQuickSearchList() { Record(QStringLiteral("ClearQuickSearchList()")); }

int HeadlessMainServices::SsoLogin(const QString& account, const QString& password, const QString& relayState)
{
    // The password stays out of the record.
    Record(QStringLiteral("SsoLogin(%1,%2)").arg(account, relayState));
    // An empty account gets 0 whatever ssoResult says.
    return account.isEmpty() ? 0 : ssoResult;
}

void HeadlessMainServices::StartStoreKeepAlive(const QString& account)
{
    Record(QStringLiteral("StartStoreKeepAlive(%1)").arg(account));
    m_strStoreAccount = account;
}

int HeadlessMainServices::GetOnlineUserCount(int& online, int& registered, bool synchronous)
{
    Record(QStringLiteral("GetOnlineUserCount(%1)").arg(synchronous));
    // Both counts stay as the caller set them.
    return 0;
}

QString HeadlessMainServices::GetUserInfo(const QString& account, QString& lastLoginTime)
{
    Record(QStringLiteral("GetUserInfo(%1)").arg(account));
    return {};
}

int HeadlessMainServices::RequestMainServiceList(QString& reply)
{
    Record(QStringLiteral("RequestMainServiceList()"));
    return 0;
}
