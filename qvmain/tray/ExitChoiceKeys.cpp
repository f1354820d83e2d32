/*
 * Reads and writes the two exit-choice values in the ini file of the program folder, with section
 * and key names from SysSettings so that both directions meet the same entries.
 */
#include "ExitChoiceKeys.h"

#include "TrayNames.h"

#include <IniFile.h>
#include <SysSettings.h>

namespace {

QString Ini(const QString& folder) { return folder + TrayNames::kMainIni; }

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

namespace ExitChoiceKeys {

int GetExitMode(const QString& programFolder, int defaultValue)
{
    return IniFile::readInt(Ini(programFolder), SysSettings::kExitMode.Section(), SysSettings::kExitMode.Key(), defaultValue);
}

int GetExitValue(const QString& programFolder, int defaultValue)
{
    return IniFile::readInt(Ini(programFolder), SysSettings::kExitValue.Section(), SysSettings::kExitValue.Key(), defaultValue);
}

// Both writes are tried even when the first fails, because each result is stored before they are
// combined. A false result can therefore leave one of the two keys changed.
bool Save(const QString& programFolder, bool doNotAskAgain, bool exit)
{
    const bool mode = IniFile::writeString(Ini(programFolder), SysSettings::kExitMode.Section(), SysSettings::kExitMode.Key(),
                                           Flag(doNotAskAgain));
    const bool value =
        IniFile::writeString(Ini(programFolder), SysSettings::kExitValue.Section(), SysSettings::kExitValue.Key(), Flag(exit));
    return mode && value;
}

}  // namespace ExitChoiceKeys
