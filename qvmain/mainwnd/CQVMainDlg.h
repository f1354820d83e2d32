#pragma once
#include "CAppInfo.h"
#include "CAuxWindowList.h"
#include "CPageFactory.h"
#include "LockGate.h"
#include "MainFramePainter.h"
#include "MainLayout.h"
#include "MainWindowHooks.h"
#include "StartupDatabase.h"
#include "StartupWindow.h"

#include <CNoticePopup.h>
#include <CQVMainServices.h>
#include <CSysWelcomDlg.h>
#include <CTrayShell.h>
#include <IShellHost.h>

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class CAutoCompleteEdit;
class QEventLoop;
class CBackgroundJobs;
class CBalloonTip;
class CBlankPanelDlg;
class CMarluneSkinTab;
class CPrintTemplateDlg;
class CSideAppPanelDlg;
class CSkinBtn;
class CSkinEdit;
class QTimer;
class ITimerBackend;
class MainBusyLock;

// The program's one top-level window: a caption-less skinned frame with the
// header (operator's picture, shop name, mood line, price search, the tool
// buttons and the caption buttons), the tab strip whose first tab is the
// home page of function tiles, and the page of the active tab below it.
// It owns the two connections, the operator and the settings snapshot (as
// CQVMainServices, reached through g_pMainDlg), the background work, and
// the windows it opens beside itself. While the screen is locked every way
// in asks m_lockGate first, so nothing opens or shows over the lock.
//
//   CQVMainDlg dlg;
//   dlg.exec();   // start-up (backup, databases, login, ...), then the run
//                 // until the exit path ends it
class CQVMainDlg : public QDialog, public CQVMainServices, public IShellHost {
    Q_OBJECT
public:
    enum class StartOutcome { NotStarted, Running, LoginCancelled, DatabaseFailed };

    explicit CQVMainDlg(QWidget* parent = nullptr);
    ~CQVMainDlg() override;

    // ---- Start-up ----
    // The login: on success it fills m_strUserName, m_strUserID, m_bIsAdmin
    // and m_bFirstUse and answers true. The login dialog by default.
    using LoginRunner = std::function<bool(CQVMainDlg&)>;
    void SetLoginRunner(LoginRunner runner) { m_login = std::move(runner); }
    // Runs the print template dialog that RunPrintTemplate has filled;
    // its DoModal by default (tests give the control their printers).
    using PrintTemplateRunner = std::function<void(CPrintTemplateDlg&)>;
    void SetPrintTemplateRunner(PrintTemplateRunner runner) { m_printTemplateRunner = std::move(runner); }
    // The timers and web work start after the login unless switched off.
    void SetBackgroundEnabled(bool on) { m_backgroundEnabled = on; }
    // How long the start-up waits for another program's lock on a data
    // file (the connections' busy time-out; tests shorten it).
    void SetBusyWait(int ms) { m_busyWaitMs = ms; }
    // Told at each step of the start's worker whether the start window was
    // on screen by then (tests).
    void SetStartStepWatcher(StartupWindow::StepWatcher watcher) { m_startWatcher = std::move(watcher); }
    // Timers of the background work (tests drive them by hand); before
    // OnInitDialog.
    void SetTimerBackend(ITimerBackend* timers) { m_timerBackend = timers; }
    void SetHooks(MainWindowHooks hooks);
    // The program's own system menu, question button, exit path, locked
    // tip and hide-to-tray: fills those hooks still empty with the tray
    // shell's (tests keep the window's plain behaviour by not calling it).
    void AttachShellHooks();
    [[nodiscard]] CTrayShell& Shell() { return m_shell; }
    [[nodiscard]] const MainWindowHooks& Hooks() const { return m_hooks; }

    // The start-up sequence, up to the first showing. false when the
    // program ends here: the login was cancelled, or a database could not
    // be opened (the operator has been told).
    bool OnInitDialog();
    // OnInitDialog, then the window's run; Rejected when the start-up ended
    // the program, else the code the exit path gave EndMainLoop. The run is
    // the window's own event loop, not QDialog's: hiding the window (the
    // lock, the tray) keeps it going, and only EndMainLoop ends it.
    int exec() override;
    // The run is going (between the first showing and EndMainLoop).
    [[nodiscard]] bool IsRunning() const { return m_runLoop != nullptr; }
    [[nodiscard]] StartOutcome Outcome() const { return m_outcome; }
    // Ends the window's run (the last step of an exit path); a close of
    // the window from then on is let through.
    void EndMainLoop(int code) override;
    // Another program of the user (the updater) asked the program to end:
    // the run ends and the exit steps run without the exit question. Asked
    // during the start-up, the run ends as soon as it would begin.
    void QuitFromOutside();

