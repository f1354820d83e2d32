// The picture of the colours page with the name panel open, for
// docs/screenshots. Run under Xvfb with the target folder as the argument.
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CStyleColorDlg.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

QString g_folder;

class Shots : public SchemaFixture {};

TEST_F(Shots, ColoursWithTheNamePanelOpen)
{
    HeadlessMainServices main;
    main.OpenDatabases();
    // The databases are opened before the login, and both come before the page is built on these
    // services.
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    CStyleColorDlg page(main);
    page.move(20, 20);
    page.resize(900, 560);
    page.show();
    // The clicks below need a window that is really on the screen; a page that never shows fails
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(page.ShowAllButton(), Qt::LeftButton);
    // This click opens the name panel, so NameEdit is filled only after it.
    QTest::mouseClick(page.NewButton(), Qt::LeftButton);
    page.NameEdit()->SetText(QStringLiteral("湖蓝"));
    QApplication::processEvents();
    // The wait lets the last repaint reach the screen, which is what grabWindow copies.
    QTest::qWait(300);
    // The grab takes screen coordinates, so the page's top left corner is mapped first.
    const QPoint at = page.mapToGlobal(QPoint(0, 0));
    const QPixmap shot = page.screen()->grabWindow(0, at.x(), at.y(), page.width(), page.height());
    ASSERT_TRUE(shot.save(QDir(g_folder).filePath(QStringLiteral("bills-colours.png"))));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Without an argument the picture goes to the current directory.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
