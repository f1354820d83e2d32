#pragma once
#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "FuncRecordValues.h"
#include "PrintTemplateRequest.h"

#include <QDateTime>
#include <QFont>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class CDataBackup;
class TaskProgress;
class CQVMainServices;
class QWidget;

// The main window, for every page, pop-up and worker of the program. Set by
// the CQVMainServices constructor, cleared by its destructor; valid for the
// whole run of the program.
extern CQVMainServices* g_pMainDlg;

// What the pages reach through the main window: its two connections, the
// operator, the settings snapshot with its number formats, the fonts, the
// rights check, usage and use-time records, the start-up and exit backups,
// the autostart entry, and the window's own operations (opening a page, the
// product quick-search cache, the header), which the window implements.
//
// The data and the record keeping live here, free of widgets; the window
// operations are pure virtual, so a test provides them without a window.
// Members carry the names the pages know them by. Pages read them and write
// nothing but through the operations here (the busy flag through
// CBusyGuard).
class CQVMainServices {
public:
    // Works in the program folder (ProgramFolder::path()); the connections
    // stay closed until the start-up opens them.
    CQVMainServices();
    virtual ~CQVMainServices();
    CQVMainServices(const CQVMainServices&) = delete;
    CQVMainServices& operator=(const CQVMainServices&) = delete;

    // ---- Window operations (the main window implements them) ----
    // Opens the page of a function as a tab, or brings its open tab
    // forward; records the use of the function when it opens it. Pages pass
    // source 4; flag is not used.
    virtual void OpenFunction(int source, const QString& name, int flag) = 0;
    // The page a tab holds closes itself: destroy it and remove its tab.
    virtual void ClosePage(const QString& tabTitle) = 0;
    // The page an open tab holds, or null.
    [[nodiscard]] virtual QWidget* FindPage(const QString& tabTitle) const = 0;
    // Lays out the window's controls and page area again.
    virtual void LayoutControls() = 0;
    // Reloads the avatar and the profile-completeness mark of the header.
    virtual void RefreshHeadInfo() = 0;
    // The settings dialog saved the shop name and the mood line.
    virtual void SetEmotionText(const QString& shopName, const QString& mood) = 0;
    virtual void SetShopName(const QString& shopName) = 0;
    // Leaves the screen lock.
    virtual void Unlock() = 0;
    // Runs the barcode cashier for the amount; 1 when a payment was taken.
    virtual int OpenAlipayCashier(double amount) = 0;
    // Shows the one SMS window, making it when needed.
    virtual void OpenSendSMSDlg() = 0;
    // Opens or shows the web-application window of the function.
    virtual void OpenWebApp(const QString& name) = 0;
    // Runs the Excel import dialog for the kind (4 products) modally; true
    // when data was imported.
    virtual bool RunExcelImport(int kind) = 0;
    // Runs the print template dialog on the print rows of the request
    // modally; the copies come back in the request, the answer is the
    // number of notes printed or exported.
    virtual int RunPrintTemplate(PrintTemplateRequest& request) = 0;

    // Product quick-search cache.
    // Rebuilds the lists on the caller's thread (mode is not used).
    virtual void LoadProdListCache(int mode) = 0;
    // Applies and clears the change rows of ProdCache.
    virtual void UpdateProdListCache() = 0;
    // Ranked search; entries "code|name|type|1" (list A) or "...|0".
    virtual void SearchProdCache(const QString& keyword, int maxHits, QStringList& result, const QString& typeName,
                                 bool includeListB) = 0;
    // The local products' entries "code|name|type", in cache order.
    [[nodiscard]] virtual QStringList ProdCacheListA() const = 0;
    // Empties the suggestions of the header's search box (not while busy).
    virtual void ClearQuickSearchList() = 0;

    // The maker's web service.
    // Single sign-on of the account; 0 at once for an empty name.
    virtual int SsoLogin(const QString& account, const QString& password, const QString& relayState) = 0;
    // Holds the marketplace account and keeps its session alive.
    virtual void StartStoreKeepAlive(const QString& account) = 0;
    // 1 and both counts on a good answer, else 0 (counts untouched).
    virtual int GetOnlineUserCount(int& online, int& registered, bool synchronous) = 0;
    // The account's nick name and its last sign-in time; empty on failure.
    virtual QString GetUserInfo(const QString& account, QString& lastLoginTime) = 0;
    // 1 and the reply when the service list came back, else 0.
    virtual int RequestMainServiceList(QString& reply) = 0;