    // ---- Pages (the page factory) ----
    [[nodiscard]] CPageFactory& PageFactory() { return m_factory; }
    [[nodiscard]] CMarluneSkinTab* TabPages() const { return m_tabPages; }
    [[nodiscard]] QWidget* FindPage(const QString& title) const override;
    // Whether a home tile's function opens anything now.
    [[nodiscard]] bool IsFunctionAvailable(const CAppInfo& item) const;

    void OpenFunction(int source, const QString& name, int flag) override;
    void ClosePage(const QString& tabTitle) override;
    // The tab strip selected a tab (refreshOnly 1: only reload the home
    // groups that changed).
    void OnShowTab(int refreshOnly, int tabIndex);
    void OnCloseTab(const QString& title);
    // The keys of the pages, from anywhere in the window: Ctrl+Tab and
    // Ctrl+PgDown step to the next open page (in the order they were
    // opened, round to the home page), Ctrl+Shift+Tab and Ctrl+PgUp back;
    // Ctrl+W closes the page shown as its tab's close button does.
    void StepPage(int step);
    void CloseShownPage();
    // The applications of Func changed (the home icons were saved): the
    // home lists and groups are rebuilt and the application centre is told,
    // which reloads when m_bAppDataChanged is set.
    void OnAppDataChanged();
    void OnPriceSearch();
    void ClosePriceSearchPopup() override;

    // ---- Home tiles, header ----
    void LoadFuncList();
    void AddAppTile(int group);
    void LoadHeadInfo();
    void LoadMainSkin();
    void RefreshHeadInfo() override;
    void SetEmotionText(const QString& shopName, const QString& mood) override;
    void SetShopName(const QString& shopName) override;
    void OnMoodButton();
    void OnMoodKillFocus();
    void OnHeadButton();
    void OnForum();
    void OnHelp();
    void ClearQuickSearchList() override;
    [[nodiscard]] const std::vector<std::unique_ptr<CAppInfo>>& AppGroup(int group) const;
    [[nodiscard]] CSideAppPanelDlg* SidePanel() const { return m_pSidePanel; }
    [[nodiscard]] CBalloonTip* Tooltip() const { return m_tooltip; }
    [[nodiscard]] QString MoodText() const;
    [[nodiscard]] bool IsMoodEditing() const;
    [[nodiscard]] bool IsPointInMoodEdit(int x, int y) const;

    // ---- Frame, layout, window states ----
    void LayoutControls() override;
    [[nodiscard]] MainLayout CurrentLayout() const;
    void OnBtnClose();
    void OnBtnMin();
    void OnBtnMaxRestore();
    [[nodiscard]] bool IsMaximizedState() const { return m_bMaximized; }
    [[nodiscard]] bool IsInTray() const { return m_bInTray; }
    [[nodiscard]] QRect NormalRect() const { return m_rcNormal; }
    // The screen and its free area the window states use; tests set them.
    void SetScreenOverride(const QRect& screen, const QRect& available);
    [[nodiscard]] QRect ScreenRect() const;
    [[nodiscard]] QRect AvailableRect() const;
    // The window as it is painted now.
    [[nodiscard]] QImage Picture();
    // The lock window accepted the password: the active tab's page and the
    // tab strip come back, then the windows put away and what waited.
    void Unlock() override;
    // Another copy asked this one to restart (hide, then restart).
    void OnRestartRequest() { m_shell.OnRestartRequest(); }

    // ---- What the tray shell asks of the window ----
    [[nodiscard]] QWidget* MainWindow() override { return this; }
    [[nodiscard]] CQVMainServices& Services() override { return *this; }
    [[nodiscard]] QWidget* TabStrip() override;
    [[nodiscard]] QWidget* ActivePage() override;
    [[nodiscard]] QWidget* SettingsButton() override;
    void MaxRestore() override { OnBtnMaxRestore(); }
    // Closes the header's pop-ups and puts the windows beside this one away
    // until the unlock (LockGate).
    void PutAwayForLock() override;
    // The tray's refusals go through the window's one gate.
    [[nodiscard]] bool LockRefuses() override { return m_lockGate.Refuses(); }
    [[nodiscard]] bool CanHideToTray() override;
    void HideToTray() override;
    void HideBalloon() override;
    void ShowBalloon(const QPoint& screenPoint, const QString& text) override;
    // The system menu's dialogs; each command adds its case here.
    int RunSystemDialog(int command) override;
    void RunUpdate() override;
    void StopBackgroundWork() override;
    [[nodiscard]] QString MsgCount() override { return m_strMsgCount; }
    void CloseWebApps() override;
    void ReleaseWindows() override;
    // The exit copy on a worker, its progress in a small window (after
    // TaskOptions::kShowAfterMs) that cannot cancel it: both connections
    // are closed by then. Whether a good copy of data.db exists.
    bool TakeExitCopy() override;
    // The exit survey of an operator's first use, modal and without parent.
    void ShowExitSurvey() override;
    [[nodiscard]] bool ArmTrayRelease() override;
    // The welcome window (command 1029): made hidden on the first request,
    // loaded and shown on every one; a hidden idle one is released every
    // two minutes.
    void ShowWelcome() override;
    [[nodiscard]] bool WelcomeLoading() override;
    [[nodiscard]] CSysWelcomDlg* WelcomeWindow() const { return m_welcome; }
    // The two-minute housekeeping of the welcome window.
    void ReleaseIdleWelcome();

