// The settings snapshot and the operator's rights.
#include "CQVMainServices.h"
#include "SysSettings.h"

#include "CSuperLog.h"
#include "CompareVersion.h"
#include "NumberText.h"
#include "SplitString.h"

namespace {

const QString kClothingTrade = QStringLiteral("服装鞋帽");

// A decimal-places setting: its leading digits; 2 when it is empty.
int DecimalPlaces(const QString& text)
{
    // Only an empty setting takes the default of 2. A stored "0" goes on to the bound below and
    // stays 0, so amounts without decimals remain possible.
    if (text.isEmpty())
        return 2;
    // No format shows more than a handful of places; a wild value must not
    // ask for thousands.
    return int(qBound(0LL, LeadingNumber(text), 15LL));
}

// "%%.0%df" of the count: "%.02f" for 2.
QString FormatOf(int decimals) { return QStringLiteral("%.0%1f").arg(decimals); }

}  // namespace

// Fields are assigned one by one as they are read, so an exception part way leaves the later ones
// at their previous values. Nothing is thrown to the caller; SetAutoRun and RemoveAutoRun rely on
// this when they reload after a write.
void CQVMainServices::LoadSysSetting()
{
    try {
        m_nPriceDecimals = DecimalPlaces(SysSettings::ReadText(m_db, SysSettings::kPriceDecimalDot));
        m_nCountDecimals = DecimalPlaces(SysSettings::ReadText(m_db, SysSettings::kCountDecimalDot));
        m_nMoneyDecimals = DecimalPlaces(SysSettings::ReadText(m_db, SysSettings::kMoneyDecimalDot));
        m_strPriceFmt = FormatOf(m_nPriceDecimals);
        m_strMoneyFmt = FormatOf(m_nMoneyDecimals);
        m_strCountFmt = FormatOf(m_nCountDecimals);
        QString mode = SysSettings::ReadText(m_db, SysSettings::kAccountMode);
        if (mode.isEmpty())
            mode = QStringLiteral("0");
        // Empty text has become "0" above, so every stored value other than exactly "0" gives mode
        // 1.
        m_nAccountMode = mode == QLatin1String("0") ? 0 : 1;
        m_bIsProdCode = SysSettings::ReadInt(m_db, SysSettings::kIsProdCode) != 0 ? 1 : 0;
        // Kept as the raw number, not folded to 0 or 1, because SetAutoRun stores 1 and
        // RemoveAutoRun stores 2.
        m_bAutoRun = SysSettings::ReadInt(m_db, SysSettings::kIsSetAutoRun);
        // Only exactly 1 switches this on: a stored 2 gives 0 here, while the same 2 in
        // kIsProdCode above gives 1.
        m_bIndustryFeature = SysSettings::ReadInt(m_db, SysSettings::kIsUseIndustry) == 1 ? 1 : 0;
        m_strIndustry = m_sysBll.GetSystemInfo(m_db, QStringLiteral("Industry"));
        m_bSaleBillIndustryNote = SysSettings::ReadInt(m_db, SysSettings::kIsSaleBillUseIndustryNote);
        m_bPurBillIndustryNote = SysSettings::ReadInt(m_db, SysSettings::kIsPurBillUseIndustryNote);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("CQVMainDlg::LoadSysSetting() 异常."), LOG_LEVEL_INFO, true);
    }
}

bool CQVMainServices::IsClothingMode() const
{
    return m_strIndustry == kClothingTrade && m_bIndustryFeature == 1;
}

QString CQVMainServices::FormatPrice(double value) const { return FormatDecimal(value, m_nPriceDecimals); }
QString CQVMainServices::FormatMoney(double value) const { return FormatDecimal(value, m_nMoneyDecimals); }
QString CQVMainServices::FormatCount(double value) const { return FormatDecimal(value, m_nCountDecimals); }

// Needs m_bIsAdmin and m_strUserID to be set first. An administrator's list is not loaded, since
// HasRight answers before looking at it.
void CQVMainServices::LoadUserRights()
{
    if (m_bIsAdmin)
        return;
    try {
        CppSQLite3Query q = m_sysBll.GetUserPriv(m_db, m_strUserID);
        QStringList rights;
        for (; !q.eof(); q.nextRow())
            rights.append(q.fieldValue(QStringLiteral("ResCode")));
        // Assigned only after the last row, so a query that throws midway cannot leave a partial
        // list.
        m_arrRights = rights;
    } catch (const CppSQLite3Exception& e) {
        // The list stays as it was: every coded action is refused.
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}

// An empty code means that no right is required, so it is granted to everyone. Other codes must
// match an entry exactly, including case.
bool CQVMainServices::HasRight(const QString& code) const
{
    if (m_bIsAdmin || code.isEmpty())
        return true;
    return m_arrRights.contains(code, Qt::CaseSensitive);
}

// With only B granted, "A|B" passes here but fails HasAllRights. If the split yields no parts, the
// answer is false.
bool CQVMainServices::HasAnyRight(const QString& codes) const
{
    QStringList parts;
    SplitString(codes, u'|', parts);
    for (const QString& code : parts) {
        if (HasRight(code))
            return true;
    }
    return false;
}

// Stops at the first code that is refused. If the split yields no parts, nothing is refused and
// the answer is true, the opposite of HasAnyRight.
bool CQVMainServices::HasAllRights(const QString& codes) const
{
    QStringList parts;
    SplitString(codes, u'|', parts);
    for (const QString& code : parts) {
        if (!HasRight(code))
            return false;
    }
    return true;
}
