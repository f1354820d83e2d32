#include "FileSearch.h"
#include "RegistryValue.h"
#include "TempProgramFolder.h"

#include <IniFile.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Opening for writing creates an empty file. A failed ASSERT returns only from this helper; the
// calling test is marked as failed but goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(FileSearch, PatternsMatchTheLastPart)
{
    TempProgramFolder folder;
    const QString dir = folder.file(QStringLiteral("scripts"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/sub.d")));
    touch(dir + QStringLiteral("/3.1.0.sql"));
    touch(dir + QStringLiteral("/3.1.1.sql"));
    touch(dir + QStringLiteral("/readme"));
    touch(dir + QStringLiteral("/[x].sql"));

    struct {
        QString pattern;
        // '?' stands for one character, and case counts, so "*.SQL" finds nothing. "*.*" also
        // matches names without a dot and includes folders, hence "readme" and "sub.d". If
        // brackets formed a set, "[x].sql" would look for "x.sql" and miss the file.
        QStringList names;
    } cases[] = {
        {QStringLiteral("*.sql"), {QStringLiteral("3.1.0.sql"), QStringLiteral("3.1.1.sql"), QStringLiteral("[x].sql")}},
        {QStringLiteral("3.1.?.sql"), {QStringLiteral("3.1.0.sql"), QStringLiteral("3.1.1.sql")}},
        {QStringLiteral("[x].sql"), {QStringLiteral("[x].sql")}},  // brackets are plain characters
        {QStringLiteral("*.*"), {QStringLiteral("3.1.0.sql"), QStringLiteral("3.1.1.sql"), QStringLiteral("[x].sql"),
                                 QStringLiteral("readme"), QStringLiteral("sub.d")}},
        {QStringLiteral("*.SQL"), {}},
        {QStringLiteral("readme"), {QStringLiteral("readme")}},
        {QStringLiteral("missing"), {}},
    };
    for (const auto& c : cases) {
        // The entry put in beforehand must survive, which shows that GetFileList appends to the
        // list and does not clear it.
        QStringList found{QStringLiteral("kept")};
        GetFileList(dir + QLatin1Char('/') + c.pattern, found);
        QStringList expected{QStringLiteral("kept")};
        for (const QString& n : c.names)
            expected << dir + QLatin1Char('/') + n;
        // Both lists are sorted because the order in which files are found is not part of the
        // check.
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.pattern.toStdString();
        // IsFileExist takes the same patterns and is true as soon as something matches, so it has
        // to agree with the list.
        EXPECT_EQ(IsFileExist(dir + QLatin1Char('/') + c.pattern), !c.names.isEmpty()) << c.pattern.toStdString();
    }
    EXPECT_FALSE(IsFileExist(QString()));
}

TEST(FileSearch, FolderExistsOnlyForFolders)
{
    TempProgramFolder folder;
    touch(folder.file(QStringLiteral("data.db")));
    EXPECT_EQ(FolderExists(folder.path()), 1);
    EXPECT_EQ(FolderExists(QStringLiteral("/")), 1);
    EXPECT_EQ(FolderExists(folder.file(QStringLiteral("data.db"))), 0);
    // Nothing creates this name, so it covers a missing path, next to the existing file above that
    // is no folder.
    EXPECT_EQ(FolderExists(folder.file(QStringLiteral("jhbData"))), 0);
    EXPECT_EQ(FolderExists(QString()), 0);
}

TEST(Registry, DefaultValueComesFromTheRegistryFile)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Waybiller");
    QString value = QStringLiteral("unchanged");
    // Nothing is stored yet: the read reports false and leaves the caller's value alone, so a
    // default set beforehand survives.
    EXPECT_FALSE(ReadRegDefaultValue(RegRoot::LocalMachine, key, value));
    EXPECT_EQ(value, QStringLiteral("unchanged"));
    // The default value of a key is stored under the name "@" in the section of that key.
    ASSERT_TRUE(IniFile::writeString(RegistryFile(), RegSection(RegRoot::LocalMachine, key), QStringLiteral("@"),
                                     QStringLiteral("/opt/jhb/Waybiller")));
    EXPECT_EQ(RegSection(RegRoot::LocalMachine, key),
              QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Waybiller"));
    EXPECT_TRUE(ReadRegDefaultValue(RegRoot::LocalMachine, key, value));
    EXPECT_EQ(value, QStringLiteral("/opt/jhb/Waybiller"));
    // The root is part of the section name, so the same key under another root is a separate entry
    // and is not found.
    EXPECT_FALSE(ReadRegDefaultValue(RegRoot::CurrentUser, key, value));
}

TEST(Registry, WrittenValuesReadBack)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QVWaybiller.exe");
    ASSERT_TRUE(WriteRegDefaultValue(RegRoot::LocalMachine, key, QStringLiteral("/opt/jhb/Waybiller")));
    ASSERT_TRUE(WriteRegValue(RegRoot::LocalMachine, key, QStringLiteral("Path"), QStringLiteral("/opt/jhb")));
    QString value;
    EXPECT_TRUE(ReadRegDefaultValue(RegRoot::LocalMachine, key, value));
    EXPECT_EQ(value, QStringLiteral("/opt/jhb/Waybiller"));
    // The named value is read straight from the ini file, which shows that it sits under its own
    // name in the same section as the default value.
    EXPECT_EQ(IniFile::readString(RegistryFile(), RegSection(RegRoot::LocalMachine, key), QStringLiteral("Path")),
              QStringLiteral("/opt/jhb"));
}

}  // namespace
