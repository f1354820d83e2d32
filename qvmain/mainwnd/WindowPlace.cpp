/*
 * Keeps the main window's placement as five integers in one section of the ini file and adapts a
 * kept rectangle to a screen. Read and Write share the keys and the 1 or 0 form of the maximised
 * flag, so a change to one needs the same change in the other. Fit touches no file and can be
 * applied to whatever Read returned.
 */
#include "WindowPlace.h"

#include "MainWndNames.h"

#include <IniFile.h>

#include <algorithm>

namespace WindowPlace {

namespace MN = MainWndNames;

Kept Read(const QString& iniPath)
{
    // The default of -1 makes a missing width or height fail the size test below, and a missing
    // flag count as not maximised.
    const auto read = [&](const QString& key) { return IniFile::readInt(iniPath, MN::kPlaceSection, key, -1); };
    const int width = read(MN::kPlaceWidth);
    const int height = read(MN::kPlaceHeight);
    Kept kept;
    // Without a usable size the flag is not read either, so the caller gets the invalid rectangle
    // with maximized false.
    if (width <= 0 || height <= 0)
        return kept;
    // A position may be negative on a screen left of or above the first.
    kept.normal = QRect(IniFile::readInt(iniPath, MN::kPlaceSection, MN::kPlaceLeft, 0),
                        IniFile::readInt(iniPath, MN::kPlaceSection, MN::kPlaceTop, 0), width, height);
    kept.maximized = read(MN::kPlaceMaximized) == 1;
    return kept;
}

void Write(const QString& iniPath, const Kept& place)
{
    // Entries of an earlier run stay in the file when there is no valid rectangle to write.
    if (!place.normal.isValid())
        return;
    const std::pair<const QString&, int> values[] = {{MN::kPlaceLeft, place.normal.x()},
                                                     {MN::kPlaceTop, place.normal.y()},
                                                     {MN::kPlaceWidth, place.normal.width()},
                                                     {MN::kPlaceHeight, place.normal.height()},
                                                     {MN::kPlaceMaximized, place.maximized ? 1 : 0}};
    for (const auto& [key, value] : values)
        IniFile::writeString(iniPath, MN::kPlaceSection, key, QString::number(value));
}

QRect Fit(const QRect& kept, const QRect& available, const QSize& least)
{
    if (!kept.isValid() || !available.isValid())
        return kept;
    // The area is applied last and so wins over least: a least height of 570 in an area 560 high
    // gives 560.
    const QSize size = kept.size().expandedTo(least).boundedTo(available.size());
    QRect r(kept.topLeft(), size);
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    // Left and top come after right and bottom. The size already fits, so these moves cannot push
    // the far edges out again. A window 800 wide kept at x 1800 on an area from 0 to 1919 is moved
    // to x 1120.
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

}  // namespace WindowPlace
