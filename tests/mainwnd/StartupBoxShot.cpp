// Pictures of the start-up's data.db messages with a long program path, as
// the operator sees them, for review:  startup_box_shots <folder>
// Run it under Xvfb; offscreen it writes the boxes alone.
#include "StartupDatabase.h"

#include <CMsgBoxDlg.h>
#include <CSkinBtn.h>
#include <SkinMsgBox.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QImage Screen(QWidget* box)
{
    QScreen* screen = box->screen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return box->grab().toImage();
    const QRect area = box->frameGeometry().adjusted(-16, -16, 16, 16);
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Shows the box as the start-up does, writes its picture and closes it
// with its left button.
void Shoot(const QString& path, const QString& text, int icon, int buttons)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QTimer::singleShot(500, box, [box, path] {
            qInfo("%s %s", Screen(box).save(path) ? "wrote" : "could not write", qPrintable(path));
            QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        });
    });
    poll.start(50);
    SkinMsgBox(QStringLiteral("钧衡簿"), text, icon, buttons);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: startup_box_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    qputenv("QV_HOME", home.path().toLocal8Bit() + '/');
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out);

    // A program folder deep in the owner's documents, with its backup copy.
    const QString folder = home.path() + QStringLiteral("/文档/钧衡簿/门店数据/二〇二六年十二月/") +
                           QStringLiteral("一个名字很长很长的子文件夹_shop_backup_copy_of_program/程序/");
    const QString data = folder + QStringLiteral("data.db");
    const QString backup = folder + QStringLiteral("jhbData/dataOn_20261226.db");
    QDir().mkpath(folder + QStringLiteral("jhbData"));
    QFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly))
        qWarning("could not write %s", qPrintable(backup));
    copy.close();
    const QString error = QStringLiteral("file is not a database");
    Shoot(out + QStringLiteral("/msgbox-long-path-restore-offer.png"),
          StartupDatabase::OfferText(data, error, backup), MsgBox::IconQuestion, MsgBox::ButtonsOkCancel);
    Shoot(out + QStringLiteral("/msgbox-long-path-stop.png"), StartupDatabase::StopText(data, error),
          MsgBox::IconError, MsgBox::ButtonsOk);
    QString many;
    for (int i = 1; i <= 40; ++i)
        many += QStringLiteral("第 %1 行：一条很长的说明文字。\n").arg(i);
    Shoot(out + QStringLiteral("/msgbox-scrolls.png"), many, MsgBox::IconInfo, MsgBox::ButtonsOk);
    return 0;
}
