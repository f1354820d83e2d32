/*
 * Prepares and starts the main window for the tests. SetUp() keeps backups in the test's folder
 * and answers message boxes, MakeWindow() swaps the login dialog for a direct one, and Start()
 * runs the start-up and shows the window.
 */
#include "MainWndFixture.h"

#include <CSysBLL.h>
#include <IniFile.h>

#include <QApplication>
#include <QTest>

void MainWndFixture::SetUp()
{
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"), QStringLiteral("Root"),
                         folder.path());
    MsgBoxResponder::Install(&boxes);
}

void MainWndFixture::TearDown()
{
    // The window goes first, so a message box raised while it closes still finds its responder.
    dlg.reset();
    MsgBoxResponder::Install(nullptr);
}

void MainWndFixture::MakeWindow()
{
    dlg = std::make_unique<CQVMainDlg>();
    dlg->SetBackgroundEnabled(false);
    dlg->SetLoginRunner([this](CQVMainDlg& main) {
        // Read when the login runs, so a test may change loginAccepted after MakeWindow() but
        // before Start().
        if (!loginAccepted)
            return false;
        CSysBLL().GetDefaultUserInfo(main.m_db, main.m_strUserName, main.m_strUserID, main.m_bIsAdmin,
                                     main.m_bFirstUse);
        return true;
    });
}

bool MainWndFixture::Start()
{
    // A window made earlier is kept, along with the pages and hooks a test has set on it.
    if (!dlg)
        MakeWindow();
    if (!dlg->OnInitDialog())
        return false;
    dlg->show();
    return true;
}

void MainWndFixture::StartActive()
{
    MakeWindow();
    ASSERT_TRUE(Start());
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
}

int MainWndFixture::Uses(const QString& funcId)
{
    // sum() over no rows is NULL; ifnull turns it into 0.
    return dlg->m_dbCfg.execScalar(QStringLiteral("SELECT ifnull(sum(UseTimes),0) FROM OperateInfo WHERE FunNo=?"),
                                   {funcId});
}

CPageFactory::PageMaker MainWndFixture::FakePage(const QString& funcId, int* made)
{
    // made is kept as a bare pointer and must outlive the maker.
    return [funcId, made](CQVMainServices&) -> QWidget* {
        if (made)
            ++*made;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page") + funcId);
        return page;
    };
}
