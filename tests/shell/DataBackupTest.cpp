#include "CDataBackup.h"
#include "HeadlessMainServices.h"
#include "RegistryValue.h"
#include "ShopCopy.h"
#include "TempProgramFolder.h"

#include <IniFile.h>
#include <ScopedTransaction.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qint64 kDay = 24 * 3600;

// A program folder with a small data.db, a backup root inside it (set in
// QVMain.ini) and the services' clock at a fixed time.
class DataBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"),
                                         QStringLiteral("Root"), folder.file(QStringLiteral("备份"))));
        WriteRows(3);
        main = std::make_unique<HeadlessMainServices>();
        main->SetClock([this] { return now; });
        backups = folder.file(QStringLiteral("备份/jhbData/"));
    }

    void WriteRows(int count)
    {
        CppSQLite3DB db;
        db.open(folder.file(QStringLiteral("data.db")));
        db.execDML(QStringLiteral("CREATE TABLE IF NOT EXISTS Products (ID INTEGER PRIMARY KEY, Name TEXT)"));
        for (int i = 0; i < count; ++i)
            db.execDML(QStringLiteral("INSERT INTO Products (Name) VALUES (?)"), {QStringLiteral("货品%1").arg(i)});
        db.close();
        // The rest of what makes it a shop's file, as a copy must show.
        ShopCopy::Write(folder.file(QStringLiteral("data.db")), 0);
    }

    [[nodiscard]] static int RowsIn(const QString& file)
    {
        CppSQLite3DB copy;
        copy.open(file);
        return copy.execScalar(QStringLiteral("SELECT COUNT(*) FROM Products"));
    }

    // A file of the backup folder written that many seconds before now.
    void Plant(const QString& name, qint64 ageSeconds)
    {
        ASSERT_TRUE(QDir().mkpath(backups));
        QFile f(backups + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }

    [[nodiscard]] QString RegistryPath() const
    {
        return IniFile::readString(RegistryFile(),
                                   RegSection(RegRoot::CurrentUser, QStringLiteral("Software\\QvMainData")),
                                   QStringLiteral("path"));
    }

    TempProgramFolder folder;
    std::unique_ptr<HeadlessMainServices> main;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 30, 0)};
    QString backups;
};

TEST_F(DataBackupTest, CopiesAreNamedByKindAndDayAndTheRegistryNamesTheNewest)
{
    EXPECT_EQ(main->BackupFolder(), backups);
    ASSERT_TRUE(main->BackupOnStart());
    const QString onStart = backups + QStringLiteral("dataOn_20240305.db");
    EXPECT_EQ(RowsIn(onStart), 3);
    EXPECT_EQ(RegistryPath(), onStart);

    WriteRows(2);
    ASSERT_TRUE(main->BackupOnExit());
    const QString onExit = backups + QStringLiteral("data_20240305.db");
    EXPECT_EQ(RowsIn(onExit), 5);
    EXPECT_EQ(RegistryPath(), onExit);
    // Both kinds of the day side by side; a second start that day replaces
    // the first start-up copy.
    EXPECT_EQ(RowsIn(onStart), 3);
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_EQ(RowsIn(onStart), 5);
    EXPECT_FALSE(QFile::exists(onStart + QStringLiteral(".part")));
}

TEST_F(DataBackupTest, PruningKeepsSevenDaysOtherFilesAndTheNewestOfEachKind)
{
    struct Case {
        const char* name;
        qint64 age;
        bool kept;
    };
    const Case cases[] = {
        {"dataOn_20240227.db", 7 * kDay + 1, false},  // a second too old
        {"dataOn_20240226.db", 7 * kDay, true},       // exactly seven days
        {"data_20240101.db", 60 * kDay, false},       // an older exit copy
        {"data_20240201.db", 33 * kDay, true},        // the newest exit copy
        {"old.dbx", 8 * kDay, false},                 // ".db" in the name
        {"notes.txt", 90 * kDay, true},
        {"dataOn_20240304.db.part", 8 * kDay, false},  // a broken-off copy
    };
    for (const Case& c : cases)
        Plant(QString::fromUtf8(c.name), c.age);
    ASSERT_TRUE(QDir().mkpath(backups + QStringLiteral("旧的.db")));

    ASSERT_TRUE(main->BackupOnStart());
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(backups + QString::fromUtf8(c.name)), c.kept) << c.name;
    EXPECT_TRUE(QFileInfo(backups + QStringLiteral("旧的.db")).isDir());
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("dataOn_20240305.db")));
}

TEST_F(DataBackupTest, OnlyCopyOfAKindStaysHoweverOld)
{
    Plant(QStringLiteral("dataOn_20230101.db"), 400 * kDay);
    EXPECT_EQ(main->PruneOldBackups(), 0);
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("dataOn_20230101.db")));
}

TEST_F(DataBackupTest, FailedCopyPrunesNothingAndKeepsTheDaysCopy)
{
    ASSERT_TRUE(main->BackupOnStart());
    const QString good = backups + QStringLiteral("dataOn_20240305.db");
    Plant(QStringLiteral("data_20240101.db"), 60 * kDay);
    Plant(QStringLiteral("data_20240102.db"), 59 * kDay);

    // data.db damaged: no copy, nothing pruned, the good copy and the
    // registry value stay.
    QFile data(folder.file(QStringLiteral("data.db")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    data.write(QByteArray(4096, 'z'));
    data.close();
    EXPECT_FALSE(main->BackupOnStart());
    EXPECT_EQ(RowsIn(good), 3);
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("data_20240101.db")));
    EXPECT_EQ(RegistryPath(), good);
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("备份系统数据出错！")));

    // No data.db at all (a first start): nothing copied, nothing said.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("data.db"))));
    const qsizetype logBefore = folder.logText().size();
    EXPECT_FALSE(main->BackupOnExit());
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("data_20240101.db")));
    EXPECT_EQ(folder.logText().size(), logBefore);
}

TEST_F(DataBackupTest, CopyTakenDuringAnOpenTransactionIsConsistent)
{
    CppSQLite3DB writer;
    writer.open(folder.file(QStringLiteral("data.db")));
    ScopedTransaction open(writer);
    for (int i = 0; i < 50; ++i)
        writer.execDML(QStringLiteral("INSERT INTO Products (Name) VALUES ('未提交')"));

    ASSERT_TRUE(main->BackupOnStart());
    const QString copy = backups + QStringLiteral("dataOn_20240305.db");
    QString error;
    EXPECT_TRUE(CDataBackup::QuickCheck(copy, error)) << error.toStdString();
    EXPECT_EQ(RowsIn(copy), 3);
    open.commit();
}

TEST(DataBackupRootTest, DefaultRootIsTheHomeFolder)
{
    TempProgramFolder folder;
    HeadlessMainServices main;
    EXPECT_EQ(main.BackupFolder(), QDir::homePath() + QStringLiteral("/jhbData/"));
}

}  // namespace
