/*
 * Stands in for the main window's services so that dialogs can run in a test: each override is
 * empty or returns null, zero, false or an empty value. State such as m_db, m_dbCfg and
 * m_strUserName comes from the base class and is filled by the fixture or the test. A test that
 * has to observe a call derives from this class and overrides that method.
 */
#pragma once
#include "CQVMainServices.h"

#include <QStringList>

// The main window's services without a window: the operations the dialogs
// do not use do nothing.
class TestMainServices : public CQVMainServices {
public:
    void OpenFunction(int, const QString&, int) override {}
    void ClosePage(const QString&) override {}
    [[nodiscard]] QWidget* FindPage(const QString&) const override { return nullptr; }
    void LayoutControls() override {}
    void RefreshHeadInfo() override {}
    void SetEmotionText(const QString&, const QString&) override {}
    void SetShopName(const QString&) override {}
    void Unlock() override {}
    int OpenAlipayCashier(double) override { return 0; }
    void OpenSendSMSDlg() override {}
    void OpenWebApp(const QString&) override {}
    bool RunExcelImport(int) override { return false; }
    int RunPrintTemplate(PrintTemplateRequest&) override { return 0; }
    void LoadProdListCache(int) override {}
    void UpdateProdListCache() override {}
    void SearchProdCache(const QString&, int, QStringList&, const QString&, bool) override {}
    [[nodiscard]] QStringList ProdCacheListA() const override { return {}; }
    void ClearQuickSearchList() override {}
    int SsoLogin(const QString&, const QString&, const QString&) override { return 0; }
    void StartStoreKeepAlive(const QString&) override {}
    // The reference arguments are not written, so a caller sees the values it passed in.
    int GetOnlineUserCount(int&, int&, bool) override { return 0; }
    QString GetUserInfo(const QString&, QString&) override { return {}; }
    int RequestMainServiceList(QString&) override { return 0; }
};
