// The updater writes nothing through a link: its settings file and its
// download where they stand, and an install's moves in the folders it
// opened, whatever is swapped in meanwhile.
#include "UpgradeFixture.h"

#include <IniFile.h>
#include <InstallRecord.h>
#include <UpgradeHttp.h>
#include <UpgradeInstaller.h>
#include <UpgradeNames.h>
#include <UpgradeSettings.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>

namespace UN = UpgradeNames;

namespace {

// What lies below a folder outside the program folder, with the bytes.
std::string Listing(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // An entry is its path below dir, an equals sign and the bytes in hex: a file "a" holding
        // "hi" gives "/a=6869". Opening a folder for reading fails, which is how folders get their
        // own mark.
        out.append(it.filePath().mid(dir.size()) + QLatin1Char('=') +
                   QString::fromLatin1(f.open(QIODevice::ReadOnly) ? f.readAll().toHex() : QByteArray("(folder)")));
    }
    // The iterator promises no order; without the sort two listings of an unchanged folder could
    // differ.
    out.sort();
    return out.join(QStringLiteral("; ")).toStdString();
}

// Returns void because ASSERT_TRUE needs it. A failed open ends Put alone: the calling test goes
// on with the failure recorded.
void Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

}  // namespace

TEST_F(UpgradeFixture, SettingsWrittenOverALinkLeaveWhatItLeadsToAlone)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("settings.ini"));
    // The outside file has a title of its own, so a writer that copied the link's target into the
    // new settings file would be caught by the empty title expected below.
    Put(target, "[MainApp]\r\nTitle=elsewhere\r\n");
    const QString pending = folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz"));
    const struct {
        const char* name;
        std::function<bool()> write;
        const char* install;
    } cases[] = {
        {"installed", [&] { return UpgradeSettings::WriteInstalled(folder.path()); }, "1"},
        {"deferred", [&] { return UpgradeSettings::WriteDeferred(folder.path(), pending); }, "0"},
    };
    const QString ini = folder.file(UN::kIni);
    // The order of the cases counts: "deferred" runs last and leaves the pending path and an
    // install key of 0 in the file, which the checks after the loop build on.
    for (const auto& c : cases) {
        const std::string before = Listing(outside.path());
        // Removes the link or file left by the case before, not what a link leads to; QFile::link
        // fails if the name is taken.
        QFile::remove(ini);
        QDir().mkpath(QFileInfo(ini).path());
        ASSERT_TRUE(QFile::link(target, ini)) << c.name;
        EXPECT_TRUE(c.write()) << c.name;
        EXPECT_EQ(Listing(outside.path()), before) << c.name;
        // The link is gone for good: the file stands in its place.
        EXPECT_FALSE(QFileInfo(ini).isSymLink()) << c.name;
        EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QLatin1String(c.install)) << c.name;
        EXPECT_EQ(IniFile::readString(ini, UN::kMainApp, UN::kTitleKey), QString()) << c.name;
    }
    // A file of its own keeps its other sections as they were.
    ASSERT_TRUE(IniFile::writeString(ini, UN::kMainApp, UN::kTitleKey, QStringLiteral("升级")));
    EXPECT_TRUE(UpgradeSettings::WriteInstalled(folder.path()));
    EXPECT_EQ(IniFile::readString(ini, UN::kMainApp, UN::kTitleKey), QStringLiteral("升级"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kFilePathKey), pending);
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QStringLiteral("1"));
}

TEST_F(UpgradeFixture, ADownloadOverALinkNeverWritesWhatItLeadsTo)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("big.bin"));
    // Longer than the archive and of another letter, so both a truncation and an overwrite of the
    // first 70000 bytes would show in the listing.
    Put(target, QByteArray(1024 * 1024, 'b'));
    const QByteArray archive(70000, 'a');
    const QString path = folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz.tmp"));
    // Three downloads have to fail and one succeed. The expected hash is that of the whole archive
    // in all four, and "plain http" has the full archive as its reply, so it is the address that
    // must make it fail.
    const struct {
        const char* name;
        ServiceServer::Reply reply;
        QString url;
        bool ok;
    } cases[] = {
        {"not found", {404, "not here", false}, archiveUrl(), false},
        {"plain http", {200, archive.toStdString(), false},
         archiveUrl().replace(QStringLiteral("https://"), QStringLiteral("http://")), false},
        {"cut", {200, archive.toStdString(), true}, archiveUrl(), false},
        {"whole", {200, archive.toStdString(), false}, archiveUrl(), true},
    };
    for (const auto& c : cases) {
        const std::string before = Listing(outside.path());
        QFile::remove(path);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::link(target, path)) << c.name;
        // The handler holds its own copy of the reply, since the server outlives the case table.
        server.answer("/dl/setup.tgz", [reply = c.reply](const httplib::Request&) { return reply; });
        QString error;
        EXPECT_EQ(UpgradeHttp::Download(c.url, path, server.certificate(), Sha256Of(archive.toStdString()), {},
                                        nullptr, error),
                  c.ok)
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(Listing(outside.path()), before) << c.name;
        if (c.ok) {
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << c.name;
            EXPECT_EQ(Read(path), archive) << c.name;
        }
    }
}

