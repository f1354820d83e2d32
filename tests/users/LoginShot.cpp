// Pictures of the login and operator dialogs for review:
//   users_shots <folder>
// Runs on a fresh shop in a temporary program folder and writes one PNG per
// dialog (balloons laid over their dialog as they appear on screen).
#include "CChangePswDlg.h"
#include "CapsLockState.h"
#include "CFindPswDlg.h"
#include "CRenameUserDlg.h"
#include "CSetPswDlg.h"
#include "CUserLoginDlg.h"
#include "SchemaCreator.h"
#include "TestMainServices.h"

#include <CBalloonTip.h>
#include <CSkinComboBox.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <SkinStyle.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The dialog with its balloon as the screen shows them (the balloon is a
// window of its own); offscreen, the dialog alone.
QImage withBalloon(QWidget* dialog, const CBalloonTip* tip)
{
    // frameGeometry() and the geometry() of the balloon, a window of its own, are both in screen
    // coordinates and can be united. A dialog at (100,100) of 400x300 and a balloon at (450,380)
    // of 120x50 give 470x330 from (100,100); the margin of 4 makes it 478x338 from (96,96).
    QRect area = dialog->frameGeometry();
    if (tip && tip->IsShown())
        area = area.united(tip->geometry()).adjusted(-4, -4, 4, 4);
    QScreen* screen = dialog->screen();
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !screen)
        return dialog->grab().toImage();
    // grabWindow copies what is on the screen and does not ask the widgets to paint, so the
    // windows need time to appear first.
    QTest::qWait(100);
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The window as its shape shows it: what its mask cuts is transparent.
QImage shaped(QWidget* w)
{
    // The format needs an alpha channel: without one, the pixel value 0 written below would come
    // out black instead of transparent.
    QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A window without a mask returns an empty region. It must be left alone, because the loop
    // would otherwise clear every pixel.
    const QRegion mask = w->mask();
    if (mask.isEmpty())
        return image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!mask.contains(QPoint(x, y)))
                image.setPixel(x, y, 0);
    return image;
}

bool save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = image.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Gives null when no child has this name and type. The calls in main use the result unchecked, so
// their names have to match those in the dialog.
template <class T>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SkinStyle::Apply(app);
    if (argc < 2) {
        qWarning("usage: users_shots <folder>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir home;
    qputenv("QV_HOME", home.path().toLocal8Bit());

    TestMainServices main;
    main.m_db.open(home.filePath(QStringLiteral("data.db")));
    main.m_dbCfg.open(home.filePath(QStringLiteral("syscfg")));
    SchemaCreator creator(main.m_db, main.m_dbCfg, home.path() + QLatin1Char('/'));
    if (!creator.CreateTable())
        return 1;
    CSysBLL bll;
    bll.AddUser(main.m_db, QStringLiteral("收银员小王"), QStringLiteral("123456"), QStringLiteral("女"), {}, {});
    // A stored contact makes the login dialog show its link for finding the password, so the
    // pictures include it.
    bll.UpdateSafeEmail(main.m_db, QStringLiteral("boss@shop.example"));
    main.m_strUserName = QStringLiteral("收银员小王");
    bool ok = true;
    // The real state is only logged. The login dialog below gets a reader that always answers
    // "off", so its pictures do not depend on the keyboard of the machine.
    const std::optional<bool> caps = CapsLockState::Read();
    qInfo("Caps Lock: %s", caps ? (*caps ? "on" : "off") : "cannot be read here");

    {
        // Each dialog lives in a block of its own and is destroyed before the next one opens, so
        // none of them can lie over another when the screen is copied.
        CUserLoginDlg login(&main);
        login.SetCapsLockReader([] { return std::optional<bool>(false); });
        login.show();
        QTest::qWait(50);
        ok &= save(shaped(&login), out, "users-login.png");
        child<CSkinComboBox>(&login, "user")->setCurrentIndex(2);
        // One digit short of the stored 123456, so the login below is refused and the dialog stays
        // open with its balloon.
        QTest::keyClicks(child<CSkinEdit>(&login, "password"), QStringLiteral("12345"));
        QTest::qWait(50);
        ok &= save(shaped(&login), out, "users-login-password.png");
        // Called directly instead of through a click; the dialog was shown and not run with
        // exec(), so control comes straight back for the picture.
        login.OnButtonLogin();
        QTest::qWait(50);
        ok &= save(withBalloon(&login, &login.Balloon()), out, "users-login-wrong-password.png");
    }
    {
        CChangePswDlg dlg(&main);
        dlg.show();
        QTest::qWait(50);
        ok &= save(shaped(&dlg), out, "users-change-password.png");
    }
    {
        CSetPswDlg dlg(&main);
        dlg.SetOperator(1, QStringLiteral("老板"));
        dlg.show();
        QTest::qWait(50);
        // Both password boxes are still untouched here, so the picture shows how the dialog
        // answers an empty entry.
        dlg.OnConfirm();
        QTest::qWait(50);
        ok &= save(withBalloon(&dlg, &dlg.Balloon()), out, "users-set-password.png");
    }
    {
        CRenameUserDlg dlg(&main);
        // Filled in before show(), so the name is there when the dialog appears.
        dlg.m_strName = main.m_strUserName;
        dlg.show();
        QTest::qWait(50);
        ok &= save(shaped(&dlg), out, "users-rename-user.png");
    }
    {
        CFindPswDlg dlg(&main);
        dlg.show();
        QTest::qWait(50);
        ok &= save(shaped(&dlg), out, "users-find-password.png");
    }
    return ok ? 0 : 1;
}
