#pragma once
#include "QvbllExport.h"

#include "CAcctiveNoteInfo.h"
#include "CppSQLite3DB.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// System helpers, settings, operators and rights, the application
// catalogue, print kinds, memo notes and usage records. Stateless: an object
// is a handle to a set of operations on the connection each method is given.
// The implementation is spread over CSysBLL*.cpp files, one per area.
class QVBLL_API CSysBLL {
public:
    CSysBLL() = default;
    CSysBLL(const CSysBLL&) = default;
    CSysBLL& operator=(const CSysBLL&) = default;
    virtual ~CSysBLL();

    // ---- Time and date texts, bill codes, safe texts, pinyin, statements ----
    // Times are local. A CTime-like value starts in 1970 (and, being 64-bit,
    // has no 2038 end); the COleDateTime-like forms have no lower bound. Dates are "yyyy-mm-dd",
    // time stamps "yyyy-mm-dd hh:mm:ss", reminder times "yyyy-mm-dd hh:mm".
    // The program folder, ending in "/".
    static void GetCurrentDirectoryW(QString& folder);
    [[nodiscard]] static QString GetTimeNowLong();
    [[nodiscard]] static QString GetTimeNowShort();
    [[nodiscard]] static QString GetSysStartDate();  // "1970-01-01"
    // An invalid time or one before 1970 gives today.
    [[nodiscard]] static QString CTime2CString(const QDateTime& time);
    // Midnight of the date; texts shorter than 8 give 1970-01-01; a year
    // before 1970 becomes 1970. A day past the month's end rolls over.
    [[nodiscard]] static QDateTime CString2CTime(const QString& date);
    [[nodiscard]] static QString COleDateTime2CString(const QDateTime& time);
    [[nodiscard]] static QDateTime CString2COleDateTime(const QString& date);
    // "yyyy-mm-dd hh:mm" to a time (seconds 0), the date read as
    // CString2CTime reads it, and back.
    [[nodiscard]] static QDateTime CString2LongCTime(const QString& text);
    [[nodiscard]] static QString LongCTime2CString(const QDateTime& time);
    [[nodiscard]] static int GetMonthDays(const QDateTime& time);

    // Bill numbers over BillCode: PreCode + yyyymm + "%04d". GetBillCode only
    // reads (and makes the month's row); the number is taken by
    // UpDateBillCode once the bill is saved. On a database failure it reports
    // it (notifier and log) and returns an empty code.
    [[nodiscard]] QString GetBillCode(CppSQLite3DB& db, const QString& billType, const QString& date);
    // Changed-row count; a database failure reaches the caller.
    int UpDateBillCode(CppSQLite3DB& db, const QString& billType, const QString& date);
    // The code with its trailing number one up ("A99" -> "A100"); empty when
    // the code ends in no digit.
    [[nodiscard]] static QString GetNewCode(const QString& code);

    // The stored form of a user text, in place: trimmed, U+3000 removed,
    // ' U+2018 ~ ^ and doubled U+2026 / U+2014 made "*", | % , made full-width.
    static void GetSafeString(QString& text);

    // Pinyin initials. Bytes below 0x80 are copied; every two-byte character
    // gives its upper-case initial or a blank. The GBK forms answer 1 when
    // the text begins with a single-byte character, else 0 (0 for an empty
    // text); the QString form always answers 1.
    static int GetFirstPY(std::string gbk, std::string& initials);
    static int GetFirstPY(std::u16string text, std::u16string& initials);
    static int GetFirstPY(const QString& text, QString& initials);
    // One initial per character from the dictionary alone (ASCII gives a
    // blank; several readings give the first letter in A..Z order).
    [[nodiscard]] static QString GetFirstLetter(const QString& text);

