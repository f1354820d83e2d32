// The welcome window against the local stand-in of the forum and the count
// service: the requests of a load, the topic slots of each reply, the own
// topics from the bottom up, the count line, "以后不再显示", the guide
// links of a stored address and the addresses that are never opened.
#include "BackgroundFixture.h"
#include "CSysWelcomDlg.h"
#include "HeadlessMainServices.h"

#include <BackgroundNames.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <EventWait.h>
#include <IniFile.h>

#include <QLabel>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// SetUp puts answers for the count service and the forum on a local server, Open logs in and
// builds the dialog over those services, and Load runs one load to its end. The forum handler
// reads the body strings below at the time of a request, so a test can change them up to its Load.
class Welcome : public BackgroundFixture {
protected:
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        server.answer("/api/jhb/user_online.php", "12|30001");
        server.answer("/plugin.php", [this](const httplib::Request& req) {
            ServiceServer::Reply reply;
            // The request for own topics is known by its user parameter, so it is tested first. Of
            // the rest, typeid 142 gets the newest topics and other values get the most read ones.
            if (req.has_param("user"))
                reply.body = own;
            else if (req.get_param_value("typeid") == "142")
                reply.body = newest;
            else
                reply.body = mostRead;
            return reply;
        });
    }
    void TearDown() override
    {
        // The dialog was built on the raw pointer from main.get(), so it must go before the
        // services it points to.
        dlg.reset();
        main.reset();
    }
    void Open()
    {
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        dlg = std::make_unique<CSysWelcomDlg>(main.get());
        // Addresses the dialog wants to open are only noted in opened, so a click in a test starts
        // no browser and the list can be compared.
        dlg->SetUrlOpener([this](const QString& url) {
            opened << url;
            return 1;
        });
    }
    void Load()
    {
        dlg->StartLoadData();
        // A failed assertion here leaves only this helper. The calling test runs on, so its later
        // checks may fail as well.
        ASSERT_TRUE(dlg->WaitLoaded(kEventWaitMs));
    }
    [[nodiscard]] std::vector<std::string> ForumTargets()
    {
        std::vector<std::string> targets;
        for (const auto& r : server.requests("/plugin.php"))
            targets.push_back(r.target);
        return targets;
    }
    [[nodiscard]] QString Link(int slot) const { return dlg->TopicLink(slot)->text(); }

    // Each entry is a case of its own: a plain topic, a subject in JSON escapes, a topic with no
    // name or date and a file address, and a fourth that finds no slot left, because slot 3
    // belongs to the most read topics.
    std::string newest = R"([{"name":"a","subject":"s1","dateline":"d","url":"http://f/1"},)"
                         R"({"name":"b","subject":"\u4e2d\u6587","dateline":"d","url":"http://f/2"},)"
                         R"({"subject":"s3","url":"file:///etc/passwd"},)"
                         R"({"name":"d","subject":"s4","url":"http://f/4"}])";
    std::string mostRead = R"([{"subject":"t","dateline":"d","url":"http://f/t"}])";
    // The empty name matters: an own topic shows its bare subject, where a newest topic without a
    // name shows as "[]s3".
    std::string own = R"([{"name":"","subject":"我的","dateline":"d","url":"http://f/me"}])";
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CSysWelcomDlg> dlg;
    QStringList opened;
};

}  // namespace

TEST_F(Welcome, ALoadFillsTheSlotsInTurnAndShowsTheWindow)
{
    Open();
    // The count line must be hidden before the load, or its being visible afterwards would prove
    // nothing.
    EXPECT_FALSE(dlg->CountNumber()->isVisible());
    Load();
    EXPECT_TRUE(dlg->isVisible());
    const auto targets = ForumTargets();
    ASSERT_EQ(targets.size(), 2u) << "no stored account: no own topics";
    EXPECT_NE(targets[0].find("fid=411&typeid=142&num=6"), std::string::npos) << targets[0];
    EXPECT_NE(targets[1].find("typeid=143&num=3&order=views"), std::string::npos) << targets[1];
    // Newest topics carry their name in brackets, even a missing one, while the most read topic in
    // slot 3 stands without brackets.
    const QStringList expected = {QStringLiteral("[a]s1"), QStringLiteral("[b]中文"), QStringLiteral("[]s3"),
                                  QStringLiteral("t")};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Link(slot), expected[slot]) << slot;
        EXPECT_TRUE(dlg->TopicLink(slot)->isVisible()) << slot;
    }
    // The one most read topic takes slot 3. With no own topics to fill them, slots 4 and 5 stay
    // hidden.
    EXPECT_FALSE(dlg->TopicLink(4)->isVisible());
    EXPECT_FALSE(dlg->TopicLink(5)->isVisible());
    EXPECT_TRUE(dlg->TopicIcon(3)->isVisible());
    EXPECT_FALSE(dlg->TopicIcon(0)->isVisible());
    EXPECT_FALSE(dlg->TopicIconIsMine(3));
    EXPECT_TRUE(dlg->CountPrefix()->isVisible());
    EXPECT_EQ(dlg->CountPrefix()->text(), QStringLiteral("您好，当前有"));
    // The service answered "12|30001", and the line shows the second field.
    EXPECT_EQ(dlg->CountNumber()->text(), QStringLiteral("30001"));
    EXPECT_EQ(dlg->CountSuffix()->text(), QStringLiteral("家钧衡簿客户！"));

    // Topic addresses open only when they are web pages.
    dlg->TopicLink(0)->click();
    dlg->TopicLink(2)->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://f/1")});
}

