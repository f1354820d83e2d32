// Screenshots of the backup and restore dialog's two tabs for
// docs/screenshots. Run under Xvfb with the target folder as the argument.
#include "CDataBackupDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <CSkinEdit.h>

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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
