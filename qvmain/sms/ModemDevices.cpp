/*
 * Gives the device names to try for a modem: those listed in the ini file, or eight usual ones
 * when it names none.
 */
#include "ModemDevices.h"

#include "IniFile.h"

#include <QRegularExpression>

namespace ModemDevices {

QStringList defaults()
{
    QStringList names;
    // Yields /dev/ttyUSB0 to 3, then /dev/ttyACM0 to 3.
    for (const char* stem : {"/dev/ttyUSB", "/dev/ttyACM"}) {
        for (int i = 0; i < 4; ++i)
            names << QString::fromLatin1(stem) + QString::number(i);
    }
    return names;
}

QStringList candidates(const QString& iniPath)
{
    const QString value = IniFile::readString(iniPath, QStringLiteral("SMS"), QStringLiteral("ModemDevices"));
    QStringList names;
    for (const QString& name : value.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString trimmed = name.trimmed();
        // A value of only blanks and separators leaves the list empty, so the defaults apply.
        if (!trimmed.isEmpty())
            names << trimmed;
    }
    return names.isEmpty() ? defaults() : names;
}

}  // namespace ModemDevices
