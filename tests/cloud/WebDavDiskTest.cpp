// The cloud disk's calls against a WebDAV file store on 127.0.0.1.
#include "DavStoreFixture.h"

#include "EventWait.h"
#include "IniFile.h"
#include "TestCertificate.h"
#include "WebDavAddress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Not ASCII, so tests that use it also cover the way from a name to a percent-encoded address and
// back to a file name.
const QString kFolder = QStringLiteral("我的钧衡簿资料");

// The fixed seed gives the same bytes in each run, so a failure can be repeated. Varied content
// also shows up bytes that are shifted or swapped, which a file of one repeated letter would hide.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(gen.bounded(256));
    return bytes;
}

// A short write counts as failure, so a test does not go on with a truncated source file.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, so a comparison with non-empty bytes fails as
// it should.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using WebDavDiskTest = DavStoreTest;

// The ticket stands in for the password in later calls, so it must not contain it. After Logout
// the same ticket is refused with NoTicket, and the store's record of requests shows that it was
// never sent in an address or an authorization header.
TEST_F(WebDavDiskTest, LoginGivesATicketAndAWrongPasswordItsCode)
{
    WebDavDisk disk(options);
    const QString ticket = login(disk);
    EXPECT_EQ(ticket.size(), 64);
    EXPECT_FALSE(ticket.contains(kPassword));

    QString refused;
    EXPECT_EQ(disk.Login(base(), kAccount, QStringLiteral("wrong"), refused), CloudCode::WrongPassword);
    // A failed login must leave the output ticket empty, so a caller cannot go on with it by
    // mistake.
    EXPECT_TRUE(refused.isEmpty());

    // A dropped ticket opens nothing.
    QString id;
    disk.Logout(ticket);
    EXPECT_EQ(disk.NewFolder(ticket, QString(), kFolder, id), CloudCode::NoTicket);
    for (const DavFileStore::Seen& seen : store->seen()) {
        EXPECT_EQ(QString::fromStdString(seen.target).indexOf(ticket), -1);
        EXPECT_EQ(QString::fromStdString(seen.authorization).indexOf(ticket), -1);
    }
}

TEST_F(WebDavDiskTest, AFolderTheServerDoesNotHaveIsToldFromABusyServer)
{
    WebDavDisk disk(options);
    QString ticket;
    // The server is up and the credentials are right; just the path is missing, and the code has
    // to say so.
    EXPECT_EQ(disk.Login(QString::fromStdString(server->url("/dav/nosuch/")), kAccount, kPassword, ticket),
              CloudCode::NoFolder);
    EXPECT_TRUE(ticket.isEmpty());
    ticket = login(disk);
    QList<CloudFileEntry> entries;
    // kFolder was not created in this test, so listing it must fail rather than give an empty
    // list.
    EXPECT_EQ(disk.EnumFiles(ticket, kFolder + QLatin1Char('/'), entries), CloudCode::NoFolder);
}

TEST_F(WebDavDiskTest, NewFolderTwiceGivesTheSameIdAndTheNameOnDisk)
{
    WebDavDisk disk(options);
    const QString ticket = login(disk);
    QString first;
    QString second;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, first), CloudCode::Ok);
    // The second call finds the folder in place and must still succeed with the same id, so
    // callers need not check for it beforehand.
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, second), CloudCode::Ok);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(QFileInfo(onDisk(kFolder)).isDir());
    // Names that would leave the folder are never sent.
    for (const QString& bad : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a\\b"), QString()}) {
        QString id;
        // The four names are the parent folder, a path with either kind of slash, and an empty
        // name. They get the code for a refused address, not a server's error.
        EXPECT_EQ(disk.NewFolder(ticket, QString(), bad, id), CloudCode::RefusedAddress) << bad.toStdString();
    }
}

