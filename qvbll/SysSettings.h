#pragma once
#include "QvbllExport.h"

#include <QString>

class CppSQLite3DB;

// One row per setting of the shop: its key, where it is kept and the value
// a shop that never chose reads. Every reader and writer goes through a row
// here, so a key is typed once and a setting has one default.
struct SysSettingDef {
    enum class Store {
        SysSetting,  // a row of SysSetting in data.db
        MainIni,     // a key of QVMain.ini beside the program
    };
    const char* key;
    Store store;
    const char* section;  // the INI section; empty for SysSetting
    const char* defaultValue;

    [[nodiscard]] QString Key() const { return QString::fromLatin1(key); }
    [[nodiscard]] QString Section() const { return QString::fromLatin1(section); }
    [[nodiscard]] QString Default() const { return QString::fromLatin1(defaultValue); }
    [[nodiscard]] int DefaultInt() const { return Default().toInt(); }
};

namespace SysSettings {

using Store = SysSettingDef::Store;

// Decimal places of prices, quantities and amounts.
inline constexpr SysSettingDef kPriceDecimalDot{"PriceDecimalDot", Store::SysSetting, "", "2"};
inline constexpr SysSettingDef kCountDecimalDot{"CountDecimalDot", Store::SysSetting, "", "2"};
inline constexpr SysSettingDef kMoneyDecimalDot{"MoneyDecimalDot", Store::SysSetting, "", "2"};
// The book-keeping mode the tray menu switches, 0 or 1; a new shop is seeded 1.
inline constexpr SysSettingDef kAccountMode{"AccountMode", Store::SysSetting, "", "1"};
// The shop's products carry codes: shown in every product column and form.
inline constexpr SysSettingDef kIsProdCode{"IsProdCode", Store::SysSetting, "", "1"};
// 1 starts with the desktop, 2 was switched off by the owner.
inline constexpr SysSettingDef kIsSetAutoRun{"IsSetAutoRun", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kIsUseIndustry{"IsUseIndustry", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kIsSaleBillUseIndustryNote{"IsSaleBillUseIndustryNote", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kIsPurBillUseIndustryNote{"IsPurBillUseIndustryNote", Store::SysSetting, "", "0"};
// The bill kind a new sale bill opens as; -1: not chosen yet.
inline constexpr SysSettingDef kBillType{"BillType", Store::SysSetting, "", "-1"};
// The pages' hide-rows choices.
inline constexpr SysSettingDef kHideDisable{"HideDisable", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kHideZeroStock{"HideZeroStock", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kHideCustZeroMoney{"HideCustZeroMoney", Store::SysSetting, "", "0"};
inline constexpr SysSettingDef kHideSuppZeroMoney{"HideSuppZeroMoney", Store::SysSetting, "", "0"};
// The online store's last synchronisations, "yyyy-MM-dd hh:mm:ss".
inline constexpr SysSettingDef kTBProdLastUpdate{"TBProdLastUpdate", Store::SysSetting, "", ""};
inline constexpr SysSettingDef kTBRefundLastUpdate{"TBRefundLastUpdate", Store::SysSetting, "", ""};
inline constexpr SysSettingDef kTBShopLastUpdate{"TBShopLastUpdate", Store::SysSetting, "", ""};
// The close button: 1 ends the program, 0 goes to the tray; ExitMode 1
// means the choice is not asked again.
inline constexpr SysSettingDef kExitValue{"ExitValue", Store::MainIni, "SYSCONFIG", "0"};
inline constexpr SysSettingDef kExitMode{"ExitMode", Store::MainIni, "SYSCONFIG", "0"};

inline constexpr const SysSettingDef* kAll[] = {
    &kPriceDecimalDot, &kCountDecimalDot, &kMoneyDecimalDot, &kAccountMode, &kIsProdCode, &kIsSetAutoRun,
    &kIsUseIndustry, &kIsSaleBillUseIndustryNote, &kIsPurBillUseIndustryNote, &kBillType, &kHideDisable,
    &kHideZeroStock, &kHideCustZeroMoney, &kHideSuppZeroMoney, &kTBProdLastUpdate, &kTBRefundLastUpdate,
    &kTBShopLastUpdate, &kExitValue, &kExitMode,
};

// The stored value, or the row's default when the shop has none.
[[nodiscard]] QVBLL_API int ReadInt(CppSQLite3DB& db, const SysSettingDef& def);
[[nodiscard]] QVBLL_API QString ReadText(CppSQLite3DB& db, const SysSettingDef& def);
// Stores the value (adds the row when missing); what UpdateSysSetting returns.
QVBLL_API int Write(CppSQLite3DB& db, const SysSettingDef& def, const QString& value);
QVBLL_API int WriteFlag(CppSQLite3DB& db, const SysSettingDef& def, bool on);
// Stores the default when the shop has no row yet.
QVBLL_API void KeepDefault(CppSQLite3DB& db, const SysSettingDef& def);

// The INI-kept settings, in the given file.
[[nodiscard]] QVBLL_API int ReadIniInt(const QString& iniPath, const SysSettingDef& def);
QVBLL_API void WriteIni(const QString& iniPath, const SysSettingDef& def, const QString& value);

}  // namespace SysSettings
