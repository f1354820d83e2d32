/*
 * Keeps the painters under lower-case keys and turns an entry into a finished image. Builtin()
 * fills one table from the picture families on first use; callers then look up an entry with Find
 * and pass it to Render together with its key, whose ending decides between real alpha and a key
 * colour. Render caches nothing, so each call draws the picture afresh.
 */
#include "SkinPainterTable.h"

#include "SkinPainterFamilies.h"

#include <QPainter>

void SkinPainterTable::Add(const QString& key, QSize size, Paint paint, COLORREF keyColor, COLORREF matte)
{
    // Inserting under a key that is already there replaces the old entry, so the later
    // registration wins.
    m_entries.insert(key.toLower(), Entry{size, std::move(paint), keyColor, matte});
}

// The pointer leads into the table itself and holds only until the table is changed or destroyed.
// An unknown key gives nullptr.
const SkinPainterTable::Entry* SkinPainterTable::Find(const QString& key) const
{
    const auto it = m_entries.constFind(key.toLower());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QStringList SkinPainterTable::Names() const
{
    QStringList names = m_entries.keys();
    names.sort();
    return names;
}

QImage SkinPainterTable::Render(const QString& key, const Entry& entry)
{
    QImage argb(entry.size, QImage::Format_ARGB32_Premultiplied);
    argb.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must have finished with the image before
        // the pixels are read or returned.
        QPainter p(&argb);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        entry.paint(p, entry.size);
    }
    if (key.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return argb;

    // A keyed picture: mostly covered pixels are laid on the matte, the
    // rest become the key colour. A drawn pixel that happens to equal the
    // key is moved off it by one step, so it stays visible.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(entry.size, QImage::Format_RGB32);
    const QRgb key32 = SkinColor::ToPixel(entry.key);
    const QColor matte = SkinColor::ToQColor(entry.matte);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a < 96) {
                line[x] = key32;
                continue;
            }
            // Adding 127 before the division rounds to the nearest value. With a colour of 255, a
            // matte of 200 and alpha 128, the result is 58167 / 255 = 228.
            const auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            QRgb px = qRgb(mix(qRed(in[x]), matte.red()), mix(qGreen(in[x]), matte.green()),
                           mix(qBlue(in[x]), matte.blue()));
            if ((px & 0xFFFFFFu) == (key32 & 0xFFFFFFu))
                px = qRgb(qMax(1, qRed(px) - 1), qMax(1, qGreen(px)), qMax(1, qBlue(px) - 1));
            line[x] = px;
        }
    }
    return out;
}

const SkinPainterTable& SkinPainterTable::Builtin()
{
    // A local static is built once, on the first call, and C++ makes other threads wait until it
    // is ready. It is const from then on.
    static const SkinPainterTable table = [] {
        SkinPainterTable t;
        SkinPainterFamilies::AddButtonPictures(t);
        SkinPainterFamilies::AddPageToolPictures(t);
        SkinPainterFamilies::AddCaptionButtonPictures(t);
        SkinPainterFamilies::AddDialogFramePictures(t);
        SkinPainterFamilies::AddMainFramePictures(t);
        SkinPainterFamilies::AddLogoPictures(t);
        SkinPainterFamilies::AddMessageIconPictures(t);
        SkinPainterFamilies::AddCheckPictures(t);
        SkinPainterFamilies::AddStripPictures(t);
        SkinPainterFamilies::AddHeaderPictures(t);
        SkinPainterFamilies::AddAvatarPictures(t);
        SkinPainterFamilies::AddTabPictures(t);
        SkinPainterFamilies::AddCalendarPictures(t);
        SkinPainterFamilies::AddBillPictures(t);
        SkinPainterFamilies::AddBackupPictures(t);
        SkinPainterFamilies::AddSurveyPictures(t);
        SkinPainterFamilies::AddCloudPictures(t);
        SkinPainterFamilies::AddDesignerToolPictures(t);
        SkinPainterFamilies::AddSettingsPictures(t);
        SkinPainterFamilies::AddAppCentrePictures(t);
        SkinPainterFamilies::AddFunIconPictures(t);
        SkinPainterFamilies::AddStorePictures(t);
        SkinPainterFamilies::AddWelcomePictures(t);
        SkinPainterFamilies::AddUpgradePictures(t);
        SkinPainterFamilies::AddPaymentPictures(t);
        SkinPainterFamilies::AddLinkIconPictures(t);
        return t;
    }();
    return table;
}