// One full round trip: upload, list, download, with the id from one step used in the next. The 5
// MiB are 5242880 bytes, too many for one read or write buffer of the test server, so the transfer
// is spread over many.
TEST_F(WebDavDiskTest, UploadListingAndDownloadOfFiveMebibytes)
{
    WebDavDisk disk(options);
    const QString ticket = login(disk);
    QString folderId;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, folderId), CloudCode::Ok);
    const QByteArray bytes = randomBytes(5 * 1024 * 1024);
    const QString local = localDir.filePath(QStringLiteral("data.bak"));
    ASSERT_TRUE(writeFile(local, bytes));
    const QString name = QStringLiteral("data_20130102030405.db");

    CloudProgress up;
    QString fileId;
    ASSERT_EQ(disk.Upload(ticket, folderId, name, local, fileId, up), CloudCode::Ok);
    EXPECT_FALSE(fileId.isEmpty());
    EXPECT_EQ(up.done(), up.total());
    // The upload goes to a ".part" name first and is moved to its final name at the end, so a
    // success leaves no such file.
    EXPECT_FALSE(QFileInfo::exists(onDisk(kFolder + QLatin1Char('/') + name + QStringLiteral(".part"))));

    QList<CloudFileEntry> entries;
    ASSERT_EQ(disk.EnumFiles(ticket, folderId, entries), CloudCode::Ok);
    // Just the uploaded file may appear; an entry for the folder itself would make this 2.
    ASSERT_EQ(entries.size(), 1);
    const CloudFileEntry& entry = entries.first();
    EXPECT_EQ(entry.type, CloudFileEntry::kFile);
    EXPECT_EQ(entry.name, name);
    // The listing must give the same id that Upload returned, or a file picked from a list could
    // not be downloaded.
    EXPECT_EQ(entry.id, fileId);
    EXPECT_EQ(entry.size, bytes.size());
    // The form the backup dialog reads back with "%d-%d-%d %d:%d:%d".
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six fields must be read; the count is asserted because the text is parsed again below.
    ASSERT_EQ(std::sscanf(entry.modifyTime.toLatin1().constData(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    const QDateTime when = QDateTime::fromString(entry.modifyTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The text is read as local time and compared with the local clock. A time left in UTC would
    // be off by the zone's whole offset, far beyond the 60 seconds allowed here.
    EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 60);

    const QString target = localDir.filePath(name);
    CloudProgress down;
    ASSERT_EQ(disk.Download(ticket, fileId, target, down), CloudCode::Ok);
    // Compared as a bool so that a failure does not print megabytes of bytes.
    EXPECT_TRUE(readFile(target) == bytes);
    EXPECT_EQ(down.total(), double(bytes.size()));
    EXPECT_EQ(down.done(), down.total());

    // Neither the log nor a request line carries the password or the ticket.
    const QString log = folder.logText();
    EXPECT_FALSE(log.contains(kPassword));
    EXPECT_FALSE(log.contains(ticket));
    for (const DavFileStore::Seen& seen : store->seen())
        EXPECT_EQ(QString::fromStdString(seen.target).indexOf(kPassword), -1);
}

TEST_F(WebDavDiskTest, ADiskMovedWithinItsHostIsUsedWhereTheLoginWasSent)
{
    // "Redirect 307 /moved/ /dav/" as Apache does it: every address below
    // the old path answers with the new one, whatever the method.
    std::atomic<const DavTestServer*> self{nullptr};
    // Counts the requests that still use the old path. It is atomic because the handler runs on
    // the server's worker threads.
    std::atomic<int> detours{0};
    DavTestServer moved([&](const DavRequest& r, DavConnection& c) {
        // Addresses outside "/moved/" go straight to the fixture's store, so this one server holds
        // both the old and the new path.
        if (r.target.rfind("/moved/", 0) != 0) {
            (*store)(r, c);
            return;
        }
        ++detours;
        DavTestServer::Drain(r, c);
        // The 7 is the length of "/moved/": "/moved/a" becomes "/dav/a", and "/moved/" itself
        // becomes "/dav/".
        DavTestServer::Respond(c, 307, {}, {"Location: " + self.load()->url("/dav/" + r.target.substr(7))});
    });
    // The handler needs the server's own address, which exists only once the server is built. The
    // pointer is therefore filled in before the first request.
    self = &moved;
    ASSERT_TRUE(moved.ok());
    WebDavDisk disk(options);
    QString ticket;
    ASSERT_EQ(disk.Login(QString::fromStdString(moved.url("/moved/")), kAccount, kPassword, ticket), CloudCode::Ok);
    // The login met the redirect once; the same count after the transfers shows that the disk kept
    // the new address.
    EXPECT_EQ(detours.load(), 1);

    QString folderId;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, folderId), CloudCode::Ok);
    const QString local = localDir.filePath(QStringLiteral("data.bak"));
    ASSERT_TRUE(writeFile(local, QByteArray(70000, 'b')));
    CloudProgress progress;
    QString fileId;
    ASSERT_EQ(disk.Upload(ticket, folderId, QStringLiteral("data_1.db"), local, fileId, progress), CloudCode::Ok);
    EXPECT_EQ(readFile(onDisk(kFolder + QStringLiteral("/data_1.db"))).size(), 70000);
    // The move from the part name must also work at the new address, or the part would stay
    // behind.
    EXPECT_FALSE(QFileInfo::exists(onDisk(kFolder + QStringLiteral("/data_1.db.part"))));
    const QString target = localDir.filePath(QStringLiteral("back.db"));
    ASSERT_EQ(disk.Download(ticket, fileId, target, progress), CloudCode::Ok);
    EXPECT_EQ(readFile(target).size(), 70000);
    EXPECT_EQ(detours.load(), 1) << "the requests after the login go to the new address at once";
}

