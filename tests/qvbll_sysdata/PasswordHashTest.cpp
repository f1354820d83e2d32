/*
 * Checks the password helpers without a database: the text form of a hash, which stored texts
 * count as one, the tokens for remembered logins and the secret those tokens need. Make, Verify
 * and NeedsRehash share a process-wide work factor, and InstallationSecret reads through the
 * process-wide installed store, so a test that changes either puts it back before it ends. Near
 * misses are built by splitting a good hash at '$' and joining its fields anew.
 */
#include "MemorySecretStore.h"
#include "PasswordHash.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(PasswordHashTest, HashesAreSaltedSelfDescribingAndChecked)
{
    // The real work factor (the tests' program folders lower it).
    PasswordHash::SetWorkFactorForTests(0);
    // Passing 0 removes the override, so this is the built-in factor. Hash a is made at that cost,
    // b at the lowered test cost.
    EXPECT_EQ(PasswordHash::WorkFactor(), 600000);
    const QString password = QStringLiteral("密码 o'ne,\"two\"");
    const QString a = PasswordHash::Make(password);
    PasswordHash::SetWorkFactorForTests(TempProgramFolder::kPasswordWorkFactor);
    const QString b = PasswordHash::Make(password);
    EXPECT_NE(a, b) << "a fresh salt each time";
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    // Only a count below the current factor asks for a rehash. Hash a has 600000 iterations
    // against the lowered factor and is left alone; b becomes due once the factor is doubled.
    EXPECT_FALSE(PasswordHash::NeedsRehash(a));
    EXPECT_FALSE(PasswordHash::NeedsRehash(b));
    PasswordHash::SetWorkFactorForTests(TempProgramFolder::kPasswordWorkFactor * 2);
    EXPECT_TRUE(PasswordHash::NeedsRehash(b)) << "below the work factor";
    PasswordHash::SetWorkFactorForTests(TempProgramFolder::kPasswordWorkFactor);
    EXPECT_TRUE(PasswordHash::IsHash(a));
    // Verify takes the iteration count from the stored text, so hashes of different cost both
    // check under one current factor.
    EXPECT_TRUE(PasswordHash::Verify(password, a));
    EXPECT_TRUE(PasswordHash::Verify(password, b));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("密码 o'ne,\"two"), a));
    EXPECT_FALSE(PasswordHash::Verify(QString(), a));
}

TEST(PasswordHashTest, OtherStoredFormsAreNoHash)
{
    const QString good = PasswordHash::Make(QStringLiteral("x"));
    // Field 0 is the scheme and 1 the iteration count; fields 2 and 3 are reused below so that a
    // case fails for its altered part.
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString cases[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("pbkdf2-sha256$"),
        QStringLiteral("md5$1000$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts[2], parts[3]),  // would stall the login
        QStringLiteral("pbkdf2-sha256$1000$!!$%1").arg(parts[3]),
        QStringLiteral("pbkdf2-sha256$1000$%1$").arg(parts[2]),
        good + QStringLiteral("$extra"),
    };
    for (const QString& stored : cases) {
        EXPECT_FALSE(PasswordHash::IsHash(stored)) << stored.toStdString();
        EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("x"), stored)) << stored.toStdString();
    }
    // A lower work factor of an older release still checks.
    const QString older = QStringLiteral("pbkdf2-sha256$500$%1$%2").arg(parts[2], parts[3]);
    EXPECT_TRUE(PasswordHash::IsHash(older));
    // The form is valid, but the last field was computed with another iteration count than 500, so
    // even the right password fails.
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("x"), older));
}

TEST(PasswordHashTest, RememberTokensAndTemporaryPasswords)
{
    const QString stored = PasswordHash::Make(QStringLiteral("pw"));
    const QByteArray secret(32, 's');
    const QString token = PasswordHash::RememberToken(stored, secret);
    EXPECT_TRUE(PasswordHash::IsRememberToken(token));
    EXPECT_TRUE(PasswordHash::MatchesRememberToken(token, stored, secret));
    // The same password hashed again has a new salt, so the token of the earlier hash no longer
    // matches.
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, PasswordHash::Make(QStringLiteral("pw")), secret));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, QString(), secret));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(QStringLiteral("pw"), stored, secret));
    // The stored hash alone (a copy of the database) makes no token.
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, stored, QByteArray(32, 't')));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, stored, QByteArray()));
    // An empty secret gives no token at all, rather than one that anybody holding the stored hash
    // could compute.
    EXPECT_TRUE(PasswordHash::RememberToken(stored, QByteArray()).isEmpty());

    const QString first = PasswordHash::RandomPassword();
    EXPECT_EQ(first.size(), 10);
    EXPECT_NE(first, PasswordHash::RandomPassword());
    for (const QChar c : first)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << first.toStdString();
}

TEST(PasswordHashTest, TheInstallationSecretLivesInTheKeyring)
{
    const struct {
        const char* what;
        bool store;
        bool refuse;
        bool secret;
    } cases[] = {{"no keyring", false, false, false}, {"a refusing keyring", true, true, false}, {"a keyring", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySecretStore keyring(c.refuse);
        // Install returns the store it replaces. It must go back at the end of the pass, because
        // keyring is destroyed there and would leave a dangling pointer installed.
        ISecretStore* old = SecretStore::Install(c.store ? &keyring : nullptr);
        const QByteArray secret = PasswordHash::InstallationSecret();
        EXPECT_EQ(secret.size(), c.secret ? 32 : 0);
        EXPECT_EQ(keyring.size(), c.secret ? 1 : 0);
        EXPECT_EQ(PasswordHash::InstallationSecret(), secret) << "made once";
        // A new store (the next start) finds the one kept.
        if (c.secret) {
            SecretStore::Install(&keyring);
            EXPECT_EQ(PasswordHash::InstallationSecret(), secret);
        }
        SecretStore::Install(old);
    }
}

}  // namespace
