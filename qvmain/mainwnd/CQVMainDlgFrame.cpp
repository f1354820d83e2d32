// The window's controls, its painted frame, the layout by fixed offsets and
// the window states of its own caption buttons.
#include "CQVMainDlg.h"

#include "CBlankPanelDlg.h"
#include "CSideAppPanelDlg.h"
#include "MainWndNames.h"
#include "WindowPlace.h"
#include "WindowStates.h"

#include <CAutoCompleteEdit.h>
#include <CBackgroundJobs.h>
#include <CAutoCompleteList.h>
#include <CBalloonTip.h>
#include <CClientAreaDrag.h>
#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <SkinDraw.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>

namespace MN = MainWndNames;

// Builds the window's child controls, connects their signals, places them by rectangles worked out
// from the window's size and paints the frame behind them. The controls come first, then the tab
// strip's pictures and the panels, since the later steps use the pointers of the earlier ones.
// LayoutControls runs on a resize, on a paint and after the unlock, and takes its rectangles from
// CurrentLayout. The window's place lives in m_rcRestore, m_rcNormal, m_bSmallScreen and
// m_bMaximized: PlaceAtStart fills them, SetMaximized switches by them and RememberPlace writes
// them out. The closing, tray and lock paths are here too, and the order of their steps matters.
CSkinBtn* CQVMainDlg::MakeButton(const QString& name, const QString& tip)
{
    auto* button = new CSkinBtn(this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    if (!tip.isEmpty())
        button->SetToolTipText(tip);
    return button;
}

// The controls are made with the window as parent, so Qt deletes them with it. Their pictures and
// most texts come later from DressHeader and DressTabStrip, because those need the program folder
// and the database.
void CQVMainDlg::CreateControls()
{
    m_tabPages = new CMarluneSkinTab(this);
    m_tabPages->setObjectName(QStringLiteral("tabPages"));
    connect(m_tabPages, &CMarluneSkinTab::TabSelected, this, [this](int index) { OnShowTab(0, index); });
    connect(m_tabPages, &CMarluneSkinTab::CloseRequested, this, &CQVMainDlg::OnCloseTab);
    CreatePageKeys();

    m_btnClose = MakeButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    m_btnMax = MakeButton(QStringLiteral("btnMax"), QStringLiteral("最大化或恢复窗口大小"));
    m_btnMin = MakeButton(QStringLiteral("btnMin"), QStringLiteral("最小化窗口"));
    connect(m_btnClose, &QPushButton::clicked, this, &CQVMainDlg::OnBtnClose);
    connect(m_btnMax, &QPushButton::clicked, this, &CQVMainDlg::OnBtnMaxRestore);
    connect(m_btnMin, &QPushButton::clicked, this, &CQVMainDlg::OnBtnMin);

    m_btnTabFill = MakeButton(QStringLiteral("btnTabFill"), QString());
    m_editPriceSearch = new CAutoCompleteEdit(this);
    m_editPriceSearch->setObjectName(QStringLiteral("editPriceSearch"));
    // An event filter lets the window see the box's events before the box itself does; the mood
    // editor below gets the same treatment.
    m_editPriceSearch->installEventFilter(this);
    m_btnPriceSearch = MakeButton(QStringLiteral("btnPriceSearch"), QStringLiteral("搜索商品价格"));
    connect(m_btnPriceSearch, &QPushButton::clicked, this, &CQVMainDlg::OnPriceSearch);

    m_btnHead = MakeButton(QStringLiteral("btnHead"), MN::kProfileComplete);
    connect(m_btnHead, &QPushButton::clicked, this, &CQVMainDlg::OnHeadButton);
    m_btnMood = MakeButton(QStringLiteral("btnMood"), QString());
    connect(m_btnMood, &QPushButton::clicked, this, &CQVMainDlg::OnMoodButton);
    m_editMood = new CSkinEdit(this);
    m_editMood->setObjectName(QStringLiteral("editMood"));
    m_editMood->installEventFilter(this);
    // The editor shares its rectangle with m_btnMood, so one of the two has to be hidden; it
    // starts with the button showing.
    m_editMood->hide();

    m_btnMsgBadge = MakeButton(QStringLiteral("btnMsgBadge"), QString());
    m_btnLock = MakeButton(QStringLiteral("btnLock"), QStringLiteral("锁定钧衡簿(ALT+DEL)"));
    m_btnApps = MakeButton(QStringLiteral("btnApps"), QStringLiteral("扩展应用"));
    m_btnOnlineUsers = MakeButton(QStringLiteral("btnOnlineUsers"), QString());
    // These four start hidden. SetMsgCount later shows or hides the badge; DressHeader gives all
    // four their looks without showing them.
    for (CSkinBtn* hidden : {m_btnMsgBadge, m_btnLock, m_btnApps, m_btnOnlineUsers})
        hidden->hide();
    connect(m_btnMsgBadge, &QPushButton::clicked, this, &CQVMainDlg::OnForum);

    m_btnQuestion = MakeButton(QStringLiteral("btnQuestion"), QStringLiteral("问题反馈"));
    m_btnForum = MakeButton(QStringLiteral("btnForum"), QStringLiteral("进入钧衡簿论坛"));
    m_btnSettings = MakeButton(QStringLiteral("btnSettings"), QStringLiteral("系统功能菜单"));
    m_btnHelp = MakeButton(QStringLiteral("btnHelp"), QStringLiteral("在线帮助"));
    // The hook is looked up at the click, not when the signal is connected, so it may be set after
    // the controls exist; without one the click does nothing.
    connect(m_btnQuestion, &QPushButton::clicked, this, [this] {
        if (m_hooks.question)
            m_hooks.question();
    });
    connect(m_btnForum, &QPushButton::clicked, this, &CQVMainDlg::OnForum);
    connect(m_btnSettings, &QPushButton::clicked, this, [this] {
        ClosePriceSearchPopup();
        if (m_hooks.systemMenu)
            m_hooks.systemMenu();
    });
    connect(m_btnHelp, &QPushButton::clicked, this, &CQVMainDlg::OnHelp);

    m_tooltip = new CBalloonTip(this);
    connect(m_tooltip, &CBalloonTip::LinkClicked, this, [this](const QString& msg, int) { OnTooltipLink(msg); });
    DragByClientArea(this);
}

void CQVMainDlg::CreatePageKeys()
{
    // Each key combination gets a shortcut of its own with the window as parent. The action is
    // copied into every connection, so the temporary lambdas passed below may end with this
    // method.
    const auto keys = [this](std::initializer_list<QKeyCombination> combinations, const std::function<void()>& action) {
        for (const QKeyCombination key : combinations) {
            auto* shortcut = new QShortcut(QKeySequence(key), this);
            // With this context the keys work wherever the focus is inside this window, but not
            // while another top-level window is active.
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, action);
        }
    };
    keys({Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown}, [this] { StepPage(1); });
    // Shift+Tab arrives as Backtab from the keyboard.
    keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::Key_PageUp},
         [this] { StepPage(-1); });
    keys({Qt::CTRL | Qt::Key_W}, [this] { CloseShownPage(); });
}

