// Construction and destruction, the run of the window, and the keyboard
// and mouse handling of its surface.
#include "CQVMainDlg.h"

#include "CSideAppPanelDlg.h"
#include "MainBusyLock.h"
#include "MainWndNames.h"
#include "ProgramPages.h"

#include <CAutoCompleteEdit.h>
#include <CAutoCompleteList.h>
#include <CBackgroundJobs.h>
#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSuperLog.h>
#include <CUserLoginDlg.h>
#include <DialogKeys.h>

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

bool RunLoginDialog(CQVMainDlg& main)
{
    CUserLoginDlg dlg(&main, nullptr);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    main.m_strUserName = dlg.m_strUserName;
    main.m_strUserID = dlg.m_strUserID;
    main.m_bIsAdmin = dlg.m_bIsAdmin;
    main.m_bFirstUse = dlg.m_bFirstUse;
    return true;
}

}  // namespace

CQVMainDlg::CQVMainDlg(QWidget* parent) : QDialog(parent), m_login(RunLoginDialog)
{
    // No system caption: the window draws its own frame and caption
    // buttons; the taskbar still offers minimise, maximise and close.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(MainWndNames::kProductName);
    m_busyLock = std::make_unique<MainBusyLock>(*this);
    RegisterProgramPages(m_factory);
    CreateControls();
    resize(MainWndNames::kClientWidth, MainWndNames::kClientHeight);
}

CQVMainDlg::~CQVMainDlg()
{
    // The background work first: it uses the main connection and the busy
    // flag. Then every page and panel while the services they reach through
    // g_pMainDlg are still whole.
    m_background.reset();
    m_webApps.Close(QString());
    delete m_pSmsDlg.data();
    // The notices are windows of their own, kept by this one.
    delete m_notice.data();
    delete m_memoNotice.data();
    if (m_tabPages)
        m_tabPages->RemoveAllTabs();
    // An open mood editor losing its focus would save into a half-gone
    // header: the window watches its edits no more.
    for (QObject* watched : {static_cast<QObject*>(m_editMood), static_cast<QObject*>(m_editPriceSearch)})
        if (watched)
            watched->removeEventFilter(this);
    // One at a time: a control may take others with it (the search box
    // its suggestion list).
    while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    m_appGroup1.clear();
    m_appGroup2.clear();
    m_appGroup3.clear();
}

void CQVMainDlg::SetHooks(MainWindowHooks hooks)
{
    m_hooks = std::move(hooks);
    PassWebAppHooks();
    if (m_pSidePanel)
        LoadFuncList();
}

void CQVMainDlg::PassWebAppHooks()
{
    m_webApps.SetMaker(m_hooks.makeWebApp);
    m_webApps.SetPresenter(m_hooks.presentWebApp);
}

int CQVMainDlg::exec()
{
    if (!OnInitDialog())
        return QDialog::Rejected;
    QTimer::singleShot(0, this, [this] { ShowFirstUseHints(); });
    // QDialog::exec() would end the run whenever the window hides (the lock,
    // the tray), and the application would end with it, with no exit path.
    // Nor may the last window hidden or closed end it.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    show();
    QEventLoop loop;
    m_runLoop = &loop;
    if (!m_ending && !m_quitFromOutside)
        loop.exec(QEventLoop::DialogExec);
    m_runLoop = nullptr;
    if (!m_ending) {
        // The application was told to quit from outside: the exit still
        // joins the workers, closes the connections and takes the backup.
        if (m_hooks.exitPath)
            m_shell.Shutdown().RunExit();
        else
            OnBtnClose();
    }
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    return m_exitCode;
}

void CQVMainDlg::QuitFromOutside()
{
    m_quitFromOutside = true;
    if (m_runLoop)
        m_runLoop->exit(0);
}

void CQVMainDlg::EndMainLoop(int code)
{
    m_ending = true;
    m_exitCode = code;
    setResult(code);
    hide();
    if (m_runLoop)
        m_runLoop->exit(code);
}

void CQVMainDlg::reject()
{
    // Esc and the dialog's own cancel never end the program: only the exit
    // path does (done()).
}

QWidget* CQVMainDlg::FindPage(const QString& title) const { return m_tabPages ? m_tabPages->FindTab(title) : nullptr; }

void CQVMainDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        event->accept();
        return;
    }
    // Enter acts as a click on the focused button; it never reaches a
    // default button of the window.
    if (!DialogKeys::HandleEscapeAndEnter(event, this))
        QDialog::keyPressEvent(event);
}

bool CQVMainDlg::RefuseHeaderInput(QObject* watched, const QEvent* event)
{
    if (!m_lockGate.IsLocked() || (watched != m_editPriceSearch && watched != m_editMood))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        // The lock's notice takes the focus to the lock window.
        return m_lockGate.Refuses();
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool CQVMainDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (RefuseHeaderInput(watched, event))
        return true;
    if (watched == m_editMood) {
        // The lock's start puts an open editor away unsaved.
        if (event->type() == QEvent::FocusOut && m_editMood->isVisible() && !m_lockGate.IsLocked())
            OnMoodKillFocus();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                OnMoodKillFocus();
                return true;
            }
        }
    } else if (watched == m_editPriceSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_editPriceSearch->IsListVisible()) {
            OnPriceSearch();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CQVMainDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !m_initDone || m_ending)
        return;
    // The taskbar's maximise and minimise become the window's own: the
    // work area without the panel, and the tray when there is an icon.
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        m_bMaximized = false;
        OnBtnMaxRestore();
    } else if ((state & Qt::WindowMinimized) && m_hooks.hideToTray && m_hooks.hideToTray()) {
        m_rcNormalScreen = geometry();
        setWindowState(state & ~Qt::WindowMinimized);
        m_bInTray = true;
        hide();
    } else if (!(state & Qt::WindowMinimized)) {
        m_bInTray = false;
    }
}

void CQVMainDlg::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // A close from the window system (taskbar, Alt+F4, the session ending)
    // runs the same exit path as the close button.
    event->ignore();
    m_bSystemClose = true;
    OnBtnClose();
}

void CQVMainDlg::wheelEvent(QWheelEvent* event)
{
    if (m_pHomePanel && m_pHomePanel->isVisible())
        m_pHomePanel->setFocus();
    QDialog::wheelEvent(event);
}
