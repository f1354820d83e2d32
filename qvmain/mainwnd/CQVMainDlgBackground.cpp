// The background work the window owns: timers, the product quick-search
// cache, the update offer and the maker's web service. The window answers
// its signals on its own thread and hands the cache and web operations of
// the pages to it.
#include "CQVMainDlg.h"

#include "MainBusyLock.h"
#include "MainWndNames.h"

#include <BackgroundNames.h>
#include <CBackgroundJobs.h>
#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CNoticePopup.h>
#include <CSkinBtn.h>
#include <CUpdateCheck.h>
#include <FileVersion.h>
#include <IniFile.h>
#include <ShowNoticeWindow.h>
#include <SingleInstance.h>
#include <SkinMsgBox.h>

namespace BN = BackgroundNames;
namespace MN = MainWndNames;

void CQVMainDlg::StartBackground()
{
    CBackgroundJobs::Options options;
    options.programFolder = m_strAppFolder;
    options.fileVersion = FileVersion::current();
    options.busy = m_busyLock.get();
    options.skipProdCache = &m_bSkipProdCache;
    options.mainDb = &m_db;
    options.clock = [this] { return Now(); };
    options.timers = m_timerBackend;
    m_background = std::make_unique<CBackgroundJobs>(std::move(options));
    m_background->SetSession({m_strUserName, m_strUserGUID, m_strSafeEmail, m_strContact, m_strWebUserName});
    m_background->SetShowOnlineUsers(m_bShowOnlineUsers);
    BackgroundHooks hooks;
    hooks.offerOnScreen = [this] { return !m_notice.isNull(); };
    hooks.updaterRunning = [this] { return SingleInstance::IsHeld(m_strAppFolder, BN::kUpdaterProgram); };
    hooks.addOperateInfo = [this](const QString& id) { AddOperateInfo(id); };
    m_background->SetHooks(std::move(hooks));
    ConnectBackground();
    if (m_backgroundEnabled)
        m_background->Start();
}

void CQVMainDlg::ShowNotice(const QString& title, const QStringList& lines)
{
    // Not over the lock; the newest of each kind shows after the unlock.
    if (m_lockGate.Defers(title, [this, title, lines] { ShowNotice(title, lines); }))
        return;
    QPointer<CNoticePopup>& slot = title == BN::kMemoNoticeTitle ? m_memoNotice : m_notice;
    CNoticePopup* shown = ShowNoticeWindow(title, &lines, slot.data(), 0, 0);
    if (!shown)
        return;
    slot = shown;
    if (title == BN::kUpgradeNoticeTitle)
        connect(shown, &CNoticePopup::accepted, this,
                [this] { m_background->OnUpgradeSwitch(QStringLiteral("升级提示")); });
    // Queued: the action deletes the pop-up whose button sent it.
    connect(shown, &CNoticePopup::noteAction, this,
            [this](int action, const QVariant& data) { OnNoteAction(action, data); }, Qt::QueuedConnection);
}

void CQVMainDlg::ConnectBackground()
{
    CBackgroundJobs* bg = m_background.get();
    connect(bg, &CBackgroundJobs::clearSearchSuggestions, this, &CQVMainDlg::ClearQuickSearchList);
    connect(bg, &CBackgroundJobs::cleanHiddenWindows, this, &CQVMainDlg::CleanHiddenWindows);
    connect(bg, &CBackgroundJobs::trayMenuRelease, this, [this] { m_shell.Tray().CloseMenu(); });
    connect(bg, &CBackgroundJobs::addUsedHour, this, [this] { AddUsedHour(); });
    connect(bg, &CBackgroundJobs::prodCacheLoaded, this, [this] {
        try {
            LoadUnitList();
        } catch (const CppSQLite3Exception&) {
            // The unit list keeps what it had; the next load tries again.
        }
    });
    connect(bg, &CBackgroundJobs::funListChanged, this, [this](const QStringList& ids) { m_arrFunList = ids; });
    connect(bg, &CBackgroundJobs::msgCountChanged, this, &CQVMainDlg::SetMsgCount);
    connect(bg, &CBackgroundJobs::onlineUsersChanged, this, [this](int online, int total) {
        m_btnOnlineUsers->setText(QStringLiteral("在线用户：%1 / %2 (人)").arg(online).arg(total));
    });
    connect(bg, &CBackgroundJobs::noteRemind, this,
            [this](const QStringList& entries) { ShowNotice(BN::kMemoNoticeTitle, entries); });
    connect(bg, &CBackgroundJobs::upgradeNoticeOffered, this,
            [this](const QStringList& lines) { ShowNotice(BN::kUpgradeNoticeTitle, lines); });
    // Asked for before the lock (the forum's sign-in, the cloud disk's
    // component): they open after the unlock.
    connect(bg, &CBackgroundJobs::openUrl, this, [this](const QString& url) {
        m_lockGate.WhenUnlocked(QStringLiteral("openUrl"), [this, url] { OpenExternal(url, true); });
    });
    connect(bg, &CBackgroundJobs::openCloudBackup, this,
            [this] { m_lockGate.WhenUnlocked(QStringLiteral("openCloudBackup"), [this] { OpenCloudBackup(); }); });
    connect(bg, &CBackgroundJobs::bringUpdaterForward, this,
            [this] { SingleInstance(m_strAppFolder, BN::kUpdaterProgram).AskPrimaryToComeForward(); });
    connect(bg, &CBackgroundJobs::updateInstallerReady, this, &CQVMainDlg::OfferInstall);
}

