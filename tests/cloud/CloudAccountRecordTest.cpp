// The cloud-disk account record in SystemInfo.Field5, its password in the
// secret store.
#include "CloudAccountRecord.h"

#include "CSysBLL.h"
#include "MemorySecretStore.h"
#include "SchemaFixture.h"

namespace {

// Checks how a cloud account is divided between a text record in the database and the secret
// store. The tests write through CloudAccountRecord::Save, or plant a raw record with CSysBLL, and
// then compare what Load returns with the raw text and with the store's content. SetUp puts a
// memory store in place for the whole process, so Save and Load use it without being handed it.
// Two cases of the last test swap that store for none and for one that refuses.
class CloudAccountRecordTest : public SchemaFixture {
protected:
    void SetUp() override
    {
        SchemaFixture::SetUp();
        // Install hands back the store that was active, which TearDown needs.
        previous = SecretStore::Install(&secrets);
    }
    // Also undoes the Install calls a test makes itself. Without it the process would keep
    // pointing at a store that ends with the test.
    void TearDown() override { SecretStore::Install(previous); }

    // The record as saved, before Load takes it apart.
    [[nodiscard]] QString stored() { return CSysBLL().GetKuaipanAccount(db); }

    MemorySecretStore secrets;
    ISecretStore* previous = nullptr;
};

TEST_F(CloudAccountRecordTest, WrittenRecordsReadBackWithThePasswordInTheStoreOnly)
{
    const struct {
        const char* account;
        const char* server;
        const char* backupId;
    } cases[] = {
        {"shop@pan.test", "https://dav.example.test/remote.php/dav/", "我的钧衡簿资料/data_20130102030405.db"},
        // Characters the record store would rewrite, and the separator.
        {"o'neil@pan.test", "https://dav.example.test/~shop/a\\b/%E8%B5%84,x|y^z/", ""},
        {"a\\b@pan.test", "https://dav.example.test:8443/dav/", "f/data 1.db"},
    };
    // Holds a backslash, a percent sign, a quote, a tilde and Chinese characters, so the store has
    // to return it unaltered.
    const QString password = QStringLiteral("Pw-口令-\\%'~");
    for (const auto& c : cases) {
        CloudAccount in;
        in.account = QString::fromUtf8(c.account);
        in.password = password;
        in.autoLogin = QStringLiteral("1");
        in.server = QString::fromUtf8(c.server);
        in.newestBackupId = QString::fromUtf8(c.backupId);
        ASSERT_TRUE(CloudAccountRecord::Save(db, in)) << c.server;

        const QString record = stored();
        EXPECT_EQ(record.split(QLatin1Char('\\')).size(), CloudAccountRecord::kFields) << record.toStdString();
        // The second piece is the password's place, which stays in the record but empty.
        EXPECT_EQ(record.split(QLatin1Char('\\'))[1], QString());
        // Searches only for the start of the password, since the special characters behind it
        // could appear in a changed form.
        EXPECT_FALSE(record.contains(QStringLiteral("Pw-口令")));

        const std::optional<CloudAccount> out = CloudAccountRecord::Load(db);
        ASSERT_TRUE(out.has_value()) << record.toStdString();
        EXPECT_EQ(out->account, in.account);
        EXPECT_EQ(out->password, password);
        EXPECT_EQ(out->autoLogin, QStringLiteral("1"));
        EXPECT_EQ(out->server, in.server);
        EXPECT_EQ(out->newestBackupId, in.newestBackupId);
    }
    // Only the last account keeps a password in the store.
    EXPECT_EQ(secrets.size(), 1);
}

TEST_F(CloudAccountRecordTest, AnOlderPlainRecordIsReadAndMovedToTheStoreAtTheNextWrite)
{
    // The older form has five pieces with the password in plain text as the second. The last two
    // are a single space each, and Load has to give them back as empty.
    CSysBLL().SaveKuaipanAccount(db, QStringLiteral("old@pan.test\\plainpw\\1\\ \\ "));
    std::optional<CloudAccount> account = CloudAccountRecord::Load(db);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->account, QStringLiteral("old@pan.test"));
    EXPECT_EQ(account->password, QStringLiteral("plainpw"));
    EXPECT_EQ(account->autoLogin, QStringLiteral("1"));
    EXPECT_TRUE(account->server.isEmpty());
    EXPECT_TRUE(account->newestBackupId.isEmpty());

    account->server = QStringLiteral("https://dav.example.test/dav/");
    ASSERT_TRUE(CloudAccountRecord::Save(db, *account));
    EXPECT_FALSE(stored().contains(QStringLiteral("plainpw")));
    // The key is made from server and account, so it is asked for with the server that was set
    // before Save.
    EXPECT_EQ(secrets.ReadSecret(CloudAccountRecord::SecretKey(account->server, account->account)),
              std::optional<QString>(QStringLiteral("plainpw")));
    EXPECT_EQ(CloudAccountRecord::Load(db)->password, QStringLiteral("plainpw"));
}

TEST_F(CloudAccountRecordTest, RecordsOfAnotherFieldCountAreRefused)
{
    // These have 4, 6 and 1 pieces, where the record above has 5.
    for (const char* record : {"a@pan.test\\pw\\1\\ ", "a@pan.test\\pw\\1\\ \\ \\ ", "a@pan.test"}) {
        CSysBLL().SaveKuaipanAccount(db, QString::fromUtf8(record));
        EXPECT_FALSE(CloudAccountRecord::Load(db).has_value()) << record;
    }
    // An empty field means that there is no account, not an account with empty values.
    CSysBLL().SaveKuaipanAccount(db, QString());
    EXPECT_FALSE(CloudAccountRecord::Load(db).has_value());
}

TEST_F(CloudAccountRecordTest, WithoutAStoreThePasswordIsNotKept)
{
    SecretStore::Install(nullptr);
    CloudAccount in;
    in.account = QStringLiteral("shop@pan.test");
    in.password = QStringLiteral("secret-pw");
    in.server = QStringLiteral("https://dav.example.test/");
    // Save reports failure because the password could not be kept.
    EXPECT_FALSE(CloudAccountRecord::Save(db, in));
    EXPECT_FALSE(stored().contains(in.password));
    // Load's result is used without a check: the other fields are expected in the record even
    // though Save returned false.
    EXPECT_TRUE(CloudAccountRecord::Load(db)->password.isEmpty());

    // A refusing keyring keeps nothing either, and nothing goes to the record.
    MemorySecretStore refusing(true);
    SecretStore::Install(&refusing);
    EXPECT_FALSE(CloudAccountRecord::Save(db, in));
    EXPECT_FALSE(stored().contains(in.password));
}

}  // namespace
