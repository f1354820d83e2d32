// Screenshots of the settings subsystem's dialogs for docs/screenshots:
// the backup and restore tabs, the two settings pages and the about box.
// Run under Xvfb with the target folder as the argument.
#include "CAboutDlg.h"
#include "CDataBackupDlg.h"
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

QString g_folder;

class Screens : public SchemaFixture {
protected:
    void Save(QWidget& w, const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(300);
        ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
    }
};

TEST_F(Screens, BothTabs)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CDataBackupDlg dlg(&main);
    dlg.show();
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
    db.execDML(QStringLiteral("update SystemInfo set Industry='食品饮料', CompanyName='好邻居便利店', "
                              "OperMode='零售', StoreAddress='中山路 18 号', Contact='王老板 13800000000', "
                              "SafeEmail='boss@shop.example'"));
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CSysSettingDlg dlg(&main);
    dlg.show();
    Save(dlg, QStringLiteral("settings-shop.png"));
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
