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
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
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
        backups = main->BackupFolder();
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

    [[nodiscard]] static QString Label(const QString& copies)
    {
        QFile f(copies + QStringLiteral("ProgramFolder.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TempProgramFolder folder;
    std::unique_ptr<HeadlessMainServices> main;
    QDateTime now{QDate(2024, 3, 5), QTime(9, 30, 0)};
    QString backups;
};

TEST_F(DataBackupTest, CopiesAreNamedByKindAndDayAndTheRegistryNamesTheNewest)
{
    ASSERT_TRUE(main->BackupOnStart());
    const QString onStart = backups + QStringLiteral("dataOn_20240305.db");
    EXPECT_EQ(RowsIn(onStart), 3);
    EXPECT_EQ(RegistryPath(), onStart);

    WriteRows(2);
    ASSERT_TRUE(main->BackupOnExit());
    const QString onExit = backups + QStringLiteral("data_20240305.db");
    EXPECT_EQ(RowsIn(onExit), 5);
    EXPECT_EQ(RegistryPath(), onExit);
    // Both kinds of the day side by side; a second start that day, of a
    // changed file, replaces the first start-up copy.
    EXPECT_EQ(RowsIn(onStart), 3);
    WriteRows(1);
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_EQ(RowsIn(onStart), 6);
    EXPECT_FALSE(QFile::exists(onStart + QStringLiteral(".part")));
}

// A start copies data.db only when it changed since the newest checked copy
// of either kind; the record of that copy speaks only for a file in the
// state it recorded.
TEST_F(DataBackupTest, StartCopiesOnlyAFileChangedSinceTheNewestCopy)
{
    const QString data = folder.file(QStringLiteral("data.db"));
    struct Case {
        const char* what;
        std::function<void()> change;
        bool copied;
    };
    const Case cases[] = {
        {"the same file", [] {}, false},
        {"one committed write of the same size",
         [&] {
             CppSQLite3DB db;
             db.open(data);
             db.execDML(QStringLiteral("UPDATE Products SET Name='货品X' WHERE ID=1"));
         },
         true},
        {"another size", [&] { WriteRows(200); }, true},
        // Bytes changed behind the engine's back, the times set back: the
        // status-change time still tells.
        {"bytes changed outside the engine, its times set back",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &before), 0);
             QFile f(data);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The header's application id: nothing reads it.
             ASSERT_TRUE(f.seek(71));
             f.write("\x7f");
             f.close();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data).constData(), times, 0), 0);
         },
         true},
        {"a -wal file beside it",
         [&] {
             QFile wal(data + QStringLiteral("-wal"));
             ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(data + QStringLiteral("-wal"));
        // The newest copy: last night's exit copy.
        ASSERT_TRUE(main->BackupOnExit());
        const QString exitCopy = backups + QStringLiteral("data_") + now.toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral(".db");
        c.change();
        now = now.addDays(1);
        const QString startCopy = backups + QStringLiteral("dataOn_") + now.toString(QStringLiteral("yyyyMMdd")) +
                                  QStringLiteral(".db");
        ASSERT_TRUE(main->BackupOnStart());
        EXPECT_EQ(QFile::exists(startCopy), c.copied);
        EXPECT_EQ(RegistryPath(), c.copied ? startCopy : exitCopy);
        now = now.addDays(1);
    }
    QFile::remove(data + QStringLiteral("-wal"));
    // A copy the record named that was replaced since speaks for nothing.
    ASSERT_TRUE(main->BackupOnExit());
    const QString exitCopy =
        backups + QStringLiteral("data_") + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".db");
    ShopCopy::Write(exitCopy, 1);
    now = now.addDays(1);
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("dataOn_") + now.toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral(".db")));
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
        // The copies taken before a restore: a kind of data.db's own.
        {"dataRestore_20240101_080000.db", 64 * kDay, false},
        {"dataRestore_20240120_080000_2.db", 45 * kDay, true},  // the newest of them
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

TEST_F(DataBackupTest, EmptyOrForeignFileIsNeverCopiedAndCostsNoCopy)
{
    // Two old good copies of the shop; the older one holds more bills.
    ASSERT_TRUE(QDir().mkpath(backups));
    const struct {
        const char* name;
        int bills;
        qint64 age;
    } planted[] = {{"data_20240101.db", 40, 60 * kDay}, {"dataOn_20240102.db", 12, 59 * kDay}};
    for (const auto& p : planted) {
        ShopCopy::Write(backups + QLatin1String(p.name), p.bills);
        QFile f(backups + QLatin1String(p.name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(-p.age), QFileDevice::FileModificationTime));
    }
    const QString data = folder.file(QStringLiteral("data.db"));
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"empty", [&] { ASSERT_TRUE(QFile::resize(data, 0)); }},
        {"foreign database", [&] {
             ASSERT_TRUE(QFile::remove(data));
             CppSQLite3DB other;
             other.open(data);
             other.execDML(QStringLiteral("CREATE TABLE Notes (x)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_FALSE(main->BackupOnStart());
        EXPECT_FALSE(main->BackupOnExit());
        EXPECT_FALSE(QFile::exists(backups + QStringLiteral("dataOn_20240305.db")));
        EXPECT_FALSE(QFile::exists(backups + QStringLiteral("data_20240305.db")));
        EXPECT_EQ(ShopCopy::SaleBills(backups + QStringLiteral("data_20240101.db")), 40);
        EXPECT_EQ(ShopCopy::SaleBills(backups + QStringLiteral("dataOn_20240102.db")), 12);
    }
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("备份系统数据出错！备份文件中没有表 SaleBills")));
}

