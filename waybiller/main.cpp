// Waybiller, the waybill printer: one copy per program folder; the main
// program starts it with "QVWaybiller!" and hands it print jobs over its
// local socket.
#include "CWaybillerDlg.h"

#include <ChineseLocale.h>
#include <ProgramFolder.h>
#include <ProgramIconPainter.h>
#include <SingleInstance.h>
#include <SkinStyle.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    ChineseLocale chinese;
    QApplication qt(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("junhengbu-waybiller"));
    chinese.Install(qt);
    SingleInstance instance(ProgramFolder::path(), QStringLiteral("Waybiller"));
    if (!instance.TryBecomePrimary()) {
        instance.AskPrimaryToComeForward();
        return 0;
    }
    // A style sheet in place of the skin library.
    SkinStyle::Apply(qt);
    QApplication::setWindowIcon(ProgramIconPainter::Icon(ProgramIconPainter::Program::Waybiller));
    const QStringList args = QCoreApplication::arguments();
    CWaybillerDlg dlg(args.size() > 1 ? args.at(1) : QString());
    QObject::connect(&instance, &SingleInstance::comeForwardRequested, &dlg, &CWaybillerDlg::BringForward);
    dlg.Start();
    dlg.show();
    dlg.exec();
    return 0;
}
