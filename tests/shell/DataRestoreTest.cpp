// The restore service: it takes only a whole shop of its version (an older
// one once upgraded), reads the chosen file once, and refuses at once what
// is no regular file or is the shop's own data file.
#include "CDataBackup.h"
#include "CDataRestore.h"
#include "SchemaTables.h"
#include "ShellFixture.h"
#include "ShopCopy.h"
#include "UnblockedFifo.h"
#include "UpgradeScript.h"

#include <CSysBLL.h>
#include <IniFile.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Outcome = CDataRestore::Outcome;

// The copies of replaced data a restore kept, finished or not, anywhere
// below the folder.
QStringList KeptCopies(const QString& folder)
{
    // Only bare file names are collected, not paths, so callers compare them with the fileName()
    // of a kept copy. Hidden files and subfolders are searched too, so a leftover copy cannot be
    // missed for where it lies.
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(QLatin1String("dataRestore_")))
            found << name;
    }
    return found;
}

const QString kProgram = QStringLiteral("2.0.0.0");

// Each test works with three kinds of file in one folder: data.db, which a restore replaces,
// shop.db, an untouched copy of it from the start, and the files in bk that are offered to the
// service. The backups are made from shop.db, so an earlier restore in the same test cannot leak
// into them.
class DataRestoreTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // Written before the base SetUp runs, so that whatever it starts already finds this Root
        // in the ini file.
        IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("BACKUP"),
                             QStringLiteral("Root"), folder.path());
        ShellFixture::SetUp();
        // The shop is of the program's version, as after a start.
        db.execDML(QStringLiteral("update SystemInfo set Version=?"), {kProgram});
        QDir().mkpath(folder.file(QStringLiteral("bk")));
        ASSERT_TRUE(QFile::copy(dataFile(), shop()));
    }
    // The shop as it was at the start, which the backups are made of.
    [[nodiscard]] QString shop() const { return folder.file(QStringLiteral("shop.db")); }
    [[nodiscard]] QString dataFile() const { return folder.file(QStringLiteral("data.db")); }
    // The hash covers the raw bytes, so a refusal passes only if data.db was not rewritten at all,
    // not even with equal rows. The open is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    [[nodiscard]] QByteArray dataHash() const
    {
        QFile f(dataFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // A backup of the shop with that version and a marker row in one of
    // the program's tables.
    QString makeBackup(const QString& name, const QString& version, const QString& marker)
    {
        // QFile::copy does not overwrite, so a test needs a new name for each backup; the loops
        // number theirs for that reason.
        const QString path = folder.file(QStringLiteral("bk/") + name);
        EXPECT_TRUE(QFile::copy(shop(), path));
        CppSQLite3DB copy;
        copy.open(path);
        copy.execDML(QStringLiteral("update SystemInfo set Version=?"), {version});
        // The old rows go first, so the marker is the only row and marker() can read it without a
        // filter.
        copy.execDML(QStringLiteral("delete from SearchHistory"));
        copy.execDML(QStringLiteral("insert into SearchHistory (Keyword) values (?)"), {marker});
        return path;
    }
    // Opens the file by its path, on a connection that ends with the function, so the file is
    // closed again when it is handed to a restore.
    static void dropPrice(const QString& path)
    {
        CppSQLite3DB c;
        c.open(path);
        c.execDML(QStringLiteral("alter table SaleBillItems drop column Price"));
    }
    // Reads over the fixture's own connection, so after a restore it also shows that this
    // connection sees the new data.
    [[nodiscard]] QString marker() { return db.execScalarStr(QStringLiteral("select Keyword from SearchHistory")); }
    [[nodiscard]] int priceColumns()
    {
        return db.execScalar(
            QStringLiteral("select count(*) from pragma_table_info('SaleBillItems') where name='Price'"));
    }
};

// Offers files in turn to the same shop. A refused one must leave data.db byte for byte as it was;
// a restored one must bring its marker and end with the full schema.
TEST_F(DataRestoreTest, OnlyAFileWithTheWholeSchemaOfItsVersionIsRestored)
{
    // The older version lacked the column that its upgrade script adds.
    QDir().mkpath(folder.file(QStringLiteral("scripts")));
    WriteUpgradeScript(folder.file(QStringLiteral("scripts/1.5.0.0.sql")),
                       QStringLiteral("alter table SaleBillItems add column Price NUMERIC(10,4) DEFAULT 0;"));
    const struct {
        const char* name;
        // Called in the loop, so each file is made only when its case's turn comes.
        std::function<QString()> make;
        const char* refusal;  // nullptr: restored, its marker in the data
    } cases[] = {
        {"four one-column tables",
         [this] {
             const QString path = folder.file(QStringLiteral("bk/four.bak"));
             CppSQLite3DB c;
             c.open(path);
             // SystemInfo is the fourth table and is created apart, because it needs a Version
             // column for the file to pass as one of this program's version.
             for (const char* table : {"SaleBills", "PurBills", "Products"})
                 c.execDML(QStringLiteral("create table %1 (BillCode text)").arg(QLatin1String(table)));
             c.execDML(QStringLiteral("create table SystemInfo (Version text)"));
             c.execDML(QStringLiteral("insert into SystemInfo values (?)"), {kProgram});
             return path;
         },
         "备份文件含有本程序没有的表定义（表 SaleBills）"},
        {"only the four tables every copy holds",
         [this] {
             const QString path = folder.file(QStringLiteral("bk/four-whole.bak"));
             ShopCopy::Write(path, 0);
             CppSQLite3DB c;
             c.open(path);
             // With the program's own version set, the missing table is the one reason left to
             // refuse the file.
             c.execDML(QStringLiteral("update SystemInfo set Version=?"), {kProgram});
             return path;
         },
         "备份文件缺少表 Account"},
        {"a column dropped",
         [this] {
             const QString path = makeBackup(QStringLiteral("dropped.bak"), kProgram, QStringLiteral("dropped"));
             dropPrice(path);
             return path;
         },
         "备份文件缺少表 SaleBillItems 的列 Price"},
        {"an older version's whole file",
         [this] {
             const QString path = makeBackup(QStringLiteral("older.bak"), QStringLiteral("1.0.0.1"),
                                             QStringLiteral("older"));
             dropPrice(path);
             return path;
         },
         nullptr},
        {"a newer one",
         [this] { return makeBackup(QStringLiteral("newer.bak"), QStringLiteral("2.0.1.0"), QStringLiteral("newer")); },
         "数据文件版本高于本程序（文件 2.0.1.0，本程序 2.0.0.0），请先升级钧衡簿"},
        {"a good backup", [this] { return makeBackup(QStringLiteral("good.bak"), kProgram, QStringLiteral("good")); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.make();
        // Taken anew for each case, since a restored case changes data.db and a hash from before
        // the loop would no longer fit.
        const QByteArray before = dataHash();
        // A new service for each case keeps the refusal and error texts of one file from showing
        // up in the next.
        CDataRestore service(*main, kProgram);
        const Outcome outcome = service.Restore(file);
        if (c.refusal) {
            EXPECT_EQ(outcome, Outcome::NotABackup);
            EXPECT_EQ(service.Refusal(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(dataHash(), before);
            continue;
        }
        ASSERT_EQ(outcome, Outcome::Restored) << service.Refusal().toStdString() << service.Error().toStdString();
        // This works because the restored cases use their file's base name as marker: older.bak
        // holds "older", good.bak holds "good".
        EXPECT_EQ(marker(), QFileInfo(file).baseName());
        // An older file is upgraded: the column its version lacked is there.
        EXPECT_EQ(priceColumns(), 1);
    }
    // The private copies of the check went with it.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries).isEmpty());
}

// The files here have every table the program needs, plus or changed by something that would act
// later: triggers, a check, an index, a view or another column type. Each must be refused by the
// name of what is foreign in it.
TEST_F(DataRestoreTest, AFileWithMoreSchemaThanTheProgramsIsRefused)
{
    // An older file goes through the upgrade, which updates SystemInfo.
    QDir().mkpath(folder.file(QStringLiteral("scripts")));
    // Setting Field5 to itself changes no value, yet it is an update and would fire the trigger on
    // SystemInfo in the second case. That trigger would then delete the bills in the middle of the
    // upgrade.
    WriteUpgradeScript(folder.file(QStringLiteral("scripts/1.5.0.0.sql")),
                       QStringLiteral("update SystemInfo set Field5 = Field5;"));
    // Builds a SaleBills that differs from the program's by one rule only. chop(1) takes off the
    // closing bracket, so the create text must end with it; the added text closes both the CHECK
    // and the table.
    QString ruled = SchemaTables::get(u"SaleBills").create;
    ruled.chop(1);
    ruled += QStringLiteral(", CHECK (BillDate < '2026-12-15'))");
    const struct {
        const char* name;
        const char* version;
        // Run in order on the finished backup; the rebuilt table needs this, since it renames,
        // creates, copies and drops.
        QStringList statements;
        const char* refusal;
    } cases[] = {
        {"a sale deletes the products", "2.0.0.0",
         {QStringLiteral("create trigger wipe after insert on SaleBills begin delete from Products; end")},
         "备份文件含有本程序没有的触发器 wipe"},
        {"the upgrade of an older file deletes the bills", "1.0.0.1",
         {QStringLiteral("create trigger wipe after update on SystemInfo begin delete from SaleBills; end")},
         "备份文件含有本程序没有的触发器 wipe"},
        {"every save fails", "2.0.0.0",
         {QStringLiteral("create trigger stop before insert on SaleBills begin select raise(abort, 'no'); end")},
         "备份文件含有本程序没有的触发器 stop"},
        {"a rule on a rebuilt SaleBills", "2.0.0.0",
         {QStringLiteral("alter table SaleBills rename to OldSaleBills"), ruled,
          QStringLiteral("insert into SaleBills select * from OldSaleBills"), QStringLiteral("drop table OldSaleBills")},
         "备份文件含有本程序没有的表定义（表 SaleBills）"},
        {"an extra partial unique index", "2.0.0.0",
         {QStringLiteral("create unique index OneCode on SaleBills(BillCode) where BillCode <> ''")},
         "备份文件含有本程序没有的索引 OneCode"},
        {"a view in place of a table", "2.0.0.0",
         {QStringLiteral("drop table Stocks"), QStringLiteral("create view Stocks as select * from SaleBills")},
         "备份文件含有本程序没有的视图 Stocks"},
        {"a changed column type", "1.0.0.1",
         {QStringLiteral("alter table SaleBillItems drop column Price"),
          QStringLiteral("alter table SaleBillItems add column Price TEXT")},
         "备份文件含有本程序没有的表定义（表 SaleBillItems）"},
    };
    // One hash serves the whole loop, because no case here may change the data.
    const QByteArray before = dataHash();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file =
            makeBackup(QStringLiteral("hostile%1.bak").arg(++n), QString::fromLatin1(c.version), QStringLiteral("x"));
        {
            // The inner block closes the connection before Restore opens the file, so the service
            // finds the changes complete.
            CppSQLite3DB copy;
            copy.open(file);
            // The bills go in before the statements: the trigger named stop would otherwise abort
            // these inserts and the case would never reach the restore.
            for (int i = 0; i < 40; ++i)
                copy.execDML(QStringLiteral("insert into SaleBills (BillCode) values (?)"), {QStringLiteral("XS%1").arg(i)});
            for (const QString& sql : c.statements)
                copy.execDML(sql);
        }
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(file), Outcome::NotABackup) << service.Error().toStdString();
        EXPECT_EQ(service.Refusal(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(dataHash(), before);
    }
}

TEST_F(DataRestoreTest, WhatIsNoRegularFileOrIsTheShopsOwnIsRefusedAtOnce)
{
    // Opening a pipe for reading normally waits for a writer, so the service has to judge the kind
    // of file before it reads from it.
    const UnblockedFifo fifo(folder.file(QStringLiteral("bk/pipe.bak")));
    ASSERT_TRUE(fifo.made());
    // The folder ends in .db, so its name alone would pass for a database.
    const QString folderNamedDb = folder.file(QStringLiteral("bk/folder.db"));
    QDir().mkpath(folderNamedDb);
    const QString link = folder.file(QStringLiteral("bk/link.db"));
    // The link's path differs from data.db's, so comparing the two paths as text would not be
    // enough; what the link leads to counts.
    ASSERT_TRUE(QFile::link(dataFile(), link));
    const QString notAFile = QStringLiteral("不是普通文件（文件夹、管道或设备）");
    const QString shopData = QStringLiteral("这是本店正在使用的数据文件");
    const struct {
        QString file;
        QString refusal;
    } cases[] = {
        {folder.file(QStringLiteral("bk/pipe.bak")), notAFile},
        {folderNamedDb, notAFile},
        {QStringLiteral("/dev/null"), notAFile},
        {dataFile(), shopData},
        {link, shopData},
    };
    const QByteArray before = dataHash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(c.file), Outcome::NotABackup) << service.Error().toStdString();
        EXPECT_EQ(service.Refusal(), c.refusal);
        // RefusedText puts the caller's subject in front of the reason and ends by telling the
        // owner that the data is unchanged, which the hash below confirms.
        EXPECT_EQ(service.RefusedText(QStringLiteral("所选文件")),
                  QStringLiteral("所选文件不能恢复：%1。\n原数据未改变。").arg(c.refusal));
        EXPECT_EQ(dataHash(), before);
    }
}

// A u32 of the database header, as the engine writes it (big-endian).
void WriteHeaderNumber(const QString& path, qint64 at, quint32 value)
{
    // ReadWrite keeps the file's content; WriteOnly alone would empty it. An ASSERT that fails
    // here leaves only this function, not the test that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    // Each cast keeps the lowest 8 bits of the shifted value, so 0x80000000 is written as 80 00 00
    // 00.
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    f.write(bytes, 4);
}

TEST_F(DataRestoreTest, AFileTheEngineReadsOtherwiseThanItsBytesOrTooLargeIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* name;
        // Gets the path of a good backup and spoils it in place. The 4 GiB case leaves the page
        // count in the header as it was, so the file ends up larger than the database it
        // describes.
        std::function<void(const QString&)> spoil;
        // Only the start is compared because the disk space text goes on with the free space,
        // which differs from machine to machine.
        const char* refusal;  // the start of it
    } cases[] = {
        {"left by a writer killed mid-transaction",
         [](const QString& path) {
             // A writer whose changes spilled into the file, copied with its
             // journal as a kill would leave them.
             const QString writing = path + QStringLiteral(".writing");
             // The writer works under another name, so that the file and journal copied back under
             // the chosen name are a still pair with no connection open on them.
             ASSERT_TRUE(QFile::rename(path, writing));
             CppSQLite3DB db;
             db.open(writing);
             // With room for one page in the cache, the engine must write changed pages to the
             // file before the commit. The 300 rows of 3000 random bytes, some 900 kB, make sure
             // that it does.
             db.execDML(QStringLiteral("pragma cache_size=1"));
             db.execDML(QStringLiteral("begin transaction;"));
             for (int i = 0; i < 300; ++i)
                 db.execDML(QStringLiteral("insert into SaleBills (BillCode, Remark) values (?, randomblob(3000))"),
                            {QStringLiteral("XS%1").arg(i)});
             // Both copies must be taken before the rollback, which undoes the changes in the file
             // and finishes with the journal.
             ASSERT_TRUE(QFile::copy(writing, path));
             ASSERT_TRUE(QFile::copy(writing + QStringLiteral("-journal"), path + QStringLiteral("-journal")));
             db.execDML(QStringLiteral("rollback"));
         },
         "文件有一次未完成的写入（旁边留有同名的 -journal 文件）"},
        {"padded sparse to 4 GiB",
         [](const QString& path) { ASSERT_TRUE(QFile(path).resize(qint64(4) << 30)); },
         "文件比其中的数据库大，不是完整的数据库文件"},
        {"a database larger than the disk",
         [](const QString& path) {
             CppSQLite3DB db;
             db.open(path);
             // The page size is read from the file rather than assumed, and the connection is
             // closed before the bytes are changed beneath it.
             const qint64 pageSize = db.execScalar(QStringLiteral("pragma page_size"));
             db.close();
             // 8 TiB in pages: with 4096-byte pages that is 2147483648, which still fits the
             // unsigned 32-bit header field. 8 TiB is 8388608 MB, and two copies make the 16777216
             // MB of the refusal.
             const qint64 pages = (qint64(8) << 40) / pageSize;
             // Offset 28 of an SQLite header holds the database size in pages. The file is then
             // grown to the same size, or it would not match its header and be refused for that
             // instead of for the disk space.
             WriteHeaderNumber(path, 28, quint32(pages));
             ASSERT_TRUE(QFile(path).resize(pages * pageSize));
         },
         // Two copies of it lie in the program folder at once.
         "磁盘空间不足：恢复需要 16777216 MB，程序文件夹所在的磁盘只有"},
    };
    const QByteArray before = dataHash();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeBackup(QStringLiteral("spoilt%1.bak").arg(++n), kProgram, QStringLiteral("x"));
        c.spoil(file);
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(file), Outcome::NotABackup) << service.Error().toStdString();
        EXPECT_TRUE(service.Refusal().startsWith(QString::fromUtf8(c.refusal))) << service.Refusal().toStdString();
        EXPECT_EQ(dataHash(), before);
        // Checked in each round, so a working copy left behind is blamed on the case that left it.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries).isEmpty());
    }
}

