// The store catalogue refresh against the local service, and the signed-in
// portal address that opens the maker's pages.
#include "AppStoreCatalogue.h"
#include "BackgroundFixture.h"
#include "BackgroundNames.h"
#include "CBackgroundJobs.h"
#include "CServicePortal.h"
#include "ManualTimerBackend.h"
#include "UserLoginRequest.h"

#include <CUtil.h>

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

namespace {

namespace BN = BackgroundNames;

// A reply that passes both checks: return code 0 and properly closed elements. It is compared byte
// for byte with the stored file.
const std::string kCatalogue = "<returnCode>0</returnCode><services><s id=\"3290\">记账</s></services>";

// Runs the refresh against the local server with a catalogue already in the program folder.
class AppStore : public BackgroundFixture {
protected:
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        // The earlier content tells a kept file from one that was overwritten, emptied or removed.
        writeFile(AppStoreCatalogue::kFile, "older");
    }
    void refresh()
    {
        const CServiceHttp h = http();
        // The thread procedure is called directly, so the file is settled when it returns. It
        // gives 0 for failed refreshes too, so the outcome has to be read from the file.
        EXPECT_EQ(AppStoreRefreshThreadProc(CServicePortal(hosts(), h), folder.path()), 0);
    }
};

TEST_F(AppStore, OnlyAWholeSuccessfulXmlReplyReplacesTheCatalogue)
{
    // Each reply breaks one condition and keeps the others as far as possible: the return code,
    // the closing tag, the HTTP status and the complete transfer. The last two carry the good
    // catalogue, so the body alone must not be enough.
    const struct {
        const char* what;
        ServiceServer::Reply reply;
    } failures[] = {
        {"error code", {200, "<returnCode>3</returnCode><services/>"}},
        {"no xml", {200, "<returnCode>0</returnCode><services>"}},
        {"http error", {500, kCatalogue}},
        {"cut transfer", {200, kCatalogue, true}},
    };
    for (const auto& f : failures) {
        server.answer("/api/portal.do", [&f](const httplib::Request&) { return f.reply; });
        refresh();
        EXPECT_EQ(readFile(AppStoreCatalogue::kFile), QByteArray("older")) << f.what;
    }
    // One request per refresh: all four failures really came from the server's reply, and none was
    // tried again.
    EXPECT_EQ(server.requests("/api/portal.do").size(), 4u);

    // The same call with a good reply does replace the file, which shows that the replies were the
    // reason it was kept before.
    server.answer("/api/portal.do", kCatalogue);
    refresh();
    EXPECT_EQ(readFile(AppStoreCatalogue::kFile), QByteArray::fromStdString(kCatalogue));
}

TEST_F(AppStore, TimerStartsTheRefreshOncePerRun)
{
    server.answer("/api/portal.do", kCatalogue);
    // Time moves only through Advance, so the test does not wait for the real delay.
    ManualTimerBackend timers;
    AtomicBusyLock busy;
    // The options hold pointers to the locals above and to the fixture's database, so these are
    // declared before the jobs and outlive them.
    CBackgroundJobs::Options o;
    o.programFolder = folder.path();
    o.busy = &busy;
    o.mainDb = &db;
    o.timers = &timers;
    CBackgroundJobs jobs(o);
    timers.SetTimer(BN::kTimerAppStore, BN::kAppStoreMs);
    timers.Advance(BN::kAppStoreMs);
    // The refresh runs in the background; the file and the running state are settled only once the
    // jobs are idle.
    ASSERT_TRUE(jobs.WaitIdle(10000));
    EXPECT_FALSE(jobs.AppStoreRefreshRunning());
    // A period of 0 means the timer is off: it stops itself after firing.
    EXPECT_EQ(timers.Period(BN::kTimerAppStore), 0);
    EXPECT_EQ(readFile(AppStoreCatalogue::kFile), QByteArray::fromStdString(kCatalogue));

    timers.SetTimer(BN::kTimerAppStore, BN::kAppStoreMs);
    timers.Advance(BN::kAppStoreMs);
    // Neither the timer set again nor a direct start may fetch a second time in the same run, so
    // the count below stays at 1.
    jobs.StartAppStoreRefresh();
    ASSERT_TRUE(jobs.WaitIdle(10000));
    EXPECT_EQ(server.requests("/api/portal.do").size(), 1u);
}

