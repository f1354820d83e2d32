/*
 * Fills the connection options from the ini file; only the CA path is read, and the limits keep
 * their defaults.
 */
#include "WebDavOptions.h"

#include <IniFile.h>
#include <QFile>

WebDavOptions WebDavOptions::FromSettings(const QString& programFolder)
{
    WebDavOptions options;
    // The file name is appended directly, so programFolder must end with a separator.
    const QString ca = IniFile::readString(programFolder + QStringLiteral("QVMain.ini"), QStringLiteral("NETWORK"),
                                           QStringLiteral("CaFile"))
                           .trimmed();
    options.caFile = QFile::encodeName(ca);
    return options;
}
