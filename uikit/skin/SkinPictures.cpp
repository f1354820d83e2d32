#include "SkinPictures.h"

#include "SkinPainterTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include "ProgramFolder.h"

namespace SkinPictures {

namespace {

QString Normalised(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One pass isn't enough: "////" first becomes "//", so it repeats until no pair is left.
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

// The relative path in its original case, or empty outside the folder.
QString Relative(const QString& path)
{
    const QString p = Normalised(path);
    const QString home = Normalised(ProgramFolder::path());
    if (!home.isEmpty() && p.startsWith(home, Qt::CaseInsensitive))
        return p.mid(home.size());
    if (p.startsWith(QLatin1Char('/'))) {
        // "\Skin2\…" as the windows append it to the program folder.
        const QString rest = p.mid(1);
        if (rest.startsWith(QStringLiteral("skin2/"), Qt::CaseInsensitive))
            return rest;
        // Any other rooted path counts as outside the program folder, which callers see as an
        // empty result.
        return {};
    }
    return p;
}

QImage LoadReal(const QString& file)
{
    QImageReader reader(file);
    // The format is taken from the file's content, so a picture saved under another format's
    // ending still loads.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull())
        return {};
    // These are the same two formats that Render returns, so callers see no difference between
    // loaded and drawn pictures.
    return img.hasAlphaChannel() ? img.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 : img.convertToFormat(QImage::Format_RGB32);
}

struct Cache {
    QMutex mutex;
    QHash<QString, QImage> drawn;
};
Cache& TheCache()
{
    static Cache cache;
    return cache;
}

}  // namespace

QString Key(const QString& path)
{
    return Relative(path).toLower();
}

QString FindFile(const QString& path)
{
    const QString normal = Normalised(path);
    const QString rel = Relative(path);
    if (rel.isEmpty()) {
        // Outside the program folder: the path as it stands.
        return QFileInfo(normal).isFile() ? normal : QString();
    }
    QString current = ProgramFolder::path();
    if (current.isEmpty())
        return {};
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        // Names are joined without a slash, so the program folder's path has to end with one; the
        // loop adds it after each folder.
        const QString exact = current + parts[i];
        QFileInfo info(exact);
        if (info.exists() && (last ? info.isFile() : info.isDir())) {
            current = exact + (last ? QString() : QStringLiteral("/"));
            continue;
        }
        // The exact spelling failed, so the folder is searched for the name in another case, which
        // matters where the file system tells cases apart. The first match is taken.
        const QDir dir(current);
        const QStringList entries =
            dir.entryList(last ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot), QDir::NoSort);
        QString found;
        for (const QString& e : entries)
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty())
            return {};
        current += found + (last ? QString() : QStringLiteral("/"));
    }
    return current;
}

QImage Drawn(const QString& path)
{
    const QString key = Key(path);
    if (key.isEmpty())
        return {};
    Cache& cache = TheCache();
    // The lock is held while drawing too, so two threads asking for the same picture don't both
    // render it.
    QMutexLocker lock(&cache.mutex);
    const auto it = cache.drawn.constFind(key);
    if (it != cache.drawn.constEnd())
        return it.value();
    const SkinPainterTable::Entry* entry = SkinPainterTable::Builtin().Find(key);
    QImage img = entry ? SkinPainterTable::Render(key, *entry) : QImage();
    // A null image for an unknown key is stored as well, which spares the next lookup.
    cache.drawn.insert(key, img);
    return img;
}

QImage Picture(const QString& path)
{
    const QString file = FindFile(path);
    if (!file.isEmpty()) {
        QImage real = LoadReal(file);
        if (!real.isNull())
            return real;
    }
    return Drawn(path);
}

QStringList DrawnNames() { return SkinPainterTable::Builtin().Names(); }

}  // namespace SkinPictures
