// Installing an archive: what is replaced, what never is, what is refused,
// and the way back after a failure.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <InstallRecord.h>
#include <InstallRecovery.h>
#include <MsgBoxRecorder.h>
#include <TgzArchive.h>
#include <UpgradeInstaller.h>
#include <UpgradeNames.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace UN = UpgradeNames;

namespace {

// A tar header for a plain file claiming size bytes, whatever follows it.
QByteArray tarHeader(const QByteArray& name, qint64 size)
{
    // One 512-byte block, zeroed so that unused fields are empty and text fields end in NUL.
    QByteArray h(512, '\0');
    const auto put = [&h](int offset, int width, qint64 value) {
        // Numbers are octal text, filled with zeros to one less than the field so that its last
        // byte stays NUL. A size of 65536 in the 12-byte field becomes "00000200000".
        const QByteArray digits = QByteArray::number(value, 8).rightJustified(width - 1, '0');
        std::memcpy(h.data() + offset, digits.constData(), size_t(width - 1));
    };
    // The name field is 100 bytes long; a longer name would run into the mode written next.
    std::memcpy(h.data(), name.constData(), size_t(name.size()));
    put(100, 8, 0644);
    put(108, 8, 0);
    put(116, 8, 0);
    put(124, 12, size);
    put(136, 12, 0);
    // Type '0' marks a regular file.
    h[156] = '0';
    // The literal is split because "\000" would be read as a single octal escape; as written it
    // gives the eight bytes of magic and version.
    std::memcpy(h.data() + 257, "ustar\0" "00", 8);
    // The checksum is summed with its own field taken as spaces, so this comes after all other
    // fields are set and before the sum.
    std::memset(h.data() + 148, ' ', 8);
    int sum = 0;
    for (const char c : std::as_const(h))
        sum += static_cast<unsigned char>(c);
    // A width of 7 writes six digits and leaves the last two bytes of the field as the spaces set
    // above.
    put(148, 7, sum);
    return h;
}

// A member with its data padded to whole blocks.
QByteArray tarMember(const QByteArray& name, const QByteArray& data)
{
    // The outer remainder keeps data that already fills its blocks from gaining an empty one: 5
    // bytes get 507 of padding, 65536 get none.
    return tarHeader(name, data.size()) + data + QByteArray((512 - data.size() % 512) % 512, '\0');
}

// The tar bytes gzipped into a file of dir; its path.
QString gzipped(const QTemporaryDir& dir, const QByteArray& tar)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    EXPECT_TRUE(gzip.waitForStarted(30000));
    gzip.write(tar);
    // gzip reads until its input ends, so without closing the channel it would not finish and the
    // wait below would time out.
    gzip.closeWriteChannel();
    EXPECT_TRUE(gzip.waitForFinished(30000));
    // The name is the same at each call, so a second archive in the same folder overwrites the
    // first; use one before making the next.
    const QString path = dir.filePath(QStringLiteral("a.tgz"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gzip.readAllStandardOutput());
    return path;
}

class UpgradeInstall : public UpgradeFixture {
protected:
    void SetUp() override
    {
        UpgradeFixture::SetUp();
        installVersion(QStringLiteral("3.1.0.1"));
        writeFile(QStringLiteral("libQVBLL.so"), "old library");
        writeFile(QStringLiteral("NoteFiles/EMSBill.ndf"), "my template");
        writeFile(UN::kUpdaterFile, "old updater");
        // Taken last, once all the old files are in place, as later comparisons measure against
        // it.
        before = snapshot();
    }

    // The program folder's files, a new updater waiting beside the old one
    // among them.
    QMap<QString, QByteArray> snapshot() const
    {
        // A missing file is entered as "(none)" instead of being left out, so a file that appears
        // or vanishes shows up as a difference just as changed bytes do.
        QMap<QString, QByteArray> out;
        for (const QString& rel : {QStringLiteral("data.db"), QStringLiteral("syscfg"), QStringLiteral("QVMain.ini"),
                                   QStringLiteral("NoteFiles/EMSBill.ndf"), QStringLiteral("QVMain"),
                                   QStringLiteral("libQVBLL.so"), UN::kUpdaterFile, UN::kUpdaterPending})
            out.insert(rel, QFile::exists(folder.file(rel)) ? readFile(rel) : QByteArray("(none)"));
        return out;
    }

