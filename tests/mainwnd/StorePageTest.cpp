// The store synchronisation hub is a live function of the main window, and
// the marketplace account it hands over is the one the store pages read.
#include "MainWndFixture.h"

#include <CTBDataSyncDlg.h>

#include <QApplication>

using MainWndStorePage = MainWndFixture;

TEST_F(MainWndStorePage, TheHubOpensAsAPageAndSeesTheHeldAccount)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    const QString name = QStringLiteral("淘宝数据同步");
    // The application centre's entry opens it.
    EXPECT_TRUE(dlg->PageFactory().CanOpen(name, false, CPageFactory::Reach::CentreEntry));
    dlg->OpenFunction(1, name, 0);
    QApplication::processEvents();
    auto* hub = qobject_cast<CTBDataSyncDlg*>(dlg->FindPage(name));
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(Uses(QStringLiteral("409")), 1);
    EXPECT_FALSE(hub->CheckTBLogin());
    dlg->StartStoreKeepAlive(QStringLiteral("acc1"));
    EXPECT_TRUE(hub->CheckTBLogin());
    EXPECT_EQ(hub->Account(), QStringLiteral("acc1"));
}
