#pragma once
#include "CQVMainServices.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The main window's services without a window, for tests of pages and
// dialogs: it becomes g_pMainDlg, opens data.db and syscfg of the program
// folder (a TempProgramFolder's, so a SchemaFixture's files), logs an
// operator in, and records every window operation as one text line in
// calls, e.g. "OpenFunction(4,库存流水,1)". The answers of the operations
// that return something are fields a test sets.
//
//   SchemaFixture gives the files; then
//   HeadlessMainServices main;
//   main.OpenDatabases();
//   main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
class HeadlessMainServices : public CQVMainServices {
public:
    // Opens both connections on the program folder's files.
    void OpenDatabases();
    // As the start-up does after a login: operator, settings, rights.
    void LogIn(const QString& name, const QString& userId, bool isAdmin);

    void OpenFunction(int source, const QString& name, int flag) override;
    void ClosePage(const QString& tabTitle) override;
    // Answers the page a test put into pages (not recorded).
    [[nodiscard]] QWidget* FindPage(const QString& tabTitle) const override;
    void LayoutControls() override;
    void RefreshHeadInfo() override;
    void SetEmotionText(const QString& shopName, const QString& mood) override;
    void SetShopName(const QString& shopName) override;
    void Unlock() override;
    int OpenAlipayCashier(double amount) override;
    void OpenSendSMSDlg() override;
    void OpenWebApp(const QString& name) override;
    // "RunExcelImport(4)"; answers importResult.
    bool RunExcelImport(int kind) override;
    // "RunPrintTemplate(type,template,caption,entries,mode,copies)"; hands
    // the request to printRunner when set (a test's own dialog run), keeps
    // it in lastPrint, sets its copies to printCopies when that is above 0,
    // answers printResult.
    int RunPrintTemplate(PrintTemplateRequest& request) override;
    void LoadProdListCache(int mode) override;
    void UpdateProdListCache() override;
    void SearchProdCache(const QString& keyword, int maxHits, QStringList& result, const QString& typeName,
                         bool includeListB) override;
    [[nodiscard]] QStringList ProdCacheListA() const override;
    void ClearQuickSearchList() override;
    int SsoLogin(const QString& account, const QString& password, const QString& relayState) override;
    void StartStoreKeepAlive(const QString& account) override;
    int GetOnlineUserCount(int& online, int& registered, bool synchronous) override;
    QString GetUserInfo(const QString& account, QString& lastLoginTime) override;
    int RequestMainServiceList(QString& reply) override;

    // Every window operation called, in order.
    QStringList calls;
    // Answers.
    int cashierResult = 0;
    int ssoResult = 0;
    bool importResult = false;
    int printResult = 0;
    int printCopies = 0;
    PrintTemplateRequest lastPrint;
    std::function<void(PrintTemplateRequest&)> printRunner;
    // The open tabs' pages by title (not owned).
    QHash<QString, QWidget*> pages;
    // The product cache: list A, and what a search returns.
    QStringList prodListA;
    QStringList searchResult;

private:
    void Record(const QString& call) { calls.append(call); }
};
