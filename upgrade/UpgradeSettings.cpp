/*
 * Reads the MainApp texts of the updater's INI file and records a download's outcome in its
 * Options section. Read fills the gaps with defaults, except for web, whose emptiness carries
 * meaning. The two writers hand their keys to NoFollowIni in one call each and return its result.
 */
#include "UpgradeSettings.h"

#include "NoFollowIni.h"
#include "UpgradeNames.h"

#include <IniFile.h>
#include <VersionDescription.h>

namespace UN = UpgradeNames;

namespace {

QString readKey(const QString& ini, const QString& key)
{
    // Cut first and trimmed after, so leading blanks count towards the 63 characters. A value of
    // blanks alone comes out empty, which orDefault treats like a missing one.
    return IniFile::readString(ini, UN::kMainApp, key).left(UN::kKeyMaxChars).trimmed();
}

QString orDefault(const QString& value, const QString& fallback) { return value.isEmpty() ? fallback : value; }

}  // namespace

UpgradeSettings UpgradeSettings::Read(const QString& folder)
{
    const QString ini = folder + UN::kIni;
    UpgradeSettings s;
    s.title = orDefault(readKey(ini, UN::kTitleKey), UN::kDefaultTitle);
    s.web = readKey(ini, UN::kWebKey);
    s.link = orDefault(readKey(ini, UN::kLinkKey), UN::kProductSite);
    // The program is started and replaced from this folder: a name that
    // reaches out of it is none.
    const QString program = readKey(ini, UN::kProgramKey);
    s.program = IsPlainFileName(program) ? program : UN::kDefaultProgram;
    s.msgBox = orDefault(readKey(ini, UN::kMsgBoxKey), UN::kDefaultMsgBoxTitle);
    return s;
}

bool UpgradeSettings::WriteDeferred(const QString& folder, const QString& filePath)
{
    return NoFollowIni::Write(folder, UN::kIni,
                              {{UN::kOptions, UN::kDownLoadOkKey, QStringLiteral("1")},
                               {UN::kOptions, UN::kInstallKey, QStringLiteral("0")},
                               {UN::kOptions, UN::kFilePathKey, filePath}});
}

bool UpgradeSettings::WriteInstalled(const QString& folder)
{
    // The filePath key is not among those passed, unlike in WriteDeferred.
    return NoFollowIni::Write(folder, UN::kIni,
                              {{UN::kOptions, UN::kDownLoadOkKey, QStringLiteral("1")},
                               {UN::kOptions, UN::kInstallKey, QStringLiteral("1")}});
}