    // A fresh identifier of 32 or fewer lower-case hex digits.
    [[nodiscard]] static QString GetNewSKUID();
    // True when the statement's single value (a count) is above 0.
    [[nodiscard]] static bool IsExisted(CppSQLite3DB& db, const QString& sql, QString& errText);
    [[nodiscard]] static bool IsExisted(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                        QString& errText);
    // One statement: 1 (errText emptied) or 0 with the failure in errText.
    int ExecDML(CppSQLite3DB& db, const QString& sql, QString& errText);
    int ExecDML(CppSQLite3DB& db, const QString& sql, const SqlParams& params, QString& errText);
    // Values to print for one key word of a print kind: KeyWordValue,
    // KeyWordType, FIsMoney, FCitationName. sample != 0 reads the preview
    // samples; lineNo < 0 takes every line. Empty (message in errText) on a
    // failure.
    [[nodiscard]] CppSQLite3Query GetQueryData(CppSQLite3DB& db, const QString& kindName, const QString& keyWord,
                                               long unused, long lineNo, int sample, QString& errText);

    // Capital numerals of an amount ("壹拾元零伍角"); "数值过大，不能转换"
    // when it cannot be written.
    [[nodiscard]] static QString Double2RMB(double amount);

    // ---- Shop profile, settings, service accounts, usage records ----
    // The one-row profile SystemInfo. A column name must be one of the
    // table's; an unknown one fails like a database error.
    [[nodiscard]] QString GetSystemInfo(CppSQLite3DB& db, QString column);
    // 0 for an empty column name, 1 when stored, -1 on failure.
    int SaveSystemInfo(CppSQLite3DB& db, QString column, QString value);
    [[nodiscard]] int GetSystemInfoPercent(CppSQLite3DB& db, QString& unused);
    int GetStoreInfo(CppSQLite3DB& db, QString& industry, QString& operMode, QString& third);
    void GetContactMail(CppSQLite3DB& db, QString& email, QString& contact);
    [[nodiscard]] QString GetAppVersion(CppSQLite3DB& db);
    int SaveNewAppVersion(CppSQLite3DB& db, const QString& version);
    [[nodiscard]] QString GetKuaipanAccount(CppSQLite3DB& db);
    void SaveKuaipanAccount(CppSQLite3DB& db, QString account);
    // Field4, or the shop name when no signature is set.
    [[nodiscard]] QString GetSMSSign(CppSQLite3DB& db);
    void SaveSMSSign(CppSQLite3DB& db, QString sign);
    int SaveQQ(CppSQLite3DB& db, const QString& number);
    int GetUserGuidAndSelType(CppSQLite3DB& db, QString& guid, QString& typeId);
    // Clears the industry, the catalogue products and the chosen categories
    // as one unit: 1, or -1.
    int DeleteIndustryType(CppSQLite3DB& db);

    // Typed settings of SysSetting.
    [[nodiscard]] int GetSysSettingForint(CppSQLite3DB& db, const QString& key, int defaultValue);
    [[nodiscard]] QString GetSysSettingForCString(CppSQLite3DB& db, const QString& key, const QString& defaultValue);
    // 1 or 2; decided once from the bills and then kept as "BillType".
    [[nodiscard]] int GetSysSetting_SaleBillType(CppSQLite3DB& db);

    // The web-service account of OnlineUser. Its password lives in the
    // installed secret store (SecretStore::Install), never in the table;
    // without a store it is not remembered.
    int SaveOnlineUser(CppSQLite3DB& db, const QString& userName, const QString& password, const QString& email,
                       const QString& userNumber, QString& errText);
    // The stored account; its Password column is empty, see
    // GetOnlineUserPassword.
    [[nodiscard]] CppSQLite3Query GetOnlineUser(CppSQLite3DB& db);
    // The remembered password of the stored account; empty when there is
    // none (the program then asks at sign-in). A password an older database
    // still holds in the table moves to the store here.
    [[nodiscard]] QString GetOnlineUserPassword(CppSQLite3DB& db);
    [[nodiscard]] int isRegister(CppSQLite3DB& db);

    // Questions about the data.
    [[nodiscard]] int IsUseDiscountRate(CppSQLite3DB& db);
    [[nodiscard]] int IsExistNewColthing(CppSQLite3DB& db);
    [[nodiscard]] CppSQLite3Query GetSystemProdType(CppSQLite3DB& db, QString typeName, int parentId);
    [[nodiscard]] long GetBillHisCount(CppSQLite3DB& db, int kind);