    QString saveArchive(const QByteArray& bytes) const
    {
        // Different archives share this one name, each replacing the last, which is why a test can
        // install several in a row for the same version.
        writeFile(QStringLiteral("upgrade/setup3.1.0.2.tgz"), bytes);
        return folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz"));
    }

    // Skips the window, its questions and the published description. The hook is asked before a
    // file is replaced, and its answer of false makes the install fail at that point; empty hook
    // and limits leave the installer's defaults.
    bool install(const QByteArray& archive, QString& error, std::function<bool(const QString&)> hook = {},
                 TgzArchive::Limits limits = {})
    {
        UpgradeInstaller::Options o;
        o.folder = folder.path();
        o.archive = saveArchive(archive);
        o.newVersion = QStringLiteral("3.1.0.2");
        o.oldVersion = QStringLiteral("3.1.0.1");
        o.beforeReplace = std::move(hook);
        o.limits = std::move(limits);
        return UpgradeInstaller(std::move(o)).Install(error);
    }

    // The files an update brings, the user's among them.
    QMap<QString, QByteArray> update() const
    {
        // Program files and the user's own are mixed on purpose: an archive may well carry an
        // empty database or a default settings file, and those must not land on the shop's.
        return {{QStringLiteral("QVMain"), "\x01QVFILEVERSION:3.1.0.2\x01"},
                {QStringLiteral("libQVBLL.so"), "new library"},
                {UN::kUpdaterFile, "new updater"},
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
    // The window checks the archive against the server's description even when it is given a local
    // file, so the matching checksum has to be published first.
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
    // Holds when the log is absent and also when a log with other contents lies there; just the
    // archive's own "log" must not be written.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("log1.txt"))) &&
                 readFile(QStringLiteral("log1.txt")) == QByteArray("log"));
    // The replaced library is kept in a folder named for the old version.
    EXPECT_EQ(readFile(QStringLiteral("upgrade/previous-3.1.0.1/libQVBLL.so")), QByteArray("old library"));
    const QString ini = folder.file(UN::kIni);
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kDownLoadOkKey), QStringLiteral("1"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QStringLiteral("1"));
    // After the install the main program is started once, and nothing else is.
    EXPECT_EQ(started, QStringList{folder.file(QStringLiteral("QVMain"))});
    // This update brings no area.db, so the waybill program has nothing to be told.
    EXPECT_FALSE(QFile::exists(folder.file(UN::kWaybillIni)));
    // The running updater's file stays until it ends; then the new one,
    // written beside it, takes its place.
    EXPECT_EQ(after.value(UN::kUpdaterFile), QByteArray("old updater"));
    // Both files exist at this point: the old one under its own name, the new one under the
    // pending name.
    EXPECT_EQ(after.value(UN::kUpdaterPending), QByteArray("new updater"));
    EXPECT_TRUE(UpgradeInstaller::PlacePendingUpdater(folder.path()));
    EXPECT_EQ(readFile(UN::kUpdaterFile), QByteArray("new updater"));
    EXPECT_FALSE(QFile::exists(folder.file(UN::kUpdaterPending)));
    // With nothing left waiting the call still reports success, so it can be repeated freely.
    EXPECT_TRUE(UpgradeInstaller::PlacePendingUpdater(folder.path()));
}

TEST_F(UpgradeInstall, ProtectedNamesAreTakenAsTheyStand)
{
    // Names are compared with their case: data.db is protected, Data.db is not. A folder's own
    // name may pass while what lies in it is protected, as with NoteFiles, and a database's
    // -journal and -wal companions share its protection. The settings rule goes by the place too:
    // QVMain.ini is kept, skin2/new.ini is replaced.
    const QPair<const char*, bool> cases[] = {
        {"Upgrade", false},           {"upgrade", false},        {"upgrade/upgrade.ini", true},
        {"upgrade/setup.tgz", true},  {"Upgrade.new", true},     {"NoteFiles/EMSBill.ndf", true},
        {"NoteFiles", false},         {"notefiles/a.ndf", false}, {"data.db", true},
        {"data.db-journal", true},    {"Data.db", false},         {"syscfg", true},
        {"printdata.db-wal", true},   {"QVMain.ini", true},       {"skin2/new.ini", false},
        {"log1.txt", true},           {"logs/x", true},           {"libQVBLL.so", false},
    };
    for (const auto& [rel, protectedName] : cases)
        EXPECT_EQ(UpgradeInstaller::IsProtected(folder.path(), QString::fromLatin1(rel)), protectedName) << rel;
}

TEST_F(UpgradeInstall, ArchiveBeyondTheFreeSpaceChangesNothing)
{
    TgzArchive::Limits limits;
    // The update's files come to far less than this 1 MiB, so the refusal shows that the check
    // wants more room than the bytes themselves take.
    limits.freeBytes = [](const QString&) { return qint64(1024 * 1024); };
    QString error;
    EXPECT_FALSE(install(makeArchive(update()), error, {}, limits));
    EXPECT_TRUE(error.contains(QLatin1String("free space"))) << error.toStdString();
    EXPECT_EQ(snapshot(), before);
    // The staging folder may not be left behind either, as it would take up more of the space that
    // was short.
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("upgrade/staging-3.1.0.2"))).exists());
}

