// Online presence, the service portal, the unread messages and the single
// sign-on against the local service.
#include "BackgroundFixture.h"
#include "COnlinePresence.h"
#include "CServicePortal.h"
#include "ReplyXml.h"

#include <CUtil.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// The hyphen is deliberate input for the encoding check: it appears as %2D in the state report's
// address.
const QString kGuid = QStringLiteral("g-1");

std::string returnCode(const std::string& code)
{
    // The portal's reply document. In these tests code 0 is success, and 1, 3 and 9 are refusals.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><returnCode>" + code + "</returnCode>";
}

// Answers the listed bodies in turn (the last one again when they run out).
ServiceServer::Handler inTurn(std::vector<std::string> bodies)
{
    // The counter sits behind a shared pointer so that copies of the handler go on counting
    // together, and it is atomic because the handler may run on a thread other than the test's.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    return [bodies, next](const httplib::Request&) {
        // The old counter value is clamped to the last index: two bodies are served as 0, 1, 1 and
        // so on. The list must hold at least one body, since size() - 1 wraps around for an empty
        // one.
        const size_t i = std::min((*next)++, bodies.size() - 1);
        return ServiceServer::Reply{200, bodies[i]};
    };
}

std::string value(const ServiceServer::Recorded& r, const std::string& key)
{
    // The marker tells a parameter that was not sent from one sent with an empty value.
    const auto it = r.params.find(key);
    return it == r.params.end() ? std::string("<missing>") : it->second;
}

using Presence = BackgroundFixture;

