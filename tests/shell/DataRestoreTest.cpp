// The restore service: it takes only a whole shop of its version (an older
// one once upgraded).
#include "CDataRestore.h"
#include "ShellFixture.h"
#include "UpgradeScript.h"

#include <IniFile.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Outcome = CDataRestore::Outcome;

const QString kProgram = QStringLiteral("2.0.0.0");

class DataRestoreTest : public ShellFixture {
protected:
    void SetUp() override
    {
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
    [[nodiscard]] QByteArray dataHash() const
    {
        QFile f(dataFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // A backup of the shop with that version and a marker row.
    QString makeBackup(const QString& name, const QString& version, const QString& marker)
    {
        const QString path = folder.file(QStringLiteral("bk/") + name);
        EXPECT_TRUE(QFile::copy(shop(), path));
        CppSQLite3DB copy;
        copy.open(path);
        copy.execDML(QStringLiteral("update SystemInfo set Version=?"), {version});
        copy.execDML(QStringLiteral("create table if not exists Marker (Note text)"));
        copy.execDML(QStringLiteral("delete from Marker"));
        copy.execDML(QStringLiteral("insert into Marker values (?)"), {marker});
        return path;
    }
    static void dropPrice(const QString& path)
    {
        CppSQLite3DB c;
        c.open(path);
        c.execDML(QStringLiteral("alter table SaleBillItems drop column Price"));
    }
    [[nodiscard]] QString marker() { return db.execScalarStr(QStringLiteral("select Note from Marker")); }
    [[nodiscard]] int priceColumns()
    {
        return db.execScalar(
            QStringLiteral("select count(*) from pragma_table_info('SaleBillItems') where name='Price'"));
    }
};

TEST_F(DataRestoreTest, OnlyAFileWithTheWholeSchemaOfItsVersionIsRestored)
{
    // The older version lacked the column that its upgrade script adds.
    QDir().mkpath(folder.file(QStringLiteral("scripts")));
    WriteUpgradeScript(folder.file(QStringLiteral("scripts/1.5.0.0.sql")),
                       QStringLiteral("alter table SaleBillItems add column Price NUMERIC(10,4) DEFAULT 0;"));
    const struct {
        const char* name;
        std::function<QString()> make;
        const char* refusal;  // nullptr: restored, its marker in the data
    } cases[] = {
        {"four one-column tables",
         [this] {
             const QString path = folder.file(QStringLiteral("bk/four.bak"));
             CppSQLite3DB c;
             c.open(path);
             for (const char* table : {"SaleBills", "PurBills", "Products"})
                 c.execDML(QStringLiteral("create table %1 (BillCode text)").arg(QLatin1String(table)));
             c.execDML(QStringLiteral("create table SystemInfo (Version text)"));
             c.execDML(QStringLiteral("insert into SystemInfo values (?)"), {kProgram});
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
        const QByteArray before = dataHash();
        CDataRestore service(*main, kProgram);
        const Outcome outcome = service.Restore(file);
        if (c.refusal) {
            EXPECT_EQ(outcome, Outcome::NotABackup);
            EXPECT_EQ(service.Refusal(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(dataHash(), before);
            continue;
        }
        ASSERT_EQ(outcome, Outcome::Restored) << service.Refusal().toStdString() << service.Error().toStdString();
        EXPECT_EQ(marker(), QFileInfo(file).baseName());
        // An older file is upgraded: the column its version lacked is there.
        EXPECT_EQ(priceColumns(), 1);
    }
    // The private copies of the check went with it.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("restore-*")}, QDir::AllEntries).isEmpty());
}

}  // namespace