    // Usage records of OperateInfo, on the statistics connection (syscfg).
    // Nothing is recorded (0) when skip is set or funNo is empty or "0".
    int AddOperateInfo(CppSQLite3DB& statDb, const QString& funNo, bool skip);
    // An empty day means today ("yyyy/mm/dd"); another text is used as given.
    int AddOperateInfoByTime(CppSQLite3DB& statDb, const QString& funNo, const QString& day, bool skip);
    [[nodiscard]] CppSQLite3Query QueryOperateInfo(CppSQLite3DB& statDb, const QString& day);
    void GetOperateInfoDateList(CppSQLite3DB& statDb, QStringList& days);
    // An empty day clears every day.
    int ClearOperateInfo(CppSQLite3DB& statDb, const QString& day);

    // The installation identifier, made and stored on first use; the suffix
    // (at most 10 characters kept) is appended after "-".
    void GetUserGUID(CppSQLite3DB& db, QString& guid, QString suffix);
    void SetUserGUID(CppSQLite3DB& db, const QString& guid);

    // Key-value settings: "2" for a key without a row. UpdateSysSetting adds
    // a missing key; it returns the changed-row count.
    [[nodiscard]] QString GetSysSetting(CppSQLite3DB& db, const QString& key);
    int UpdateSysSetting(CppSQLite3DB& db, const QString& key, const QString& value);
    // Stores the value for a key that has no row yet; a stored value stays.
    // Database failures reach the caller.
    void KeepSysSettingDefault(CppSQLite3DB& db, const QString& key, const QString& value);

    // Hours of use; failures are logged and passed over.
    void AddUsedHour(CppSQLite3DB& db, double hours);
    [[nodiscard]] double GetUsedHour(CppSQLite3DB& db);

    // Parts of the text between the separators (at least one).
    static int splitString(const QString& text, char separator, QStringList& parts);

