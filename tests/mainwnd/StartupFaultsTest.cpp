// The start-up over a shop whose data.db or syscfg is empty, missing, held
// by another program, not writable or damaged, with good backups present:
// what the operator is told, what is restored, and that the backups outlive
// three starts.
#include "MainWndFixture.h"
#include "ShopCopy.h"
#include "StartupDatabase.h"

#include <CDataBackup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Each value is handled in two switches of the test: the first brings the fault about, the second
// lists the messages the operator must see. A new value needs a case in both and a row in the
// table at the end.
enum class Fault { Empty, Missing, WriteLock, ExclusiveLock, ReadOnlyFile, ReadOnlyFolder, Damaged, DamagedSyscfg };

// A file or folder that cannot be written. Root writes through permission
// bits, so for root it is a read-only bind mount in a mount namespace of
// this thread's own (private, so nothing reaches the rest of the machine).
class ReadOnlyPath {
public:
    // Undoes whichever of the two ways Apply took. MNT_DETACH lets the mount go even if something
    // still has a file open on it. As a local of the test body this runs before the fixture object
    // is destroyed, so the folder is writable again by then.
    ~ReadOnlyPath()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        else if (!m_path.isEmpty())
            ::chmod(m_path.constData(), m_oldMode);
    }

    // Returns false when the path cannot be made read-only here, and the test then skips the row.
    // A folder gets 0555 and not 0444, because without its x bits the files in it could not be
    // reached at all.
    bool Apply(const QString& path)
    {
        m_path = QFile::encodeName(path);
        struct stat st {};
        if (::stat(m_path.constData(), &st) != 0)
            return false;
        // st_mode also holds the file type; the mask leaves the permission bits, which chmod takes
        // back later.
        m_oldMode = st.st_mode & 07777;
        if (::geteuid() != 0)
            return ::chmod(m_path.constData(), S_ISDIR(st.st_mode) ? 0555 : 0444) == 0;
        if (!PrivateMounts())
            return false;
        // This takes two mounts: the first bind ignores MS_RDONLY, so the path is bound onto
        // itself and then remounted read-only.
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        // Set before the remount, so that the destructor also removes a bind whose remount failed.
        m_mounted = true;
        return ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

private:
    // The static makes this happen once per process, however many rows need it. unshare moves only
    // the calling thread: threads it starts later inherit the namespace, while one already running
    // would still see the path as writable.
    static bool PrivateMounts()
    {
        static const bool ok =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return ok;
    }

    QByteArray m_path;
    mode_t m_oldMode = 0;
    bool m_mounted = false;
};

// Another program's connection holding a lock on the file.
class LockHolder {
public:
    // The rollback drops the inserted bill, so it never becomes part of data.db. The handle is
    // closed even after a failed open, since SQLite usually hands one out then too.
    ~LockHolder()
    {
        if (m_db) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(m_db);
        }
    }
    // The transaction stays open until the destructor, and the lock with it. IMMEDIATE keeps other
    // writers out; EXCLUSIVE, with a rollback journal, keeps readers out as well. Without the
    // CREATE flag a missing file is an error and is not made anew.
    bool Hold(const QString& file, bool exclusive)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        const char* sql = exclusive ? "BEGIN EXCLUSIVE; INSERT INTO SaleBills (BillCode) VALUES ('别人的');"
                                    : "BEGIN IMMEDIATE; INSERT INTO SaleBills (BillCode) VALUES ('别人的');";
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db = nullptr;
};

struct Row {
    const char* name;
    Fault fault;
    bool accept;  // OK to every question; else the default button
};

// GoogleTest finds this through the namespace of Row and prints the row's name; otherwise it would
// print the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

struct FileStamp {
    qint64 size = 0;
    QDateTime written;
    bool operator==(const FileStamp&) const = default;
};

// Keyed by file name, so comparing two of these maps shows a copy that was added, removed or
// rewritten.
QMap<QString, FileStamp> Stamps(const QString& folder)
{
    QMap<QString, FileStamp> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        out.insert(f.fileName(), {f.size(), f.lastModified()});
    return out;
}

// A file that is missing or cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two counts differ so that the number of bills tells which copy was restored. The older copy
// holds more, so a choice by the number of bills would give 50 and not 3.
constexpr int kShopBills = 3;
constexpr int kOldCopyBills = 50;

