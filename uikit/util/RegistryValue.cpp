/*
 * Maps registry-style keys onto sections of an ini file. Reads and writes build the section name
 * through the same function, so a value is found again under the root and subkey it was written
 * with. The file is looked up anew on each call and nothing is cached.
 */
#include "RegistryValue.h"

#include <IniFile.h>
#include <ProgramFolder.h>

QString RegRootName(RegRoot root)
{
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    // Leaves the switch for the final return, which also serves a value outside the enum.
    case RegRoot::LocalMachine:
        break;
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}

QString RegSection(RegRoot root, const QString& subkey)
{
    QString path = subkey;
    // Leading backslashes are dropped so that "\Software\X" and "Software\X" name the same
    // section.
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return RegRootName(root) + QLatin1Char('\\') + path;
}

QString RegistryFile()
{
    return ProgramFolder::file(QStringLiteral("Registry.ini"));
}

bool ReadRegDefaultValue(RegRoot root, const QString& subkey, QString& value)
{
    const QString file = RegistryFile();
    const QString section = RegSection(root, subkey);
    // The key list is asked first to tell a missing default from an empty one; when it is missing,
    // value stays untouched.
    if (!IniFile::keyNames(file, section).contains(QStringLiteral("@"), Qt::CaseInsensitive))
        return false;
    value = IniFile::readString(file, section, QStringLiteral("@"));
    return true;
}

bool WriteRegValue(RegRoot root, const QString& subkey, const QString& name, const QString& value)
{
    return IniFile::writeString(RegistryFile(), RegSection(root, subkey), name, value);
}

bool WriteRegDefaultValue(RegRoot root, const QString& subkey, const QString& value)
{
    return WriteRegValue(root, subkey, QStringLiteral("@"), value);
}
