/*
 * Keeps a sparse table of changes by object index, where each getter returns the host's value only
 * if that one property was set and otherwise the template's value passed in as fallback.
 */
#include "NoteOverrides.h"

QColor NoteOverrides::FromColorRef(const QVariant& value)
{
    const auto v = value.toLongLong();
    // Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

bool NoteOverrides::set(int object, const QString& property, const QVariant& value)
{
    // An entry is created only inside a matching branch, so an unknown property leaves the table
    // untouched.
    if (property.compare(QLatin1String("LineColor"), Qt::CaseInsensitive) == 0)
        m_items[object].lineColor = FromColorRef(value);
    else if (property.compare(QLatin1String("TextColor"), Qt::CaseInsensitive) == 0)
        m_items[object].textColor = FromColorRef(value);
    else if (property.compare(QLatin1String("PrintVisible"), Qt::CaseInsensitive) == 0)
        m_items[object].printVisible = value.toInt() != 0;
    else
        return false;
    return true;
}

QColor NoteOverrides::lineColor(int object, const QColor& fallback) const
{
    const auto it = m_items.constFind(object);
    return it != m_items.cend() && it->lineColor ? *it->lineColor : fallback;
}

QColor NoteOverrides::textColor(int object, const QColor& fallback) const
{
    const auto it = m_items.constFind(object);
    return it != m_items.cend() && it->textColor ? *it->textColor : fallback;
}

bool NoteOverrides::printVisible(int object, bool fallback) const
{
    const auto it = m_items.constFind(object);
    return it != m_items.cend() && it->printVisible ? *it->printVisible : fallback;
}
