// The update check: what is offered, the published files installed only
// with the checksum of the description, the templates, and TLS trust.
#include "BackgroundFixture.h"
#include "CTemplateDownload.h"
#include "CUpdateCheck.h"

#include <IniFile.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// The installed version that Decide compares with the published one in each case below.
const QString kCurrent = QStringLiteral("3.1.9.0");
const std::string kInstaller = "installer bytes";

// The extra text lands after the link and inside the ver element, where the tests put a checksum
// or a list of files.
std::string description(const std::string& newVersion, const std::string& extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><ver><new>" + newVersion +
           "</new><link>https://dl.example/pkg/Setup.exe</link>" + extra + "</ver>";
}

// The checksum is made from the bytes given here, not from what the server sends, so a test gets a
// mismatch by using different bytes in the two places.
std::string fileEntry(const std::string& name, const std::string& bytes)
{
    return "<file name=\"" + name + "\" sha256=\"" + Sha256Of(bytes).toStdString() + "\"/>";
}

using UpdateCheck = BackgroundFixture;

TEST_F(UpdateCheck, OfferDependsOnVersionAndPendingInstaller)
{
    // Matches the bytes that are written as the installer; the next one belongs to other bytes and
    // must never match.
    const std::string goodSum = "<sha256>" + Sha256Of(kInstaller).toStdString() + "</sha256>";
    const std::string badSum = "<sha256>" + Sha256Of("other").toStdString() + "</sha256>";
    struct Case {
        const char* name;
        std::string reply;
        const char* installer;  // file put into upgrade/ first, or null
        int installFlag;        // upgrade.ini [Options] install
        UpdateOffer::Kind kind;
        bool installerKept;
    };
    const Case cases[] = {
        {"same version", description("3.1.9.0"), nullptr, 0, UpdateOffer::Kind::None, false},
        {"older version", description("3.1.8.9"), nullptr, 0, UpdateOffer::Kind::None, false},
        {"too short to compare", description("3.2"), nullptr, 0, UpdateOffer::Kind::None, false},
        {"no version", "Offline", nullptr, 0, UpdateOffer::Kind::None, false},
        {"newer, nothing downloaded", description("3.2.0.0"), nullptr, 0, UpdateOffer::Kind::Notice, false},
        {"newer, checked installer waits", description("3.2.0.0", goodSum), "Setup3.2.0.0.exe", 0,
         UpdateOffer::Kind::Install, true},
        {"installer does not match", description("3.2.0.0", badSum), "Setup3.2.0.0.exe", 0,
         UpdateOffer::Kind::Notice, false},
        {"installer without checksum", description("3.2.0.0"), "Setup3.2.0.0.exe", 0, UpdateOffer::Kind::Notice, false},
        {"installer already installed", description("3.2.0.0", goodSum), "Setup3.2.0.0.exe", 1,
         UpdateOffer::Kind::Notice, false},
    };
    const QString url = QStringLiteral("https://dl.example/jhb/version2.0.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that the flag never carries over from the one before.
        IniFile::writeString(folder.file(QStringLiteral("upgrade/upgrade.ini")), QStringLiteral("Options"),
                             QStringLiteral("install"), QString::number(c.installFlag));
        if (c.installer)
            writeFile(QStringLiteral("upgrade/") + QString::fromLatin1(c.installer),
                      QByteArray::fromStdString(kInstaller));
        // Decide gets the reply as text and looks into the folder, so this test needs no answer
        // from the server.
        const UpdateOffer offer =
            CUpdateCheck::Decide(kCurrent, QString::fromStdString(c.reply), folder.path(), url);
        EXPECT_EQ(offer.kind, c.kind);
        if (c.kind == UpdateOffer::Kind::Notice) {
            EXPECT_EQ(offer.noticeLines,
                      QStringList{QStringLiteral("钧衡簿最新版本:V3.2.0.0  \r\n升级不会影响当前数据,并让您享受更优越"
                                                 "性能.您是否现在升级？")});
            // For a notice the updater is handed the address of the description, not the link to
            // the installer.
            EXPECT_EQ(offer.updaterParam, url);
        }
        if (c.kind == UpdateOffer::Kind::Install) {
            EXPECT_EQ(offer.installerPath, folder.file(QStringLiteral("upgrade/Setup3.2.0.0.exe")));
            // The checksum is compared again at the start: with the sum of other bytes the
            // installer that was just offered is refused.
            EXPECT_TRUE(CUpdateCheck::RunInstaller(offer.installerPath, Sha256Of("other"), folder.path()) == false);
        }
        if (c.installer) {
            const QString path = folder.file(QStringLiteral("upgrade/") + QString::fromLatin1(c.installer));
            // Decide itself deletes an installer that doesn't match, has no checksum or is already
            // installed; only the one it offers stays.
            EXPECT_EQ(QFile::exists(path), c.installerKept);
            // Removes the kept installer too, or the next case would find a file it did not ask
            // for.
            QFile::remove(path);
        }
    }
}

