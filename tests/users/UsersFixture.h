#pragma once
#include "CQVMainServices.h"
#include "QtPrinters.h"
#include "SchemaFixture.h"

#include <QStringList>
#include <memory>

// The main window's services without a window: the operations the dialogs
// do not use do nothing.
class TestMainServices : public CQVMainServices {
public:
    void OpenFunction(int, const QString&, int) override {}
    void ClosePage(const QString&) override {}
    void LayoutControls() override {}
    void RefreshHeadInfo() override {}
    void SetEmotionText(const QString&, const QString&) override {}
    void SetShopName(const QString&) override {}
    void Unlock() override {}
    int OpenAlipayCashier(float) override { return 0; }
    void OpenSendSMSDlg() override {}
    void OpenWebApp(const QString&) override {}
    void LoadProdListCache(int) override {}
    void UpdateProdListCache() override {}
    void SearchProdCache(const QString&, int, QStringList&, const QString&, bool) override {}
    [[nodiscard]] QStringList ProdCacheListA() const override { return {}; }
    void ClearQuickSearchList() override {}
    int SsoLogin(const QString&, const QString&, const QString&) override { return 0; }
    void StartStoreKeepAlive(const QString&) override {}
    int GetOnlineUserCount(int&, int&, bool) override { return 0; }
    QString GetUserInfo(const QString&, QString&) override { return {}; }
    int RequestMainServiceList(QString&) override { return 0; }
};

// A shop database with the seeded operators (老板 an administrator, 营业员,
// both without a password) and the main window's services on it.
class UsersFixture : public SchemaFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an enabled operator with a (hashed) password; its ID.
    int addOperator(const QString& name, const QString& password, bool admin = false);
    [[nodiscard]] int operatorId(const QString& name);
    [[nodiscard]] QString storedPassword(const QString& name);
    void setRemember(const QString& name, int flag);
    void setSafeContacts(const QString& email, const QString& qq);
    // The number of uses of a function recorded today.
    [[nodiscard]] int uses(const QString& funcNo);

    std::unique_ptr<TestMainServices> main;
};