    // ---- Settings snapshot ----
    // Reads the shop settings into the members below. A database failure is
    // logged; what was read before it keeps its new value, the rest its old.
    void LoadSysSetting();
    // Clothing-trade mode: the industry "服装鞋帽" with its feature on.
    [[nodiscard]] bool IsClothingMode() const;
    // A number with the decimals of the settings.
    [[nodiscard]] QString FormatPrice(double value) const;
    [[nodiscard]] QString FormatMoney(double value) const;
    [[nodiscard]] QString FormatCount(double value) const;

    // ---- Operator rights ----
    // The operator's rights codes, once after the login; an administrator
    // needs none. A failed read keeps the list as it was.
    void LoadUserRights();
    // An administrator and an empty code pass; otherwise the code must be
    // one of the operator's, compared as exact text.
    [[nodiscard]] bool HasRight(const QString& code) const;
    // Codes joined by "|": any of them; every one of them.
    [[nodiscard]] bool HasAnyRight(const QString& codes) const;
    [[nodiscard]] bool HasAllRights(const QString& codes) const;

    // ---- Usage and use-time records ----
    // One use of a function for the usage statistics: per day, or per
    // second for the functions of m_arrFunList. Never fails to the caller.
    void AddOperateInfo(const QString& funcId);
    // Adds the whole minutes since the last record as hours, once more than
    // six have passed and the connection is not busy.
    void AddUsedHour();
    // The product units "name|search code" (BaseData type 2); database
    // failures reach the caller.
    void LoadUnitList();
    [[nodiscard]] QStringList UnitList() const;
    // Writes an application record back to Func, by FuncCode or by
    // FuncName (inserted when missing); the business call's result, 0 for
    // no record. Database failures reach the caller.
    template <class Record>
    int UpdateFuncRecord(const Record* record, bool byCode)
    {
        return record ? UpdateFuncValues(FuncRecordValues(*record), byCode) : 0;
    }
    int UpdateFuncValues(const QStringList& values, bool byCode);
    // "3.1.0.7.2" -> "3.1.0.7.0.sql"; other texts come back unchanged.
    [[nodiscard]] static QString GetScriptFileName(const QString& version);
    [[nodiscard]] static bool IsInCommaList(const QString& list, const QString& item);
    // The stored web-service account; both empty when none is registered.
    void GetOnlineAccount(QString& user, QString& password);

    // ---- Start-up and exit backups of data.db and syscfg ----
    // A checked copy of each in the backup folder, then (for data.db) the
    // registry value, and the pruning of old copies after each good copy.
    // false when no good copy of data.db was made (nothing of it is pruned
    // then). The start-up copies are taken before the files are opened, the
    // exit copies after both connections are closed. A file unchanged since
    // its newest checked copy is not copied again (CDataBackup::Copy).
    // progress (when given: the copy runs on a worker) names each file's
    // step and sees its pages; the copy cannot be cancelled.
    bool BackupOnStart(TaskProgress* progress = nullptr);
    bool BackupOnExit(TaskProgress* progress = nullptr);
    // Removes copies more than seven days old, keeping the newest of each
    // kind; the number removed.
    int PruneOldBackups();
    // The folder the copies go to, this program folder's own, ending in
    // "/".
    [[nodiscard]] QString BackupFolder() const;
    // Where a copy to restore from is looked for: BackupFolder(), then the
    // folder every program folder shared before each had its own.
    [[nodiscard]] QStringList BackupFolders() const;
    // The copies of one database file of the program folder ("data.db" or
    // "syscfg"), in the backup folder.
    [[nodiscard]] CDataBackup Backups(const QString& fileName) const;