TEST(VersionDescription, InstallerNamesStayInTheDownloadFolder)
{
    const struct {
        const char* xml;
        const char* pending;
    } cases[] = {
        {"<ver><new>2.1.0.5</new><link>https://x/a/Setup.exe</link></ver>", "Setup2.1.0.5.exe"},
        {"<ver><new>2.1.0.5</new><filename>Inst.exe</filename><link>https://x/a/Setup.exe</link></ver>",
         "Inst2.1.0.5.exe"},
        {"<ver><new>2.1.0.5</new><filename>../../evil.exe</filename></ver>", ""},
        {"<ver><new>../2.1</new><link>https://x/Setup.exe</link></ver>", ""},
        {"<ver><new>2.1.0.5</new><link>https://x/</link></ver>", ""},
        {"<ver><new>2.1.0.5</new><link>https://x/Setup.exe", ""},  // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionDescription::Parse(QString::fromUtf8(c.xml)).PendingInstallerName(), QString::fromUtf8(c.pending))
            << c.xml;
}

// One of the four files is served with bytes other than the described ones. It must be left out
// without stopping the other three.
TEST_F(UpdateCheck, PublishedFilesNeedTheDescribedChecksum)
{
    const std::string adv = "[SYSCONFIG]\r\nADURL=https://w.example/\r\n";
    const std::string login = "BMlogin";
    const std::string operate = "[SYSCONFIG]\r\nFunList=305|306|\r\n";
    server.answer("/jhb/QVAdv.ini", adv);
    server.answer("/jhb/loginl.bmp", login);
    // The description below carries the checksum of BMpublished, so this picture has to be
    // refused.
    server.answer("/jhb/tbadv.bmp", "BMtampered");
    server.answer("/jhb/QVOperate.ini", operate);
    // The picture from an earlier update, which must survive the refused download.
    writeFile(QStringLiteral("skin2/Adv/tbadv.bmp"), "BMold");
    const VersionDescription d = VersionDescription::Parse(QString::fromStdString(description(
        "3.2.0.0", "<files>" + fileEntry("QVAdv.ini", adv) + fileEntry("loginl.bmp", login) +
                       fileEntry("tbadv.bmp", "BMpublished") + fileEntry("QVOperate.ini", operate) + "</files>")));
    const CServiceHttp h = http();
    QStringList funList;
    // True although one file fails: a refused picture is logged and does not make the whole
    // refresh fail.
    ASSERT_TRUE(CUpdateCheck(folder.path(), hosts(), h).RefreshFiles(d, funList));

    EXPECT_EQ(readFile(QStringLiteral("QVAdv.ini")), QByteArray::fromStdString(adv));
    EXPECT_EQ(readFile(QStringLiteral("skin2/login/loginl.bmp")), QByteArray::fromStdString(login));
    EXPECT_EQ(readFile(QStringLiteral("skin2/Adv/tbadv.bmp")), QByteArray("BMold"));
    // The bar after 306 ends the list and adds no empty entry.
    EXPECT_EQ(funList, (QStringList{QStringLiteral("305"), QStringLiteral("306")}));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("UpGradeCheckMT() 下载TB图片失败.")));
    // One request for each file; the refused one is not asked for again.
    EXPECT_EQ(server.requests().size(), 4u);

    // Without a description nothing is installed; the login picture goes
    // back to the default one.
    writeFile(QStringLiteral("skin2/login/loginl0.bmp"), "BMdefault");
    // An empty description lists no checksums, so there is nothing to compare a file with and the
    // call reports failure.
    EXPECT_FALSE(CUpdateCheck(folder.path(), hosts(), h).RefreshFiles(VersionDescription(), funList));
    EXPECT_EQ(readFile(QStringLiteral("skin2/login/loginl.bmp")), QByteArray("BMdefault"));
    // The settings file from the first refresh stays as it was; only the login picture is put
    // back.
    EXPECT_EQ(readFile(QStringLiteral("QVAdv.ini")), QByteArray::fromStdString(adv));
}