    // ---- Operators, login and rights ----
    // Operators of table User. Passwords are stored as salted hashes
    // (PasswordHash) of the text as typed (ends trimmed); an older
    // database's clear password (its safe form), or a previous release's
    // hash of the safe form, is still accepted by the safe form and replaced
    // at that login by a hash of what was typed, as is a hash of a lower work
    // factor. The texts marked "safe" pass through GetSafeString here; every
    // value travels bound.
    // all != 0: every operator, else the enabled ones; ORDER BY ID.
    [[nodiscard]] CppSQLite3Query GetLocalUsers(CppSQLite3DB& db, int all);
    // Login list entries "UserName;token;IsRemPwd" of the enabled operators.
    // The middle field is the operator's remember token (never a password)
    // when IsRemPwd is 1 and a password is set, else empty; ValidateLogin
    // takes the token in place of the password.
    void GetLocalUsers(CppSQLite3DB& db, QStringList& list);
    [[nodiscard]] bool IsUserChgPwd(CppSQLite3DB& db);
    [[nodiscard]] bool IsAdminUser(CppSQLite3DB& db, const QString& name);
    void GetDefaultUserInfo(CppSQLite3DB& db, QString& name, QString& id, bool& isAdmin, bool& firstUse);
    // name safe, password as typed (or a remember token); out-parameters set
    // only on success.
    bool ValidateLogin(CppSQLite3DB& db, QString name, QString password, int& id, bool& isAdmin, bool& firstUse,
                       int remember);
    // Exactly one enabled operator of that name with that password (a typed
    // password only, no remember token).
    [[nodiscard]] bool ValidateLogin2(CppSQLite3DB& db, QString name, QString password);
    bool ChangeUsername(CppSQLite3DB& db, QString oldName, QString newName);
    // An empty new password removes the password. Every new password (here,
    // SetFirstPasswordByID, GetUserPsw) ends the remembered login
    // (IsRemPwd 0).
    bool ChangePassword(CppSQLite3DB& db, QString name, QString password);
    // The first password of one operator, by ID (password as typed): set only
    // while that operator is enabled and has none, in one statement. 1 set,
    // 0 refused (unknown, disabled, already has one, empty password), -1 on
    // a database failure.
    int SetFirstPasswordByID(CppSQLite3DB& db, int id, QString password);
    [[nodiscard]] bool IsPwdEmpty(CppSQLite3DB& db, const QString& name);
    [[nodiscard]] QString GetUserEmotion(CppSQLite3DB& db, const QString& name);
    // Returns the changed-row count (0 for the prompt text, never stored).
    int SaveUserEmotion(CppSQLite3DB& db, const QString& name, const QString& text);
    [[nodiscard]] QString GetHeadPic(CppSQLite3DB& db, const QString& name);
    int SaveHeadPic(CppSQLite3DB& db, const QString& name, const QString& fullPath);
    // -2 for an existing name, the insert's row count (1), -1 on failure.
    int AddUser(CppSQLite3DB& db, const QString& name, const QString& password, const QString& sex,
                const QString& tel, const QString& email);
    int DeleteUserByID(CppSQLite3DB& db, int id);
    int UpdateUserByID(CppSQLite3DB& db, const QString& name, int id);
    int DisableUserByID(CppSQLite3DB& db, int id, int stopped);
    [[nodiscard]] QString GetUserNameByID(CppSQLite3DB& db, int id);
    [[nodiscard]] QString GetSafeEmail(CppSQLite3DB& db);
    [[nodiscard]] QString GetSafeQQ(CppSQLite3DB& db);
    // Changed-row count, -1 on failure.
    int UpdateSafeEmail(CppSQLite3DB& db, QString email);
    int UpdateSafeQQ(CppSQLite3DB& db, QString number);
    [[nodiscard]] int IsHaveSafeEmailQQ(CppSQLite3DB& db);
    [[nodiscard]] int ValidateSafeEmail(CppSQLite3DB& db, QString text);
    // Password reminder: gives every enabled operator that has a password a
    // new random temporary password (stored hashed) and returns the text
    // "<name> 的密码是：\"<password>\"\r\n" per operator, operators without
    // a password with "". Empty on a database failure, which changes nothing.
    QString GetUserPsw(CppSQLite3DB& db);

    // Rights: the catalogue Resource and the grants UserResource. The
    // operator key is the operator's ID as decimal text.
    [[nodiscard]] CppSQLite3Query GetUserResc(CppSQLite3DB& db, const QString& user);
    [[nodiscard]] CppSQLite3Query GetUserPriv(CppSQLite3DB& db, const QString& user);
    // Children of one tree row (id <= 0: the top-level rights), with IsOK.
    [[nodiscard]] CppSQLite3Query GetUserRescByPID(CppSQLite3DB& db, const QString& user, int parentId);
    int SetUserResc(CppSQLite3DB& db, const QString& user, const QString& code, int grant);
    int DelUserAllResc(CppSQLite3DB& db, const QString& user);
    int SetUserAllResc(CppSQLite3DB& db, const QString& user);
    [[nodiscard]] int GetRescTreeNum(CppSQLite3DB& db);
    [[nodiscard]] QString GetResCode(CppSQLite3DB& db, const QString& name, int id);
    [[nodiscard]] QString GetResCodeByID(CppSQLite3DB& db, int id);
    // 1 when the operator may: administrators always; a right the catalogue
    // does not define is refused to everyone else (and logged). An empty
    // parent name names a top-level right.
    [[nodiscard]] int HasPrivilege(CppSQLite3DB& db, const QString& user, const QString& name,
                                   const QString& parentName);