TEST_F(WebDavDiskTest, DigestAuthenticationCoversEveryRequest)
{
    // Must come before the login, since the server's challenge decides which scheme the client
    // uses.
    store->useDigest(true);
    WebDavDisk disk(options);
    QString refused;
    EXPECT_EQ(disk.Login(base(), kAccount, QStringLiteral("wrong"), refused), CloudCode::WrongPassword);
    const QString ticket = login(disk);
    QString folderId;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, folderId), CloudCode::Ok);
    // The upload is sent again after the server's challenge.
    const QByteArray bytes = randomBytes(300 * 1024);
    const QString local = localDir.filePath(QStringLiteral("data.bak"));
    ASSERT_TRUE(writeFile(local, bytes));
    CloudProgress progress;
    QString fileId;
    ASSERT_EQ(disk.Upload(ticket, folderId, QStringLiteral("data_1.db"), local, fileId, progress), CloudCode::Ok);
    QList<CloudFileEntry> entries;
    ASSERT_EQ(disk.EnumFiles(ticket, folderId, entries), CloudCode::Ok);
    EXPECT_EQ(entries.size(), 1);
    const QString target = localDir.filePath(QStringLiteral("back.db"));
    ASSERT_EQ(disk.Download(ticket, fileId, target, progress), CloudCode::Ok);
    EXPECT_TRUE(readFile(target) == bytes);
    // Basic authentication would send the password in a form that is easily read back, so no
    // recorded request may use it, not even the failed login.
    for (const DavFileStore::Seen& seen : store->seen())
        EXPECT_EQ(seen.authorization.find("Basic"), std::string::npos);
}