TEST_F(Presence, OnlineStatusFollowsSignInAndStateReport)
{
    // Sign-in and state report each get up to two tries. The result is what the state report gave,
    // while IsOnline() needs only one of the two to succeed: in the second row the sign-in works
    // on its retry and both reports are refused, so the result is 0 and the client is still
    // online.
    struct Case {
        const char* name;
        std::vector<std::string> logins;  // returnCodes in turn
        std::vector<std::string> states;  // state replies in turn
        int result;
        bool online;
        const char* logged;
    };
    const Case cases[] = {
        {"sign-in fails twice, state answers 1", {"1", "1"}, {"1"}, 1, true, "jhbLoginOn()上线失败"},
        {"retry signs in, state refused", {"1", "0"}, {"0", "0"}, 0, true, "SendOnlineStatus() 上线失败."},
        {"second state report counts", {"0"}, {"0", "1"}, 1, true, ""},
        {"nothing works", {"9", "9"}, {"0", "0"}, 0, false, "SendOnlineStatus() 上线失败."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        std::vector<std::string> codes;
        // Sign-in replies are XML documents, whereas the state replies are served as bare text.
        for (const auto& l : c.logins)
            codes.push_back(returnCode(l));
        server.answer("/api/portal.do", inTurn(codes));
        server.answer("/api/jhb/user_state.php", inTurn(c.states));
        COnlinePresence presence(hosts(), QStringLiteral("3.1.9.0"));
        // The log grows over all rows, so only the part added after this point is searched;
        // otherwise the message of the second row would also satisfy the fourth. An empty expected
        // text is found in any log and demands nothing.
        const QString logBefore = folder.logText();
        EXPECT_EQ(presence.SendOnlineStatus(http(), kGuid), c.result);
        EXPECT_EQ(presence.IsOnline(), c.online);
        EXPECT_TRUE(folder.logText().mid(logBefore.size()).contains(QString::fromUtf8(c.logged)));
        // Once online, only the reports would be sent.
        if (presence.IsOnline() && c.result == 1) {
            // With the earlier requests cleared, the second call has to return 1 from the
            // remembered state and send nothing. The condition leaves out the second row, which is
            // online with result 0.
            server.clear();
            EXPECT_EQ(presence.SendOnlineStatus(http(), kGuid), 1);
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

TEST_F(Presence, SignInAndOutCarryTheClientDocument)
{
    // Only the portal gets an answer. The state report of the sign-out has none set, yet it is
    // recorded and the client ends up offline.
    server.answer("/api/portal.do", returnCode("0"));
    COnlinePresence presence(hosts(), QStringLiteral("3.1.9.0"));
    ASSERT_EQ(presence.ClientLogin(http(), kGuid), 1);
    presence.SendOfflineStatus(http(), kGuid, true);

    const auto posts = server.requests("/api/portal.do");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(value(posts[0], "action"), "client.login");
    EXPECT_EQ(value(posts[1], "action"), "client.logout");
    // The version given to the constructor becomes gSubVersion and the guid becomes the signature;
    // gMainVersion stays 2.0.
    EXPECT_EQ(value(posts[0], "clientInfo"),
              "<?xml version='1.0' encoding='utf-8'?><clientInfo><gAppCode>S1S010S001</gAppCode>"
              "<gMainVersion>2.0</gMainVersion><gSubVersion>3.1.9.0</gSubVersion><signature>g-1</signature>"
              "</clientInfo>");
    // Each post carries a fresh number, so sign-in and sign-out never share one here.
    EXPECT_NE(value(posts[0], "updateNumber"), value(posts[1], "updateNumber"));
    const auto states = server.requests("/api/jhb/user_state.php");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].target, "/api/jhb/user_state.php?id=g%2D1&off=true");
    EXPECT_FALSE(presence.IsOnline());
}

TEST_F(Presence, UserCountsAndTheWelcomeMilestone)
{
    COnlinePresence presence(hosts(), QString());
    // The reply is online count, bar, total count.
    server.answer("/api/jhb/user_online.php", "12|30000");
    int online = -1;
    int total = -1;
    ASSERT_EQ(presence.GetOnlineUserCount(http(), online, total, true), 1);
    EXPECT_EQ(online, 12);
    EXPECT_EQ(total, 30000);

    server.answer("/api/jhb/user_online.php", "Offline");
    // Both are preset to 7 to show that a reply without counts leaves the caller's values
    // untouched.
    online = total = 7;
    EXPECT_EQ(presence.GetOnlineUserCount(http(), online, total, false), 0);
    EXPECT_EQ(online, 7);
    EXPECT_EQ(total, 7);

    // A total of 30000 is due when nothing was shown before, but not again once 30000 was shown;
    // 40000 is due after it. Totals of 0 and 12 are not due.
    const struct {
        int total, lastShown;
        bool due;
    } milestones[] = {{30000, 0, true}, {0, 0, false}, {30000, 30000, false}, {40000, 30000, true}, {12, 0, false}};
    for (const auto& m : milestones)
        EXPECT_EQ(COnlinePresence::IsWelcomeMilestone(m.total, m.lastShown), m.due) << m.total << " " << m.lastShown;
}

TEST_F(Presence, MarketplaceRequestsEncodeTheAccount)
{
    COnlinePresence presence(hosts(), QString());
    // The account holds Chinese characters and an ampersand. It must be sent as percent-encoded
    // UTF-8, with & as %26, or the query would split in the middle of the name.
    presence.StoreKeepAlive(http(), QStringLiteral("小店&1"));
    // An empty account sends nothing, which is why three calls leave two requests.
    presence.StoreRemove(http(), QString());
    presence.StoreRemove(http(), QStringLiteral("小店&1"));
    const auto paths = server.requests();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].target, "/ec/taobao/keepalive?twaccount=%E5%B0%8F%E5%BA%97%261&format=xml&caller=jhb");
    EXPECT_EQ(paths[1].target, "/ec/remove?twaccount=%E5%B0%8F%E5%BA%97%261");
}

using Portal = BackgroundFixture;