// The file names are joined to m_strAppFolder with no separator between, so the folder must be set
// and must end with a slash before this runs.
void CQVMainDlg::DressTabStrip()
{
    const QString f = m_strAppFolder;
    m_tabPages->SetTabSize(CMarluneSkinTab::Horizontal, QSize(102, 27), -3);
    m_tabPages->SetBackBitmap(f + MN::kPicTabBack);
    m_tabPages->SetTabBitmaps(f + QStringLiteral("Skin2/Tab_normal.bmp"), f + QStringLiteral("Skin2/Tab_on.bmp"),
                              f + QStringLiteral("Skin2/Tab_press.bmp"),
                              f + QStringLiteral("Skin2/tab_closeIcon_normal.bmp"),
                              f + QStringLiteral("Skin2/tab_closeIcon_on.bmp"));
    m_tabPages->SetLeftArrowBitmaps(f + QStringLiteral("Skin2/tab_leftbtn_normal.png"),
                                    f + QStringLiteral("Skin2/tab_leftbtn_on.png"),
                                    f + QStringLiteral("Skin2/tab_leftbtn_normal.png"));
    m_tabPages->SetRightArrowBitmaps(f + QStringLiteral("Skin2/tab_rightbtn_normal.png"),
                                     f + QStringLiteral("Skin2/tab_rightbtn_on.png"),
                                     f + QStringLiteral("Skin2/tab_rightbtn_normal.png"));
}