TEST_F(WebDavDiskTest, CancelMidUploadLeavesNoTargetAndNoPart)
{
    WebDavDisk disk(options);
    const QString ticket = login(disk);
    QString folderId;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, folderId), CloudCode::Ok);
    const QString local = localDir.filePath(QStringLiteral("data.bak"));
    // With the stall at 1 MiB, 15 MiB remain that the server does not read. The client's sending
    // therefore blocks, and the upload is still under way when Cancel comes.
    ASSERT_TRUE(writeFile(local, randomBytes(16 * 1024 * 1024)));
    store->stallPutAfter(1024 * 1024);

    CloudProgress progress;
    std::uint32_t code = 0;
    QString fileId;
    // Upload blocks until the transfer ends, so it runs on its own thread. code and fileId belong
    // to that thread until join() returns.
    std::thread worker([&] { code = disk.Upload(ticket, folderId, QStringLiteral("data.db"), local, fileId, progress); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventWaitMs);
    // Waits for the bytes themselves rather than a fixed time; the deadline keeps a broken upload
    // from hanging the test.
    while (progress.done() < 1024 * 1024 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // These are EXPECT and not ASSERT: an ASSERT would leave the function with the thread
    // unjoined, which ends the whole process.
    EXPECT_GE(progress.done(), 1024 * 1024);
    EXPECT_LT(progress.done(), progress.total());
    // The server is still stalled, so it is this call that lets the worker return.
    disk.Cancel(progress);
    worker.join();
    EXPECT_EQ(code, CloudCode::Cancelled);
    EXPECT_TRUE(fileId.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(onDisk(kFolder + QStringLiteral("/data.db"))));
    EXPECT_FALSE(QFileInfo::exists(onDisk(kFolder + QStringLiteral("/data.db.part"))));
}

TEST_F(WebDavDiskTest, ATransferUnderALongTaskWindowShowsItsBytesThereAndStopsAtItsCancel)
{
    WebDavDisk disk(options);
    const QString ticket = login(disk);
    QString folderId;
    ASSERT_EQ(disk.NewFolder(ticket, QString(), kFolder, folderId), CloudCode::Ok);
    const QByteArray bytes = randomBytes(300 * 1024);
    const QString local = localDir.filePath(QStringLiteral("data.bak"));
    ASSERT_TRUE(writeFile(local, bytes));
    QString fileId;
    {
        // A window and its progress serve one transfer, so each transfer gets a fresh pair in its
        // own scope.
        TaskProgress window;
        CloudProgress progress(window);
        ASSERT_EQ(disk.Upload(ticket, folderId, QStringLiteral("data_1.db"), local, fileId, progress), CloudCode::Ok);
        const TaskProgress::Seen seen = window.Look();
        EXPECT_EQ(seen.total, bytes.size());
        EXPECT_EQ(seen.percent, 100);
    }
    const QString target = localDir.filePath(QStringLiteral("back.db"));
    // The target already has content, so the download below has to replace a file, not just create
    // one.
    ASSERT_TRUE(writeFile(target, "before"));
    {
        TaskProgress window;
        CloudProgress progress(window);
        ASSERT_EQ(disk.Download(ticket, fileId, target, progress), CloudCode::Ok);
        EXPECT_EQ(window.Look().done, bytes.size());
        EXPECT_TRUE(readFile(target) == bytes);
    }
    // The window's 取消 once the first bytes came, and once all of them had
    // (the file whole on arrival): either way the file is as it was, and an
    // upload leaves no file under its name (its part is deleted; one the
    // server opens only after that DELETE is a ".part" no listing takes for a
    // backup, CancelMidUploadLeavesNoTargetAndNoPart shows the DELETE).
    ASSERT_TRUE(writeFile(target, "before"));
    // The two limits are the edges: 1 cancels at the first bytes, 307200 when the count is
    // complete but the file is not yet in place.
    for (const qint64 at : {qint64(1), qint64(bytes.size())}) {
        SCOPED_TRACE(at);
        TaskProgress window;
        window.CancelAt(at);
        CloudProgress progress(window);
        EXPECT_EQ(disk.Download(ticket, fileId, target, progress), CloudCode::Cancelled);
        EXPECT_EQ(readFile(target), QByteArray("before"));
        // The pattern also matches names that merely begin with "back.db", so a temporary file
        // left beside the target would show up here.
        EXPECT_EQ(QDir(localDir.path()).entryList({QStringLiteral("back.db*")}, QDir::Files), QStringList{QStringLiteral("back.db")});

        TaskProgress upWindow;
        upWindow.CancelAt(at);
        CloudProgress up(upWindow);
        QString secondId;
        // Even with all bytes sent, the cancel must win before the part gets its final name.
        EXPECT_EQ(disk.Upload(ticket, folderId, QStringLiteral("data_2.db"), local, secondId, up), CloudCode::Cancelled);
        EXPECT_TRUE(secondId.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(onDisk(kFolder + QStringLiteral("/data_2.db"))));
    }
}

TEST_F(WebDavDiskTest, ServerAddressesAreCheckedBeforeAnyRequest)
{
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://dav.example.test/remote.php/dav/", true},
        {"http://127.0.0.1:8080/dav", true},
        {"http://127.3.4.5/dav/", true},
        {"http://[::1]:8080/", true},
        {"http://localhost/dav/", true},
        {"http://dav.example.test/dav/", false},
        {"http://192.0.2.10/dav/", false},
        {"http://127.0.0.1.example.test/", false},
        {"https://user:pw@dav.example.test/", false},
        {"https://dav.example.test/dav/?a=1", false},
        {"ftp://127.0.0.1/", false},
        {"dav.example.test", false},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(WebDavAddress::CheckServer(QString::fromLatin1(c.address), why).has_value(), c.allowed) << c.address;
    }
    // Refused on this machine's own server too: nothing reaches it.
    WebDavDisk disk(options);
    const QString withUser = QString::fromStdString(server->url("/dav/"))
                                 .replace(QStringLiteral("http://"), QStringLiteral("http://shop:pw@"));
    QString ticket;
    EXPECT_EQ(disk.Login(withUser, kAccount, kPassword, ticket), CloudCode::RefusedAddress);
    // The store records what reaches it, so an empty list shows that the address was refused
    // before a connection was made.
    EXPECT_TRUE(store->seen().empty());
}