// The portal's document: segments ended by CR alone, in a fixed order.
QString expectedDocument(const QString& account, const QString& relay)
{
    // The time is 2013-01-02 03:04:05 taken as UTC, in milliseconds since 1970. The password p1 is
    // fixed in the text, so callers have to pass the same one. Both values go in with one arg
    // call, so a percent sign inside the first is not taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r<type>userLogin</type>\r"
                          "<data>\r<attr name=\"userAccount\">%1</attr><attr name=\"password\">p1</attr>\r"
                          "<attr name=\"relayState\">%2</attr>\r<attr name=\"time\">1357095845000</attr>\r"
                          "<attr name=\"clientIp\"></attr></data></request>")
        .arg(account, relay);
}

class UserLogin : public BackgroundFixture {
protected:
    // A fixed moment, since the document contains the time and would otherwise differ on each run.
    const QDateTime now{QDate(2013, 1, 2), QTime(3, 4, 5)};
};

TEST_F(UserLogin, DocumentHoldsTheSegmentsByteForByte)
{
    const QString doc = UserLoginRequest::Document(QStringLiteral("u1"), QStringLiteral("p1"),
                                                   QStringLiteral("http://h/a"), QString(), now);
    EXPECT_EQ(doc, expectedDocument(QStringLiteral("u1"), QStringLiteral("http://h/a")));
    // The lines end in CR alone; a line feed would change the bytes that get encrypted.
    EXPECT_FALSE(doc.contains(QLatin1Char('\n')));
    EXPECT_EQ(doc.count(QStringLiteral("relayState")), 1);

    // The fourth argument is appended to the relay address in form encoding, so the space in x y
    // becomes a plus and the address ends in ax+y.
    EXPECT_EQ(UserLoginRequest::Document(QStringLiteral("u1"), QStringLiteral("p1"), QStringLiteral("http://h/a"),
                                         QStringLiteral("x y"), now),
              expectedDocument(QStringLiteral("u1"), QStringLiteral("http://h/ax+y")));
    // Values cannot change the document's shape.
    EXPECT_EQ(UserLoginRequest::Document(QStringLiteral("a<b"), QStringLiteral("p1"), QStringLiteral("http://h/a"),
                                         QString(), now),
              expectedDocument(QStringLiteral("a&lt;b"), QStringLiteral("http://h/a")));
}

TEST_F(UserLogin, AddressCarriesTheEncryptedDocumentAndNothingIsLogged)
{
    const ServiceHosts h = hosts();
    const QString url = UserLoginRequest::Url(h, QStringLiteral("u1"), QStringLiteral("p1"),
                                              QStringLiteral("http://h/a"), QString(), now);
    ASSERT_TRUE(url.startsWith(h.portal + QStringLiteral("/federation/commonservice/servicePortal.do?")));
    const QUrlQuery query(QUrl(url).query());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("partnerId")), QStringLiteral("11650"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("alg")), QStringLiteral("0"));
    // Decoded fully because the value may hold characters that are percent-encoded in an address;
    // the raw text would not compare equal.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("iv"), QUrl::FullyDecoded), h.portalIv);
    EXPECT_TRUE(url.contains(QStringLiteral("&iv=")));
    const QString cipher = query.queryItemValue(QStringLiteral("cipherCode"), QUrl::FullyDecoded);
    ASSERT_FALSE(cipher.isEmpty());
    // Decrypting with the same key and vector must give back the exact document, which ties Url to
    // what Document builds.
    EXPECT_EQ(CUtil::AesDecrypt(cipher, h.portalKey, h.portalIv),
              expectedDocument(QStringLiteral("u1"), QStringLiteral("http://h/a")));

    (void)UserLoginRequest::Url(h, QStringLiteral("u1"), QStringLiteral("Pw-Secret-9"), QStringLiteral("http://h/a"),
                                QString(), now);
    // A refresh is run as well, so the log read below also covers a request made through the
    // portal with the same hosts.
    server.answer("/api/portal.do", kCatalogue);
    const CServiceHttp http = this->http();
    AppStoreRefreshThreadProc(CServicePortal(h, http), folder.path());
    const QString log = folder.logText();
    // Looks for the key, the vector and a password distinctive enough not to turn up in a log by
    // chance, as p1 could.
    for (const QString& secret : {h.portalKey, h.portalIv, QStringLiteral("Pw-Secret-9")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

}  // namespace