// The panel must exist before LoadFuncList, which hands over the tile groups only when
// m_pSidePanel is set, and the groups must be loaded before the home page is shown.
void CQVMainDlg::CreatePanels()
{
    m_pSidePanel = new CSideAppPanelDlg(this, this);
    m_pSidePanel->setObjectName(QStringLiteral("sidePanel"));
    m_pSidePanel->SetAvailability([this](const CAppInfo& item) { return IsFunctionAvailable(item); });
    connect(m_pSidePanel, &CSideAppPanelDlg::OpenRequested, this,
            [this](int kind, const QString& name, int index) { OpenFunction(kind, name, index); });
    // A group saved which icons stay on the home page.
    connect(m_pSidePanel, &CSideAppPanelDlg::AppDataChanged, this, &CQVMainDlg::OnAppDataChanged);
    m_pBlankPanel = new CBlankPanelDlg(this);
    // Both pointers name the same panel, so whoever removes it has to clear both, as OnBtnClose
    // does.
    m_pHomePanel = m_pSidePanel;
    LoadFuncList();
    m_pHomePanel->show();
    m_pHomePanel->setGeometry(CurrentLayout().homePanel);
    m_tabPages->AddTab(MN::kHomeTab, QString(), m_pHomePanel, false, true);
    m_tabPages->SetCurSel(0);
}

// An override wins, then the screen the window is on, then the primary screen. With no screen at
// all a fixed 1024 by 768 is returned, so callers get a usable rectangle in that case too.
QRect CQVMainDlg::ScreenRect() const
{
    if (m_screenOverride.isValid())
        return m_screenOverride;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// The same order as ScreenRect, but without the room the taskbar takes.
QRect CQVMainDlg::AvailableRect() const
{
    if (m_availableOverride.isValid())
        return m_availableOverride;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : ScreenRect();
}

// An invalid rectangle, such as a default QRect, switches that override off again, because both
// readers test isValid first.
void CQVMainDlg::SetScreenOverride(const QRect& screen, const QRect& available)
{
    m_screenOverride = screen;
    m_availableOverride = available;
}

// Works in three steps: centre the window, replace that by the kept rectangle if there is one, and
// maximise last. The remembered rectangles are taken between the last two steps.
void CQVMainDlg::PlaceAtStart()
{
    const QRect screen = ScreenRect();
    m_bSmallScreen = WindowStates::IsSmallScreen(screen);
    if (m_bSmallScreen)
        setGeometry(QRect(screen.topLeft(), QSize(MN::kSmallWidth, MN::kSmallHeight)));
    // A window of 1000 by 700 in an available area of 1920 by 1040 at 0,0 has its centre moved to
    // 959,519 and so stands at 460,170.
    QRect centred = geometry();
    centred.moveCenter(AvailableRect().center());
    setGeometry(centred);
    // Where it stood when it last closed, within this screen; a small
    // screen keeps its own size.
    const WindowPlace::Kept kept = WindowPlace::Read(PlaceIni());
    if (kept.normal.isValid() && !m_bSmallScreen)
        setGeometry(WindowPlace::Fit(kept.normal, AvailableRect(), QSize(MN::kSmallWidth, MN::kSmallHeight)));
    // Only the size counts here: the origin is 0,0, and SetMaximized takes just the size when it
    // has no rectangle to go back to.
    m_rcNormal = QRect(QPoint(), size());
    // Both are set from the final normal place, before any maximising, so that restoring leads
    // back to it and not to the full screen.
    m_rcNormalScreen = m_rcRestore = geometry();
    if (kept.maximized)
        SetMaximized(true);
}

QString CQVMainDlg::PlaceIni() const { return m_strAppFolder + MN::kMainIni; }

void CQVMainDlg::RememberPlace()
{
    // Only a window that started keeps its place; its rectangle is the
    // restored one, maximised or not.
    if (m_outcome != StartOutcome::Running || m_strAppFolder.isEmpty())
        return;
    // A window maximised at the end writes its normal rectangle plus the flag. The next start can
    // then apply that rectangle first and maximise from it.
    WindowPlace::Write(PlaceIni(), {m_bMaximized ? m_rcRestore : geometry(), m_bMaximized});
}

void CQVMainDlg::hideEvent(QHideEvent* event)
{
    // Every way out hides the window first (the exit, the restart, the
    // tray, the lock): the place is kept then.
    RememberPlace();
    QDialog::hideEvent(event);
}

// The result depends on the message count as well as the size, so a change of m_strMsgCount needs
// a new LayoutControls, as in SetMsgCount.
MainLayout CQVMainDlg::CurrentLayout() const { return MainLayout::Compute(size(), MainLayout::BadgeShown(m_strMsgCount)); }

// Safe to call repeatedly: a widget already in its place is left alone, so a paint that finds
// nothing moved sets no geometry. Null pointers are skipped, which covers the panels once
// OnBtnClose has cleared them.
void CQVMainDlg::LayoutControls()
{
    const MainLayout l = CurrentLayout();
    const std::pair<QWidget*, QRect> places[] = {
        {m_btnHead, l.head},          {m_btnMood, l.mood},           {m_editMood, l.mood},
        {m_tabPages, l.tabStrip},     {m_btnTabFill, l.tabFiller},   {m_btnClose, l.close},
        {m_btnMax, l.maximize},       {m_btnMin, l.minimize},        {m_btnSettings, l.settings},
        {m_btnHelp, l.help},          {m_btnQuestion, l.question},   {m_btnForum, l.forum},
        {m_btnMsgBadge, l.badge},     {m_btnOnlineUsers, l.onlineUsers}, {m_btnPriceSearch, l.priceSearch},
        {m_editPriceSearch, l.priceBox}, {m_pHomePanel, l.homePanel}};
    for (const auto& [widget, r] : places)
        if (widget && widget->geometry() != r)
            widget->setGeometry(r);
    if (m_tabPages) {
        // Only the page on view is placed here. A page behind it keeps its old rectangle until it
        // is the active one at the next layout. The home panel is left out because it has its own
        // rectangle in the table above.
        if (QWidget* page = m_tabPages->GetActivePage(); page && page != m_pHomePanel && page->geometry() != l.page)
            page->setGeometry(l.page);
    }
}

void CQVMainDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize during the start or while minimised does not move the controls; the next paint lays
    // them out anyway.
    if (m_initDone && !isMinimized())
        LayoutControls();
}

