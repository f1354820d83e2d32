#include "CShutdownSequence.h"

#include "BusyWait.h"
#include "CExitChoiceDlg.h"
#include "ExitChoiceKeys.h"
#include "IShellHost.h"
#include "ShellFlags.h"
#include "TrayNames.h"

#include <CQVMainApp.h>
#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <IniFile.h>
#include <SkinMsgBox.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>

namespace {

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace

CShutdownSequence::CShutdownSequence(IShellHost& host, ShellFlags& flags) : m_host(host), m_flags(flags)
{
    askExitChoice = [this] {
        CExitChoiceDlg dialog(m_host.MainWindow(), Folder());
        dialog.exec();
        return dialog.Choice();
    };
    startSuccessor = [] {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    };
}

QString CShutdownSequence::Folder() const { return m_host.Services().m_strAppFolder; }

bool CShutdownSequence::OnClose()
{
    if (m_exited)
        return true;
    m_host.HideBalloon();
    if (m_host.LockRefuses())
        return false;
    if (m_host.WelcomeLoading()) {
        SkinMsgBox(TrayNames::kProgramCaption, TrayNames::kWelcomeBusyExit, MsgBox::IconError, MsgBox::ButtonsOk);
        return false;
    }
    switch (Decide()) {
    case Decision::Stay:
        return false;
    case Decision::Hide:
        m_host.HideToTray();
        return false;
    case Decision::Exit:
        break;
    }
    RunExit();
    return true;
}

bool CShutdownSequence::OnQueryEndSession()
{
    m_flags.systemClose = true;
    OnClose();
    m_flags.systemClose = false;
    // The session may end in any case.
    return true;
}

CShutdownSequence::Decision CShutdownSequence::Decide()
{
    if (m_flags.restarting)
        return Decision::Exit;
    WaitWhileBusy(m_host.Services());
    const bool firstUse = m_host.Services().m_bFirstUse;
    if (m_flags.askExitChoice && !firstUse) {
        if (m_flags.exitNow) {
            m_flags.exitNow = false;
            return Decision::Exit;
        }
        if (ExitChoiceKeys::GetExitMode(Folder()) != 0 || m_flags.systemClose)
            return ExitChoiceKeys::GetExitValue(Folder()) == 0 ? Decision::Hide : Decision::Exit;
        m_flags.exitNow = false;
        m_flags.systemClose = false;
        switch (askExitChoice ? askExitChoice() : CExitChoiceDlg::ResultNone) {
        case CExitChoiceDlg::ResultMinimise:
            return Decision::Hide;
        case CExitChoiceDlg::ResultExit:
            return Decision::Exit;
        default:
            return Decision::Stay;
        }
    }
    if (firstUse) {
        if (QWidget* w = m_host.MainWindow())
            w->hide();
        m_host.ShowExitSurvey();
    }
    return Decision::Exit;
}

void CShutdownSequence::Step(const QString& name, const std::function<void()>& body)
{
    m_steps.append(name);
    try {
        body();
    } catch (const std::exception& e) {
        Log(QStringLiteral("退出时%1异常.%2").arg(name, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Log(QStringLiteral("退出时%1异常.").arg(name));
    }
}

void CShutdownSequence::RunExit()
{
    if (m_exited)
        return;
    m_exited = true;
    CQVMainServices& main = m_host.Services();
    // Hidden, not destroyed: the steps below still use the window.
    Step(QStringLiteral("hide window"), [this] {
        if (QWidget* w = m_host.MainWindow())
            w->hide();
    });
    // Before anything closes: no worker may still use what follows.
    Step(QStringLiteral("stop background work"), [this] { m_host.StopBackgroundWork(); });
    Step(QStringLiteral("save message count"), [this] {
        IniFile::writeString(Folder() + TrayNames::kMainIni, TrayNames::kUserData, TrayNames::kMsgCount,
                             m_host.MsgCount());
    });
    Step(QStringLiteral("close web applications"), [this] { m_host.CloseWebApps(); });
    Step(QStringLiteral("record use time"), [&main] { main.AddUsedHour(); });
    Step(QStringLiteral("remove tray icon"), [this] {
        if (removeTrayIcon)
            removeTrayIcon();
    });
    Step(QStringLiteral("unregister hot keys"), [this] {
        if (unregisterHotKeys)
            unregisterHotKeys();
    });
    Step(QStringLiteral("release windows"), [this] { m_host.ReleaseWindows(); });
    Step(QStringLiteral("clear print data"), [&main] {
        try {
            if (main.m_db.isOpen())
                CSysBLL().ClearPrintData(main.m_db);
        } catch (const CppSQLite3Exception& e) {
            Log(e.errorMessage());
        }
    });
    Step(QStringLiteral("close connections"), [&main] {
        main.m_db.close();
        main.m_dbCfg.close();
    });
    Step(QStringLiteral("exit backup"), [this] { m_host.TakeExitCopy(); });
    if (m_flags.successorPending)
        Step(QStringLiteral("start successor"), [this] { StartSuccessor(); });
    Step(QStringLiteral("end main loop"), [this] { m_host.EndMainLoop(m_exitCode); });
}

void CShutdownSequence::StartSuccessor()
{
    if (startSuccessor && startSuccessor())
        return;
    Log(QStringLiteral("重新启动钧衡簿失败."));
    // No new copy is on its way: the next start is a normal one.
    IniFile::writeString(Folder() + TrayNames::kMainIni, TrayNames::kSysConfig, TrayNames::kRestart,
                         QStringLiteral("0"));
    m_exitCode = -1;
}

void CShutdownSequence::RequestRestart(bool hideWindow)
{
    m_flags.restarting = true;
    m_flags.successorPending = true;
    if (!CQVMainApp::MarkRestart(Folder()))
        Log(QStringLiteral("无法写入重新启动标记."));
    if (hideWindow)
        if (QWidget* w = m_host.MainWindow())
            w->hide();
    QWidget* context = m_host.MainWindow();
    QTimer::singleShot(0, context ? static_cast<QObject*>(context) : QCoreApplication::instance(),
                       [this] { OnClose(); });
}