    // ---- Windows beside the main window ----
    void OpenWebApp(const QString& name) override;
    // The Excel import and print template dialogs are not part of the
    // program yet: nothing is imported, nothing printed.
    bool RunExcelImport(int kind) override;
    // The print template dialog on the request's members; the copies come
    // back into the request, the notes printed are the answer.
    int RunPrintTemplate(PrintTemplateRequest& request) override;
    void CloseWebApp(const QString& name);
    void CleanHiddenWindows();
    [[nodiscard]] const CAuxWindowList& WebApps() const { return m_webApps; }
    void OpenSendSMSDlg() override;
    // The SMS window asks to be closed.
    void OnSmsWindowClose(QWidget* window);
    [[nodiscard]] QWidget* SmsWindow() const { return m_pSmsDlg; }
    void OpenCloudBackup();
    int OpenAlipayCashier(double amount) override;
    // The memo reminder's actions: 1 ignore the note (data: id), 2 ignore up
    // to a time (data: "yyyy-mm-dd hh:mm"), 3 open the memo on a note, other
    // values open it on a date. Answers 1.
    int OnNoteAction(int action, const QVariant& data);
    // Shows a notice pop-up: one for the memo reminders, one for the rest.
    void ShowNotice(const QString& title, const QStringList& lines);
    [[nodiscard]] CNoticePopup* MemoNotice() const { return m_memoNotice.data(); }
    [[nodiscard]] CNoticePopup* OtherNotice() const { return m_notice.data(); }

    // ---- Background work ----
    [[nodiscard]] CBackgroundJobs* Background() const { return m_background.get(); }
    void LoadProdListCache(int mode) override;
    void UpdateProdListCache() override;
    void SearchProdCache(const QString& keyword, int maxHits, QStringList& result, const QString& typeName,
                         bool includeListB) override;
    [[nodiscard]] QStringList ProdCacheListA() const override;
    int SsoLogin(const QString& account, const QString& password, const QString& relayState) override;
    void StartStoreKeepAlive(const QString& account) override;
    int GetOnlineUserCount(int& online, int& registered, bool synchronous) override;
    QString GetUserInfo(const QString& account, QString& lastLoginTime) override;
    int RequestMainServiceList(QString& reply) override;

    // The system menu, tray, hot keys, lock and exit path. Before the
    // window states below: they live in its flags.
    CTrayShell m_shell{*this};

    // Window states the other parts read; the tray shell's flags are the
    // one store of the first three.
    bool& m_bInTray = m_shell.Flags().inTray;
    bool& m_bMaximized = m_shell.Flags().maximized;
    bool& m_bSystemClose = m_shell.Flags().systemClose;
    bool m_bSettingsOpen = false;
    bool m_bShowOnlineUsers = false;
    bool m_bCloudDiskRequested = false;
    QString m_strMsgCount;
    QRect m_rcNormal;        // the window's rectangle at start-up
    QRect m_rcNormalScreen;  // its screen rectangle when last hidden
    QRect m_rcRestore;       // where a restore puts it: its place before maximising

signals:
    // The start-up is over and the window shows: a later start may bring
    // it forward from now on.
    void startFinished();
    // The exit copy begins: a later start is told to wait for it.
    void exitCopyBegins();

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the web window hooks to the list that makes those windows.
    void PassWebAppHooks();
    // Start-up steps (CQVMainDlgStartup.cpp).
    bool OpenDatabases();
    bool RecoverDatabase(const QString& failedFile, const QString& error);
    // The check of data.db and syscfg and the start-up copy, on the start
    // window's worker; the answers to a file found wanting on this thread.
    bool PrepareDataFiles(StartupWindow& start);
    bool HandleDatabaseFile(const QString& file, const StartupDatabase::FileCheck& check);
    bool RestoreDatabase(const QString& file, const QString& backup);
    void ReadFunList();
    bool RunLogin();
    void LoadShopState();
    void ReadInstallationId();
    void StartBackground();
    void ShowFirstUseHints();
    void EndRun();

