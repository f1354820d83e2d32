// An install killed before any of its steps, and the starts after it killed
// in turn: the start that runs through leaves the program folder wholly old
// or wholly new.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <InstallRecord.h>
#include <InstallRecovery.h>
#include <UpgradeInstaller.h>
#include <UpgradeNames.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace UN = UpgradeNames;

namespace {

struct HelperRun {
    bool killed = false;
    QStringList steps;  // the names printed, the one it was killed before last
};

// Starts the helper and blocks until it ends. The last argument is the number of the step to be
// killed before, counted from 1; with 0 it runs through. A kill shows as CrashExit; any other end
// has to come with exit code 0.
HelperRun RunHelper(const QStringList& args)
{
    QProcess helper;
    helper.start(QStringLiteral(QV_INSTALL_STOP), args);
    EXPECT_TRUE(helper.waitForFinished(60000));
    EXPECT_TRUE(helper.exitStatus() == QProcess::CrashExit || helper.exitCode() == 0)
        << helper.readAllStandardError().toStdString();
    // Empty parts are skipped because the newline after the last name would otherwise make
    // steps.last() an empty string.
    return {helper.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// The files an update touches: as they were, and as the update leaves them.
// The running updater's own file stays; its successor waits beside it.
const QMap<QString, QByteArray> kOld = {{QStringLiteral("QVMain"), "old program"},
                                        {QStringLiteral("libQVBLL.so"), "old library"},
                                        {UN::kUpdaterFile, "old updater"}};
// Two files replaced, two added, one of them in a folder OldFolder does not make, and the updater,
// which goes beside the running one.
const QMap<QString, QByteArray> kArchive = {{QStringLiteral("QVMain"), "new program"},
                                            {QStringLiteral("libQVBLL.so"), "new library"},
                                            {UN::kUpdaterFile, "new updater"},
                                            {QStringLiteral("skin2/new.bmp"), "picture"},
                                            {UN::kAreaDb, "cities"}};

class UpgradeStop : public UpgradeFixture {
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        writeFile(QStringLiteral("update.tgz"), makeArchive(kArchive));
        archive = folder.file(QStringLiteral("update.tgz"));
    }

    // A program folder of the old version, as the updater finds it.
    QString OldFolder(const QString& name) const
    {
        // The slash at the end is part of the result: callers append relative names straight to
        // it.
        const QString dir = folder.file(name + QLatin1Char('/'));
        for (auto it = kOld.cbegin(); it != kOld.cend(); ++it)
            writeFile(name + QLatin1Char('/') + it.key(), it.value());
        QDir().mkpath(dir + UN::kFolder);
        return dir;
    }

    // "old", "new", or what the folder holds of both.
    static QString State(const QString& dir)
    {
        // A file that cannot be opened gets no entry, so a missing file and a leftover, such as a
        // pending updater in an old folder, both keep the map from matching.
        QMap<QString, QByteArray> now;
        for (const QString& rel : {QStringLiteral("QVMain"), QStringLiteral("libQVBLL.so"), UN::kUpdaterFile,
                                   UN::kUpdaterPending, QStringLiteral("skin2/new.bmp"), UN::kAreaDb}) {
            QFile f(dir + rel);
            if (f.open(QIODevice::ReadOnly))
                now.insert(rel, f.readAll());
        }
        const QString announced =
            IniFile::readString(dir + UN::kWaybillIni, UN::kWaybillSetting, UN::kAreaUpdateKey);
        // What kArchive looks like once installed: the updater's own name still holds the old
        // bytes and the new ones stand under the pending name.
        QMap<QString, QByteArray> updated = kArchive;
        updated[UN::kUpdaterFile] = kOld.value(UN::kUpdaterFile);
        updated[UN::kUpdaterPending] = kArchive.value(UN::kUpdaterFile);
        // The announcement has to agree with the files: old files with the area key set count as a
        // mixture.
        if (now == kOld && announced.isEmpty())
            return QStringLiteral("old");
        if (now == updated && announced == QLatin1String("1"))
            return QStringLiteral("new");
        QStringList held;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            held.append(it.key() + QLatin1Char('=') + QString::fromUtf8(it.value()));
        return held.join(QLatin1Char(' ')) + QStringLiteral(" AreaUpdate=") + announced;
    }

    // An old folder with the shop's own files beside the program's.
    QString ShopFolder(const QString& name) const
    {
        const QString dir = OldFolder(name);
        for (auto it = kShop.cbegin(); it != kShop.cend(); ++it)
            writeFile(name + QLatin1Char('/') + it.key(), it.value());
        return dir;
    }

    // The program's and the shop's files as they stand, "(none)" for one
    // missing.
    static std::string Files(const QString& dir)
    {
        QStringList out;
        // The names come from the two maps, not from the disk, so the string has a fixed order,
        // and what an update adds does not show in it.
        QStringList names = kOld.keys() + kShop.keys();
        for (const QString& rel : std::as_const(names)) {
            QFile f(dir + rel);
            out.append(rel + QLatin1Char('=') +
                       QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)")));
        }
        return out.join(QStringLiteral("; ")).toStdString();
    }

    QString archive;
    static inline const QMap<QString, QByteArray> kShop = {{QStringLiteral("data.db"), "the shop's books"},
                                                           {QStringLiteral("syscfg"), "the shop's figures"},
                                                           {QStringLiteral("QVMain.ini"), "[SYSCONFIG]"},
                                                           {QStringLiteral("NoteFiles/EMSBill.ndf"), "my template"}};
};

// An install run on a thread of its own that stops as it starts to unpack
// (where it asks for the free space) until let go.
class HeldInstall {
public:
    // Returns when the install stands in the free-space callback, or has ended without reaching
    // it. Until End is called the install's thread stays there, holding whatever it took before
    // unpacking.
    HeldInstall(const QString& dir, const QString& archive)
    {
        UpgradeInstaller::Options o;
        o.folder = dir;
        o.archive = archive;
        o.newVersion = QStringLiteral("3.1.0.2");
        o.oldVersion = QStringLiteral("3.1.0.1");
        // Runs on the install's thread: it reports that unpacking has begun, then blocks. End
        // releases m_letGo once, which lets one call through.
        o.limits.freeBytes = [this](const QString&) {
            m_unpacking.release();
            m_letGo.acquire();
            return qint64(-1);
        };
        m_thread = std::thread([this, o = std::move(o)]() mutable {
            QString error;
            m_ok = UpgradeInstaller(std::move(o)).Install(error);
            // Without this an install that fails early would leave the constructor waiting for
            // ever. After a normal run it is one release more, which nobody waits for.
            m_unpacking.release();  // an install that never unpacked
        });
        m_unpacking.acquire();
    }
    // Needed when an ASSERT leaves the test early: destroying a std::thread that was not joined
    // ends the whole process.
    ~HeldInstall() { End(); }

    // Let go, and the install's end waited for; whether it went in.
    bool End()
    {
        // Lets End run twice, once from the test and again from the destructor; the second call
        // just returns the stored result.
        if (m_thread.joinable()) {
            m_letGo.release();
            m_thread.join();
        }
        return m_ok;
    }

private:
    QSemaphore m_unpacking;
    QSemaphore m_letGo;
    std::atomic<bool> m_ok{false};
    std::thread m_thread;
};

// The program folder's install lock as the system's lock table shows it.
QString LockId(const QString& dir)
{
    struct stat st {};
    // No lock file yet gives an empty id, which Awaited takes as nobody waiting.
    if (::stat(QFile::encodeName(dir + UN::kFolder + QStringLiteral("install.lock")).constData(), &st) != 0)
        return {};
    // The table writes device numbers in hex and the inode in decimal: major 8, minor 1, inode
    // 1234 give "08:01:1234".
    return QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                             static_cast<unsigned long long>(st.st_ino));
}

// Someone waits for that lock.
bool Awaited(const QString& lockId)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (lockId.isEmpty() || !locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A waiter's line carries "->" after its number, the holder's does not. Without that test
        // the install's own lock would count as someone waiting.
        if (fields.contains("->") && fields.contains(lockId.toLatin1()))
            return true;
    }
    return false;
}

}  // namespace

