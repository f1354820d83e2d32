// Writes every picture the program draws in place of a skin file as PNG,
// plus one overview sheet, for review:
//   skin_pictures <output folder>
// Files are named after their skin path ("skin2/dialog/btn_h_normal.bmp"
// becomes "skin2/dialog/btn_h_normal.bmp.png"); key-coloured pixels stay
// as they are, so what a window cuts away is visible.
#include "SkinFont.h"
#include "SkinPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: skin_pictures <output folder>\n";
        return 2;
    }
    const QString out = QDir(args[1]).absolutePath() + QLatin1Char('/');
    const QStringList names = SkinPictures::DrawnNames();
    int failures = 0;
    for (const QString& name : names) {
        const QImage img = SkinPictures::Drawn(name);
        const QString file = out + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (img.isNull() || !img.save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            ++failures;
        }
    }

    // The overview: every picture at twice its size (at most 260 pixels
    // wide) on a light chequer, with its name.
    const int cellW = 280;
    const int cols = 4;
    QList<int> heights;
    for (const QString& name : names) {
        const QImage img = SkinPictures::Drawn(name);
        const double scale = qMin(2.0, 260.0 / qMax(1, img.width()));
        heights << int(img.height() * scale) + 26;
    }
    int total = 8;
    QList<int> rowTops;
    for (int i = 0; i < names.size(); i += cols) {
        rowTops << total;
        int h = 0;
        for (int j = i; j < qMin(i + cols, int(names.size())); ++j)
            h = qMax(h, heights[j]);
        total += h + 8;
    }
    QImage sheet(cols * cellW + 8, total, QImage::Format_RGB32);
    sheet.fill(QColor(0xFA, 0xFA, 0xFA));
    QPainter p(&sheet);
    p.setFont(SkinFont::Make(QStringLiteral("宋体"), 11));
    for (int i = 0; i < names.size(); ++i) {
        const QImage img = SkinPictures::Drawn(names[i]);
        const double scale = qMin(2.0, 260.0 / qMax(1, img.width()));
        const QRect target(8 + (i % cols) * cellW, rowTops[i / cols] + 18, int(img.width() * scale),
                           int(img.height() * scale));
        for (int y = target.top(); y < target.bottom(); y += 8)
            for (int x = target.left(); x < target.right(); x += 8)
                if (((x - target.left()) / 8 + (y - target.top()) / 8) % 2)
                    p.fillRect(QRect(x, y, 8, 8).intersected(target), QColor(0xE6, 0xE6, 0xE6));
        p.drawImage(target, img);
        p.setPen(Qt::black);
        p.drawText(QPoint(8 + (i % cols) * cellW, rowTops[i / cols] + 12),
                   names[i].mid(6) + QStringLiteral("  %1x%2").arg(img.width()).arg(img.height()));
    }
    p.end();
    if (!sheet.save(out + QStringLiteral("overview.png"), "PNG"))
        ++failures;
    QTextStream(stdout) << names.size() << " pictures written to " << out << "\n";
    return failures == 0 ? 0 : 1;
}
