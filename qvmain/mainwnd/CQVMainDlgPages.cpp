// Opening functions (the page factory), the tabs, and the price search.
#include "CQVMainDlg.h"

#include "CSideAppPanelDlg.h"
#include "MainWndNames.h"

#include <BalloonCommands.h>
#include <CAutoCompleteEdit.h>
#include <CAutoCompleteList.h>
#include <CBackgroundJobs.h>
#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <CUtil.h>
#include <SkinMsgBox.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace MN = MainWndNames;
using Reach = CPageFactory::Reach;

namespace {

// Catalogue names are matched by their whole text, so changing one character here sends the entry
// past its own branch and on to the later cases.
const QString kMemo = QStringLiteral("备忘录");
const QString kStoreSync = QStringLiteral("淘宝数据同步");
const QString kCalculator = QStringLiteral("计算器");
const QString kSms = QStringLiteral("短信群发");
const QString kCloudDisk = QStringLiteral("金山快盘");
const QString kCashier = QStringLiteral("条码收银");
const QString kVideo = QStringLiteral("视频教程");

void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// Calls a slot of a page when it has one (pages of other libraries offer
// them by name: SearchPrice(QString), ClosePopups(), SelectAppType(QString)).
bool CallPage(QWidget* page, const char* slot, const QString* argument = nullptr)
{
    // A null page is an ordinary case: callers pass what FindPage returned without testing it
    // first.
    if (!page)
        return false;
    // The lookup needs the full signature: "SearchPrice" with an argument becomes
    // "SearchPrice(QString)", and "ClosePopups" without one becomes "ClosePopups()". Qt normalises
    // a const QString& parameter to QString, so such a slot matches too.
    const QByteArray signature = QByteArray(slot) + (argument ? "(QString)" : "()");
    if (page->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return argument ? QMetaObject::invokeMethod(page, slot, Q_ARG(QString, *argument))
                    : QMetaObject::invokeMethod(page, slot);
}

// A page holding typed work answers QueryClose() (it may ask its operator);
// a page without one always closes.
bool PageLetsClose(QWidget* page)
{
    if (page->metaObject()->indexOfMethod("QueryClose()") < 0)
        return true;
    bool closes = true;
    // A call that could not be made counts as consent; the page stays open only when its
    // QueryClose really ran and returned false.
    return !QMetaObject::invokeMethod(page, "QueryClose", Q_RETURN_ARG(bool, closes)) || closes;
}

// A desktop calculator, for the tools group's "计算器".
QString CalculatorProgram()
{
    // The first program found on the search path wins, so the order of the list is the order of
    // preference.
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// Only web addresses are opened for the catalogue: an entry of it must not
// start a local program or open a local file.
bool IsWebAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) &&
           !u.host().isEmpty();
}

// The downloaded tool of a style-2 entry: the file named after the last "/"
// of its address, directly in the program folder.
QString PackageFile(const QString& folder, const QString& url)
{
    const QString name = url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\')))
        return {};
    // The folder is joined as plain text and must already end with its separator.
    const QFileInfo file(folder + name);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

struct FuncRow {
    bool found = false;
    QString funcId;
    int style = 0;
    QString url;
};

// An exception is logged and the row goes back as far as it was filled: found stays false when the
// query itself failed, but is already true when a later field could not be read.
FuncRow ReadFuncRow(CppSQLite3DB& db, const QString& name)
{
    FuncRow row;
    try {
        const CppSQLite3Query q = CSysBLL().GetFuncByName(db, name);
        if (q.eof())
            return row;
        row.found = true;
        row.funcId = q.fieldValue(QStringLiteral("FuncId"));
        row.style = q.getIntField(QStringLiteral("FuncStyle"), 0);
        row.url = q.fieldValue(QStringLiteral("FuncURL"));
    } catch (const CppSQLite3Exception& e) {
        Log(e.errorMessage());
    }
    return row;
}

}  // namespace

// Tells whether an entry has something to open, without opening it. The launch cases of
// OpenFunction and OpenCentreTable have their conditions here, so a new case there needs its test
// here as well.
bool CQVMainDlg::IsFunctionAvailable(const CAppInfo& item) const
{
    const QString& name = item.FuncName;
    const bool clothing = IsClothingMode();
    if (name == MN::kAddAppTile || name == MN::kAppCenterTab)
        return m_factory.CanOpen(MN::kAppCenterTab, clothing);
    if (item.FuncType == QLatin1String("3")) {
        // Once the factory knows the name as a centre entry its answer is final; the hooks and
        // styles below are not tried after a refusal.
        if (m_factory.Find(name, clothing, Reach::CentreEntry))
            return m_factory.CanOpen(name, clothing, Reach::CentreEntry);
        if (name == kMemo)
            return bool(m_hooks.memoWindow);
        if (name == kCalculator)
            return !CalculatorProgram().isEmpty();
        if (name == kSms)
            return bool(m_hooks.makeSmsWindow);
        if (name == kCloudDisk)
            return bool(m_hooks.cloudBackupDialog);
        if (name == kCashier)
            return bool(m_hooks.cashier);
        // The style decides only for names not handled above. An unknown style leaves the switch
        // and is judged as a built-in page at the end.
        switch (item.FuncStyle) {
        case 3: return m_webApps.CanMake();
        case 4: return IsWebAddress(item.FuncURL);
        case 2: return !PackageFile(m_strAppFolder, item.FuncURL).isEmpty();
        default: break;
        }
    }
    if (name == kVideo)
        return IsWebAddress(item.FuncURL);
    return m_factory.CanOpen(name, clothing);
}

// Source 1 tries the centre's pages, the memo and the catalogue row before the common page lookup;
// other sources go straight to that lookup. Opening a page and showing it are separate steps:
// OpenPage adds the tab, then ActivateTab and ShowActiveTab bring it up.
void CQVMainDlg::OpenFunction(int source, const QString& name, int /*flag*/)
{
    if (m_lockGate.Refuses())
        return;
    m_tooltip->HideTooltip();
    // The centre is reached from every group's add button, the tools'
    // (source 1) as well: it is no entry of Func.
    const bool appCenter = name == MN::kAppCenterTab || name == MN::kAddAppTile;
    if (source == 1 && !appCenter) {
        if (const CPageFactory::Entry* entry = m_factory.Find(name, IsClothingMode(), Reach::CentreEntry)) {
            OpenPage(*entry);
            // The sync page differs from the other centre pages twice: its use is counted here,
            // and the layout is not run again after it is shown.
            const bool storeSync = name == kStoreSync;
            if (storeSync)
                CSysBLL().AddUseCount(m_db, name);
            m_tabPages->ActivateTab(name);
            ShowActiveTab();
            if (!storeSync)
                LayoutControls();
            return;
        }
        if (name == kMemo) {
            if (!m_hooks.memoWindow)
                return;
            AddOperateInfo(QStringLiteral("401"));
            CSysBLL().AddUseCount(m_db, name);
            // Set before the call, because the memo window is modal and clears the flag on
            // closing; set afterwards, it would stay true with no window open.
            m_bNoteWndOpen = true;
            m_hooks.memoWindow(0, QDateTime::currentDateTime());
            return;
        }
        // False means that the entry was dealt with or has no row, so no tab is touched. True lets
        // the name go on to the page lookup.
        if (!OpenCentreTable(name))
            return;
    }
    QString title = name;
    if (appCenter) {
        // The add tile and the centre share one tab, so ActivateTab below needs the tab's title
        // and not the name that was clicked.
        title = MN::kAppCenterTab;
        OpenAppCenter(source);
    } else if (const CPageFactory::Entry* entry = m_factory.Find(name, IsClothingMode())) {
        OpenPage(*entry);
    } else if (name == kVideo) {
        const FuncRow row = ReadFuncRow(m_db, name);
        if (!row.funcId.isEmpty() && !row.url.isEmpty() && IsWebAddress(row.url)) {
            AddOperateInfo(row.funcId);
            OpenExternal(row.url, true);
        }
    }
    // The common end, also for a name that matched nothing.
    m_tabPages->ActivateTab(title);
    ShowActiveTab();
    LayoutControls();
}

// Returns true only when the row exists and no branch here claimed it. A launch that failed still
// returns false, so the caller does not look for a page of that name.
bool CQVMainDlg::OpenCentreTable(const QString& name)
{
    const FuncRow row = ReadFuncRow(m_db, name);
    if (!row.found)
        return false;
    // The use is recorded before the launch, so it counts even when the program turns out not to
    // be installed.
    if (!row.funcId.isEmpty()) {
        AddOperateInfo(row.funcId);
        CSysBLL().AddUseCount(m_db, name);
    }
    if (name == kCalculator) {
        if (const QString calculator = CalculatorProgram(); !calculator.isEmpty())
            OpenExternal(calculator, false);
        return false;
    }
    if (name == kSms) {
        OpenSendSMSDlg();
        return false;
    }
    if (name == kCloudDisk) {
        m_bCloudDiskRequested = true;
        OpenCloudBackup();
        return false;
    }
    if (name == kCashier) {
        OpenAlipayCashier(0.0);
        return false;
    }
    if (name == QStringLiteral("360企业定制版"))
        return false;  // a program of another desktop; nothing to start here
    if (row.style == 3) {
        OpenWebApp(name);
        return false;
    }
    // A style 4 row with an address ends here even if the address is refused; one with an empty
    // address falls through and may still be a built-in page.
    if (row.style == 4 && !row.url.isEmpty()) {
        if (IsWebAddress(row.url))
            OpenExternal(row.url, true);
        return false;
    }
    if (row.style == 2 && !row.url.isEmpty()) {
        if (const QString package = PackageFile(m_strAppFolder, row.url); !package.isEmpty())
            OpenExternal(package, false);
        return false;
    }
    // Any other entry may be a built-in page.
    return true;
}

// The page comes back hidden, sized to the page area and parented to this window. The caller must
// hand it to AddTab or delete it, or it would stay as an unseen child until the window goes.
QWidget* CQVMainDlg::MakePage(const CPageFactory::Entry& entry)
{
    // The one way a page comes to be: none while locked.
    if (m_lockGate.IsLocked())
        return nullptr;
    QWidget* page = entry.make ? entry.make(*this) : nullptr;
    if (!page)
        return nullptr;
    page->setParent(this);
    page->setGeometry(CurrentLayout().page);
    page->hide();
    return page;
}

// Does nothing when the tab already exists, which lets callers open first and activate afterwards
// without making a second page.
void CQVMainDlg::OpenPage(const CPageFactory::Entry& entry)
{
    if (m_tabPages->HasTab(entry.name) || !entry.make)
        return;
    AddOperateInfo(entry.funcId);
    QWidget* page = MakePage(entry);
    if (!page)
        return;
    // Any result but 1 means the strip did not take the page, so it is deleted here before the
    // operator is told.
    if (m_tabPages->AddTab(entry.name, QString(), page, true, true) != 1) {
        delete page;
        SkinMsgBox(MN::kProductName, QStringLiteral("打开的页面太多了，请先关闭几个页面再打开“%1”。").arg(entry.name),
                   MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
}

// Reuses an open centre or makes one, then selects the category by source: 2 gives "2", 1 gives
// "3", and any other, such as 4 from a balloon link, gives "1".
void CQVMainDlg::OpenAppCenter(int source)
{
    const CPageFactory::Entry* entry = m_factory.Find(MN::kAppCenterTab, IsClothingMode());
    QWidget* page = FindPage(MN::kAppCenterTab);
    if (!page && entry && entry->make) {
        page = MakePage(*entry);
        if (page && m_tabPages->AddTab(MN::kAppCenterTab, QString(), page, true, true) != 1) {
            delete page;
            page = nullptr;
        }
    }
    if (!page)
        return;
    AddOperateInfo(MN::kOpAppCenter);
    const QString category = source == 2 ? QStringLiteral("2") : source == 1 ? QStringLiteral("3") : QStringLiteral("1");
    CallPage(page, "SelectAppType", &category);
}

void CQVMainDlg::ShowActiveTab()
{
    // The lock covers the pages; the unlock shows the active one.
    if (m_lockGate.IsLocked())
        return;
    m_tabPages->repaint();
    const int index = m_tabPages->SelectedIndex();
    if (index >= 0)
        m_tabPages->ShowPage(index);
}

// Takes the same path as the strip's own close, so the page's QueryClose is asked here too.
void CQVMainDlg::ClosePage(const QString& tabTitle) { OnCloseTab(tabTitle); }

// With refreshOnly 1 only the pending refresh is done, even while locked; otherwise the tab's page
// is shown and laid out as well.
void CQVMainDlg::OnShowTab(int refreshOnly, int tabIndex)
{
    // The tab strip is hidden while locked; its own selections show nothing.
    if (refreshOnly != 1 && m_lockGate.IsLocked())
        return;
    ClosePriceSearchPopup();
    // A non-zero mask marks the function list as out of date. The reload waits until tab 0 is
    // asked for, and clearing the mask spares the next visit a second load.
    if (tabIndex == 0 && m_pSidePanel && m_nAppGroupMask.load() != 0) {
        LoadFuncList();
        m_nAppGroupMask = 0;
    }
    if (refreshOnly == 1)
        return;
    m_tabPages->ShowPage(tabIndex);
    LayoutControls();
}

// The page is asked before anything changes, so a refusal leaves tab and page as they were. The
// tab is removed before ShowActiveTab, which then shows whatever the strip has selected.
void CQVMainDlg::OnCloseTab(const QString& title)
{
    // The home page is no page of its own: it never closes.
    if (title == MN::kHomeTab)
        return;
    if (QWidget* page = FindPage(title)) {
        if (!PageLetsClose(page))
            return;
        // Hidden at once, since deleteLater frees the page only when control is back in the event
        // loop.
        page->hide();
        // The page may be the one asking: it goes once its call is done.
        page->deleteLater();
    }
    // Leaving the centre brings a pending change of the home list in now, without switching to the
    // home tab.
    if (title == MN::kAppCenterTab)
        OnShowTab(1, 0);
    m_tabPages->RemoveTab(title);
    ShowActiveTab();
    LayoutControls();
}

void CQVMainDlg::StepPage(int step)
{
    if (m_lockGate.Refuses())
        return;
    m_tabPages->SelectStep(step);
}

void CQVMainDlg::CloseShownPage()
{
    if (m_lockGate.Refuses())
        return;
    m_tabPages->RequestCloseSelected();
}

// Reloads at once and clears the mask, so the next visit to the home tab does not load the same
// list again. An open centre is told as well.
void CQVMainDlg::OnAppDataChanged()
{
    LoadFuncList();
    m_nAppGroupMask = 0;
    CallPage(FindPage(MN::kAppCenterTab), "OnAppsChanged");
}

void CQVMainDlg::ClosePriceSearchPopup() { CallPage(FindPage(MN::kPriceTab), "ClosePopups"); }

// The first search makes the page; later ones reuse it and search again with the current text.
void CQVMainDlg::OnPriceSearch()
{
    if (m_lockGate.Refuses())
        return;
    m_tooltip->HideTooltip();
    QWidget* page = FindPage(MN::kPriceTab);
    if (!page) {
        const CPageFactory::Entry* entry = m_factory.Find(MN::kPriceTab, IsClothingMode(), Reach::Header);
        if (!entry || !entry->make) {
            m_tooltip->ShowAtWidget(m_editPriceSearch, MN::kPriceSearchMissing);
            return;
        }
        AddOperateInfo(MN::kOpPriceSearch);
        page = MakePage(*entry);
        if (!page || m_tabPages->AddTab(MN::kPriceTab, QString(), page, true, true) != 1) {
            // Covers both failures: the page is null when none was made, and deleting null does
            // nothing.
            delete page;
            return;
        }
    }
    m_tabPages->ActivateTab(MN::kPriceTab);
    ShowActiveTab();
    LayoutControls();
    QString text = m_editPriceSearch->text();
    // GetSafeString works on this local copy, so the edit box keeps what the operator typed.
    CSysBLL::GetSafeString(text);
    CallPage(page, "SearchPrice", &text);
}

// The address is tested here again, so callers that did not check it are covered. A hook, when
// set, replaces the desktop's own way of opening.
bool CQVMainDlg::OpenExternal(const QString& target, bool isUrl) const
{
    if (isUrl) {
        if (!IsWebAddress(target))
            return false;
        return m_hooks.openUrl ? m_hooks.openUrl(target) : CUtil::OpenUrl(target) != 0;
    }
    // The target is passed as the program with an empty argument list, so a path with spaces is
    // not split.
    return m_hooks.runProgram ? m_hooks.runProgram(target) : QProcess::startDetached(target, {});
}

void CQVMainDlg::OnTooltipLink(const QString& msg)
{
    // Hidden before the lock is asked, so the balloon goes even when its link is refused.
    m_tooltip->HideTooltip();
    if (m_lockGate.Refuses())
        return;
    const BalloonCommands::Action action =
        m_background ? m_background->OnUpgradeSwitch(msg) : BalloonCommands::Run(msg, m_strAppFolder);
    // Source 4 is not the tools' source 1, so the centre opens on category "1".
    if (action == BalloonCommands::Action::OpenAppCenter)
        OpenFunction(4, MN::kAppCenterTab, 0);
}