TEST_F(UpgradeStop, KilledBeforeAnyStepTheNextStartFinishesTheInstall)
{
    const HelperRun whole = RunHelper({QStringLiteral("install"), OldFolder(QStringLiteral("whole")), archive,
                                       QStringLiteral("0")});
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(State(folder.file(QStringLiteral("whole/"))), QStringLiteral("new"));
    ASSERT_GE(whole.steps.size(), 10) << whole.steps.join(QLatin1Char(',')).toStdString();

    for (int stop = 1; stop <= whole.steps.size(); ++stop) {
        const QString dir = OldFolder(QStringLiteral("k%1").arg(stop));
        ASSERT_TRUE(RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)}).killed);
        // The starts after it, the n-th killed before its n-th step, until
        // one runs through: a start stopped anywhere is completed by the next.
        QStringList startSteps;
        // The starts work on the same folder, each going on from what the one before left. As n
        // grows by one each time, a start with fewer than n steps left runs through and ends the
        // loop.
        for (int n = 1;; ++n) {
            const HelperRun start = RunHelper({QStringLiteral("recover"), dir, QString::number(n)});
            if (!start.killed)
                break;
            startSteps.append(start.steps.last());
            ASSERT_LT(n, 2 * whole.steps.size()) << startSteps.join(QLatin1Char(',')).toStdString();
        }
        // Before the record nothing has moved; after it every new file is
        // on the disk, and the install is finished.
        EXPECT_EQ(State(dir), stop == 1 ? QStringLiteral("old") : QStringLiteral("new"))
            << "killed before " << whole.steps.at(stop - 1).toStdString() << ", starts killed before "
            << startSteps.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(InstallRecord::Find(dir).isEmpty());
    }
}