TEST_F(UpdateCheck, ServerIsTrustedOnlyThroughTheSetting)
{
    server.answer("/jhb/version2.0.xml", description("3.2.0.0"));
    const QString url = server.base() + QStringLiteral("/jhb/version2.0.xml");
    // No certificate set, a certificate of another server and a missing file all end alike, in the
    // text Error instead of a reply.
    EXPECT_EQ(CServiceHttp(QString()).Get(url), QStringLiteral("Error"));
    EXPECT_EQ(CServiceHttp(server.otherCertificate()).Get(url), QStringLiteral("Error"));
    EXPECT_EQ(CServiceHttp(folder.file(QStringLiteral("missing.pem"))).Get(url), QStringLiteral("Error"));
    // The same address answers with the fixture's own setting, so the failures above come from the
    // certificates and not from the server.
    EXPECT_EQ(http().Get(url), QString::fromStdString(description("3.2.0.0")));
    // The version description is asked over TLS even when the setting
    // names plain HTTP.
    IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("DownloadHost"),
                         QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    const CServiceHttp h = http();
    // The host written above has the same address and port as url, so the two differ in the scheme
    // alone, and https has to win.
    EXPECT_EQ(CUpdateCheck(folder.path(), hosts(), h).VersionUrl(), url);
}

TEST_F(UpdateCheck, TemplatesLeaveTheListOnceFetched)
{
    const std::string b = "template B";
    server.answer("/jhb/B.ndf", b);
    // A is missing on the server and C arrives with bytes other than the described ones; both have
    // to stay on the list.
    server.answer("/jhb/A.ndf", "", 404);
    server.answer("/jhb/C.ndf", "not the published one");
    const VersionDescription d = VersionDescription::Parse(QString::fromStdString(
        description("3.1.9.0", "<files>" + fileEntry("A.ndf", "a") + fileEntry("B.ndf", b) +
                                   fileEntry("C.ndf", "published C") + "</files>")));
    // For A|B| the server is asked twice: A fails and stays, B is stored and leaves, so A| is left
    // and 1 is returned. The name ../x is never requested, yet it stays on the list, hence one
    // request in that case.
    const struct {
        const char* list;
        const char* left;
        int fetched;
        size_t requests;
    } cases[] = {
        {"A|B|", "A|", 1, 2},
        {"B|", "", 1, 1},
        {"A|C|", "A|C|", 0, 2},
        {"../x|B|", "../x|", 1, 1},
        {"", "", 0, 0},
    };
    const CServiceHttp h = http();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The requests are counted for each case by itself; the answers set above remain.
        server.clear();
        // A copy from an earlier case would make the check for the file at the end of the loop
        // meaningless.
        QFile::remove(folder.file(QStringLiteral("BackupNoteFiles/B.ndf")));
        IniFile::writeString(ini(), QStringLiteral("SYSCONFIG"), QStringLiteral("EXPPRINTTEMP"), QString::fromUtf8(c.list));
        EXPECT_EQ(CTemplateDownload(folder.path(), hosts(), h).DownloadExpressTemplates(d), c.fetched);
        EXPECT_EQ(IniFile::readString(ini(), QStringLiteral("SYSCONFIG"), QStringLiteral("EXPPRINTTEMP")),
                  QString::fromUtf8(c.left));
        EXPECT_EQ(server.requests().size(), c.requests);
        // B is the only template that can be fetched here, so a count of 1 and the presence of its
        // file go together.
        EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("BackupNoteFiles/B.ndf"))), c.fetched == 1);
    }
    EXPECT_TRUE(CTemplateDownload::PendingNames(folder.path()).isEmpty());
}

}  // namespace

