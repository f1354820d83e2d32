/*
 * Builds and takes down the surroundings of the operator dialogs: the schema from the base
 * fixture, an in-memory secret store and main-window services with both databases open. The
 * helpers then read and change operators directly by SQL, past the dialogs under test.
 */
#include "UsersFixture.h"

#include <CSysBLL.h>

void UsersFixture::SetUp()
{
    SchemaFixture::SetUp();
    if (HasFatalFailure())
        return;
    // The previous store is kept because the keyring is a member and dies with the fixture.
    m_oldStore = SecretStore::Install(&keyring);
    main = std::make_unique<TestMainServices>();
    main->m_db.open(folder.file(QStringLiteral("data.db")));
    main->m_dbCfg.open(folder.file(QStringLiteral("syscfg")));
}

void UsersFixture::TearDown()
{
    main.reset();
    SecretStore::Install(m_oldStore);
}

int UsersFixture::addOperator(const QString& name, const QString& password, bool admin)
{
    EXPECT_EQ(CSysBLL().AddUser(db, name, password, QStringLiteral("男"), {}, {}), 1);
    const int id = operatorId(name);
    db.execDML(QStringLiteral("update [User] set IsAdmin=? where ID=?"), {admin ? 1 : 0, id});
    return id;
}

int UsersFixture::operatorId(const QString& name)
{
    // Of several operators with one name, the lowest ID counts; storedPassword() picks the same
    // row.
    return db.execScalar(QStringLiteral("select ID from [User] where UserName=? order by ID limit 1"), {name});
}

QString UsersFixture::storedPassword(const QString& name)
{
    return db.execScalarStr(QStringLiteral("select ifnull(Password,'') from [User] where UserName=? order by ID limit 1"),
                            {name});
}

void UsersFixture::setRemember(const QString& name, int flag)
{
    db.execDML(QStringLiteral("update [User] set IsRemPwd=? where UserName=?"), {flag, name});
}

void UsersFixture::setSafeContacts(const QString& email, const QString& qq)
{
    db.execDML(QStringLiteral("update SystemInfo set SafeEmail=?, Field3=?"), {email, qq});
}

int UsersFixture::uses(const QString& funcNo)
{
    // A sum over no rows is null in SQL, hence the ifnull for an unused function.
    return main->m_dbCfg.execScalar(QStringLiteral("select ifnull(sum(UseTimes),0) from OperateInfo where FunNo=?"),
                                    {funcNo});
}