TEST_F(WebDavDiskTest, TlsIsAcceptedWithTheAuthoritySettingAndRefusedWithout)
{
    const QString cert = localDir.filePath(QStringLiteral("cert.pem"));
    const QString key = localDir.filePath(QStringLiteral("key.pem"));
    ASSERT_TRUE(MakeTestCertificate(cert, key));
    // A second server with TLS in front of the same store, so the accounts and files are those of
    // the plain one.
    DavTestServer tls([s = store.get()](const DavRequest& r, DavConnection& c) { (*s)(r, c); }, cert, key);
    ASSERT_TRUE(tls.ok());
    const QString address = QString::fromStdString(tls.url("/dav/"));

    // The authority comes from the program's network setting.
    ASSERT_TRUE(IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("NETWORK"),
                                     QStringLiteral("CaFile"), cert));
    // Read after the setting was written. The server's own certificate is named as the authority,
    // which is what lets the client accept it.
    WebDavOptions trusted = WebDavOptions::FromSettings(folder.path());
    EXPECT_EQ(trusted.caFile, QFile::encodeName(cert));
    // The settings know nothing of the fixture's timeout, so it is copied over.
    trusted.connectTimeoutMs = options.connectTimeoutMs;
    WebDavDisk good(trusted);
    QString ticket;
    EXPECT_EQ(good.Login(address, kAccount, kPassword, ticket), CloudCode::Ok);
    QString id;
    EXPECT_EQ(good.NewFolder(ticket, QString(), kFolder, id), CloudCode::Ok);

    // The fixture's options name no authority, so the same server must now fail with the TLS code
    // and give no ticket.
    WebDavDisk plain(options);
    QString none;
    EXPECT_EQ(plain.Login(address, kAccount, kPassword, none), CloudCode::Tls);
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
