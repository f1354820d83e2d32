// The keyring store where no keyring answers: it refuses, quickly, and
// never keeps the secret anywhere else.
#include "KeychainSecretStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

TEST(KeychainSecretStoreTest, NoKeyringMeansNotRemembered)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // A session bus that is not there.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + home.filePath("none").toUtf8());
    KeychainSecretStore store(QStringLiteral("JunHengBuTest"), 3000);
    EXPECT_FALSE(store.WriteSecret(QStringLiteral("OnlineUser/me"), QStringLiteral("pw")));
    EXPECT_FALSE(store.ReadSecret(QStringLiteral("OnlineUser/me")).has_value());
    // No clear-text fallback file was written.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
