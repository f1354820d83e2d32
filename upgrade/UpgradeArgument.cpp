/*
 * Sorts the updater's argument by its prefix: http or https in either case is an address, other
 * text an installer path, blank text None.
 */
#include "UpgradeArgument.h"

UpgradeArgument UpgradeArgument::Parse(const QString& raw)
{
    UpgradeArgument a;
    a.text = raw.trimmed();
    if (a.text.isEmpty())
        return a;
    const bool address = a.text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                         a.text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    a.mode = address ? Mode::Address : Mode::Installer;
    return a;
}
