// Pictures of a first start for review:  mainwnd_shots <folder>
// Starts the main window in an empty program folder exactly as the program
// does (databases created, the login dialog, the seeded administrator logs
// in by its button), and writes the screen as the operator sees it: the
// login, the main window with its first-use hint, and the window maximised.
// Run it under Xvfb; offscreen it writes the windows alone.
#include "CQVMainDlg.h"
#include "ShotKit.h"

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

using ShotKit::Save;
using ShotKit::Screen;

int main(int argc, char** argv)
{
    if (argc < 2) {
        qWarning("usage: mainwnd_shots <folder>");
        return 2;
    }
    QTemporaryDir home;
    ShotKit::UseProgramFolder(home);
    QApplication app(argc, argv);
    const QString out = ShotKit::StartApplication(app, argv[1]);

    CQVMainDlg dlg;
    // The login as the operator does it: wait for the dialog, then press
    // its button with the seeded administrator chosen.
    QTimer poll;
    ShotKit::WhenLoginShows(poll, [&](CUserLoginDlg* login) {
        QTimer::singleShot(700, login, [&, login] {
            Save(Screen(login, false), out, "mainwnd-login.png");
            ShotKit::LogIn(login);
        });
    });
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
