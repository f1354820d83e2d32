// The download, its checks, and installing later.
#include "UpgradeFixture.h"

#include <CUpdateCheck.h>
#include <IniFile.h>
#include <MsgBoxRecorder.h>
#include <UpgradeHttp.h>
#include <UpgradeNames.h>

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace UN = UpgradeNames;

namespace {

// The failure box's whole text, compared exactly; the cases below that fail for different reasons
// all have to show this one message.
const QString kFailed = QStringLiteral("钧衡簿软件升级失败!");

// The little-endian UTF-16 byte order mark, which the settings file has to begin with.
QByteArray utf16Bom() { return QByteArrayLiteral("\xff\xfe"); }

}  // namespace

TEST_F(UpgradeFixture, DownloadsWithAndWithoutLengthComplete)
{
    installVersion(QStringLiteral("3.1.9.0"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArray(70000, 'q')}});
    // The folder is not reset between passes, so the second, chunked pass starts beside the
    // archive that the first one left under the same name.
    for (const bool chunked : {false, true}) {
        publish(QStringLiteral("3.1.0.2"), archive);
        // publish has already set a plain answer for this path, so the handler that chooses the
        // transfer form has to be given after it.
        server.answer("/dl/setup.tgz", [archive, chunked](const httplib::Request&) {
            ServiceServer::Reply r;
            r.body = archive.toStdString();
            r.chunked = chunked;
            return r;
        });
        // A fresh recorder in each pass lets the count of one box below stand for this pass alone.
        MsgBoxRecorder boxes;
        boxes.answer = MsgBox::ResultCancel;  // install later
        auto dlg = dialog(versionUrl());
        dlg->CheckUpdate();
        dlg->OnButtonStart();
        // OnButtonStart returns while the download is still to run; the wait runs the event loop
        // until the window signals done.
        ASSERT_TRUE(waitDone(*dlg)) << chunked;
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, UN::kInstallQuestion);
        EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsOkCancel);
        EXPECT_EQ(readFile(QStringLiteral("upgrade/setup3.1.0.2.tgz")), archive);
        EXPECT_FALSE(QFile::exists(dlg->TempPath()));
        // Without an announced length there is no total to measure against, so the full 100 is
        // expected only of the pass that has one.
        if (!chunked) {
            EXPECT_EQ(dlg->ProgressBar()->value(), 100);
        }
    }
}

TEST_F(UpgradeFixture, CutBodyMissingFileAndWrongHashFail)
{
    installVersion(QStringLiteral("3.1.9.0"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArray(40000, 'q')}});
    struct Case {
        const char* name;
        ServiceServer::Reply reply;
    };
    // The body handed over is the whole archive with its published checksum; the third value alone
    // sets this reply apart from a good one.
    ServiceServer::Reply cut{200, archive.toStdString(), true};
    ServiceServer::Reply missing{404, "not here", false};
    // A complete reply with status 200, so nothing but the comparison with the published checksum
    // can turn it down.
    ServiceServer::Reply other{200, "another file", false};
    for (const Case& c : {Case{"cut", cut}, Case{"404", missing}, Case{"hash", other}}) {
        publish(QStringLiteral("3.1.0.2"), archive);
        // The case is captured by copy because the server keeps the handler after the loop, when
        // the list it walks over is gone.
        server.answer("/dl/setup.tgz", [c](const httplib::Request&) { return c.reply; });
        MsgBoxRecorder boxes;
        auto dlg = dialog(versionUrl());
        dlg->CheckUpdate();
        dlg->OnButtonStart();
        // These cases end with the download, so the wait is on IsDownloading and not on the done
        // signal. Its last round of events delivers what was queued at the end, before the boxes
        // are counted.
        ASSERT_TRUE(waitDownload(*dlg)) << c.name;
        ASSERT_EQ(boxes.shown.size(), 1) << c.name;
        EXPECT_EQ(boxes.shown[0].text, kFailed) << c.name;
        EXPECT_FALSE(QFile::exists(dlg->TempPath())) << c.name;
        // A failed download may leave neither the temporary file nor one under the final name,
        // since a file there would count as waiting to be installed.
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz")))) << c.name;
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(UpgradeFixture, PlainHttpLinkIsNeverFetched)
{
    installVersion(QStringLiteral("3.1.9.0"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArrayLiteral("new")}});
    QString link = archiveUrl();
    // Just the scheme changes; host, port and path stay those of the real archive. The checksum
    // published with it is right too, which leaves the scheme as the one thing to object to.
    link.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    publish(QStringLiteral("3.1.0.2"), archive, link);
    MsgBoxRecorder boxes;
    auto dlg = dialog(versionUrl());
    dlg->CheckUpdate();
    dlg->OnButtonStart();
    ASSERT_TRUE(waitDownload(*dlg));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, kFailed);
    // The refusal has to come before any request for the archive reaches the server, not from a
    // reply that failed its check.
    EXPECT_TRUE(server.requests("/dl/setup.tgz").empty());
}

