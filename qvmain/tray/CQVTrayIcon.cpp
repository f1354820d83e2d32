#include "CQVTrayIcon.h"

#include "CHookMessageFilter.h"
#include "CMouseHookSession.h"
#include "ShellFlags.h"
#include "ShellPictures.h"
#include "ShellWindows.h"
#include "TrayNames.h"

#include <CSkinMenu.h>
#include <CSuperLog.h>
#include <Hookwell.h>
#include <ProgramFolder.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

CQVTrayIcon::CQVTrayIcon(QWidget* mainWindow, ShellFlags& flags, QObject* parent)
    : QObject(parent), m_main(mainWindow), m_flags(flags),
      m_hookMessages(new CHookMessageFilter(this)),
      m_hookLibrary(ProgramFolder::path() + QLatin1String(Hookwell::kLibraryName))
{
    m_icon.setIcon(ShellPictures::ProgramIcon());
    m_icon.setToolTip(TrayNames::kTrayTip);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &CQVTrayIcon::OnActivated);
    connect(m_hookMessages, &CHookMessageFilter::windowMessage, this, [this](int message, unsigned long) {
        if (message == TrayNames::kReleaseMenuMessage)
            OnReleaseMenu();
    });
}

CQVTrayIcon::~CQVTrayIcon() = default;

CSkinMenu* CQVTrayIcon::OpenMenu() const { return m_menu; }

void CQVTrayIcon::Add() { m_icon.show(); }

void CQVTrayIcon::Remove() { m_icon.hide(); }

bool CQVTrayIcon::IsShown() const { return m_icon.isVisible(); }

bool CQVTrayIcon::CanHideToTray() const { return IsShown() && QSystemTrayIcon::isSystemTrayAvailable(); }

void CQVTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        OnTrayNotify(TrayNames::kLeftButtonDown);
    else if (reason == QSystemTrayIcon::Context)
        OnTrayNotify(TrayNames::kRightButtonUp);
}

bool CQVTrayIcon::Ignored() const
{
    return ShellWindows::TitleExists(TrayNames::kMessageBoxTitle) || ShellWindows::TitleExists(TrayNames::kUpdaterTitle);
}

void CQVTrayIcon::OnTrayNotify(int mouseMessage)
{
    if (!m_main || Ignored())
        return;
    if (mouseMessage == TrayNames::kRightButtonUp) {
        ShowMenu();
    } else if (mouseMessage == TrayNames::kLeftButtonDown) {
        m_flags.trayClick = QCursor::pos();
        OnLeftButton();
    }
}

void CQVTrayIcon::OnLeftButton()
{
    QWidget* main = m_main;
    if (!main->isVisible()) {
        main->show();
        main->raise();
        main->activateWindow();
        ShowTrayHiddenPopup();
        m_flags.inTray = false;
    } else if (m_flags.inTray) {
        main->showNormal();
        main->raise();
        main->activateWindow();
        m_flags.inTray = false;
    } else {
        QWidget* popup = ShellWindows::LastPopup(main);
        m_flags.trayHiddenPopup = popup != main ? popup : nullptr;
        if (m_flags.trayHiddenPopup)
            m_flags.trayHiddenPopup->hide();
        main->hide();
        m_flags.inTray = true;
    }
}

void CQVTrayIcon::ShowTrayHiddenPopup()
{
    if (!m_flags.trayHiddenPopup)
        return;
    m_flags.trayHiddenPopup->show();
    m_flags.trayHiddenPopup->raise();
    m_flags.trayHiddenPopup->activateWindow();
}

void CQVTrayIcon::ShowMenu()
{
    if (m_menu)
        return;  // one menu at a time
    // No parent: the menu lives on this stack frame only.
    CSkinMenu menu;
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, TrayNames::kCmdShow, TrayNames::kTrayShow);
    menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, TrayNames::kCmdExit, TrayNames::kTrayExit);
    if (m_main->isVisible() && !m_flags.inTray)
        menu.ActionOfCommand(TrayNames::kCmdShow)->setEnabled(false);
    if (ShellWindows::DialogOpen(m_main))
        menu.ActionOfCommand(TrayNames::kCmdExit)->setEnabled(false);
    m_flags.trayClick = QCursor::pos();
    m_menu = &menu;
    int chosen = 0;
    {
        // Loaded for exactly as long as the menu is open.
        CMouseHookSession hook(m_hookLibrary, ShellWindows::X11WindowOf(m_main));
        m_hookRan = hook.Running();
        if (!hook.Running())
            CSuperLog::WriteLog(QStringLiteral("托盘菜单未启用鼠标钩子：") + hook.Failure(), LOG_LEVEL_TRACE, true);
        emit menuOpened(&menu);
        chosen = menu.TrackPopupMenu(m_flags.trayClick);
    }
    m_menu = nullptr;
    if (chosen != 0)
        emit commandChosen(chosen);
}

int CQVTrayIcon::OnReleaseMenu()
{
    emit releaseRequested();
    if (!m_main)
        return 0;
    if (m_arm && m_arm())
        return 1;
    QTimer::singleShot(TrayNames::kMenuReleaseMs, this, &CQVTrayIcon::CloseMenu);
    return 1;
}

void CQVTrayIcon::CloseMenu()
{
    if (m_menu)
        m_menu->close();
}

QRect CQVTrayIcon::GetTrayIconRect() const
{
    const QRect reported = m_icon.geometry();
    if (reported.isValid() && !reported.isEmpty())
        return reported;
    // The square near the bottom-right corner where the area usually is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize(1024, 768);
    return QRect(QPoint(s.width() - 100, s.height() - 30), QSize(16, 16));
}
