#pragma once
#include "MemorySecretStore.h"
#include "QtPrinters.h"
#include "SchemaFixture.h"
#include "TestMainServices.h"

#include <QStringList>
#include <memory>

// A shop database with the seeded operators (老板 an administrator, 营业员,
// both without a password) and the main window's services on it; the
// keyring is one in memory.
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
    MemorySecretStore keyring;

private:
    ISecretStore* m_oldStore = nullptr;
};