TEST_F(UpgradeStop, AStagedFileTheDiskLostSendsTheInstallBackWhole)
{
    // From 2, since a kill before step 1 comes before the record. The loop ends by itself when
    // stop lies past the last step and the install is not killed.
    for (int stop = 2;; ++stop) {
        const QString dir = OldFolder(QStringLiteral("k%1").arg(stop));
        const HelperRun install = RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)});
        if (!install.killed)
            break;
        // Empty, as the files of a power cut before their data was written.
        bool spoiled = false;
        const QString staging = dir + UN::kFolder + QStringLiteral("staging-3.1.0.2/");
        for (const QString& rel : kArchive.keys()) {
            QFile staged(staging + rel);
            // exists() is asked first because opening for writing would create the file. What has
            // already moved out of staging is not touched; if nothing is left there, the install
            // has to be finished instead.
            if (staged.exists() && staged.open(QIODevice::WriteOnly | QIODevice::Truncate))
                spoiled = true;
        }
        InstallRecovery::Run(dir);
        EXPECT_EQ(State(dir), spoiled ? QStringLiteral("old") : QStringLiteral("new"))
            << "killed before " << install.steps.last().toStdString();
        EXPECT_TRUE(InstallRecord::Find(dir).isEmpty());
    }
}

TEST_F(UpgradeStop, ARecordNamingWhatTheInstallerNeverWritesIsLeftAlone)
{
    struct Case {
        const char* name;
        InstallRecord record;
        QMap<QString, QByteArray> staged;
    };
    const QString staging = UN::kFolder + QStringLiteral("staging-3.1.0.2/");
    const QString previous = UN::kFolder + QStringLiteral("previous-3.1.0.1/");
    const auto file = [](const char* member, const char* target, bool existed, const QByteArray& bytes) {
        return InstallRecord::File{QString::fromLatin1(member), QString::fromLatin1(target), existed,
                                   Sha256Of(bytes.toStdString())};
    };
    // Where a file is staged, its hash in the record matches, so the bytes give no ground to
    // refuse it: the names have to. In the first case nothing is staged, and undoing it as an
    // added file would mean deleting data.db.
    const Case cases[] = {
        {"a new file named over the books", {staging, previous, {file("x", "data.db", false, "other")}}, {}},
        {"the books as the new file", {staging, previous, {file("x", "data.db", false, "empty")}}, {{"x", "empty"}}},
        {"the figures replaced", {staging, previous, {file("syscfg", "syscfg", true, "zero")}}, {{"syscfg", "zero"}}},
        {"an INI file replaced", {staging, previous, {file("QVMain.ini", "QVMain.ini", false, "[X]")}},
         {{"QVMain.ini", "[X]"}}},
        {"the templates as staging", {QStringLiteral("NoteFiles/"), previous, {}}, {}},
        {"the templates as previous",
         {staging, QStringLiteral("NoteFiles/"), {file("QVMain", "QVMain", true, "new program")}},
         {{"QVMain", "new program"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString dir = ShopFolder(QStringLiteral("h%1").arg(++n));
        const std::string before = Files(dir);
        for (auto it = c.staged.cbegin(); it != c.staged.cend(); ++it)
            writeFile(QStringLiteral("h%1/").arg(n) + staging + it.key(), it.value());
        QDir().mkpath(dir + staging);
        ASSERT_TRUE(c.record.Write(dir + staging + InstallRecord::kFileName)) << c.name;
        const HelperRun start = RunHelper({QStringLiteral("recover"), dir, QStringLiteral("0")});
        EXPECT_FALSE(start.killed) << c.name;
        // Only the program's and the shop's files are compared; what becomes of the record is left
        // open here.
        EXPECT_EQ(Files(dir), before) << c.name;
    }
}

TEST_F(UpgradeStop, ADamagedRecordPutsTheKeptFilesBack)
{
    const QPair<const char*, std::function<QByteArray(const QByteArray&)>> damages[] = {
        {"cut", [](const QByteArray& r) { return r.left(r.size() / 2); }},
        {"no end line", [](const QByteArray& r) { return r.left(r.lastIndexOf("end\n")); }},
        {"empty", [](const QByteArray&) { return QByteArray(); }},
    };
    // Killed after the record is written and before it is removed: the old
    // files partly kept, partly replaced, one library kept and not yet
    // replaced.
    const QStringList steps = RunHelper({QStringLiteral("install"), OldFolder(QStringLiteral("whole")), archive,
                                         QStringLiteral("0")})
                                  .steps;
    // The index counts from 0 and stop from 1, so forget + 1 is the kill just before the record is
    // removed. With "forget" at index 9 the loop runs from 2 to 10.
    const qsizetype forget = steps.indexOf(QStringLiteral("forget"));
    ASSERT_GT(forget, 2) << steps.join(QLatin1Char(',')).toStdString();
    for (const auto& [damage, damaged] : damages) {
        for (qsizetype stop = 2; stop <= forget + 1; ++stop) {
            const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(damage).replace(' ', '-')).arg(stop);
            const QString dir = ShopFolder(name);
            const std::string before = Files(dir);
            ASSERT_TRUE(RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)}).killed);
            const QStringList records = InstallRecord::Find(dir);
            ASSERT_EQ(records.size(), 1) << name.toStdString();
            QFile record(records.first());
            ASSERT_TRUE(record.open(QIODevice::ReadWrite));
            const QByteArray bytes = damaged(record.readAll());
            // Emptied before the write, as the damaged bytes are shorter and the tail of the old
            // record would stay behind them.
            record.resize(0);
            record.write(bytes);
            record.close();

            const HelperRun start = RunHelper({QStringLiteral("recover"), dir, QStringLiteral("0")});
            EXPECT_FALSE(start.killed);
            // Back to the old files even when killed just before "forget": with an intact record
            // the same stops are finished forward, as the first test shows.
            EXPECT_EQ(Files(dir), before) << damage << ", killed before " << steps.at(stop - 1).toStdString();
            // The new updater would take the old one's place when it ends.
            EXPECT_FALSE(QFileInfo::exists(dir + UN::kUpdaterPending))
                << damage << ", killed before " << steps.at(stop - 1).toStdString();
            EXPECT_TRUE(InstallRecord::Find(dir).isEmpty()) << name.toStdString();
        }
    }
}

