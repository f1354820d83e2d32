/*
 * Runs the tray's login-again command with the real account dialog. The command blocks in that
 * modal dialog, so a timer started beforehand finds it, reads its mode, stores an account and
 * closes it; the flag and the statistics row are checked once the command has returned.
 */
#include "CTrayShell.h"
#include "CWebAccountDlg.h"
#include "TrayFixture.h"
#include "TrayNames.h"

#include <CSysBLL.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// A main window whose system dialogs are the program's own.
class AccountHost : public TestShellHost {
public:
    using TestShellHost::TestShellHost;
    int RunSystemDialog(int command) override
    {
        // The base class records the call, which the test looks up in calls.
        TestShellHost::RunSystemDialog(command);
        return CWebAccountDlg::RunSystemCommand(command, &Services(), &window);
    }
};

class WebAccountCommand : public TrayFixture {};

TEST_F(WebAccountCommand, LoginAgainOpensTheExistingMemberForm)
{
    // Replaces the host before the shell is built on it.
    host = std::make_unique<AccountHost>(*main);
    host->window.show();
    CTrayShell shell(*host);
    main->m_bWebRegistered = false;
    bool seen = false;
    bool newMember = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<CWebAccountDlg*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped first, so the account is stored only once.
        poll.stop();
        seen = true;
        newMember = dlg->IsNewMember();
        // Meanwhile the account is stored (as a sign-in would).
        QString error;
        CSysBLL().SaveOnlineUser(main->m_db, QStringLiteral("zhang01"), QStringLiteral("secret9"), QStringLiteral("未填"),
                                 QStringLiteral("1"), error);
        // Rejected on purpose: the registered flag expected below must come from the stored
        // account, not from an accepted dialog.
        dlg->reject();
    });
    poll.start(10);
    shell.OnSysMenuCommand(TrayNames::kCmdLoginAgain);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(newMember);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("RunSystemDialog(1038)")));
    EXPECT_TRUE(main->m_bWebRegistered);
    EXPECT_EQ(statsDb.execScalar(QStringLiteral("select count(*) from OperateInfo where FunNo='312'")), 1);
}

}  // namespace
