// Pictures of a first start for review:  mainwnd_shots <folder>
// Starts the main window in an empty program folder exactly as the program
// does (databases created, the login dialog, the seeded administrator logs
// in by its button), and writes the screen as the operator sees it: the
// login, the main window with its first-use hint, and the window maximised.
// Run it under Xvfb; offscreen it writes the windows alone.
#include "CQVMainDlg.h"

#include <CSkinBtn.h>
#include <CUserLoginDlg.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QImage Screen(QWidget* window, bool whole)
{
    QScreen* screen = window->screen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return window->grab().toImage();
    if (whole)
        return screen->grabWindow(0).toImage();
    const QRect area = window->frameGeometry().adjusted(-12, -12, 12, 12);
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void Save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    qInfo("%s %s", image.save(path) ? "wrote" : "could not write", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: mainwnd_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    qputenv("QV_HOME", home.path().toLocal8Bit() + '/');
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SkinStyle::Apply(app);
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out);

    CQVMainDlg dlg;
    // The login as the operator does it: wait for the dialog, then press
    // its button with the seeded administrator chosen.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* login = qobject_cast<CUserLoginDlg*>(QApplication::activeModalWidget());
        if (!login)
            return;
        poll.stop();
        QTimer::singleShot(700, login, [&, login] {
            Save(Screen(login, false), out, "mainwnd-login.png");
            QTest::mouseClick(login->findChild<CSkinBtn*>(QStringLiteral("login")), Qt::LeftButton);
        });
    });
    poll.start(50);
    QTimer::singleShot(0, &dlg, [&] {
        // Runs once the main window's own loop is up.
        QTimer::singleShot(1500, &dlg, [&] {
            Save(Screen(&dlg, true), out, "mainwnd-first-start.png");
            Save(dlg.Picture(), out, "mainwnd-window.png");
            dlg.OnBtnMaxRestore();
            QTimer::singleShot(800, &dlg, [&] {
                Save(Screen(&dlg, true), out, "mainwnd-maximized.png");
                dlg.OnBtnClose();
            });
        });
    });
    return dlg.exec() == QDialog::Accepted ? 0 : 1;
}