TEST_F(UpgradeStop, AStartDuringUnpackingWaitsForTheInstallsEnd)
{
    const QString dir = OldFolder(QStringLiteral("busy"));
    HeldInstall install(dir, archive);
    QProcess start;
    start.start(QStringLiteral(QV_INSTALL_STOP), {QStringLiteral("recover"), dir, QStringLiteral("0")});
    ASSERT_TRUE(start.waitForStarted(30000));
    // The start ends at once, or waits for the lock the install holds.
    const QString lock = LockId(dir);
    bool ended = false;
    // Letting go before the start is seen waiting would prove nothing, since it might reach the
    // lock after the install's end. waitForFinished(5) doubles as the pause between two looks at
    // the lock table.
    while (!ended && !Awaited(lock))
        ended = start.waitForFinished(5);
    ASSERT_FALSE(ended) << "the start ran on while the install unpacked";
    EXPECT_TRUE(install.End());
    ASSERT_TRUE(start.waitForFinished(60000));
    EXPECT_EQ(start.exitCode(), 0);
    EXPECT_EQ(State(dir), QStringLiteral("new"));
}

TEST_F(UpgradeStop, AnInstallIntoAFolderWithoutTheUpdatersFolderHoldsTheLock)
{
    const QString dir = OldFolder(QStringLiteral("bare"));
    // OldFolder makes this folder, so it is taken away again: the install has to create it before
    // it can lock a file in it.
    ASSERT_TRUE(QDir(dir + UN::kFolder).removeRecursively());
    HeldInstall install(dir, archive);
    // Opened without O_CREAT, so that a valid descriptor proves the install made the file.
    const int fd = ::open(QFile::encodeName(dir + UN::kFolder + QStringLiteral("install.lock")).constData(),
                          O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "no lock while the install unpacks";
    // flock locks belong to the open file, not to the process, so this second open conflicts with
    // the install though both run in one process. LOCK_NB returns at once instead of waiting for a
    // lock held until End.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(fd);
    EXPECT_TRUE(install.End());
    EXPECT_EQ(State(dir), QStringLiteral("new"));
}

TEST_F(UpgradeStop, ADamagedRecordBesideAnotherPreviousFolderStopsTheStart)
{
    const QString dir = ShopFolder(QStringLiteral("unclear"));
    // Killed with the old library kept and the new one not yet in place.
    for (int stop = 2;; ++stop) {
        const HelperRun install = RunHelper({QStringLiteral("install"), dir, archive, QString::number(stop)});
        // Also ends the search if stop runs past the last step without the wanted one turning up.
        ASSERT_TRUE(install.killed);
        if (install.steps.last() == QLatin1String("place libQVBLL.so"))
            break;
        // Wrong step: the folder is removed and built afresh under the same name, since another
        // install has to start from the old state.
        ASSERT_TRUE(QDir(dir).removeRecursively());
        ShopFolder(QStringLiteral("unclear"));
    }
    const QStringList records = InstallRecord::Find(dir);
    ASSERT_EQ(records.size(), 1);
    QFile record(records.first());
    ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    record.close();
    // A second previous folder: with the record emptied, nothing in it says which of the two the
    // kept files belong to.
    writeFile(QStringLiteral("unclear/upgrade/previous-3.1.0.0/QVMain"), "older program");
    // Taken after the kill, so it holds the half-done state: Run has to change nothing, not mend
    // the folder.
    const std::string before = Files(dir);

    EXPECT_EQ(InstallRecovery::Run(dir), InstallRecovery::kStopStart);
    EXPECT_EQ(Files(dir), before);
    EXPECT_EQ(InstallRecord::Find(dir), records);
}