TEST_F(UpgradeFixture, ALibraryFolderSwappedForALinkDuringInstallsLeadsNothingOut)
{
    QTemporaryDir outside;
    Put(outside.filePath(QStringLiteral("lib/libQVBLL.so")), "outside library");
    const std::string before = Listing(outside.path());
    const QMap<QString, QByteArray> update = {{QStringLiteral("QVMain"), "new program"},
                                              {QStringLiteral("lib/libQVBLL.so"), "new library"},
                                              {QStringLiteral("lib/libnew.so"), "new library"}};
    writeFile(QStringLiteral("race.tgz"), makeArchive(update));
    int installed = 0;
    for (int run = 0; run < 20; ++run) {
        const QString dir = folder.file(QStringLiteral("race-%1/").arg(run));
        Put(dir + QStringLiteral("QVMain"), "old program");
        Put(dir + QStringLiteral("lib/libQVBLL.so"), "old library");
        QDir().mkpath(dir + UN::kFolder);
        const QByteArray lib = QFile::encodeName(dir + QStringLiteral("lib"));
        const QByteArray swap = QFile::encodeName(dir + QStringLiteral("lib.swap"));
        // The outside folder holds a libQVBLL.so too, so a move that went through the link would
        // find a real file to displace.
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("lib")), QFile::decodeName(swap)));

        // lib/ and the link trade places in one step, over and over.
        std::atomic<int> swaps{0};
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            while (!stop.load()) {
                // The exchange is atomic: the name lib exists at any moment, as the folder or as
                // the link, with no gap in between for an install to fail on.
                if (::renameat2(AT_FDCWD, lib.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE) == 0)
                    swaps.fetch_add(1);
            }
        });
        // Returns once the counter differs from the value read on entry, so at least one exchange
        // was counted during the call. It needs the swapper running.
        const auto swapped = [&swaps] {
            const int seen = swaps.load();
            while (swaps.load() == seen)
                std::this_thread::yield();
        };
        swapped();
        UpgradeInstaller::Options o;
        o.folder = dir;
        o.archive = folder.file(QStringLiteral("race.tgz"));
        o.newVersion = QStringLiteral("3.1.0.2");
        o.oldVersion = QStringLiteral("3.1.0.1");
        // At least one swap between any two moves.
        o.beforeStep = [&swapped](const QString&) { swapped(); };
        QString error;
        const bool ok = UpgradeInstaller(std::move(o)).Install(error);
        // Only after Install has returned: beforeStep waits for new swaps, and with the swapper
        // stopped it would wait for ever. The join comes before the flags and names the thread
        // uses go out of scope.
        stop.store(true);
        swapper.join();
        // An odd number of swaps leaves the link under the name lib; one more exchange puts the
        // real folder back, so that the reads below look into the program folder.
        if (QFileInfo(QFile::decodeName(lib)).isSymLink()) {
            ASSERT_EQ(::renameat2(AT_FDCWD, lib.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE), 0);
        }

        EXPECT_EQ(Listing(outside.path()), before) << "install " << run;
        const QString state = QString::fromUtf8(Read(dir + QStringLiteral("QVMain")) + ", " +
                                                Read(dir + QStringLiteral("lib/libQVBLL.so")) + ", " +
                                                Read(dir + QStringLiteral("lib/libnew.so")));
        // Either outcome is accepted, a mixture is not: a failed install has to put both old files
        // back and leave no libnew.so.
        EXPECT_EQ(state, ok ? QStringLiteral("new program, new library, new library")
                            : QStringLiteral("old program, old library, (none)"))
            << "install " << run << ": " << error.toStdString();
        EXPECT_TRUE(InstallRecord::Find(dir).isEmpty()) << "install " << run;
        installed += ok ? 1 : 0;
    }
    // Printed, not checked, as the timing of the swaps decides how many go in.
    std::printf("%d of 20 installs went in\n", installed);
}
