/*
 * Reads and writes settings by taking the key, section and default from the row passed in and
 * handing them to CSysBLL for the database or IniFile for an INI file. The row's store is not
 * looked at here, so the caller must choose the function that fits it.
 */
#include "SysSettings.h"

#include "CSysBLL.h"

#include <IniFile.h>

namespace SysSettings {

int ReadInt(CppSQLite3DB& db, const SysSettingDef& def)
{
    return CSysBLL().GetSysSettingForint(db, def.Key(), def.DefaultInt());
}

QString ReadText(CppSQLite3DB& db, const SysSettingDef& def)
{
    return CSysBLL().GetSysSettingForCString(db, def.Key(), def.Default());
}

int Write(CppSQLite3DB& db, const SysSettingDef& def, const QString& value)
{
    return CSysBLL().UpdateSysSetting(db, def.Key(), value);
}

int WriteFlag(CppSQLite3DB& db, const SysSettingDef& def, bool on)
{
    // A flag is kept as text, so ReadInt gives back 1 or 0.
    return Write(db, def, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void KeepDefault(CppSQLite3DB& db, const SysSettingDef& def)
{
    CSysBLL().KeepSysSettingDefault(db, def.Key(), def.Default());
}

int ReadIniInt(const QString& iniPath, const SysSettingDef& def)
{
    return IniFile::readInt(iniPath, def.Section(), def.Key(), def.DefaultInt());
}

void WriteIni(const QString& iniPath, const SysSettingDef& def, const QString& value)
{
    IniFile::writeString(iniPath, def.Section(), def.Key(), value);
}

}  // namespace SysSettings
