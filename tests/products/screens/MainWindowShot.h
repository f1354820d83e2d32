#pragma once
// The whole program for a picture of docs/screenshots, under Xvfb: a fresh
// program folder made by the caller, the login dialog answered (as the
// seeded administrator or the named operator), then the caller's act on
// the window, and the screen around the window written after a pause.
// Header only: for the shot programs that link the main window.
#include "CQVMainDlg.h"

#include <SkinStyle.h>

#include <CSkinBtn.h>
#include <CUserLoginDlg.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace MainWindowShot {

struct Run {
    std::function<void(const QString& folder)> makeShop;
    // Runs once the window is up after the login; may start a popup menu,
    // which is closed after the picture.
    std::function<void(CQVMainDlg&)> act;
    // A second step, this long after act (the page may open in between).
    std::function<void(CQVMainDlg&)> then;
    QString user;
    int settleMs = 1200;
};

inline bool Shoot(const QString& path, const Run& run)
{
    QTemporaryDir home;
    const QString folder = home.path() + QLatin1Char('/');
    qputenv("QV_HOME", folder.toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    run.makeShop(folder);

    bool saved = false;
    CQVMainDlg dlg;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* login = qobject_cast<CUserLoginDlg*>(QApplication::activeModalWidget());
        if (!login)
            return;
        poll.stop();
        QTimer::singleShot(500, login, [&run, login] {
            if (!run.user.isEmpty()) {
                if (auto* users = login->findChild<QComboBox*>(QStringLiteral("user")))
                    users->setCurrentIndex(users->findText(run.user));
            }
            QTest::mouseClick(login->findChild<CSkinBtn*>(QStringLiteral("login")), Qt::LeftButton);
        });
    });
    poll.start(50);
    QTimer::singleShot(0, &dlg, [&] {
        QTimer::singleShot(1500, &dlg, [&] {
            if (run.act)
                run.act(dlg);
            QTimer::singleShot(600, &dlg, [&] {
                if (run.then)
                    run.then(dlg);
            });
            QTimer::singleShot(run.settleMs, &dlg, [&] {
                const QRect area = dlg.frameGeometry().adjusted(-8, -8, 8, 8);
                const QPixmap shot = dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
                saved = shot.save(path);
                qInfo("%s %s as %s", saved ? "wrote" : "could not write", qPrintable(path),
                      qPrintable(dlg.m_strUserName));
                if (QWidget* menu = QApplication::activePopupWidget()) {
                    menu->close();
                    QTimer::singleShot(100, &dlg, [&] { dlg.OnBtnClose(); });
                    return;
                }
                dlg.OnBtnClose();
            });
        });
    });
    dlg.exec();
    return saved;
}

// The main of a shot program: the application in the program's style, the
// output folder from the first argument, then shoot (true when every
// picture was written).
inline int Main(int argc, char** argv, const char* program, const std::function<bool(const QString& out)>& shoot)
{
    if (argc < 2) {
        qWarning("usage: %s <folder>", program);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SkinStyle::Apply(app);
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out);
    return shoot(out) ? 0 : 1;
}

}  // namespace MainWindowShot
