// The SMS window with an account and its balance, for docs/screenshots.
#include "CSendSMSDlg.h"
#include "CSkinEdit.h"
#include "HeadlessMainServices.h"
#include "ManualTimerBackend.h"
#include "SchemaFixture.h"
#include "ServiceServer.h"
#include "TempProgramFolder.h"

#include <IniFile.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The picture goes to the folder in the first argument, or to the current one. The folder must
    // exist, because saving does not create it.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    TempProgramFolder folder;
    SchemaFixture::CreateFiles(folder.path());
    ServiceServer server;
    if (!server.ok())
        return 1;
    // The balance reply has to be ready before the window is shown and starts asking for it.
    server.answer("/api/portal.do",
                  std::string("<returnCode>0</returnCode><feeResult><entry><string>ACCOUNT_TYPE_DEPOSIT</string>"
                              "<big-decimal>12.40</big-decimal></entry></feeResult>"));
    const QString ini = folder.file(QStringLiteral("QVMain.ini"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiHost"), QStringLiteral("127.0.0.1"));
    IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiPort"), QString::number(server.port()));
    IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server.certificate());
    HeadlessMainServices main;
    main.OpenDatabases();
    main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    main.m_strWebAccount = QStringLiteral("xiaowang");
    main.m_strWebPassword = QStringLiteral("secret");
    CSendSMSDlg dlg(nullptr, &main);
    auto timers = std::make_unique<ManualTimerBackend>();
    // The window takes over the backend below, so this plain pointer is kept to move the clock
    // afterwards.
    ManualTimerBackend* clock = timers.get();
    dlg.SetTimerBackend(std::move(timers));
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return 1;
    clock->Advance(1000);
    // This wait is in real time, unlike the manual clock: up to 500 rounds of 10 ms, about five
    // seconds. If the window is still busy after that, the picture is taken anyway.
    for (int i = 0; i < 500 && dlg.IsBusy(); ++i)
        QTest::qWait(10);
    dlg.NumbersEdit()->SetText(QStringLiteral("13800000001,13800000002,"));
    dlg.ContentEdit()->setPlainText(QStringLiteral("本周六全场八折，欢迎光临！"));
    dlg.SignEdit()->SetText(QStringLiteral("王记小店"));
    QApplication::processEvents();
    QTest::qWait(200);
    // The exit code is 0 only when the picture was really written.
    return dlg.grab().save(out + QStringLiteral("/sms-window.png")) ? 0 : 1;
}