TEST_F(DataBackupTest, PruningSparesTheLastCopyWithMoreBillsThanTheNewOne)
{
    // data.db lost most of its bills (3 left). Of the old copies the
    // newest good one with more bills stays; older ones, one with fewer
    // bills and a damaged one go by age.
    ShopCopy::Write(folder.file(QStringLiteral("data.db")), 3);
    ASSERT_TRUE(QDir().mkpath(backups));
    struct Case {
        const char* name;
        int bills;  // -1: a damaged file
        qint64 age;
        bool kept;
    };
    const Case cases[] = {
        {"dataOn_20240101.db", 40, 60 * kDay, false},  // more bills, but a newer one has more too
        {"dataOn_20240110.db", 30, 55 * kDay, true},   // the last good copy with more bills
        {"dataOn_20240115.db", -1, 50 * kDay, false},  // newer, but damaged
        {"dataOn_20240120.db", 2, 45 * kDay, false},   // fewer bills than the new copy
    };
    for (const Case& c : cases) {
        const QString path = backups + QLatin1String(c.name);
        if (c.bills >= 0) {
            ShopCopy::Write(path, c.bills);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(-c.age), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(main->BackupOnStart());
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(backups + QLatin1String(c.name)), c.kept) << c.name;
    // Three more starts a day apart keep it.
    for (int day = 1; day <= 3; ++day) {
        now = now.addDays(1);
        ASSERT_TRUE(main->BackupOnStart());
    }
    EXPECT_EQ(ShopCopy::SaleBills(backups + QStringLiteral("dataOn_20240110.db")), 30);
}

TEST_F(DataBackupTest, SyscfgIsCopiedBesideDataDbUnderTheSameChecks)
{
    const QString syscfg = folder.file(QStringLiteral("syscfg"));
    // Without the usage table it is no copy worth keeping.
    {
        CppSQLite3DB db;
        db.open(syscfg);
        db.execDML(QStringLiteral("CREATE TABLE Other (x)"));
    }
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("syscfgOn_20240305.db")));
    ShopCopy::Write(syscfg, 0, {QStringLiteral("OperateInfo")});
    ASSERT_TRUE(main->BackupOnStart());
    ASSERT_TRUE(main->BackupOnExit());
    QString error;
    for (const char* name : {"syscfgOn_20240305.db", "syscfg_20240305.db"})
        EXPECT_TRUE(CDataBackup::IsGoodCopy(backups + QLatin1String(name), QStringLiteral("syscfg"), nullptr, error))
            << name << error.toStdString();
    // The registry names the copy of data.db.
    EXPECT_EQ(RegistryPath(), backups + QStringLiteral("data_20240305.db"));
}

TEST_F(DataBackupTest, EachDatabaseKeepsTheNewestCopyOfItsOwnKinds)
{
    ShopCopy::Write(folder.file(QStringLiteral("syscfg")), 0, {QStringLiteral("OperateInfo")});
    ASSERT_TRUE(QDir().mkpath(backups));
    for (const QString& name : {QStringLiteral("syscfg_20240101.db"), QStringLiteral("data_20240101.db")}) {
        if (name.startsWith(QStringLiteral("syscfg")))
            ShopCopy::Write(backups + name, 0, {QStringLiteral("OperateInfo")});
        else
            ShopCopy::Write(backups + name, 0);
        QFile f(backups + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(-60 * kDay), QFileDevice::FileModificationTime));
    }
    // Start-up copies are another kind: both old exit copies stay.
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("syscfg_20240101.db")));
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("data_20240101.db")));
    // A new exit copy of each replaces it as the newest of its kind.
    ASSERT_TRUE(main->BackupOnExit());
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("syscfg_20240101.db")));
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("data_20240101.db")));
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("syscfg_20240305.db")));
}