TEST_F(Welcome, OwnTopicsFillTheRightColumnFromTheBottomWithTheAccountEncoded)
{
    QString error;
    // The name holds a space, a Chinese character and an ampersand, the characters that would
    // break a query string if they were sent as they are.
    ASSERT_GE(CSysBLL().SaveOnlineUser(db, QStringLiteral("tom 王&x"), QString(), QStringLiteral("t@shop.cn"),
                                       QStringLiteral("1"), error),
              0);
    Open();
    Load();
    const auto targets = ForumTargets();
    ASSERT_EQ(targets.size(), 3u);
    // The space becomes %20, 王 its three UTF-8 bytes %E7%8E%8B, and & becomes %26. A bare & would
    // end the user value and begin another parameter.
    EXPECT_NE(targets[2].find("fid=411&user=tom%20%E7%8E%8B%26x&num=3"), std::string::npos) << targets[2];
    EXPECT_EQ(Link(5), QStringLiteral("我的"));
    EXPECT_TRUE(dlg->TopicLink(5)->isVisible());
    EXPECT_TRUE(dlg->TopicIconIsMine(5));
    EXPECT_FALSE(dlg->TopicIconIsMine(4));
    // The most read topic keeps the top of the column while the own topic sits at its bottom, so
    // slot 4 between them stays empty.
    EXPECT_EQ(Link(3), QStringLiteral("t"));
    EXPECT_FALSE(dlg->TopicLink(4)->isVisible());
}

TEST_F(Welcome, NoCountHidesTheCountLineAndAsksTheForumNothing)
{
    // A reply of zeros still counts as a finished load, but there is no number worth showing.
    server.answer("/api/jhb/user_online.php", "0|0");
    Open();
    Load();
    for (QLabel* l : {dlg->CountPrefix(), dlg->CountNumber(), dlg->CountSuffix()})
        EXPECT_FALSE(l->isVisible());
    // Now the count service fails with status 500. The empty forum list below is checked for this
    // case alone.
    server.answer("/api/jhb/user_online.php", "", 500);
    server.clear();
    dlg->CloseWelcome();
    Load();
    EXPECT_FALSE(dlg->CountNumber()->isVisible());
    EXPECT_TRUE(ForumTargets().empty());
}

TEST_F(Welcome, ClosingSavesTheShowFlagAndStopsARunningLoad)
{
    Open();
    const QString iniFile = folder.path() + BackgroundNames::kMainIni;
    // The file is read again on each call, so every check sees what the latest close wrote.
    const auto flag = [&] {
        return IniFile::readString(iniFile, QStringLiteral("SHOWWELCOMWND"), QStringLiteral("是否显示欢迎拓屿钧衡簿界面"));
    };
    // The stored flag is the opposite of the check mark: closing with the mark at 1 writes "0",
    // and after a click has cleared it, closing writes "1".
    EXPECT_EQ(dlg->NoMoreCheck()->GetCheck(), 1);
    dlg->CloseButton()->click();
    EXPECT_EQ(flag(), QStringLiteral("0"));
    dlg->NoMoreCheck()->click();
    dlg->CloseWelcome();
    EXPECT_EQ(flag(), QStringLiteral("1"));

    // A load stopped by closing never shows the window.
    std::atomic<bool> release{false};
    // The handler holds back its answer to keep the load running. It gives up after kEventWaitMs /
    // 10 naps of 10 ms, so the server is not blocked for good. It runs beside the test's thread,
    // hence the atomic flag.
    server.answer("/api/jhb/user_online.php", [&](const httplib::Request&) {
        for (int i = 0; i < kEventWaitMs / 10 && !release.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ServiceServer::Reply{200, "12|30001"};
    });
    dlg->StartLoadData();
    EXPECT_TRUE(dlg->IsBusy());
    dlg->StartLoadData();  // a second start while one runs does nothing
    // Closing must come before the release. The other way round, the load could finish and show
    // the window before it was stopped.
    dlg->CloseWelcome();
    release = true;
    ASSERT_TRUE(dlg->WaitLoaded(kEventWaitMs));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsBusy());
}

TEST_F(Welcome, AStoredHelpAddressServesEveryGuideLink)
{
    Open();
    for (int guide = 0; guide < 4; ++guide)
        dlg->GuideLink(guide)->click();
    ASSERT_EQ(opened.size(), 4);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/forum.php?mod=viewthread&tid=117009&extra=page%3D1")));
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral("/zhinan/#mddownload")));
    EXPECT_EQ(dlg->GuideLink(1)->text(), QStringLiteral("钧衡簿视频教程"));
    opened.clear();
    // The address is stored while the dialog is already open, so this also shows that a click
    // looks it up afresh. The section name is spelled HLEP, and the write has to match it.
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("HLEP"), QStringLiteral("URL"),
                                     QStringLiteral("https://help.example/start")));
    for (int guide = 0; guide < 4; ++guide)
        dlg->GuideLink(guide)->click();
    EXPECT_EQ(opened, QStringList(4, QStringLiteral("https://help.example/start")));
    // "更多" without an account: the forum board.
    opened.clear();
    // The button is found by its object name. If that name changes, findChild returns null and the
    // test crashes instead of failing.
    dlg->findChild<CSkinBtn*>(QStringLiteral("ctl_1587"))->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/forum.php?mod=forumdisplay&fid=411")));
}
