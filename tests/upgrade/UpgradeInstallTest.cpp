// Installing an archive: what is replaced, what never is, what is refused,
// and the way back after a failure.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <MsgBoxRecorder.h>
#include <TgzArchive.h>
#include <UpgradeInstaller.h>
#include <UpgradeNames.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace UN = UpgradeNames;

namespace {

class UpgradeInstall : public UpgradeFixture {
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        installVersion(QStringLiteral("3.1.0.1"));
        writeFile(QStringLiteral("libQVBLL.so"), "old library");
        writeFile(QStringLiteral("NoteFiles/EMSBill.ndf"), "my template");
        before = snapshot();
    }

    // Every file of the program folder but the updater's own.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        QDir root(folder.path());
        for (const QString& rel : {QStringLiteral("data.db"), QStringLiteral("syscfg"), QStringLiteral("QVMain.ini"),
                                   QStringLiteral("NoteFiles/EMSBill.ndf"), QStringLiteral("QVMain"),
                                   QStringLiteral("libQVBLL.so")})
            out.insert(rel, readFile(rel));
        return out;
    }

    QString saveArchive(const QByteArray& bytes) const
    {
        writeFile(QStringLiteral("upgrade/setup3.1.0.2.tgz"), bytes);
        return folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz"));
    }

    bool install(const QByteArray& archive, QString& error, std::function<bool(const QString&)> hook = {})
    {
        UpgradeInstaller::Options o;
        o.folder = folder.path();
        o.archive = saveArchive(archive);
        o.newVersion = QStringLiteral("3.1.0.2");
        o.oldVersion = QStringLiteral("3.1.0.1");
        o.beforeReplace = std::move(hook);
        return UpgradeInstaller(std::move(o)).Install(error);
    }

    // The files an update brings, the user's among them.
    QMap<QString, QByteArray> update() const
    {
        return {{QStringLiteral("QVMain"), "\x01QVFILEVERSION:3.1.0.2\x01"},
                {QStringLiteral("libQVBLL.so"), "new library"},
                {QStringLiteral("skin2/new.bmp"), "picture"},
                {QStringLiteral("data.db"), "empty shop"},
                {QStringLiteral("syscfg"), "empty stats"},
                {QStringLiteral("QVMain.ini"), "[SYSCONFIG]"},
                {QStringLiteral("NoteFiles/EMSBill.ndf"), "shipped template"},
                {QStringLiteral("log1.txt"), "log"}};
    }

    QMap<QString, QByteArray> before;
};

}  // namespace

TEST_F(UpgradeInstall, ReplacesProgramFilesAndNeverTheUsersData)
{
    MsgBoxRecorder boxes;  // 确 定: install now
    const QByteArray archive = makeArchive(update());
    publish(QStringLiteral("3.1.0.2"), archive);
    auto dlg = dialog(saveArchive(archive));
    dlg->CheckUpdate();
    ASSERT_TRUE(waitDone(*dlg));
    EXPECT_EQ(dlg->InstallError(), QString());
    const auto after = snapshot();
    for (const QString& kept : {QStringLiteral("data.db"), QStringLiteral("syscfg"), QStringLiteral("QVMain.ini"),
                                QStringLiteral("NoteFiles/EMSBill.ndf")})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept.toStdString();
    EXPECT_EQ(after.value(QStringLiteral("libQVBLL.so")), QByteArray("new library"));
    EXPECT_EQ(readFile(QStringLiteral("skin2/new.bmp")), QByteArray("picture"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("log1.txt"))) &&
                 readFile(QStringLiteral("log1.txt")) == QByteArray("log"));
    EXPECT_EQ(readFile(QStringLiteral("upgrade/previous-3.1.0.1/libQVBLL.so")), QByteArray("old library"));
    const QString ini = folder.file(UN::kIni);
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kDownLoadOkKey), QStringLiteral("1"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QStringLiteral("1"));
    EXPECT_EQ(started, QStringList{folder.file(QStringLiteral("QVMain"))});
    EXPECT_FALSE(QFile::exists(folder.file(UN::kWaybillIni)));
}

TEST_F(UpgradeInstall, NewCityTableIsAnnouncedToTheWaybillProgram)
{
    QString error;
    ASSERT_TRUE(install(makeArchive({{QStringLiteral("area.db"), "cities"}}), error)) << error.toStdString();
    EXPECT_EQ(IniFile::readString(folder.file(UN::kWaybillIni), UN::kWaybillSetting, UN::kAreaUpdateKey),
              QStringLiteral("1"));
}

TEST_F(UpgradeInstall, UnsafeEntriesRefuseTheWholeArchive)
{
    QTemporaryDir outside;
    QFile x(outside.filePath(QStringLiteral("x")));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write("outside");
    x.close();
    QDir().mkpath(outside.filePath(QStringLiteral("root")));
    QFile::link(QStringLiteral("/etc/passwd"), outside.filePath(QStringLiteral("root/link")));

    const auto tarOf = [&](const QStringList& args) {
        QProcess tar;
        const QString out = outside.filePath(QStringLiteral("a.tgz"));
        tar.start(QStringLiteral("tar"), QStringList{QStringLiteral("-czPf"), out,
                                                     QStringLiteral("-C"), outside.filePath(QStringLiteral("root"))} +
                                             args);
        EXPECT_TRUE(tar.waitForFinished(30000));
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // Each beside a good file that would otherwise be installed.
    QFile good(outside.filePath(QStringLiteral("root/libQVBLL.so")));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write("new library");
    good.close();
    const QList<QPair<const char*, QByteArray>> archives = {
        {"dot-dot", tarOf({QStringLiteral("libQVBLL.so"), QStringLiteral("../x")})},
        {"absolute", tarOf({QStringLiteral("libQVBLL.so"), outside.filePath(QStringLiteral("x"))})},
        {"link", tarOf({QStringLiteral("libQVBLL.so"), QStringLiteral("link")})},
        {"not gzip", QByteArrayLiteral("plain text, no archive")},
    };
    for (const auto& [name, bytes] : archives) {
        QString error;
        EXPECT_FALSE(install(bytes, error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_EQ(snapshot(), before) << name;
        EXPECT_FALSE(QDir(folder.file(QStringLiteral("upgrade/staging-3.1.0.2"))).exists()) << name;
    }
    EXPECT_EQ(QFile(outside.filePath(QStringLiteral("x"))).size(), 7);
}

TEST_F(UpgradeInstall, FailureHalfwayRestoresEveryFile)
{
    int replaced = 0;
    QString error;
    EXPECT_FALSE(install(makeArchive(update()), error, [&replaced](const QString&) { return ++replaced < 3; }));
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("skin2/new.bmp"))));
}

TEST(TgzArchive, OnlyRelativePathsInside)
{
    const char* good[][2] = {{"a", "a"}, {"./a/b", "a/b"}, {"dir/", "dir"}, {"中文/名.txt", "中文/名.txt"}};
    for (const auto& c : good)
        EXPECT_EQ(TgzArchive::SafeRelativePath(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a\\b", "./", "a/./b"})
        EXPECT_EQ(TgzArchive::SafeRelativePath(QString::fromUtf8(bad)), QString()) << bad;
}
