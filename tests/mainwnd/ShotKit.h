#pragma once
// What the picture programs of the main window share: a program folder of
// their own, the login as the operator does it, and the screen as seen.
#include <CSkinBtn.h>
#include <CUserLoginDlg.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ShotKit {

// The program, its settings and its backups all in the folder.
inline void UseProgramFolder(const QTemporaryDir& home)
{
    qputenv("QV_HOME", home.path().toLocal8Bit() + '/');
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
}

// The application set up as the program sets it up, and the folder the
// pictures go to (made when missing).
inline QString StartApplication(QApplication& app, const char* folder)
{
    QApplication::setQuitOnLastWindowClosed(false);
    SkinStyle::Apply(app);
    const QString out = QDir().absoluteFilePath(QString::fromLocal8Bit(folder));
    QDir().mkpath(out);
    return out;
}

// Waits for the login dialog and hands it over once it is up; press
// LogIn to log the chosen operator (the seeded administrator) in.
inline void WhenLoginShows(QTimer& poll, std::function<void(CUserLoginDlg*)> then)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, then] {
        auto* login = qobject_cast<CUserLoginDlg*>(QApplication::activeModalWidget());
        if (!login)
            return;
        poll.stop();
        then(login);
    });
    poll.start(50);
}

inline void LogIn(CUserLoginDlg* login)
{
    QTest::mouseClick(login->findChild<CSkinBtn*>(QStringLiteral("login")), Qt::LeftButton);
}

// The screen under the window (or all of it); offscreen the window alone.
inline QImage Screen(QWidget* window, bool whole, int margin = 12)
{
    QScreen* screen = window->screen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return window->grab().toImage();
    if (whole)
        return screen->grabWindow(0).toImage();
    const QRect area = window->frameGeometry().adjusted(-margin, -margin, margin, margin);
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

inline void Save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    qInfo("%s %s", image.save(path) ? "wrote" : "could not write", qPrintable(path));
}

}  // namespace ShotKit
