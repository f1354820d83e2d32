/*
 * Finds a skin picture in a fixed order: a file that loads, then one drawn by the painters
 * registered in table(), then the common skin pictures. A file that exists but cannot be loaded
 * falls through to the drawn one.
 */
#include "UsersPictures.h"

#include <SkinDraw.h>
#include <SkinPainterTable.h>
#include <SkinPictures.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace UsersPictures {

namespace {

const SkinPainterTable& table()
{
    static const SkinPainterTable t = [] {
        SkinPainterTable t;
        AddLoginPictures(t);
        AddHeadPicPictures(t);
        return t;
    }();
    return t;
}

}  // namespace

QImage Drawn(const QString& path)
{
    const QString key = SkinPictures::Key(path).isEmpty() ? path.toLower() : SkinPictures::Key(path);
    const SkinPainterTable::Entry* entry = table().Find(key);
    if (!entry)
        return {};
    static QMutex lock;
    static QHash<QString, QImage> made;
    // Held while rendering too, so threads asking together get one rendering. The mutex is not
    // recursive: a painter that called Drawn would deadlock.
    QMutexLocker guard(&lock);
    auto it = made.find(key);
    if (it == made.end())
        it = made.insert(key, SkinPainterTable::Render(key, *entry));
    return it.value();
}

QImage Picture(const QString& path)
{
    const QString file = SkinPictures::FindFile(path);
    if (!file.isEmpty()) {
        const QImage real = SkinDraw::LoadBitmapFile(file);
        if (!real.isNull())
            return real;
    }
    const QImage own = Drawn(path);
    return own.isNull() ? SkinPictures::Picture(path) : own;
}

QStringList DrawnNames() { return table().Names(); }

}  // namespace UsersPictures