    // ---- Application catalogue, print kinds, search history, import staging ----
    // The catalogue Func.
    [[nodiscard]] CppSQLite3Query GetFuncList(CppSQLite3DB& db, const QString& type, QString keyword, bool applied);
    [[nodiscard]] CppSQLite3Query GetFuncByName(CppSQLite3DB& db, const QString& name);
    [[nodiscard]] CppSQLite3Query GetFuncByCode(CppSQLite3DB& db, const QString& code);
    // -1 for an unknown code, else the changed-row count.
    int UpdateAppApply(CppSQLite3DB& db, const QString& code, int value);
    int UpdateAppUse(CppSQLite3DB& db, const QString& code, int value);
    [[nodiscard]] int GetUseCount(CppSQLite3DB& db, const QString& name);
    // One use more; past ten uses the hot mark goes. Changed-row count, -1.
    int AddUseCount(CppSQLite3DB& db, const QString& name);
    int SetHotFlag(CppSQLite3DB& db, const QString& name, int mark);
    // An entry of the application store: the 35 texts FuncCode .. PriceLabel
    // (kFuncEntryTexts). 1 when the statement ran, else 0.
    static constexpr int kFuncEntryTexts = 35;
    int UpdateFuncByName(CppSQLite3DB& db, const QStringList& entry);
    int UpdateFunc(CppSQLite3DB& db, const QStringList& entry);

    // Print-template kinds NoteType and their key words NoteCitation.
    [[nodiscard]] CppSQLite3Query AddKeyWords(CppSQLite3DB& db, const QString& kindName, int& count, QString& errText);
    int UpdateNote(CppSQLite3DB& db, const QString& kindName, int edited);
    [[nodiscard]] CppSQLite3Query GetNoteInfo(CppSQLite3DB& db, int edited);
    // The sample rows of a kind in SysPrintTestData; 0 when the count fails
    // (logged), so nothing is opened on data that cannot be read.
    [[nodiscard]] int CountPrintTestData(CppSQLite3DB& db, const QString& kindName);

    // Search history and the staging table of bill imports.
    [[nodiscard]] CppSQLite3Query GetTop10SearchHistory(CppSQLite3DB& db, QString text, int& count);
    int SaveSearchHistory(CppSQLite3DB& db, QString text);
    int InsertBillDataTemp(CppSQLite3DB& db, const QString& code, const QString& name, const QString& count,
                           const QString& price);
    [[nodiscard]] CppSQLite3Query GetBillDataTemp(CppSQLite3DB& db);
    int ClearBillDataTemp(CppSQLite3DB& db);

    // ---- Memo notes and reminders ----
    // Notes of table ActiveNotes. A reminder entry is
    // "<note id>~<content>~<check time yyyy-mm-dd hh:mm>".
    [[nodiscard]] CppSQLite3Query GetActiveNotesByDate(CppSQLite3DB& db, const QString& date, const QString& user,
                                                       long& count);
    [[nodiscard]] CppSQLite3Query GetCurMonthActiveNotes(CppSQLite3DB& db, const QString& date, const QString& user,
                                                         long& count);
    [[nodiscard]] CppSQLite3Query GetActiveNoteByID(CppSQLite3DB& db, int id);
    // Inserts a new note or updates (and re-arms) a stored one.
    int SaveActiveNote(CppSQLite3DB& db, CAcctiveNoteInfo note, QString& errText);
    int UpdateActiveNote(CppSQLite3DB& db, int id, const QString& time, QString content, int kind, QString user);
    int DeleteActiveNote(CppSQLite3DB& db, int id);
    int UpdateIsCancelActiveNote(CppSQLite3DB& db, int id);
    // The entries of the reminders due at now; returns their number.
    int GetActiveNotes(CppSQLite3DB& db, const QString& user, const QDateTime& now, QStringList& entries);
    [[nodiscard]] CppSQLite3Query GetActiveNotes(CppSQLite3DB& db, const QString& user, const QDateTime& now);
    // A shown reminder: a repeating one is carried forward to its next time.
    int IgnoreActiveNoteByID(CppSQLite3DB& db, int id);
    int ReadActiveNoteByID(CppSQLite3DB& db, int id);
    int IgnoreAllActiveNote(CppSQLite3DB& db, const QDateTime& now, const QString& user);
    int ReadAllActiveNote(CppSQLite3DB& db, const QDateTime& now, const QString& user);