TEST_F(UpdateCheck, CheckedArchiveGoesToTheUpdaterAndIsNeverRun)
{
    // A stand-in updater that notes its argument.
    writeFile(QStringLiteral("Upgrade"), QByteArrayLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/arg.txt\"\n"));
    // The script needs the right to execute to be started; it writes its first argument to arg.txt
    // next to itself.
    QFile::setPermissions(folder.file(QStringLiteral("Upgrade")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(QStringLiteral("upgrade/setup3.2.0.0.tgz"), QByteArrayLiteral("archive"));
    const QString path = folder.file(QStringLiteral("upgrade/setup3.2.0.0.tgz"));
    // The checksum is that of the archive's bytes, so the call gets as far as starting the
    // updater.
    ASSERT_TRUE(CUpdateCheck::RunInstaller(path, Sha256Of("archive"), folder.path()));
    // The updater is a process of its own and may write after the call has returned. Up to 200
    // rounds of 10 ms give it about two seconds.
    for (int i = 0; i < 200 && readFile(QStringLiteral("arg.txt")).isEmpty(); ++i)
        QThread::msleep(10);
    EXPECT_EQ(QString::fromLocal8Bit(readFile(QStringLiteral("arg.txt"))), path);
    // The archive is only handed over as a path and must not be given the right to execute.
    EXPECT_FALSE(QFileInfo(path).isExecutable());
}

// The web service's answers at and one byte over their bounds, announced or
// not: over the bound is a failure like any other, with the reason logged.
TEST_F(UpdateCheck, AnswersOverTheirBoundFail)
{
    // Without an announced length the bound can only be noticed while the body is being read, so
    // both ways are tried at both sizes.
    for (const bool chunked : {false, true}) {
        for (const qint64 size : {CServiceHttp::kReplyLimit, CServiceHttp::kReplyLimit + 1}) {
            SCOPED_TRACE(testing::Message() << size << (chunked ? " chunked" : ""));
            const bool within = size == CServiceHttp::kReplyLimit;
            // Size and mode are captured by value, since the server's thread runs the handler;
            // each round replaces the one before.
            server.answer("/reply", [size, chunked](const httplib::Request&) {
                ServiceServer::Reply r;
                r.body = std::string(size_t(size), 'r');
                r.chunked = chunked;
                return r;
            });
            const QString url = server.base() + QStringLiteral("/reply");
            EXPECT_EQ(http().Get(url).size(), within ? size : 5);  // "Error"
            QString reply = QStringLiteral("before");
            // A POST that fails leaves the caller's text untouched, so its old six characters
            // remain.
            EXPECT_EQ(http().Post(url, "a=1", reply), within);
            EXPECT_EQ(reply.size(), within ? size : 6);  // "before"
        }
    }
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HTTP GET too large")));
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("HTTP POST too large")));

    const std::string file(size_t(CServiceHttp::kFileLimit + 1), 'f');
    // Captured by reference to spare a copy of the large body; the string outlives the download
    // that uses it.
    server.answer("/file", [&file](const httplib::Request&) {
        ServiceServer::Reply r;
        r.body = file;
        r.chunked = true;
        return r;
    });
    QString error;
    // The checksum fits the body, so the size alone can make this download fail.
    EXPECT_FALSE(http().Download(server.base() + QStringLiteral("/file"), folder.file(QStringLiteral("f.bin")),
                                 Sha256Of(file), error));
    EXPECT_EQ(error, QStringLiteral("download too large"));
    // Nothing may be left under the target name after the download is broken off.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("f.bin"))));
}
