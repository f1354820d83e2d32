// The screenshot of the import dialog (customers) for docs/screenshots. Run
// under Xvfb with the target folder as the argument.
#include "CExcelImportDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString g_folder;

class Screens : public SchemaFixture {};

TEST_F(Screens, CustomerImport)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CExcelImportDlg dlg(&main);
    dlg.m_nImportType = 1;
    dlg.show();
    dlg.SetPathText(QStringLiteral("/home/shop/资料/客户资料.xlsx"));
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(dlg.grab().save(QDir(g_folder).filePath(QStringLiteral("import-customers.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