    // ---- Autostart, installation path, chart check ----
    // Writes the autostart entry and, when written, IsSetAutoRun "1" and
    // reloads the settings: 1, or 0 when the entry could not be written.
    int SetAutoRun();
    // Removes the entry; only when one was removed IsSetAutoRun becomes
    // "2" (a missing entry answers 1 and leaves the setting). 0 when the
    // entry is still there.
    int RemoveAutoRun();
    // Records the program folder where the installer keeps it; 1 or 0.
    int WriteSetupPath();
    // The charts are linked into the program: always present.
    [[nodiscard]] bool CheckChartControl() const { return true; }

    // ---- Program folder, fonts, busy flag, clock ----
    void GetAppFolder(QString& out) const { out = m_strAppFolder; }
    // 12-pixel "宋体" of the pages and of the search box; 14-pixel heavy.
    [[nodiscard]] const QFont& PageFont() const { return m_pageFont; }
    [[nodiscard]] const QFont& SearchFont() const { return m_searchFont; }
    [[nodiscard]] const QFont& HeavyFont() const { return m_heavyFont; }
    // Held while a long job works on m_db (see CBusyGuard).
    [[nodiscard]] bool IsBusy() const { return m_nBusy.load() > 0; }
    // The clock of the use-time record and of the backups.
    void SetClock(std::function<QDateTime()> clock);
    [[nodiscard]] QDateTime Now() const { return m_clock(); }

    // ---- Data the pages read ----
    CppSQLite3DB m_db;     // data.db
    CppSQLite3DB m_dbCfg;  // syscfg: the usage records
    QString m_strAppFolder;  // program folder, ending in "/"
    QString m_strAppPath;    // the same without the "/"

    // The operator of this run, from the login.
    QString m_strUserName;
    QString m_strUserID;  // decimal text
    bool m_bIsAdmin = false;
    bool m_bFirstUse = false;
    QStringList m_arrRights;

    // The installation and the shop.
    QString m_strUserGUID;
    QString m_strSafeEmail;
    QString m_strContact;
    QString m_strCompanyName;
    QString m_strWebUserName;
    QString m_strWebAccount;
    QString m_strWebPassword;
    bool m_bWebRegistered = false;
    // The marketplace account of the current marketplace login.
    QString m_strStoreAccount;
    QString m_strStoreNick;

    // The settings snapshot (LoadSysSetting).
    int m_nPriceDecimals = 2;
    int m_nMoneyDecimals = 2;
    int m_nCountDecimals = 2;
    QString m_strPriceFmt = QStringLiteral("%.02f");
    QString m_strMoneyFmt = QStringLiteral("%.02f");
    QString m_strCountFmt = QStringLiteral("%.02f");
    int m_nAccountMode = 1;  // 0 flow (journal) mode, 1 standard mode
    int m_bIsProdCode = 0;
    int m_bAutoRun = 0;  // 1 on, 2 off, 0 never decided
    int m_bIndustryFeature = 0;
    QString m_strIndustry;
    int m_bSaleBillIndustryNote = 0;
    int m_bPurBillIndustryNote = 0;

    // Function ids counted per second (FunList of QVOperate.ini).
    QStringList m_arrFunList;
    // Set while usage reports are sent: uses are then not recorded.
    std::atomic<bool> m_bPostingStats{false};
    // The product cache is not loaded while set.
    std::atomic<bool> m_bSkipProdCache{false};
    // Home-page groups to reload (bits 4, 2, 1; 0 all).
    std::atomic<int> m_nAppGroupMask{0};
    // The applications of Func changed since the application centre loaded
    // them; the centre reloads when the main window passes the change on.
    std::atomic<bool> m_bAppDataChanged{false};
    // Window states the pages ask about.
    bool m_bSmallScreen = false;  // screen at most 600 pixels high
    bool m_bLocked = false;
    bool m_bNoteWndOpen = false;
    // Time up to which use time has been recorded.
    QDateTime m_tLastUseRecord;

private:
    friend class CBusyGuard;

    [[nodiscard]] QString BackupRoot() const;
    bool Backup(bool atStart, TaskProgress* progress);

    CSysBLL m_sysBll;
    std::atomic<int> m_nBusy{0};
    std::function<QDateTime()> m_clock;
    QFont m_pageFont;
    QFont m_searchFont;
    QFont m_heavyFont;
    mutable QMutex m_unitLock;
    QStringList m_arrUnitCache;
};