TEST_F(DataRestoreTest, TheBillsOfAWalFileAreRestoredAndTheDataStaysInRollbackMode)
{
    const QString file = makeBackup(QStringLiteral("wal.bak"), kProgram, QStringLiteral("wal"));
    // Counted before the switch to WAL, so the 30 new bills can be told from those the shop
    // already had.
    const int bills = ShopCopy::SaleBills(file);
    {
        CppSQLite3DB wal;
        wal.open(file);
        EXPECT_EQ(wal.execScalarStr(QStringLiteral("pragma journal_mode=wal")), QStringLiteral("wal"));
        for (int i = 0; i < 30; ++i)
            wal.execDML(QStringLiteral("insert into SaleBills (BillCode) values (?)"), {QStringLiteral("XS%1").arg(i)});
        // As a program that still has it open leaves it: the bills in the -wal.
        sqlite3_db_config(wal.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    // Guards the premise: with an empty -wal the restore would pass without having read one.
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    CDataRestore service(*main, kProgram);
    ASSERT_EQ(service.Restore(file), Outcome::Restored) << service.Refusal().toStdString() << service.Error().toStdString();
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from SaleBills")), bills + 30);
    EXPECT_EQ(marker(), QStringLiteral("wal"));
    // WAL mode is stored in the database file itself. Both open connections are closed first, so
    // the new one reports what the file says, not what an older connection had set.
    main->m_db.close();
    db.close();
    CppSQLite3DB reopened;
    reopened.open(dataFile());
    EXPECT_EQ(reopened.execScalarStr(QStringLiteral("pragma journal_mode")), QStringLiteral("delete"));
    EXPECT_FALSE(QFile::exists(dataFile() + QStringLiteral("-wal")));
}

// While it lives, the engine's default file layer: right after a
// connection opened its first database file, the action runs once.
class AfterFirstOpen {
public:
    explicit AfterFirstOpen(std::function<void()> action) : m_action(std::move(action))
    {
        // A null name asks for the current default layer. It is kept both to do the real work and
        // to be made the default again at the end.
        m_real = sqlite3_vfs_find(nullptr);
        // The copy takes over the real layer's functions; only xOpen is replaced. pNext is cleared
        // because it belongs to the engine's own list, and pAppData now leads back to this object.
        m_vfs = *m_real;
        m_vfs.pNext = nullptr;
        m_vfs.zName = "qv-after-first-open";
        m_vfs.pAppData = this;
        m_vfs.xOpen = &Open;
        // The 1 makes this layer the default, so connections opened without naming a layer, such
        // as those of the service, pass through it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~AfterFirstOpen()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
    }
    // The engine holds the address of m_vfs, and pAppData holds that of the object, so a copy
    // would point at the wrong one.
    AfterFirstOpen(const AfterFirstOpen&) = delete;
    AfterFirstOpen& operator=(const AfterFirstOpen&) = delete;

private:
    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<AfterFirstOpen*>(vfs->pAppData);
        // The real layer is passed, not vfs: its functions may rely on their own pAppData, which
        // the copy has overwritten.
        const int rc = self->m_real->xOpen(self->m_real, name, file, flags, outFlags);
        // Journals and temporary files do not count, nor do failed opens. The exchange empties
        // m_action before the call, so a database opened by the action itself cannot start it
        // again.
        if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && self->m_action)
            std::exchange(self->m_action, nullptr)();
        return rc;
    }

    std::function<void()> m_action;
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
};