    // ---- Delete and disable prompts ----
    // May a partner, product or journal item go? 1 it may be deleted (the
    // message asks to confirm), 2 it has business and may be stopped instead
    // (the message asks whether to), 0 neither (the message says so). A
    // partner with a balance or already stopped can only be deleted or
    // refused; opening-balance bills are no business. None of them catches
    // a database failure: the wrapper's exception reaches the caller.
    // Kind 1 customer, 2 supplier, any other a contact.
    int GetTipsMsgByCompanies(CppSQLite3DB& db, int companyType, int companyId, QString& message);
    int GetTipsByCust(CppSQLite3DB& db, int companyId, QString& message);
    int GetTipsBySuply(CppSQLite3DB& db, int companyId, QString& message);
    // Contacts (kind 3 and above): any business gives 2, with the five
    // labels (sale, purchase, receipt, payment, journal) in the message.
    int GetTipsByOther(CppSQLite3DB& db, int companyId, QString& message);
    int GetTipsByProd(CppSQLite3DB& db, int productId, QString& message);
    int GetTipsByProject(CppSQLite3DB& db, int projectId, QString& message);

    // ---- Print setup, shop profile and industry choice ----
    // These let the wrapper's exception reach the caller (GetShopName
    // excepted, which answers "老板" on any failure).
    int UpdatePrintSetup(CppSQLite3DB& db, const QString& printSetup, int linesPerPage, const QString& kindName,
                         int left, int top, const QString& otherPrintSet);
    [[nodiscard]] CppSQLite3Query GetPrintSetup(CppSQLite3DB& db, const QString& kindName);
    // True when the kind HAS a stored set-up (the name says the opposite).
    [[nodiscard]] bool ISPrintSetupNull(CppSQLite3DB& db, const QString& kindName);
    // Every print row of a kind with the cited name of its key word:
    // KeyWordValue, KeyWordType, FCitationName, EntryNo (as GetQueryData
    // joins them, without the field and entry conditions), in the order
    // they were written.
    [[nodiscard]] CppSQLite3Query GetPrintRows(CppSQLite3DB& db, const QString& kindName, int sample,
                                               QString& errText);
    // Drops the rows of every print from SysPrintData.
    void ClearPrintData(CppSQLite3DB& db);
    // The second text is ignored. One unit of work.
    int SaveIndustryInfo(CppSQLite3DB& db, const QString& industry, const QString& ignored, const QString& operMode,
                         QString companyName, const QString& libraryDownload, QString storeAddress, QString contact);
    [[nodiscard]] CppSQLite3Query GetSysIndustry(CppSQLite3DB& db);
    [[nodiscard]] QString GetShopName(CppSQLite3DB& db);
    [[nodiscard]] bool IsSelectIndustry(CppSQLite3DB& db);
    [[nodiscard]] int GetIsIncludeNetProd(CppSQLite3DB& db);
    int UpdateIsIncludeNetProd(CppSQLite3DB& db, int value);
    int UpdateSysDownLaodFlag(CppSQLite3DB& db, const QString& flag);
    int SaveSysProdInfo(CppSQLite3DB& db, const QString& industry, const QString& typeName);
    int UpdateSysProdNetPriceDate(CppSQLite3DB& db, const QString& industry, const QString& typeName,
                                  const QString& date);
    int UpDateSysProdTypeFlag(CppSQLite3DB& db, const QString& typeName, const QString& date);
    void GetIndustryInfo(CppSQLite3DB& db, QStringList& typeNames);
    [[nodiscard]] CppSQLite3Query GetSysProdTypeInfo(CppSQLite3DB& db);
    // Entries "Industry;TypeName;SearchCode;LastUpdateDate"; their number.
    int GetUserSelProdTypeInfo(CppSQLite3DB& db, QStringList& entries);
    [[nodiscard]] QString GetSearchCodeByName(CppSQLite3DB& db, const QString& typeName);
    // Download server (QVMain.ini [Server] DownloadHost) + "/jhb/" +
    // search code + ".rar".
    [[nodiscard]] QString GetIndustryURL(CppSQLite3DB& db, const QString& typeName);
    int DeleteImportData(CppSQLite3DB& db, const QString& industry);
};