TEST_F(Portal, UserInfoRequestIsEncryptedWithTheSettings)
{
    server.answer("/federation/commonservice/servicePortal.do",
                  "<reply><status>0</status><attr name=\"nickName\">小张</attr>"
                  "<attr name=\"lastLoginTime\">2024-01-05</attr></reply>");
    const CServiceHttp h = http();
    QString last;
    // The nick name is the return value and the last login time comes back through the second
    // argument.
    EXPECT_EQ(CServicePortal(hosts(), h).GetUserInfo(QStringLiteral("zhang"), last), QStringLiteral("小张"));
    EXPECT_EQ(last, QStringLiteral("2024-01-05"));

    const auto r = server.requests("/federation/commonservice/servicePortal.do");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(value(r[0], "partnerId"), "11650");
    EXPECT_EQ(value(r[0], "alg"), "0");
    EXPECT_EQ(value(r[0], "iv"), "a7f2c3d8-e1b4-90");
    // The request is checked by decrypting what was sent, using the default key and iv of
    // ServiceHosts, as the fixture sets neither. The iv also travels as a parameter of its own.
    const QString plain = CUtil::AesDecrypt(QString::fromStdString(value(r[0], "cipherCode")),
                                            QStringLiteral("QWK47PLM-3150-XR"), QStringLiteral("a7f2c3d8-e1b4-90"));
    // The comparison is exact: the parts are separated by a bare carriage return, the declaration
    // has blanks around its second equals sign, and the closing tags follow each other without a
    // separator.
    EXPECT_EQ(plain, QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r<type>getUserInfo</type>"
                                    "\r<data>\r<attr name=\"userAccount\">zhang</attr></data></request>"));
}