// The file is swapped right after its first open. The restore must go on with the content it began
// to check, never mixing in or moving the newcomer.
TEST_F(DataRestoreTest, AFileReplacedOnceTheCheckBeganChangesNothing)
{
    const QString chosen = makeBackup(QStringLiteral("chosen.bak"), kProgram, QStringLiteral("checked"));
    // What a synced folder might put in its place: another file, broken.
    const QString other = makeBackup(QStringLiteral("other.bak"), kProgram, QStringLiteral("unchecked"));
    // The replacement lacks Price and has another marker, so using any of it would show as a
    // refusal, a wrong marker or a missing column.
    dropPrice(other);
    CDataRestore service(*main, kProgram);
    Outcome outcome;
    {
        // std::rename replaces an existing target on POSIX systems, while QFile::rename refuses
        // to. A handle already open keeps reading the old file.
        const AfterFirstOpen replace([&] { std::rename(QFile::encodeName(other), QFile::encodeName(chosen)); });
        outcome = service.Restore(chosen);
    }
    ASSERT_FALSE(QFile::exists(other)) << "the file was never replaced";
    EXPECT_EQ(outcome, Outcome::Restored) << service.Error().toStdString();
    EXPECT_EQ(marker(), QStringLiteral("checked"));
    EXPECT_EQ(priceColumns(), 1);
}

}  // namespace

