// Pictures of the avatar dialog for review (run under Xvfb or offscreen):
//   headpic_shots <folder>
// A fresh program folder with a few photos and a picture file; writes the
// photo tab with a selection and the custom tab with the loaded picture,
// the crop frame and both previews.
#include "CHeadPicCropDlg.h"
#include "CHeadPicDlg.h"
#include "CHeadPicList.h"
#include "CHeadPicWnd.h"
#include "SchemaCreator.h"
#include "TestMainServices.h"

#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The head and shoulders are placed as fractions of side, so one drawing serves both photo sizes.
// The lower ellipse runs past the bottom edge and is cut off there: with side 40 it spans y 22 to
// 46 in an image of 40 rows.
QImage face(QColor color, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(235, 240, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(side * 0.3, side * 0.12, side * 0.4, side * 0.4));
    p.drawEllipse(QRectF(side * 0.15, side * 0.55, side * 0.7, side * 0.6));
    return image;
}

QImage scenery()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(120, 180, 240));
    sky.setColorAt(1, QColor(250, 230, 190));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 200, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(340, 90), 40, 40);
    p.setBrush(QColor(70, 140, 80));
    p.drawEllipse(QRectF(-60, 220, 360, 200));
    p.drawEllipse(QRectF(200, 240, 400, 200));
    return image;
}

// A failed write is logged and returned instead of ending the run, so main can still try the other
// picture.
bool save(QWidget* w, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w->grab().toImage().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    if (argc < 2) {
        qWarning("usage: headpic_shots <folder>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // QImage::save does not create missing folders, so the target has to exist before the first
    // picture.
    QDir().mkpath(out);
    QTemporaryDir home;
    // LoadSkinImages is given no path below; the variable points the program folder at the
    // temporary directory and therefore has to be set before the store and the dialog exist.
    qputenv("QV_HOME", home.path().toLocal8Bit());
    TestMainServices main;
    main.m_db.open(home.filePath(QStringLiteral("data.db")));
    main.m_dbCfg.open(home.filePath(QStringLiteral("syscfg")));
    SchemaCreator creator(main.m_db, main.m_dbCfg, home.path() + QLatin1Char('/'));
    if (!creator.CreateTable())
        return 1;
    main.m_strUserName = QStringLiteral("老板");

    QDir().mkpath(home.filePath(QStringLiteral("Skin2/myphoto")));
    const QColor colors[] = {QColor(230, 90, 80), QColor(80, 150, 220), QColor(90, 180, 110), QColor(240, 170, 60),
                             QColor(160, 100, 200), QColor(60, 170, 170), QColor(200, 120, 150), QColor(120, 120, 120),
                             QColor(180, 140, 90)};
    int n = 0;
    // Each colour gives one pair of files with a common number: the first writes p0-1.bmp at 40
    // pixels and p0-2.bmp at 68, the ninth p8-1.bmp and p8-2.bmp. n is raised once per pass, in
    // base, so both halves get the same number.
    for (const QColor& c : colors) {
        const QString base = home.filePath(QStringLiteral("Skin2/myphoto/p%1").arg(n++));
        face(c, 40).save(base + QStringLiteral("-1.bmp"), "BMP");
        face(c, 68).save(base + QStringLiteral("-2.bmp"), "BMP");
    }
    const QString picture = home.filePath(QStringLiteral("scenery.jpg"));
    scenery().save(picture, "JPG");

    CHeadPicList store;
    // The photos have to be on disk by now. The store is declared before the dialog that receives
    // its address, so it also outlives it.
    store.LoadSkinImages();
    bool ok = true;
    CHeadPicDlg dlg(&main, &store);
    dlg.show();
    QTest::qWait(50);
    QTest::mouseClick(dlg.GridWindow(), Qt::LeftButton, {}, CHeadPicList::CellRect(2).center());
    QTest::qWait(50);
    // The &= does not short-circuit, so later pictures are written even after one has failed, and
    // the exit code still reports the failure.
    ok &= save(&dlg, out, "headpic-photos.png");
    dlg.OnTabCustom();
    ok &= dlg.LoadPicture(picture);
    dlg.CropFrame()->MoveTo(QPoint(300, 110));
    dlg.CropFrame()->ResizeTo(QSize(70, 70));
    // Lets the event loop handle the repaints that moving and resizing the frame have queued
    // before the dialog is grabbed.
    QTest::qWait(50);
    ok &= save(&dlg, out, "headpic-custom.png");
    return ok ? 0 : 1;
}
