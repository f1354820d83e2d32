/*
 * Builds and takes down the state the net-store tests share: ini keys pointing at the local proxy,
 * then the logged-in services, then the hub built on those services. The hub's hooks read
 * runDialog and opened when they are called, so a test may set runDialog after SetUp; while it is
 * empty, a dialog the hub runs is passed over. The remaining helpers can canned login replies and
 * read back recorded boxes and usage counts.
 */
#include "NetStoreFixture.h"

#include <IniFile.h>

void NetStoreFixture::SetUp()
{
    BackgroundFixture::SetUp();
    ASSERT_TRUE(proxy.ok());
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("StoreProxyHost"), proxy.base()));
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("NETWORK"), QStringLiteral("ProbeUrl"), proxy.base()));
    main = std::make_unique<HeadlessMainServices>();
    main->OpenDatabases();
    main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    hub = std::make_unique<CTBDataSyncDlg>(*main);
    hub->SetDialogRunner([this](QDialog& dialog) {
        if (runDialog)
            runDialog(dialog);
    });
    hub->SetUrlOpener([this](const QString& url) {
        opened.append(url);
        return 1;
    });
}

void NetStoreFixture::TearDown()
{
    // The hub was constructed from *main, so it has to go first.
    hub.reset();
    main.reset();
}

void NetStoreFixture::answerLogin(const std::string& account, const std::string& url)
{
    reply("/ec/generatekey", R"({"GenerateKeyResult":{"twaccount":")" + account + R"(","url":")" + url + R"("}})");
    reply("/ec/auth", R"({"AuthResult":{"errorcode":"0"}})");
}

int NetStoreFixture::uses(const QString& funNo)
{
    return statsDb.execScalar(QStringLiteral("SELECT COALESCE(SUM(UseTimes), 0) FROM OperateInfo WHERE FunNo=?;"),
                              {funNo});
}

QStringList NetStoreFixture::titles() const
{
    QStringList out;
    for (const MsgBoxRequest& r : boxes.shown)
        out.append(r.caption);
    return out;
}

QStringList NetStoreFixture::texts() const
{
    QStringList out;
    for (const MsgBoxRequest& r : boxes.shown)
        out.append(r.text);
    return out;
}