namespace {

// The (type, name) of every object of a database's schema.
QStringList ObjectsOf(CppSQLite3DB& db)
{
    // The fixed order lets two lists be compared directly. Only type and name are listed, so a
    // table whose declaration differs would not show here.
    QStringList objects;
    for (CppSQLite3Query q = db.execQuery(QStringLiteral("select type, name from sqlite_master order by type, name"));
         !q.eof(); q.nextRow())
        objects << q.fieldValue(0) + QLatin1Char(' ') + q.fieldValue(1);
    return objects;
}

}  // namespace

// Unlike triggers or views, foreign tables do not make a file fail: the shop's rows are taken, the
// foreign tables stay behind and the owner is told of them.
TEST_F(DataRestoreTest, ARestoreTakesTheShopsRowsAndNothingOfTheFilesSchema)
{
    const QStringList program = ObjectsOf(db);
    const struct {
        const char* name;
        // In the first case, writable_schema lets the declaration be edited without being run. For
        // a = 1, b is abs(-9223372036854775808), which has no 64-bit result and raises an error,
        // while c builds a blob of 100 MB and its hex text of 200 MB.
        QStringList statements;
        const char* foreign;  // the owner is told of its table; nullptr: nothing left behind
    } cases[] = {
        // Declared NOT NULL once its rows were in: the engine's quick check
        // would compute it in each row (and fail on the first).
        {"a computed column that costs a second a row",
         {QStringLiteral("create table jh_calc (a, b, c)"),
          QStringLiteral("with n(i) as (select 1 union all select i + 1 from n where i < 20) "
                         "insert into jh_calc (a) select i from n"),
          QStringLiteral("pragma writable_schema=on"),
          QStringLiteral("update sqlite_master set sql = 'CREATE TABLE jh_calc (a, b AS (abs(-9223372036854775807 - "
                         "a)) NOT NULL, c AS (length(hex(zeroblob(100000000 + a)))))' where name = 'jh_calc'")},
         "备份文件中的表 jh_calc 不是本程序的，没有恢复"},
        {"a table of a lookup index's name",
         {QStringLiteral("drop index if exists net_tbprod_item"),
          QStringLiteral("create table net_tbprod_item (x)"), QStringLiteral("insert into net_tbprod_item values (1)")},
         "备份文件中的表 net_tbprod_item 不是本程序的，没有恢复"},
        {"many empty tables",
         [] {
             // The lambda is called on the spot to fill the list with extra0 to extra299. The
             // message is to name the first table and give the total of 300, not list them all.
             QStringList many;
             for (int i = 0; i < 300; ++i)
                 many << QStringLiteral("create table extra%1 (x)").arg(i);
             return many;
         }(),
         "备份文件中的表 extra0 等 300 个表不是本程序的，没有恢复"},
        {"the rights' columns in another order",
         {QStringLiteral("drop table UserResource"),
          QStringLiteral("CREATE TABLE UserResource (ResCode VARCHAR(30) NOT NULL, UserName VARCHAR(30) NOT NULL)"),
          QStringLiteral("insert into UserResource (UserName, ResCode) values ('营业员', '0101'), ('营业员', '0102')")},
         nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeBackup(QStringLiteral("crafted%1.bak").arg(++n), kProgram, QStringLiteral("crafted"));
        {
            CppSQLite3DB copy;
            copy.open(file);
            copy.execDML(QStringLiteral("insert into SaleBills (BillCode) values ('XS-crafted')"));
            for (const QString& sql : c.statements)
                copy.execDML(sql);
        }
        // Counted once the file is finished, so it includes XS-crafted and the restored data must
        // match it exactly.
        const int bills = ShopCopy::SaleBills(file);
        CDataRestore service(*main, kProgram);
        ASSERT_EQ(service.Restore(file), Outcome::Restored)
            << service.Refusal().toStdString() << service.Error().toStdString();
        // Nothing of the file's schema: the program's objects, no more, no fewer.
        EXPECT_EQ(ObjectsOf(db), program);
        EXPECT_EQ(marker(), QStringLiteral("crafted"));
        EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from SaleBills")), bills);
        if (c.foreign)
            EXPECT_TRUE(service.RestoredText().contains(QString::fromUtf8(c.foreign))) << service.RestoredText().toStdString();
        else
            EXPECT_FALSE(service.RestoredText().contains(QStringLiteral("不是本程序的")));
    }
    // The rights came by their names, and a grant goes in by its names too.
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from UserResource where UserName='营业员' and ResCode in "
                                           "('0101', '0102')")),
              2);
    // A negative result means the grant failed. After it the user must have one row for each row
    // of Resource, and the user's name must not turn up as a ResCode.
    ASSERT_GE(CSysBLL().SetUserAllResc(db, QStringLiteral("店长")), 0);
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from UserResource where UserName='店长'")),
              db.execScalar(QStringLiteral("select count(*) from Resource")));
    EXPECT_EQ(db.execScalar(QStringLiteral("select count(*) from UserResource where ResCode='店长'")), 0);
}