    // Frame and header (CQVMainDlgFrame.cpp, CQVMainDlgHeader.cpp).
    void CreateControls();
    // The page keys as window shortcuts: they come before the focused
    // widget, so no grid or editor of a page takes them.
    void CreatePageKeys();
    void DressHeader();
    void DressTabStrip();
    void CreatePanels();
    // The start-up place: the kept one (WindowPlace) within this screen,
    // maximised again when it was.
    void PlaceAtStart();
    [[nodiscard]] QString PlaceIni() const;
    void RememberPlace();
    // The maximised or restored rectangle and the caption button's pictures.
    void SetMaximized(bool on);
    void PaintAll(QPainter& p);
    void ShowLockedTip();
    // While locked the header's edit boxes take no input: the event is
    // refused (the lock's notice) and true answered.
    bool RefuseHeaderInput(QObject* watched, const QEvent* event);
    // The mood editor with a text, focused.
    void OpenMoodEdit(const QString& text);
    // The lock began: an open mood editor is put away as it was and comes
    // back after the unlock.
    void PutMoodAwayForLock();
    [[nodiscard]] CSkinBtn* MakeButton(const QString& name, const QString& tip);
    void DressToolButton(CSkinBtn* button, const QString& caption, const QString& normal, const QString& hover);
    void SetMsgCount(const QString& count, bool visible);
    // Runs a settings dialog marked as open; after OK a visible "报价"
    // page is redrawn. The dialog's result.
    int RunSettings(const std::function<int()>& dialog);

    // Pages (CQVMainDlgPages.cpp).
    bool OpenCentreEntry(const QString& name);
    bool OpenCentreTable(const QString& name);
    void OpenPage(const CPageFactory::Entry& entry);
    void OpenAppCenter(int source);
    void ShowActiveTab();
    [[nodiscard]] QWidget* MakePage(const CPageFactory::Entry& entry);
    bool OpenExternal(const QString& target, bool isUrl) const;
    void OnTooltipLink(const QString& msg);

    // Background wiring (CQVMainDlgBackground.cpp).
    void ConnectBackground();
    // A checked installer waits: ask whether to install it now.
    void OfferInstall();

    CPageFactory m_factory;
    MainWindowHooks m_hooks;
    LoginRunner m_login;
    PrintTemplateRunner m_printTemplateRunner;
    bool m_backgroundEnabled = true;
    int m_busyWaitMs = CppSQLite3DB::kBusyTimeoutMs;
    StartupWindow::StepWatcher m_startWatcher;
    ITimerBackend* m_timerBackend = nullptr;
    StartOutcome m_outcome = StartOutcome::NotStarted;
    bool m_initDone = false;
    bool m_ending = false;
    bool m_quitFromOutside = false;
    int m_exitCode = QDialog::Rejected;
    QEventLoop* m_runLoop = nullptr;
    bool m_sessionEndConnected = false;
    QRect m_screenOverride;
    QRect m_availableOverride;

    MainFramePainter m_frame;
    std::vector<std::unique_ptr<CAppInfo>> m_appGroup1;
    std::vector<std::unique_ptr<CAppInfo>> m_appGroup2;
    std::vector<std::unique_ptr<CAppInfo>> m_appGroup3;
    CAuxWindowList m_webApps;
    QPointer<QWidget> m_pSmsDlg;
    QPointer<CNoticePopup> m_notice;
    QPointer<CNoticePopup> m_memoNotice;
    QPointer<CSysWelcomDlg> m_welcome;
    QTimer* m_welcomeTimer = nullptr;

    std::unique_ptr<MainBusyLock> m_busyLock;
    std::unique_ptr<CBackgroundJobs> m_background;

    // Controls (children of the window).
    CMarluneSkinTab* m_tabPages = nullptr;
    CSkinBtn* m_btnClose = nullptr;
    CSkinBtn* m_btnMax = nullptr;
    CSkinBtn* m_btnMin = nullptr;
    CSkinBtn* m_btnTabFill = nullptr;
    CSkinBtn* m_btnPriceSearch = nullptr;
    CAutoCompleteEdit* m_editPriceSearch = nullptr;
    CSkinBtn* m_btnMsgBadge = nullptr;
    CSkinBtn* m_btnMood = nullptr;
    CSkinEdit* m_editMood = nullptr;
    CSkinBtn* m_btnHead = nullptr;
    CSkinBtn* m_btnLock = nullptr;
    CSkinBtn* m_btnApps = nullptr;
    CSkinBtn* m_btnOnlineUsers = nullptr;
    CSkinBtn* m_btnQuestion = nullptr;
    CSkinBtn* m_btnForum = nullptr;
    CSkinBtn* m_btnSettings = nullptr;
    CSkinBtn* m_btnHelp = nullptr;
    CBalloonTip* m_tooltip = nullptr;
    CSideAppPanelDlg* m_pSidePanel = nullptr;
    CBlankPanelDlg* m_pBlankPanel = nullptr;
    QWidget* m_pHomePanel = nullptr;

    // Every way in asks it while the screen is locked (m_bLocked).
    LockGate m_lockGate{m_bLocked, [this] { ShowLockedTip(); }};
};