// MakeShop leaves a closed, healthy shop with its copies; the test then spoils one file, and
// StartOnce runs the start-up over it, as often as needed.
class StartupFaults : public MainWndFixture, public ::testing::WithParamInterface<Row> {
protected:
    // A shop of three bills closed with its exit copies, and a twenty-day
    // old start-up copy that still holds fifty.
    void MakeShop()
    {
        ASSERT_TRUE(Start());
        for (int i = 0; i < kShopBills; ++i)
            dlg->m_db.execDML(QStringLiteral("INSERT INTO SaleBills (BillCode) VALUES (?)"), {QString::number(i)});
        dlg->m_db.execDML(QStringLiteral("UPDATE SystemInfo SET CompanyName='小店'"));
        // BackupOnExit is called directly here, so the connections are closed by hand first, as
        // they are in the full exit path before its copy begins.
        dlg->m_db.close();
        dlg->m_dbCfg.close();
        ASSERT_TRUE(dlg->BackupOnExit());
        copies = dlg->BackupFolder();
        dlg.reset();
        // Boxes from the set-up are dropped, so that the test counts only those of the start over
        // the fault.
        boxes.texts.clear();
        boxes.requests.clear();
        const QString old = copies + QStringLiteral("dataOn_20200101.db");
        ShopCopy::Write(old, kOldCopyBills);
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Set after the copy is written, because writing would stamp it with the present time.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-20), QFileDevice::FileModificationTime));
    }

    // The old window is destroyed before the next one is made. The result is that of OnInitDialog;
    // a refused start has no close to go through.
    bool StartOnce()
    {
        dlg.reset();
        MakeWindow();
        dlg->SetBusyWait(100);
        const bool started = dlg->OnInitDialog();
        if (started) {
            // The exit path as a person closes the window.
            dlg->OnBtnClose();
        }
        return started;
    }

    QString data() const { return folder.file(QStringLiteral("data.db")); }
    QString syscfg() const { return folder.file(QStringLiteral("syscfg")); }

    // File names are appended straight to this, so it has to end in a slash. It is kept here
    // because the window it was asked from is destroyed.
    QString copies;
};