// Whichever part is damaged and whichever step finds it, the owner gets the same text, the data
// stays as it was and no half-made copy of it is left behind.
TEST_F(DataRestoreTest, ADamagedFileIsToldAsDamaged)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"a table's root page", [](const QString& p) { ShopCopy::DamageTable(p, QStringLiteral("SaleBillItems")); }},
        // Found by the quick check beside the move, which reads no index:
        // the rows moved meanwhile and the copy of data.db taken go.
        {"an index's root page",
         [](const QString& p) { ShopCopy::DamageTable(p, QStringLiteral("SaleBillItem_INDEX_Product")); }},
        // A table declared as the new shop's takes its records as they lie:
        // the quick check is what refuses one the move would carry over.
        {"a record that claims more than it holds",
         [](const QString& p) {
             {
                 // The block closes the connection, so the new record is in the file before its
                 // bytes are searched.
                 CppSQLite3DB c;
                 c.open(p);
                 c.execDML(QStringLiteral("insert into net_tblogst (code) values ('MALFORMEDCODE')"));
             }
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray bytes = f.readAll();
             // The record's header (its three columns before the code
             // empty) and the code, as the shop's UTF-16 stores it.
             const QByteArray code(reinterpret_cast<const char*>(u"MALFORMEDCODE"), 26);
             // 05 is the header's length, the three zeros are NULL columns, and 0x41 = 65 stands
             // for a text of (65 - 13) / 2 = 26 bytes. The length 5 is passed because the zeros
             // would otherwise end the string.
             const qsizetype at = bytes.indexOf(QByteArray("\x05\x00\x00\x00\x41", 5) + code);
             // Without this check a failed search, -1, would lead to a write at offset 3, in the
             // file's own header.
             ASSERT_GE(at, 0);
             f.seek(at + 4);
             // 0x7f = 127 claims (127 - 13) / 2 = 57 bytes where 26 lie. It is still a one-byte
             // number, so the header's length stays right and only the claim is false.
             f.write("\x7f", 1);
         }},
        {"every page after the first",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const qint64 size = f.size();
             // Starts at 4096 to spare the first page, so the file still opens as a database. The
             // 16 bytes cover the start of each later page, where a table or index page has its
             // type; 0x5a is no valid one.
             for (qint64 at = 4096; at < size; at += 4096) {
                 f.seek(at);
                 f.write(QByteArray(16, '\x5a'));
             }
         }},
    };
    const QByteArray before = dataHash();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeBackup(QStringLiteral("damaged%1.bak").arg(++n), kProgram, QStringLiteral("x"));
        c.spoil(file);
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(file), Outcome::NotABackup) << service.Error().toStdString();
        EXPECT_EQ(service.Refusal(), QStringLiteral("文件已损坏")) << service.Error().toStdString();
        EXPECT_EQ(dataHash(), before);
        // The data may already have been copied when the damage is found, so both the service's
        // answer and the folder are checked for a leftover.
        EXPECT_TRUE(service.KeptCopy().isEmpty());
        EXPECT_EQ(KeptCopies(folder.path()), QStringList());
    }
}