TEST_F(Portal, UnreadMessageBadge)
{
    // The user column shows whom the forum is asked about: the nick name when the portal status is
    // 0, otherwise the account itself. A reply without a usable qty counts as "(0)", while a
    // failed forum request gives an empty badge.
    struct Case {
        const char* name;
        std::string portalStatus;
        int status;
        std::string reply;
        const char* user;
        const char* badge;
        bool shown;
    };
    const Case cases[] = {
        {"five unread", "0", 200, "{\"qty\":5}", "小张", "(5)", true},
        {"none unread", "0", 200, "{\"qty\":0}", "小张", "(0)", false},
        {"no qty", "1", 200, "{\"other\":1}", "zhang", "(0)", false},
        {"no JSON", "1", 200, "Offline", "zhang", "(0)", false},
        {"forum fails", "1", 500, "", "zhang", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.answer("/federation/commonservice/servicePortal.do",
                      "<reply><status>" + c.portalStatus + "</status><attr name=\"nickName\">小张</attr></reply>");
        server.answer("/api/jhb/msg.php", c.reply, c.status);
        const CServiceHttp h = http();
        const QString badge = CServicePortal(hosts(), h).LoadMsgCount(QStringLiteral("zhang"));
        EXPECT_EQ(badge, QString::fromUtf8(c.badge));
        // Only a count above zero is shown among these rows; "(0)" and the empty text both keep
        // the badge away.
        EXPECT_EQ(CServicePortal::ShowsBadge(badge), c.shown);
        const auto asked = server.requests("/api/jhb/msg.php");
        // The forum is asked exactly once, even when the portal refused the user lookup.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(value(asked[0], "user"), c.user);
    }
}

TEST_F(Portal, SingleSignOnTakesTwoSteps)
{
    // The first step answers with form inputs whose values must be handed to the second step
    // unchanged. The token and the cipher text hold &, +, / and =, which a form would garble if
    // they were not encoded: a bare + would arrive as a blank and a bare & would end the value.
    const std::string step1 = "<input name=\"loginResult\" VALUE=\"OK\"/><input name=\"checkTime\" VALUE=\"1700\"/>"
                              "<input name=\"ssoToken\" VALUE=\"t&k\"/><input name=\"iv\" VALUE=\"v1\"/>"
                              "<input name=\"cipherCode\" VALUE=\"a+b/c=\"/>";
    server.answer("/sso/ssoCommonLoginService", step1);
    server.answer("/sso/handleAuthResponse.do", "LoginSucceed");
    const CServiceHttp h = http();
    const CServicePortal portal(hosts(), h);
    EXPECT_EQ(portal.SsoLogin(QStringLiteral("zhang"), QStringLiteral("p&w=1")), 1);

    const auto first = server.requests("/sso/ssoCommonLoginService");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(value(first[0], "name"), "zhang");
    EXPECT_EQ(value(first[0], "password"), "p&w=1");
    // The address of the second step is handed over here, built from the API host and ending in a
    // question mark.
    EXPECT_EQ(value(first[0], "RelayState"), hosts().api.toStdString() + "/sso/handleAuthResponse.do?");
    // The password must stay out of the address. It is searched for in encoded form, as its &
    // would appear there as %26.
    EXPECT_EQ(first[0].target.find("p%26w"), std::string::npos);
    const auto second = server.requests("/sso/handleAuthResponse.do");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(value(second[0], "checkTime"), "1700");
    EXPECT_EQ(value(second[0], "ssoToken"), "t&k");
    EXPECT_EQ(value(second[0], "iv"), "v1");
    EXPECT_EQ(value(second[0], "cipherCode"), "a+b/c=");

    // A refused first step sends no second one; an empty account nothing.
    server.clear();
    server.answer("/sso/ssoCommonLoginService", "<input name=\"loginResult\" VALUE=\"FAIL\"/>");
    EXPECT_EQ(portal.SsoLogin(QStringLiteral("zhang"), QStringLiteral("x")), 0);
    EXPECT_EQ(portal.SsoLogin(QString(), QStringLiteral("x")), 0);
    // Of the two calls since clear(), only the first reached the server, and it stopped after step
    // one.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Portal, MainServiceListAndForumAddresses)
{
    server.answer("/api/portal.do", returnCode("0"));
    const CServiceHttp h = http();
    const CServicePortal portal(hosts(), h);
    QString reply;
    ASSERT_EQ(portal.RequestMainServiceList(reply), 1);
    EXPECT_TRUE(reply.contains(QStringLiteral("returnCode")));
    const auto posts = server.requests("/api/portal.do");
    ASSERT_EQ(posts.size(), 1u);
    // The raw body is compared, so the order of the fields and the encoding of the product name
    // count too.
    EXPECT_EQ(posts[0].body, "action=mainServiceList&productName=%E9%92%A7%E8%A1%A1%E7%B0%BF&versionNum=2.0");
    // A code other than 0 makes the call return 0 although the HTTP request itself succeeded.
    server.answer("/api/portal.do", returnCode("3"));
    EXPECT_EQ(portal.RequestMainServiceList(reply), 0);

    // The forum host is the server's base in this fixture, so only the path differs: true gives
    // the notices, false the forum board.
    EXPECT_EQ(portal.ForumUrl(true), server.base() + QStringLiteral("/home.php?mod=space&do=notice"));
    EXPECT_EQ(portal.ForumUrl(false), server.base() + QStringLiteral("/forum.php?mod=forumdisplay&fid=411"));
    EXPECT_EQ(portal.HelpUrl(folder.path()), server.base() + QStringLiteral("/zhinan/"));
}

TEST(ReplyXml, ReadsStatusAndAttributes)
{
    using namespace ReplyXml;
    // The status must be a direct child of the root: the nested 9 comes first in the text, but 0
    // is returned.
    EXPECT_EQ(GetReplyStatus(QStringLiteral("<r><x><status>9</status></x><status>0</status></r>")), QStringLiteral("0"));
    EXPECT_EQ(GetReplyStatus(QStringLiteral("no xml")), QString());
    EXPECT_EQ(GetXmlAttrValue(QStringLiteral("<attr name=\"nickName\">小张</attr>"), QStringLiteral("nickName")),
              QStringLiteral("小张"));
    // An element that is never closed yields an empty text, not the part read so far.
    EXPECT_EQ(GetXmlAttrValue(QStringLiteral("<attr name=\"nickName\">小张"), QStringLiteral("nickName")), QString());
}

}  // namespace