TEST_F(UpgradeFixture, InstallLaterLeavesTheArchiveForTheMainProgram)
{
    installVersion(QStringLiteral("3.1.0.1"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArrayLiteral("new")}});
    publish(QStringLiteral("3.1.0.2"), archive);
    MsgBoxRecorder boxes;
    boxes.answer = MsgBox::ResultCancel;
    auto dlg = dialog(versionUrl());
    dlg->CheckUpdate();
    dlg->OnButtonStart();
    ASSERT_TRUE(waitDone(*dlg));
    // The full path, as the settings file has to hold it and as the later offer has to return it.
    const QString pending = folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz"));
    EXPECT_EQ(readFile(QStringLiteral("upgrade/setup3.1.0.2.tgz")), archive);
    const QString ini = folder.file(UN::kIni);
    EXPECT_TRUE(readFile(UN::kIni).startsWith(utf16Bom()));
    // The pair 1 and 0 means fetched but not yet installed; after an install both keys read 1.
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kDownLoadOkKey), QStringLiteral("1"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kInstallKey), QStringLiteral("0"));
    EXPECT_EQ(IniFile::readString(ini, UN::kOptions, UN::kFilePathKey), pending);
    // The old version record is still in the program file, so putting the install off replaced
    // nothing.
    EXPECT_EQ(readFile(QStringLiteral("QVMain")).contains("3.1.0.1"), true);
    EXPECT_TRUE(started.isEmpty());

    // The main program's next check offers to install what waits.
    const QString reply = QString::fromStdString(
        "<ver><new>3.1.0.2</new><link>" + archiveUrl().toStdString() + "</link><sha256>" +
        Sha256Of(archive.toStdString()).toStdString() + "</sha256></ver>");
    // The reply is written by hand with just the version, link and checksum, so the decision has
    // to manage without the other elements that publish sends. Its checksum is that of the waiting
    // archive, which makes the offer an install instead of a download.
    const UpdateOffer offer = CUpdateCheck::Decide(QStringLiteral("3.1.0.1"), reply, folder.path(), versionUrl());
    EXPECT_EQ(offer.kind, UpdateOffer::Kind::Install);
    EXPECT_EQ(offer.installerPath, pending);
}

TEST_F(UpgradeFixture, InstallerModeTakesOnlyTheDescribedArchiveFromTheDownloadFolder)
{
    installVersion(QStringLiteral("3.1.0.1"));
    const QByteArray archive = makeArchive({{QStringLiteral("QVMain"), QByteArrayLiteral("new")}});
    publish(QStringLiteral("3.1.0.2"), archive);
    // The right bytes in the wrong folder.
    writeFile(QStringLiteral("elsewhere/setup3.1.0.2.tgz"), archive);
    // The right folder and name, but eight bytes longer than the archive whose checksum was
    // published.
    writeFile(QStringLiteral("upgrade/setup3.1.0.2.tgz"), archive + "tampered");
    // The third path begins with the download folder yet leads out of it through "..", so
    // comparing the beginning of the path as text would wrongly accept it.
    for (const QString& path :
         {folder.file(QStringLiteral("elsewhere/setup3.1.0.2.tgz")), folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz")),
          folder.file(QStringLiteral("upgrade/../elsewhere/setup3.1.0.2.tgz"))}) {
        MsgBoxRecorder boxes;
        auto dlg = dialog(path);
        dlg->CheckUpdate();
        // No download runs in this mode, so one round of events is enough to deliver the queued
        // calls.
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.shown.size(), 1) << path.toStdString();
        EXPECT_EQ(boxes.shown[0].text, kFailed);
        EXPECT_TRUE(readFile(QStringLiteral("QVMain")).contains("3.1.0.1"));
        EXPECT_TRUE(started.isEmpty());
    }
    // A refused file outside the download folder is left alone, though two of the three paths led
    // to it; the one inside is removed.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("elsewhere/setup3.1.0.2.tgz"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("upgrade/setup3.1.0.2.tgz")))) << "the tampered one goes";
}

TEST_F(UpgradeFixture, AnswersOverTheirBoundFail)
{
    // The description: a longer one is no description, not its first part.
    for (const qint64 size : {UpgradeHttp::kDescriptionLimit, UpgradeHttp::kDescriptionLimit + 1}) {
        // The limit itself is still allowed: that size comes back whole, while one byte more gives
        // an empty text.
        server.answer("/jhb/version2.0.xml", std::string(size_t(size), 'v'));
        EXPECT_EQ(UpgradeHttp::FetchText(versionUrl(), server.certificate()).size(),
                  size == UpgradeHttp::kDescriptionLimit ? size : 0)
            << size;
    }
    // The archive, against a bound of the test's (the real one is 512 MiB),
    // with and without an announced length.
    constexpr qint64 kBound = 100000;
    const QString path = folder.file(QStringLiteral("upgrade/setup.tgz"));
    // With a length announced the size can be refused up front; in the chunked pass it shows only
    // as the bytes arrive, so both ways need the bound.
    for (const bool chunked : {false, true}) {
        for (const qint64 size : {kBound, kBound + 1}) {
            const std::string body(size_t(size), 'a');
            server.answer("/dl/setup.tgz", [body, chunked](const httplib::Request&) {
                ServiceServer::Reply r;
                r.body = body;
                r.chunked = chunked;
                return r;
            });
            QString error;
            // The checksum is taken from the very body sent, so 100001 bytes can fail on size
            // alone, and 100000 must succeed.
            const bool ok = UpgradeHttp::Download(archiveUrl(), path, server.certificate(), Sha256Of(body), {},
                                                  nullptr, error, kBound);
            EXPECT_EQ(ok, size == kBound) << size << " " << chunked << " " << error.toStdString();
            EXPECT_EQ(QFile::exists(path), ok);
            if (!ok) {
                EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
            }
            // A file left by a good pass would make the check for a missing file fail in the next
            // one.
            QFile::remove(path);
        }
    }
}