// The whole area is filled with the key colour and the inside with white, leaving a key-coloured
// rim for PaintFrame to draw over. What is still that colour in the corners afterwards is cut away
// by paintEvent.
void CQVMainDlg::PaintAll(QPainter& p)
{
    const QRect client = rect();
    p.fillRect(client, SkinColor::ToQColor(SkinColor::kMagenta));
    p.fillRect(client.adjusted(MN::kFrameInset, MN::kFrameInset, -MN::kFrameInset, -MN::kFrameInset), Qt::white);
    MainFramePainter::Texts texts{m_strCompanyName, m_strUserName, windowTitle(), MN::kCreditLine};
    // The painter is given the search box's present geometry, so the layout must be up to date
    // before this call; paintEvent sees to that.
    m_frame.PaintFrame(p, client, texts, m_editPriceSearch->geometry(), m_btnPriceSearch->width());
}

void CQVMainDlg::paintEvent(QPaintEvent*)
{
    // Comes first because the frame is drawn around the search box where it stands now.
    LayoutControls();
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the buffer is read for the corners and drawn on
        // the window.
        QPainter bp(&buffer);
        PaintAll(bp);
    }
    // The rounded corners: the key colour left there is cut out of the
    // window, once per size.
    const QRegion region = SkinDraw::CornerRegion(buffer, SkinColor::kMagenta, MN::kCornerSize);
    // Setting a mask can cause another paint, so it is set only when the shape differs; otherwise
    // each paint could ask for the next.
    if (region != mask())
        setMask(region);
    QPainter p(this);
    p.drawImage(0, 0, buffer);
}

// Renders the window with its child controls into a picture, going through paintEvent, so the
// layout is brought up to date as well.
QImage CQVMainDlg::Picture() { return grab().toImage(); }

void CQVMainDlg::mousePressEvent(QMouseEvent* event)
{
    // The window is dragged by its surface (CClientAreaDrag); a press
    // outside the open mood editor also saves the mood line.
    if (event->button() == Qt::LeftButton && IsMoodEditing() &&
        !IsPointInMoodEdit(event->position().toPoint().x(), event->position().toPoint().y()))
        OnMoodKillFocus();
    QDialog::mousePressEvent(event);
}

void CQVMainDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the caption strip maximises or restores; below it (the tiles,
    // the pages) a double click does nothing here.
    if (event->button() == Qt::LeftButton && CTrayShell::CaptionStrip(size()).contains(event->position().toPoint()))
        OnBtnMaxRestore();
    QDialog::mouseDoubleClickEvent(event);
}

