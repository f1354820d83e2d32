// Screenshots of the settings subsystem's dialogs for docs/screenshots:
// the backup and restore tabs, the two settings pages, the about box and
// the cloud backup (login form and logged in).
// Run under Xvfb with the target folder as the argument.
#include "CAboutDlg.h"
#include "CDataBackupDlg.h"
#include "CKuaipanBackupDlg.h"
#include "CKuaipanRegDlg.h"
#include "ICloudDisk.h"
#include "CSysSettingDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <CMarluneSkinTab.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Set once in main before the tests run. Save resolves its bare file names against it, so the
// tests need no paths of their own.
QString g_folder;

class Screens : public SchemaFixture {
protected:
    // An ASSERT in a helper ends only the helper: after a picture that can't be written the test
    // goes on to the next one, but it still counts as failed.
    void Save(QWidget& w, const QString& name)
    {
        // The show and any text change are still queued events here. They are handled first, then
        // the event loop runs another 300 ms so that late repaints land before the grab.
        QApplication::processEvents();
        QTest::qWait(300);
        // The suffix of the name picks the image format. save() creates no folder, so a missing
        // target folder fails here.
        ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(Screens, BothTabs)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    // Declared after the services whose address it takes, so it is destroyed before them.
    CDataBackupDlg dlg(&main);
    dlg.show();
    // findChild matches class and object name together, so renaming the field in the dialog means
    // changing it here. The path is only text for the picture; no such file is made.
    dlg.findChild<CSkinEdit*>(QStringLiteral("backupPath"))
        ->setText(QStringLiteral("/home/shop/备份/data_20261227093000.bak"));
    Save(dlg, QStringLiteral("settings-backup.png"));
    dlg.findChild<QAbstractButton*>(QStringLiteral("tabRestore"))->click();
    dlg.findChild<CSkinEdit*>(QStringLiteral("restorePath"))
        ->setText(QStringLiteral("/home/shop/备份/data_20261220180000.bak"));
    Save(dlg, QStringLiteral("settings-restore.png"));
}

TEST_F(Screens, SettingsPages)
{
    // Written before the databases are opened and the dialog is built, so whichever of them reads
    // the row finds these values.
    db.execDML(QStringLiteral("update SystemInfo set Industry='食品饮料', CompanyName='好邻居便利店', "
                              "OperMode='零售', StoreAddress='中山路 18 号', Contact='王老板 13800000000', "
                              "SafeEmail='boss@shop.example'"));
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CSysSettingDlg dlg(&main);
    dlg.show();
    Save(dlg, QStringLiteral("settings-shop.png"));
    // Page index 1. The picture before it shows whichever page the dialog opens on.
    dlg.findChild<CMarluneSkinTab*>(QStringLiteral("tabs"))->SetCurSel(1);
    Save(dlg, QStringLiteral("settings-system.png"));
}

TEST_F(Screens, AboutBox)
{
    CAboutDlg dlg;
    dlg.m_programVersion = QStringLiteral("3.1.9.0");
    dlg.show();
    Save(dlg, QStringLiteral("settings-about.png"));
}

// A disk that lets "shop" in and holds one backup five days old.
class ShotDisk : public ICloudDisk {
public:
    // No argument is checked, so the login form may hold any text. The error string stays
    // untouched.
    std::uint32_t Login(const QString&, const QString&, const QString&, QString& ticket, QString*) override
    {
        ticket = QStringLiteral("t");
        return CloudCode::Ok;
    }
    void Logout(const QString&) override {}
    std::uint32_t NewFolder(const QString&, const QString&, const QString& name, QString& id) override
    {
        id = name + QLatin1Char('/');
        return CloudCode::Ok;
    }
    // Assigns the list instead of appending, so a repeated listing still shows one file.
    std::uint32_t EnumFiles(const QString&, const QString&, QList<CloudFileEntry>& out) override
    {
        // The name and the time column carry the same moment. Against the dialog's clock, 27
        // December 09:30, it lies five calendar days back, though only 4 days and 15 hours have
        // passed.
        out = {{CloudFileEntry::kFile, QStringLiteral("data_20261222183000.db"), QStringLiteral("b"),
                QStringLiteral("2026-12-22 18:30:00"), 1}};
        return CloudCode::Ok;
    }
    std::uint32_t Upload(const QString&, const QString&, const QString&, const QString&, QString&,
                         CloudProgress&) override
    {
        return CloudCode::Ok;
    }
    // Reports success without writing a local file, which is enough while the test only logs in.
    std::uint32_t Download(const QString&, const QString&, const QString&, CloudProgress&) override
    {
        return CloudCode::Ok;
    }
};

TEST_F(Screens, CloudBackup)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    ShotDisk disk;
    CKuaipanBackupDlg dlg(&main, disk);
    // Fixed before the dialog is shown, so the age of the listed backup doesn't depend on the day
    // of the run.
    dlg.m_clock = [] { return QDateTime(QDate(2026, 12, 27), QTime(9, 30)); };
    dlg.show();
    CKuaipanRegDlg* panel = dlg.AccountPanel();
    panel->findChild<CSkinEdit*>(QStringLiteral("ctl_server"))->setText(QStringLiteral("https://dav.example.cn/remote.php/dav/"));
    panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1398"))->setText(QStringLiteral("shop2026"));
    panel->findChild<CSkinEdit*>(QStringLiteral("ctl_1399"))->setText(QStringLiteral("secret"));
    Save(dlg, QStringLiteral("settings-cloud-login.png"));
    // Calls the handler directly, after the picture of the filled-in form has been taken.
    panel->OnButtonLogin();
    Save(dlg, QStringLiteral("settings-cloud-logged-in.png"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv. With "--gtest_filter=X out" argc
    // is down to 2 and argv[1] is "out". Without a folder the pictures go to the current one.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