TEST_F(DataBackupTest, CopiesAndTheirFolderAreTheOwnersAlone)
{
    // A folder an older version left open to everyone is closed again.
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_TRUE(QFile::setPermissions(backups, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
    ShopCopy::Write(folder.file(QStringLiteral("syscfg")), 0, {QStringLiteral("OperateInfo")});
    ASSERT_TRUE(main->BackupOnStart());
    ASSERT_TRUE(main->BackupOnExit());
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(backups), 0700);
    for (const char* name : {"dataOn_20240305.db", "data_20240305.db", "syscfgOn_20240305.db", "syscfg_20240305.db"})
        EXPECT_EQ(mode(backups + QLatin1String(name)), 0600) << name;
    // A second copy of the day replaces the first and stays owner-only.
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_EQ(mode(backups + QStringLiteral("dataOn_20240305.db")), 0600);
    // So is a file put back from a copy.
    const QString restored = folder.file(QStringLiteral("restored.db"));
    QString error;
    ASSERT_TRUE(CDataBackup::OnlineBackup(backups + QStringLiteral("data_20240305.db"), restored, error))
        << error.toStdString();
    EXPECT_EQ(mode(restored), 0600);
}

TEST_F(DataBackupTest, ProgramFoldersUnderOneRootKeepTheirCopiesApart)
{
    const QString root = folder.file(QStringLiteral("备份/jhbData/"));
    // A second shop, its backups under the same root.
    auto other = std::make_unique<TempProgramFolder>();
    ASSERT_TRUE(IniFile::writeString(other->file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"),
                                     QStringLiteral("Root"), folder.file(QStringLiteral("备份"))));
    ShopCopy::Write(other->file(QStringLiteral("data.db")), 7);
    HeadlessMainServices second;
    second.SetClock([this] { return now; });
    const QString theirs = second.BackupFolder();
    ASSERT_NE(theirs, backups);
    for (const QString& copies : {backups, theirs}) {
        EXPECT_TRUE(copies.startsWith(root)) << copies.toStdString();
        EXPECT_EQ(copies.count(QLatin1Char('/')), root.count(QLatin1Char('/')) + 1) << copies.toStdString();
    }

    ASSERT_TRUE(main->BackupOnStart());
    // Made here, the folder of all program folders is the owner's alone too.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(root).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    Plant(QStringLiteral("dataOn_20240101.db"), 60 * kDay);
    Plant(QStringLiteral("dataOn_20240102.db"), 59 * kDay);
    ASSERT_TRUE(second.BackupOnStart());
    // The same day's copies of each shop stand side by side, and the second
    // shop's pruning took none of the first's old copies.
    EXPECT_EQ(RowsIn(backups + QStringLiteral("dataOn_20240305.db")), 3);
    EXPECT_EQ(ShopCopy::SaleBills(theirs + QStringLiteral("dataOn_20240305.db")), 7);
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("dataOn_20240101.db")));
    EXPECT_TRUE(QFile::exists(backups + QStringLiteral("dataOn_20240102.db")));
    // Its own pruning does.
    ASSERT_TRUE(main->BackupOnStart());
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("dataOn_20240101.db")));
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("dataOn_20240102.db")));
    // Each folder names the program folder it belongs to.
    EXPECT_EQ(Label(backups), QDir(folder.path()).absolutePath() + QLatin1Char('\n'));
    EXPECT_EQ(Label(theirs), QDir(other->path()).absolutePath() + QLatin1Char('\n'));
    // The folder every program folder shared before is searched for a
    // copy to restore, never written.
    EXPECT_EQ(main->BackupFolders(), (QStringList{backups, root}));
    EXPECT_TRUE(QDir(root).entryList(QDir::Files).isEmpty());
}

TEST_F(DataBackupTest, EveryCopyOfAWalModeFileIsInRollbackMode)
{
    const QString data = folder.file(QStringLiteral("data.db"));
    // As an older copy of the program leaves it, still open: rows in the -wal.
    CppSQLite3DB older;
    older.open(data);
    ASSERT_EQ(older.execScalarStr(QStringLiteral("pragma journal_mode=wal")), QStringLiteral("wal"));
    older.execDML(QStringLiteral("INSERT INTO Products (Name) VALUES ('货品W')"));
    const CDataBackup keeper = main->Backups(QStringLiteral("data.db"));
    const struct {
        const char* what;
        std::function<QString(QString&)> copy;  // the copy made, "" on failure
    } cases[] = {
        {"start-up copy",
         [&](QString& error) {
             QString path;
             return keeper.Copy(CDataBackup::Kind::Startup, path, error) ? path : QString();
         }},
        {"exit copy",
         [&](QString& error) {
             QString path;
             return keeper.Copy(CDataBackup::Kind::Exit, path, error) ? path : QString();
         }},
        {"copy kept before a restore",
         [&](QString& error) {
             QString path;
             return keeper.KeepBeforeRestore(path, error) ? path : QString();
         }},
        {"cloud staging copy",
         [&](QString& error) {
             const QString path = folder.file(QStringLiteral("staging.db"));
             return CDataBackup::OnlineBackup(data, path, error) ? path : QString();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const QString copy = c.copy(error);
        ASSERT_FALSE(copy.isEmpty()) << error.toStdString();
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(20).mid(18, 2), QByteArray("\1\1"));
        f.close();
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-shm")));
        EXPECT_EQ(RowsIn(copy), 4);
    }
}

TEST(DataBackupRootTest, DefaultRootIsTheHomeFolder)
{
    TempProgramFolder folder;
    HeadlessMainServices main;
    const QString root = QDir::homePath() + QStringLiteral("/jhbData/");
    EXPECT_TRUE(main.BackupFolder().startsWith(root)) << main.BackupFolder().toStdString();
    EXPECT_EQ(main.BackupFolders().value(1), root);
}

}  // namespace
