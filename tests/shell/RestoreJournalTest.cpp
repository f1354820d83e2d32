// Backups of another journal mode or page size than the program's: a file
// in WAL mode is read without a file written beside it, from a read-only
// folder too, and one of another page size is restored, not refused.
#include "CDataRestore.h"
#include "ShellFixture.h"
#include "ShopCopy.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Outcome = CDataRestore::Outcome;

const QString kProgram = QStringLiteral("2.0.0.0");

// Header bytes 18 and 19: the file's journal mode (1 rollback, 2 WAL).
QByteArray JournalBytes(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.read(20).mid(18, 2);
}

// A folder no file can be made in while the object lives: its mode, and
// for root, who passes over the mode, the immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
        if (::geteuid() == 0)
            m_immutable = SetImmutable(true);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            SetImmutable(false);
        ::chmod(m_path.constData(), 0755);
    }
    // Whether a file can still be made there (root without the flag).
    [[nodiscard]] bool TakesFiles() const
    {
        const QByteArray probe = m_path + "/probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

private:
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_immutable = false;
};

class RestoreJournalTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        db.execDML(QStringLiteral("update SystemInfo set Version=?"), {kProgram});
        ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("bk"))));
        ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("data.db")), shop()));
    }
    // The shop as it was at the start, which the backups are made of.
    [[nodiscard]] QString shop() const { return folder.file(QStringLiteral("shop.db")); }
    [[nodiscard]] QString backupFolder() const { return folder.file(QStringLiteral("bk")); }
    // A copy of the shop with bills of its own, in the page size and
    // journal mode given, with nothing beside it (as the program's own
    // copies of a WAL-mode data.db lie); its bills in billsOut.
    QString makeBackup(const QString& name, int pageSize, bool wal, QStringList& billsOut)
    {
        const QString path = folder.file(QStringLiteral("bk/") + name);
        EXPECT_TRUE(QFile::copy(shop(), path));
        CppSQLite3DB copy;
        copy.open(path);
        copy.execDML(QStringLiteral("pragma page_size=%1").arg(pageSize));
        copy.execDML(QStringLiteral("vacuum"));
        for (int i = 0; i < 30; ++i)
            copy.execDML(QStringLiteral("insert into SaleBills (BillCode) values (?)"), {name + QString::number(i)});
        billsOut = bills(copy);
        if (wal) {
            EXPECT_EQ(copy.execScalarStr(QStringLiteral("pragma journal_mode=wal")), QStringLiteral("wal"));
        }
        EXPECT_EQ(copy.execScalar(QStringLiteral("pragma page_size")), pageSize);
        copy.close();
        EXPECT_EQ(JournalBytes(path), wal ? QByteArray("\2\2") : QByteArray("\1\1"));
        return path;
    }
    [[nodiscard]] static QStringList bills(CppSQLite3DB& of)
    {
        QStringList out;
        CppSQLite3Query q = of.execQuery(QStringLiteral("select BillCode from SaleBills order by BillCode"));
        for (; !q.eof(); q.nextRow())
            out << q.getStringField(0);
        return out;
    }
};

TEST_F(RestoreJournalTest, ABackupOfAnotherJournalModeOrPageSizeIsRestoredWithNothingWrittenBesideIt)
{
    const struct {
        const char* name;
        int pageSize;
        bool wal;
        bool readOnly;
    } cases[] = {
        {"WAL mode, read-only folder", 4096, true, true},
        {"WAL mode, writable folder", 4096, true, false},
        {"page size 1024", 1024, false, false},
        {"page size 8192", 8192, false, false},
        {"page size 8192 in WAL mode, read-only folder", 8192, true, true},
        {"page size 1024 in WAL mode, writable folder", 1024, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        const QString file = makeBackup(QStringLiteral("b%1.db").arg(++n), c.pageSize, c.wal, expected);
        const QStringList before = QDir(backupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        std::optional<ReadOnlyFolder> locked;
        if (c.readOnly) {
            locked.emplace(backupFolder());
            // A file system without the immutable flag lets root write on:
            // the case then still holds that nothing is written beside it.
            if (locked->TakesFiles())
                std::printf("[  NOTE    ] %s: the folder cannot be made read-only here\n", c.name);
        }
        CDataRestore service(*main, kProgram);
        EXPECT_EQ(service.Restore(file), Outcome::Restored)
            << service.Refusal().toStdString() << " / " << service.Error().toStdString();
        locked.reset();
        EXPECT_EQ(QDir(backupFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
        EXPECT_EQ(bills(db), expected);
        EXPECT_EQ(JournalBytes(folder.file(QStringLiteral("data.db"))), QByteArray("\1\1"));
    }
}

TEST_F(RestoreJournalTest, ADataFileStillInWalModeOfAnotherPageSizeTakesABackup)
{
    // As an older copy of the program left data.db, and a start could not
    // switch it back (another connection held it): WAL mode, its own page
    // size. The next start switches it.
    db.execDML(QStringLiteral("pragma page_size=1024"));
    db.execDML(QStringLiteral("vacuum"));
    ASSERT_EQ(db.execScalarStr(QStringLiteral("pragma journal_mode=wal")), QStringLiteral("wal"));
    ASSERT_EQ(db.execScalar(QStringLiteral("pragma page_size")), 1024);
    QStringList expected;
    const QString file = makeBackup(QStringLiteral("b.db"), 4096, false, expected);
    CDataRestore service(*main, kProgram);
    EXPECT_EQ(service.Restore(file), Outcome::Restored)
        << service.Refusal().toStdString() << " / " << service.Error().toStdString();
    EXPECT_EQ(bills(db), expected);
}

}  // namespace