TEST_F(DataRestoreTest, TheReplacedDataIsKeptWholeAndSyncedUnderItsOwnName)
{
    const QString file = makeBackup(QStringLiteral("kept.bak"), kProgram, QStringLiteral("new"));
    // The live data gets the marker old and the backup has new, so afterwards each file shows
    // which side it came from.
    db.execDML(QStringLiteral("delete from SearchHistory"));
    db.execDML(QStringLiteral("insert into SearchHistory (Keyword) values ('old')"));
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"the data file alone, copied as its bytes lie", [] {}},
        // A -journal beside data.db is the engine's to judge: it copies.
        {"a journal beside the data file",
         [this] {
             // Opening for writing creates an empty journal. It holds nothing to roll back, but
             // its presence is enough to make this case differ from the first.
             QFile journal(dataFile() + QStringLiteral("-journal"));
             ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        CDataRestore service(*main, kProgram);
        ASSERT_EQ(service.Restore(file), Outcome::Restored) << service.Error().toStdString();
        EXPECT_EQ(marker(), QStringLiteral("new"));
        const QString kept = service.KeptCopy();
        // Exactly one copy may exist, and it must be the one the service names. This holds in the
        // second round only because the first round's copy is removed below.
        EXPECT_EQ(KeptCopies(folder.path()), QStringList{QFileInfo(kept).fileName()});
        QString error;
        EXPECT_TRUE(CDataBackup::IsGoodCopy(kept, QStringLiteral("data"), nullptr, error)) << error.toStdString();
        // Neither the group nor others may read the copy, since it holds the shop's whole data.
        EXPECT_EQ(QFile(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        {
            CppSQLite3DB copy;
            copy.open(kept);
            // group_concat joins all the rows, so the result is old only if that is the one row; a
            // stray new would show as well.
            EXPECT_EQ(copy.execScalarStr(QStringLiteral("select group_concat(Keyword) from SearchHistory")),
                      QStringLiteral("old"));
        }
        // The next round replaces the restored data; its own copy is kept.
        QFile::remove(kept);
        // In the first round there may be no journal to remove, so the result is not looked at.
        QFile::remove(dataFile() + QStringLiteral("-journal"));
        // Puts the old marker back in the restored data, so the next round again has something to
        // tell the replaced data by.
        db.execDML(QStringLiteral("update SearchHistory set Keyword='old'"));
    }
}
