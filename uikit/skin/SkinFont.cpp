#include "SkinFont.h"

#include <QStringList>

namespace SkinFont {

namespace {
const QString kSans = QStringLiteral("Noto Sans CJK SC");
const QString kSerif = QStringLiteral("Noto Serif CJK SC");
}  // namespace

QString Family(const QString& face)
{
    const QString f = face.trimmed();
    // The Song faces the pages ask for are small, even and upright: the
    // sans CJK face reads best at 12 pixels. The Kai faces are the
    // calligraphic headings: the serif face keeps them distinct.
    static const QStringList sans = {QStringLiteral("宋体"), QStringLiteral("新宋体"),
                                     QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                     QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                     QStringLiteral("黑体"), QStringLiteral("SimHei"),
                                     QStringLiteral("System"), QStringLiteral("MS Shell Dlg"),
                                     QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma")};
    static const QStringList serif = {QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"),
                                      QStringLiteral("KaiTi"), QStringLiteral("KaiTi_GB2312"),
                                      QStringLiteral("仿宋"), QStringLiteral("FangSong")};
    if (f.isEmpty() || sans.contains(f, Qt::CaseInsensitive))
        return kSans;
    if (serif.contains(f, Qt::CaseInsensitive))
        return kSerif;
    if (f.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ||
        f.compare(QStringLiteral("Verdana"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return f;
}

QFont Make(const QString& face, int height, int weight, bool underline)
{
    QFont font(Family(face));
    // Latin text in a CJK face falls back to the sans face, never to a
    // bitmap font.
    font.setFamilies({Family(face), kSans});
    font.setPixelSize(height == 0 ? 12 : (height < 0 ? -height : height));
    font.setWeight(weight <= 0 ? QFont::Normal : QFont::Weight(qBound(100, weight, 900)));
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont PointFont(const QString& face, int tenthsOfPoint)
{
    QFont font(Family(face));
    font.setFamilies({Family(face), kSans});
    font.setPointSizeF(tenthsOfPoint / 10.0);
    return font;
}

QFont Default() { return Make(QStringLiteral("宋体"), 12, 400); }

}  // namespace SkinFont