void CQVMainDlg::OfferInstall()
{
    // The question waits for the unlock.
    if (m_lockGate.Defers(QStringLiteral("offerInstall"), [this] { OfferInstall(); }))
        return;
    const bool yes = SkinMsgBox(BN::kInstallQuestionCaption, BN::kInstallQuestion, MsgBox::IconQuestion,
                                MsgBox::ButtonsYesNo) == MsgBox::ResultOk;
    if (!m_background->AcceptInstall(yes))
        return;
    const UpdateOffer offer = m_background->LastOffer();
    // The user has chosen to install: the program ends, it does not ask how
    // to end or go to the tray.
    m_shell.Flags().askExitChoice = false;
    OnBtnClose();
    CUpdateCheck::RunInstaller(offer.installerPath, offer.installerSha256, m_strAppFolder);
}

void CQVMainDlg::ShowFirstUseHints()
{
    const QString ini = m_strAppFolder + MN::kMainIni;
    // The hint on the flow mode's missing functions is prepared by the old
    // program but never shown; it stays unshown here, and so does the
    // second one in flow mode.
    if (IniFile::readInt(ini, MN::kShowTooltip, MN::kHintStandardMode, 0) == 0 && m_nAccountMode == 0)
        return;
    if (IniFile::readInt(ini, MN::kShowTooltip, MN::kHintAddApp, 1) != 1 || !isVisible())
        return;
    m_tooltip->SetAutoPopDelay(10000);
    m_tooltip->ShowHelpTooltip(mapToGlobal(QPoint(width() - 120, height() - 120)), MN::kAddAppHint);
    m_tooltip->SetAutoPopDelay(CBalloonTip::kDefaultDelay);
}

void CQVMainDlg::LoadProdListCache(int mode)
{
    if (m_background)
        m_background->ProdCache().LoadProdListCache(m_db, mode);
}

void CQVMainDlg::UpdateProdListCache()
{
    if (m_background)
        m_background->ProdCache().UpdateProdListCache(m_db);
}

void CQVMainDlg::SearchProdCache(const QString& keyword, int maxHits, QStringList& result, const QString& typeName,
                                 bool includeListB)
{
    if (m_background)
        m_background->ProdCache().SearchProdCache(m_db, keyword, maxHits, result, typeName, includeListB);
}

QStringList CQVMainDlg::ProdCacheListA() const
{
    return m_background ? m_background->ProdCache().ListA() : QStringList();
}

int CQVMainDlg::SsoLogin(const QString& account, const QString& password, const QString& relayState)
{
    return m_background ? m_background->SsoLogin(account, password, relayState) : 0;
}

void CQVMainDlg::StartStoreKeepAlive(const QString& account)
{
    // The store pages read the held account from here.
    m_strStoreAccount = account;
    if (m_background)
        m_background->StartStoreKeepAlive(account);
}

int CQVMainDlg::GetOnlineUserCount(int& online, int& registered, bool synchronous)
{
    return m_background ? m_background->GetOnlineUserCount(online, registered, synchronous) : 0;
}

QString CQVMainDlg::GetUserInfo(const QString& account, QString& lastLoginTime)
{
    return m_background ? m_background->GetUserInfo(account, lastLoginTime) : QString();
}

int CQVMainDlg::RequestMainServiceList(QString& reply)
{
    return m_background ? m_background->RequestMainServiceList(reply) : 0;
}
