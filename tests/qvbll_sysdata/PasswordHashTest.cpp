#include "PasswordHash.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(PasswordHashTest, HashesAreSaltedSelfDescribingAndChecked)
{
    const QString password = QStringLiteral("密码 o'ne,\"two\"");
    const QString a = PasswordHash::Make(password);
    const QString b = PasswordHash::Make(password);
    EXPECT_NE(a, b) << "a fresh salt each time";
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::kIterations)));
    EXPECT_TRUE(PasswordHash::IsHash(a));
    EXPECT_TRUE(PasswordHash::Verify(password, a));
    EXPECT_TRUE(PasswordHash::Verify(password, b));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("密码 o'ne,\"two"), a));
    EXPECT_FALSE(PasswordHash::Verify(QString(), a));
}

TEST(PasswordHashTest, OtherStoredFormsAreNoHash)
{
    const QString good = PasswordHash::Make(QStringLiteral("x"));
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
    const QString older = QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3]);
    EXPECT_TRUE(PasswordHash::IsHash(older));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("x"), older));
}

TEST(PasswordHashTest, RememberTokensAndTemporaryPasswords)
{
    const QString stored = PasswordHash::Make(QStringLiteral("pw"));
    const QString token = PasswordHash::RememberToken(stored);
    EXPECT_TRUE(PasswordHash::IsRememberToken(token));
    EXPECT_TRUE(PasswordHash::MatchesRememberToken(token, stored));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, PasswordHash::Make(QStringLiteral("pw"))));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(token, QString()));
    EXPECT_FALSE(PasswordHash::MatchesRememberToken(QStringLiteral("pw"), stored));

    const QString first = PasswordHash::RandomPassword();
    EXPECT_EQ(first.size(), 10);
    EXPECT_NE(first, PasswordHash::RandomPassword());
    for (const QChar c : first)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << first.toStdString();
}

}  // namespace
