// The web-service account: the table keeps the account, the secret store
// its password.
#include "SysFixture.h"

namespace {

using OnlineUserTest = SysTest;

// The quote in the name and the quote and comma in the password must come back exactly as given,
// unlike the profile texts, which are cleaned on saving.
TEST_F(OnlineUserTest, PasswordGoesToTheSecretStoreNotTheTable)
{
    QString err;
    EXPECT_EQ(bll.isRegister(db), 0);
    EXPECT_EQ(bll.SaveOnlineUser(db, QStringLiteral("o'neil"), QStringLiteral("p'w,1"), QStringLiteral("a@b.c"),
                                 QStringLiteral("N1"), err),
              1);
    EXPECT_EQ(bll.isRegister(db), 1);
    CppSQLite3Query q = bll.GetOnlineUser(db);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(QStringLiteral("UserName")), QStringLiteral("o'neil"));
    EXPECT_EQ(q.fieldValue(QStringLiteral("Email")), QStringLiteral("a@b.c"));
    EXPECT_EQ(q.fieldValue(QStringLiteral("UserNumber")), QStringLiteral("N1"));
    EXPECT_TRUE(q.fieldValue(QStringLiteral("Password")).isEmpty());
    q.finalize();
    // The saved password contains a p, so a copy of it in the Password column would match this
    // pattern and be counted.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OnlineUser where Password like '%p%'")), 0);
    EXPECT_EQ(bll.GetOnlineUserPassword(db), QStringLiteral("p'w,1"));
}

TEST_F(OnlineUserTest, SecondSaveOverwritesTheAccount)
{
    QString err;
    bll.SaveOnlineUser(db, QStringLiteral("first"), QStringLiteral("pw1"), QString(), QString(), err);
    // The table holds at most one account, so the second save replaces the row instead of adding
    // one, and its password replaces pw1 in the store.
    EXPECT_EQ(bll.SaveOnlineUser(db, QStringLiteral("second"), QStringLiteral("pw2"), QStringLiteral("e"),
                                 QStringLiteral("N2"), err),
              1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from OnlineUser")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select UserName from OnlineUser")), QStringLiteral("second"));
    EXPECT_EQ(bll.GetOnlineUserPassword(db), QStringLiteral("pw2"));
    // The old account's password does not stay behind.
    EXPECT_EQ(secrets.size(), 1);
}

TEST_F(OnlineUserTest, WithoutAnAnsweringStoreThePasswordIsNotRemembered)
{
    QString err;
    // This store lives on the test's stack, so it has to be uninstalled before the test returns.
    // The nullptr install below does that and is also the second case, no store at all. In both
    // the save still answers 1 and the password is dropped, not written to the table.
    MemorySecretStore refusing(true);
    SecretStore::Install(&refusing);
    EXPECT_EQ(bll.SaveOnlineUser(db, QStringLiteral("me"), QStringLiteral("pw"), QString(), QString(), err), 1);
    EXPECT_TRUE(bll.GetOnlineUserPassword(db).isEmpty());
    SecretStore::Install(nullptr);
    EXPECT_EQ(bll.SaveOnlineUser(db, QStringLiteral("me"), QStringLiteral("pw"), QString(), QString(), err), 1);
    EXPECT_TRUE(bll.GetOnlineUserPassword(db).isEmpty());
    EXPECT_EQ(bll.isRegister(db), 1);
    EXPECT_TRUE(Scalar(QStringLiteral("select Password from OnlineUser")).isEmpty());
}

TEST_F(OnlineUserTest, ClearPasswordOfAnOlderDatabaseMovesToTheStore)
{
    // Written by plain SQL, because SaveOnlineUser would not leave a password in the table.
    db.execDML(QStringLiteral("insert into OnlineUser(UserName,Password) values('old','secret')"));
    EXPECT_EQ(bll.GetOnlineUserPassword(db), QStringLiteral("secret"));
    // The first read has emptied the column, so the second read can only be answered by the store.
    EXPECT_TRUE(Scalar(QStringLiteral("select Password from OnlineUser")).isEmpty());
    EXPECT_EQ(bll.GetOnlineUserPassword(db), QStringLiteral("secret"));
}

TEST_F(OnlineUserTest, DatabaseFailureLeavesTheMessage)
{
    db.execDML(QStringLiteral("drop table OnlineUser"));
    QString err;
    EXPECT_EQ(bll.SaveOnlineUser(db, QStringLiteral("me"), QStringLiteral("pw"), QString(), QString(), err), -1);
    EXPECT_TRUE(err.contains(QStringLiteral("OnlineUser")));
    // A save that fails in the database must not leave a password behind in the store.
    EXPECT_EQ(secrets.size(), 0);
    EXPECT_EQ(bll.isRegister(db), 0);
    // The failure is logged, but the values of the failing save must stay out of the log.
    EXPECT_FALSE(folder.logText().contains(QStringLiteral("pw")));
}

}  // namespace