// With an exit hook set, that hook is the whole exit and nothing below runs. Without one the steps
// below must keep their order, since the copy is taken from a closed database.
void CQVMainDlg::OnBtnClose()
{
    ClosePriceSearchPopup();
    if (m_hooks.exitPath) {
        m_hooks.exitPath();
        return;
    }
    // The short exit path: background work stopped, the windows beside
    // this one and the pages closed, both connections closed and only then
    // the exit copy of data.db.
    RememberPlace();
    m_ending = true;
    if (m_background)
        m_background->Shutdown();
    m_webApps.Close(QString());
    // The dialog may be gone already; deleting a null pointer does nothing.
    delete m_pSmsDlg.data();
    if (m_tabPages)
        m_tabPages->RemoveAllTabs();
    // The panel was a page of the tab strip just emptied. Clearing both pointers makes
    // LayoutControls and LoadFuncList pass over it from now on.
    m_pSidePanel = nullptr;
    m_pHomePanel = nullptr;
    m_db.close();
    m_dbCfg.close();
    TakeExitCopy();
    EndMainLoop(QDialog::Accepted);
}

void CQVMainDlg::OnBtnMin()
{
    ClosePriceSearchPopup();
    m_tooltip->HideTooltip();
    m_rcNormalScreen = geometry();
    // The hook is asked here for the flag and once more inside HideToTray for the act itself, so
    // it must be able to answer twice in a row.
    if (CanHideToTray())
        m_bInTray = true;
    HideToTray();
}

// A missing hook counts as no tray, and HideToTray then minimises the window instead.
bool CQVMainDlg::CanHideToTray() { return m_hooks.hideToTray && m_hooks.hideToTray(); }

void CQVMainDlg::HideToTray()
{
    if (CanHideToTray()) {
        // Hiding sends a hideEvent, and with it the window's place is written.
        hide();
        return;
    }
    // No tray icon to bring it back: an ordinary minimised window.
    showMinimized();
}

// Switches the button's pictures, the geometry and the flag together. It may be called again with
// the state it already has.
void CQVMainDlg::SetMaximized(bool on)
{
    const QString f = m_strAppFolder;
    const QRect screen = ScreenRect();
    const QRect available = AvailableRect();
    if (on) {
        m_btnMax->SetBitmaps(f + MN::kPicRestore[0], f + MN::kPicRestore[1], f + MN::kPicRestore[2],
                             f + MN::kPicRestore[3]);
        // Kept only on the way from normal to maximised. A second call with true would otherwise
        // store the full rectangle as the one to go back to.
        if (!m_bMaximized)
            m_rcRestore = geometry();
        const QRect full = WindowStates::MaximizedRect(screen, WindowStates::TaskbarRect(screen, available));
        // The cut with the available area keeps the window from reaching under the taskbar.
        setGeometry(full.intersected(available));
    } else {
        m_btnMax->SetBitmaps(f + MN::kPicMax[0], f + MN::kPicMax[1], f + MN::kPicMax[2], f + MN::kPicMax[3]);
        // Back where it stood before; a small screen's window at its corner.
        setGeometry(m_bSmallScreen || !m_rcRestore.isValid()
                        ? WindowStates::RestoredRect(screen, available, m_rcNormal.size())
                        : WindowPlace::Fit(m_rcRestore, available, QSize(MN::kSmallWidth, MN::kSmallHeight)));
    }
    // Set last, because the test above needs the state from before the call.
    m_bMaximized = on;
}

void CQVMainDlg::OnBtnMaxRestore()
{
    m_tooltip->HideTooltip();
    m_bInTray = false;
    // A window that is away must be shown first: SetMaximized changes its rectangle and the
    // button's pictures, but does not bring it up.
    if (isMinimized() || isHidden())
        showNormal();
    SetMaximized(!m_bMaximized);
    update();
    // The click may leave the focus off the page, so it is handed to the active one, if there is
    // one.
    if (QWidget* page = m_tabPages->GetActivePage())
        page->setFocus();
    ClosePriceSearchPopup();
}

void CQVMainDlg::Unlock()
{
    // The shell clears the flag and shows the page and the tab strip it
    // hid; the tab strip's own active page is the one that counts, should
    // the page of the lock's start have closed meanwhile.
    m_shell.RestoreFromLock();
    ShowActiveTab();
    LayoutControls();
    // Comes last, so that what was held back during the lock, such as notices and the mood editor,
    // finds the page shown and the controls in place.
    m_lockGate.Release();
}

void CQVMainDlg::PutAwayForLock()
{
    ClosePriceSearchPopup();
    m_tooltip->HideTooltip();
    // Must run before the lock is lifted again, as it leaves an action with the gate that reopens
    // the editor with its unsaved text.
    PutMoodAwayForLock();
    // The entries may be null, as these windows exist only while they are open.
    m_lockGate.PutAway(this, {m_notice.data(), m_memoNotice.data(), m_pSmsDlg.data(), m_welcome.data()});
}