TEST_F(UpgradeInstall, NewCityTableIsAnnouncedToTheWaybillProgram)
{
    QString error;
    // The archive holds the city table alone; an update need not bring the main program to be
    // installed.
    ASSERT_TRUE(install(makeArchive({{QStringLiteral("area.db"), "cities"}}), error)) << error.toStdString();
    EXPECT_EQ(IniFile::readString(folder.file(UN::kWaybillIni), UN::kWaybillSetting, UN::kAreaUpdateKey),
              QStringLiteral("1"));
}

TEST_F(UpgradeInstall, UnsafeEntriesRefuseTheWholeArchive)
{
    // Holds the targets that the bad entries point at, away from the program folder, so that a
    // write through one of them would land here.
    QTemporaryDir outside;
    QFile x(outside.filePath(QStringLiteral("x")));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write("outside");
    x.close();
    QDir().mkpath(outside.filePath(QStringLiteral("root")));
    // tar stores a symbolic link as a link, not as the file it points to, so the archive carries
    // the link itself.
    QFile::link(QStringLiteral("/etc/passwd"), outside.filePath(QStringLiteral("root/link")));

    const auto tarOf = [&](const QStringList& args) {
        QProcess tar;
        const QString out = outside.filePath(QStringLiteral("a.tgz"));
        // The P option keeps "../" and a leading "/" in member names. tar strips them by default,
        // and the first two archives would then hold ordinary names and test nothing.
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
    // Each call writes the same a.tgz but returns its bytes, so the list holds separate archives.
    // The good library comes first in the three real ones, which catches an installer that puts
    // files in place before it has seen the bad entry.
    const QList<QPair<const char*, QByteArray>> archives = {
        {"dot-dot", tarOf({QStringLiteral("libQVBLL.so"), QStringLiteral("../x")})},
        {"absolute", tarOf({QStringLiteral("libQVBLL.so"), outside.filePath(QStringLiteral("x"))})},
        {"link", tarOf({QStringLiteral("libQVBLL.so"), QStringLiteral("link")})},
        {"not gzip", QByteArrayLiteral("plain text, no archive")},
    };
    for (const auto& [name, bytes] : archives) {
        QString error;
        EXPECT_FALSE(install(bytes, error)) << name;
        // A refusal has to come with a reason, whatever kind of entry caused it.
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
    // The hook lets two replacements go ahead and stops the third, so there is real work to undo.
    // The count of 3 below also shows that no further file was tried after the refusal.
    EXPECT_FALSE(install(makeArchive(update()), error, [&replaced](const QString&) { return ++replaced < 3; }));
    EXPECT_EQ(replaced, 3);  // the new updater was already beside the old one
    EXPECT_EQ(snapshot(), before);
    // A file that had no earlier version cannot be restored, so it has to be gone; snapshot does
    // not cover this one.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("skin2/new.bmp"))));
}

TEST(TgzArchive, OnlyRelativePathsInside)
{
    // Input and expected result: a leading "./" and a trailing "/" are dropped, and names outside
    // ASCII pass unchanged.
    const char* good[][2] = {{"a", "a"}, {"./a/b", "a/b"}, {"dir/", "dir"}, {"中文/名.txt", "中文/名.txt"}};
    for (const auto& c : good)
        EXPECT_EQ(TgzArchive::SafeRelativePath(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
    // An empty result means refused. A "." is accepted just at the start, so "a/./b" fails; "./"
    // fails because nothing is left after it, and "a/../../x" because it climbs above where it
    // began.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "a\\b", "./", "a/./b"})
        EXPECT_EQ(TgzArchive::SafeRelativePath(QString::fromUtf8(bad)), QString()) << bad;
}

TEST(TgzArchive, MembersAreBoundedTogetherBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("staging/"));
    // Two zero blocks, the mark that ends a tar archive.
    const QByteArray end(1024, '\0');
    const QByteArray part(64 * 1024, 'x');
    // Sets the three bounds by hand, so the outcome does not depend on the disk the test runs on.
    // A free value of -1 does not stop an unpack, as the last archive here shows.
    const auto limited = [](qint64 entry, qint64 total, qint64 free) {
        TgzArchive::Limits l;
        l.maxEntryBytes = entry;
        l.maxTotalBytes = total;
        l.freeBytes = [free](const QString&) { return free; };
        return l;
    };
    struct Case {
        const char* name;
        QByteArray tar;  // the last header's data never follows it
        TgzArchive::Limits limits;
        const char* error;
    };
    // The first archive claims a huge member that passes the size bounds but not the 512 MiB of
    // room. In the second, a and b make 131072 bytes, within the bound of 131073, and c would
    // bring them to 196608. In both the offending member is a header without data, so the refusal
    // has to rest on the size it claims.
    const Case cases[] = {
        {"huge member, little room", tarMember("a", "small") + tarHeader("b", TgzArchive::kMaxEntryBytes),
         limited(TgzArchive::kMaxEntryBytes, TgzArchive::kMaxTotalBytes, 512LL * 1024 * 1024), "free space"},
        {"members too large together", tarMember("a", part) + tarMember("b", part) + tarHeader("c", part.size()),
         limited(part.size(), 2 * part.size() + 1, -1), "too large together"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(TgzArchive::Extract(gzipped(dir, c.tar), target, error, c.limits)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.name << ": " << error.toStdString();
        // Not even the folder may exist, although the members before the offending one were within
        // the bounds.
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
    }
    // Within the bounds the same members unpack.
    QString error;
    const QByteArray fits = tarMember("a", part) + tarMember("b", part) + end;
    // The total bound here is exactly the 131072 bytes of both members, so a sum equal to the
    // bound is allowed.
    ASSERT_TRUE(TgzArchive::Extract(gzipped(dir, fits), target, error, limited(part.size(), 2 * part.size(), -1)))
        << error.toStdString();
    EXPECT_EQ(QFileInfo(target + QStringLiteral("b")).size(), part.size());
    // Room can be asked for before the folder is made, as happens when an unpack is checked ahead
    // of creating its target.
    EXPECT_GT(TgzArchive::FreeBytes(dir.filePath(QStringLiteral("not/yet/made/"))), 0);
}

TEST_F(UpgradeInstall, LinksInTheProgramFolderLeadNothingOutOfIt)
{
    QTemporaryDir outside;
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Describes the outside folder as one text: each entry's relative path with its first 20
    // bytes, or "(folder)" where it cannot be opened as a file. The list is sorted because the
    // iterator promises no order, and an addition, a removal or a change at a file's start shows
    // as a difference.
    const auto outsideNow = [&outside] {
        QStringList out;
        QDirIterator it(outside.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            out.append(it.filePath().mid(outside.path().size()) + QLatin1Char('=') +
                       QString::fromUtf8(f.open(QIODevice::ReadOnly) ? f.readAll().left(20) : QByteArray("(folder)")));
        }
        out.sort();
        return out.join(QStringLiteral("; ")).toStdString();
    };
    // A record that would take the folder it lies in away at a start.
    InstallRecord record;
    record.staging = QStringLiteral("upgrade/staging-3.1.0.2/");
    record.previous = QStringLiteral("upgrade/previous-3.1.0.1/");
    QDir().mkpath(outside.filePath(QStringLiteral("staged")));
    // Lies where the staging link will lead, so a recovery that followed the link would find a
    // valid record and act on the outside folder.
    ASSERT_TRUE(record.Write(outside.filePath(QStringLiteral("staged/")) + InstallRecord::kFileName));
    put(outside.filePath(QStringLiteral("staged/libQVBLL.so")), "outside library");
    put(outside.filePath(QStringLiteral("kept/libQVBLL.so")), "outside library");
    put(outside.filePath(QStringLiteral("lib/libold.so")), "outside library");
    // Taken after the last outside file is written; from here on nothing may change there.
    const std::string before = outsideNow();

    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), "new program"},
                                            {QStringLiteral("libQVBLL.so"), "new library"},
                                            {QStringLiteral("lib/libnew.so"), "new library"}});
    // Links in place of the updater's own two folders must not stop the install, while a linked
    // lib, into which the archive would put libnew.so, makes it fail.
    const struct {
        const char* link;
        const char* to;
        bool installs;
    } cases[] = {
        {"upgrade/previous-3.1.0.1", "kept", true},
        {"upgrade/staging-3.1.0.2", "staged", true},
        {"lib", "lib", false},
    };
    for (const auto& c : cases) {
        // Each case gets its own program folder, so one link or one finished install cannot affect
        // the next.
        const QString dir = folder.file(QStringLiteral("linked-%1/").arg(QLatin1String(c.to)));
        put(dir + QStringLiteral("QVMain"), "old program");
        put(dir + QStringLiteral("libQVBLL.so"), "old library");
        // Two of the links lie inside the updater's folder, which has to exist before they can be
        // made.
        QDir().mkpath(dir + UN::kFolder);
        ASSERT_TRUE(QFile::link(outside.filePath(QLatin1String(c.to)), dir + QLatin1String(c.link))) << c.link;
        // A start first, then the install.
        InstallRecovery::Run(dir);
        EXPECT_EQ(outsideNow(), before) << c.link << " at a start";

        UpgradeInstaller::Options o;
        o.folder = dir;
        // saveArchive writes into the fixture's own folder, not into dir, so the installer reads
        // the archive from outside the folder it updates.
        o.archive = saveArchive(archive);
        o.newVersion = QStringLiteral("3.1.0.2");
        o.oldVersion = QStringLiteral("3.1.0.1");
        QString error;
        EXPECT_EQ(UpgradeInstaller(std::move(o)).Install(error), c.installs) << c.link << ": " << error.toStdString();
        EXPECT_EQ(outsideNow(), before) << c.link;
        QFile library(dir + QStringLiteral("libQVBLL.so"));
        ASSERT_TRUE(library.open(QIODevice::ReadOnly)) << c.link;
        // In the refused case the library has to stay old although its own path has no link in it:
        // one bad target holds back the whole archive.
        EXPECT_EQ(library.readAll(), QByteArray(c.installs ? "new library" : "old library")) << c.link;
    }
}
