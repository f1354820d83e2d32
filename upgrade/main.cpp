// Upgrade, the online updater: one copy per program folder; its argument
// is the version description's address or a waiting archive's path.
#include "CUpgradeDlg.h"
#include "InstallRecovery.h"
#include "UpgradeInstaller.h"
#include "UpgradeMsgBox.h"
#include "UpgradeNames.h"

#include <ChineseLocale.h>
#include <ProgramFolder.h>
#include <SingleInstance.h>
#include <SkinMsgBox.h>
#include <SkinStyle.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    ChineseLocale chinese;
    QApplication qt(argc, argv);
    chinese.Install(qt);
    const QString folder = ProgramFolder::path();
    // An install a power cut or a kill stopped is finished or undone before
    // anything reads the program folder.
    if (InstallRecovery::Run(folder) == InstallRecovery::kStopStart) {
        UpgradeMsgBox(QString(), InstallRecovery::kStopText, MsgBox::IconWarning, MsgBox::ButtonsOk);
        return 1;
    }
    SingleInstance instance(folder, UpgradeNames::kSingleInstanceName);
    if (!instance.TryBecomePrimary()) {
        instance.AskPrimaryToComeForward();
        return 0;
    }
    SkinStyle::Apply(qt);
    const QStringList args = QCoreApplication::arguments();
    CUpgradeDlg dlg(folder, UpgradeArgument::Parse(args.size() > 1 ? args.at(1) : QString()));
    QObject::connect(&instance, &SingleInstance::comeForwardRequested, &dlg, [&dlg] {
        dlg.showNormal();
        dlg.raise();
        dlg.activateWindow();
    });
    dlg.StartCheck();
    dlg.exec();
    // An update of the updater itself waited beside it until now.
    UpgradeInstaller::PlacePendingUpdater(folder);
    return 0;
}
