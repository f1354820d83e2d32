// Pictures of the tray menu, the screen lock and the exit choice for review:
//   tray_shots <folder>
// Best under Xvfb (xvfb-run -a -s "-screen 0 1280x900x24" tray_shots <dir>).
#include "CExitChoiceDlg.h"
#include "CQVTrayIcon.h"
#include "CSysLockDlg.h"
#include "HeadlessMainServices.h"
#include "ShellFlags.h"
#include "TrayNames.h"

#include <CBalloonTip.h>
#include <CSkinEdit.h>
#include <CSkinMenu.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

bool save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = image.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The lock window as the screen shows it, with its balloon (a window of
// its own); offscreen, the lock window alone.
QImage lockPicture(CSysLockDlg& lock)
{
    QScreen* screen = lock.screen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return lock.grab().toImage();
    QTest::qWait(150);
    const QRect area(lock.mapToGlobal(QPoint(0, 0)), lock.size());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    if (argc < 2) {
        qWarning("usage: tray_shots <folder>");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir home;
    qputenv("QV_HOME", home.path().toLocal8Bit());

    HeadlessMainServices main;
    QWidget frame;
    frame.setWindowTitle(QStringLiteral("钧衡簿"));
    frame.resize(960, 640);
    CSysLockDlg lock(&main, &frame);
    lock.m_strUserName = QStringLiteral("老板");
    lock.setGeometry(QRect(QPoint(1, 56), QPoint(frame.width() - 2, frame.height() - 25)));
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    lock.Lock();
    QTest::qWait(100);
    bool ok = save(lockPicture(lock), out, "tray-lock-locked.png");
    lock.ShowUnlockInput();
    QTest::keyClicks(lock.PasswordEdit(), QStringLiteral("secret"));
    // The check fails (no database here): the wrong-password balloon.
    lock.Balloon()->ShowHelpTooltip(lock.PasswordEdit()->mapToGlobal(QPoint(5, 2)), TrayNames::kWrongPassword);
    QTest::qWait(100);
    ok = save(lockPicture(lock), out, "tray-lock-unlock.png") && ok;
    frame.hide();

    // The tray menu of a window hidden in the tray, the pointer on its
    // first item.
    ShellFlags flags;
    flags.inTray = true;
    CQVTrayIcon tray(&frame, flags);
    tray.SetHookLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/hookwell"));
    QObject::connect(&tray, &CQVTrayIcon::menuOpened, [&](CSkinMenu* menu) {
        QTimer::singleShot(300, menu, [&, menu] {
            QTest::mouseMove(menu, menu->actionGeometry(menu->ActionOfCommand(TrayNames::kCmdShow)).center());
            QTest::qWait(150);
            ok = save(menu->grab().toImage(), out, "tray-menu.png") && ok;
            menu->close();
        });
    });
    QCursor::setPos(900, 600);
    tray.OnTrayNotify(TrayNames::kRightButtonUp);

    CExitChoiceDlg choice(nullptr, home.path() + QLatin1Char('/'));
    choice.show();
    if (!QTest::qWaitForWindowExposed(&choice))
        return 1;
    QTest::qWait(100);
    ok = save(choice.grab().toImage(), out, "tray-exit-choice.png") && ok;
    return ok ? 0 : 1;
}