TEST_P(StartupFaults, ToldExactlyRestoredOnlyWhenAskedAndBackupsSurvive)
{
    const Row row = GetParam();
    MakeShop();
    const QMap<QString, FileStamp> goodCopies = Stamps(copies);
    ASSERT_EQ(goodCopies.size(), 3);  // data_, syscfg_ of today and the old start-up copy
    const QString exitCopy =
        copies + QStringLiteral("data_%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    const QString syscfgCopy =
        copies + QStringLiteral("syscfg_%1.db").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    // Both are declared outside the switch, so that the lock or the read-only state lasts through
    // all three starts.
    LockHolder holder;
    ReadOnlyPath readOnly;
    // A database file begins with SQLite's own header text; these bytes do not, so SQLite reports
    // that the file is not a database.
    const QByteArray garbage(4096, 'x');
    switch (row.fault) {
    case Fault::Empty:
        ASSERT_TRUE(QFile::resize(data(), 0));
        break;
    case Fault::Missing:
        ASSERT_TRUE(QFile::remove(data()));
        break;
    case Fault::WriteLock:
    case Fault::ExclusiveLock:
        ASSERT_TRUE(holder.Hold(data(), row.fault == Fault::ExclusiveLock));
        break;
    case Fault::ReadOnlyFile:
    case Fault::ReadOnlyFolder:
        if (!readOnly.Apply(row.fault == Fault::ReadOnlyFile ? data() : folder.path()))
            GTEST_SKIP() << "no read-only file can be made here (no mount namespace for root)";
        break;
    case Fault::Damaged:
    case Fault::DamagedSyscfg: {
        // The block ends the life of f, which closes it and writes its buffer out before the start
        // reads the file.
        QFile f(row.fault == Fault::Damaged ? data() : syscfg());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
        break;
    }
    }
    // Read after the fault is in place: a refused start must leave the files as it found them, the
    // damage included.
    const QByteArray before = Bytes(data());
    const QByteArray syscfgBefore = Bytes(syscfg());

    // A refusal is made by pressing the default button, which is why the questions are checked
    // below to have Cancel as their default.
    boxes.pressDefault = !row.accept;
    boxes.answer = MsgBox::ResultOk;
    const bool started = StartOnce();
    const QStringList shown = boxes.texts;
    const QList<MsgBoxRequest> asked = boxes.requests;

    // Every question that offers a change has Cancel as its default.
    for (const MsgBoxRequest& r : asked) {
        if (r.buttonMode != MsgBox::ButtonsOk) {
            EXPECT_EQ(r.buttonMode, MsgBox::ButtonsOkCancel | MsgBox::DefaultSecond) << r.text.toStdString();
        }
    }

    const QString notADb = QStringLiteral("文件不是数据库文件");
    QStringList expected;
    bool expectRunning = false;
    switch (row.fault) {
    case Fault::Empty:
    case Fault::Missing: {
        // The newest good copy is offered first: today's exit copy.
        const bool empty = row.fault == Fault::Empty;
        expected << StartupDatabase::MissingOfferText(data(), empty, exitCopy, kShopBills);
        // An empty string stands for a message known only by its beginning. An empty data.db is
        // set aside under a time-stamped name that the message gives; a missing one leaves nothing
        // to keep, so its text is compared whole.
        if (row.accept)
            expected << (empty ? QString() : StartupDatabase::RestoredText());
        else
            expected << StartupDatabase::NewShopText(data());
        expectRunning = row.accept;
        break;
    }
    case Fault::WriteLock:
    case Fault::ExclusiveLock:
        expected << StartupDatabase::BusyText();
        break;
    case Fault::ReadOnlyFile:
    case Fault::ReadOnlyFolder:
        expected << StartupDatabase::ReadOnlyText(data());
        break;
    case Fault::Damaged:
    case Fault::DamagedSyscfg: {
        const QString file = row.fault == Fault::Damaged ? data() : syscfg();
        expected << StartupDatabase::OfferText(file, notADb, row.fault == Fault::Damaged ? exitCopy : syscfgCopy);
        expected << (row.accept ? QString() : StartupDatabase::StopText(file, notADb));
        expectRunning = row.accept;
        break;
    }
    }
    // Fatal when the counts differ, because the loop below indexes both lists by the length of the
    // expected one.
    ASSERT_EQ(shown.size(), expected.size()) << shown.join(QStringLiteral("\n---\n")).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].isEmpty())  // the restore's own line, with the kept file's time-stamped name
            EXPECT_TRUE(shown[i].startsWith(StartupDatabase::RestoredText())) << shown[i].toStdString();
        else
            EXPECT_EQ(shown[i], expected[i]);
    }
    EXPECT_EQ(started, expectRunning);

    if (expectRunning) {
        // The shop of the copy is back, the replaced file kept beside it.
        EXPECT_EQ(ShopCopy::SaleBills(data()), kShopBills);
        // A missing data.db has no old file to set aside; in the other restored rows exactly one
        // must be there.
        if (row.fault != Fault::Missing) {
            EXPECT_EQ(QDir(folder.path())
                          .entryList({(row.fault == Fault::DamagedSyscfg ? QStringLiteral("syscfg")
                                                                         : QStringLiteral("data.db")) +
                                      QStringLiteral(".damaged-*")},
                                     QDir::Files)
                          .size(),
                      1);
        }
    } else {
        // Nothing of the operator's files was changed.
        EXPECT_EQ(Bytes(data()), before);
        EXPECT_EQ(Bytes(syscfg()), syscfgBefore);
        EXPECT_EQ(Stamps(copies), goodCopies);
    }

    // Two more starts: every good copy is still there, unchanged unless it
    // is a copy of today's that a start replaced (of a good file).
    boxes.pressDefault = true;
    // In the refused rows the fault is still there, so each further start must show the same
    // boxes. In the restored rows the file is good by now and the messages are not compared.
    for (int start = 2; start <= 3; ++start) {
        boxes.texts.clear();
        StartOnce();
        if (!expectRunning) {
            EXPECT_EQ(boxes.texts, shown) << "start " << start;
        }
    }
    const QMap<QString, FileStamp> after = Stamps(copies);
    for (auto it = goodCopies.begin(); it != goodCopies.end(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString();
        // Copies with today's date may be rewritten by the later starts, so only their presence is
        // required; the old copy must keep its size and time.
        if (it.key() == QLatin1String("dataOn_20200101.db")) {
            EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
    EXPECT_EQ(ShopCopy::SaleBills(copies + QStringLiteral("dataOn_20200101.db")), kOldCopyBills);
    // This goes through all copies now in the folder, including those the later starts made, so a
    // damaged file copied as a backup would be found here.
    for (auto it = after.begin(); it != after.end(); ++it) {
        QString error;
        // The name's beginning tells which kind of database to check for: syscfg_ copies against
        // syscfg, and both data_ and dataOn_ copies against data.
        const QString stem = it.key().startsWith(QStringLiteral("syscfg")) ? QStringLiteral("syscfg")
                                                                            : QStringLiteral("data");
        EXPECT_TRUE(CDataBackup::IsGoodCopy(copies + it.key(), stem, nullptr, error))
            << it.key().toStdString() << " " << error.toStdString();
    }
}

// The row's name becomes the last part of the test's name, so it must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, StartupFaults,
                         ::testing::Values(Row{"empty", Fault::Empty, false}, Row{"missing", Fault::Missing, false},
                                           Row{"missingRestored", Fault::Missing, true},
                                           Row{"emptyRestored", Fault::Empty, true},
                                           Row{"writeLock", Fault::WriteLock, false},
                                           Row{"exclusiveLock", Fault::ExclusiveLock, false},
                                           Row{"readOnlyFile", Fault::ReadOnlyFile, false},
                                           Row{"readOnlyFolder", Fault::ReadOnlyFolder, false},
                                           Row{"damaged", Fault::Damaged, false},
                                           Row{"damagedRestored", Fault::Damaged, true},
                                           Row{"damagedSyscfg", Fault::DamagedSyscfg, false},
                                           Row{"damagedSyscfgRestored", Fault::DamagedSyscfg, true}),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
