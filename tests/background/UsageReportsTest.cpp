// The usage statistics reports: the texts the service receives, the split
// into batches, and which records go once the service accepted them.
#include "BackgroundFixture.h"
#include "CUsageReporter.h"

#include <CSysBLL.h>

#include <atomic>
#include <vector>

namespace {

// The hyphen counts here: the day report test expects it as %2D in the raw body, while the decoded
// texts show it plain.
const QString kGuid = QStringLiteral("g-1");
// Days are stored with slashes. The batch document keeps them, and the JSON day report drops them,
// so this one becomes 20240105.
const QString kDay = QStringLiteral("2024/01/05");

// Counts the places where what starts in text. The search resumes one character after each hit, so
// overlapping hits count too. The closing bracket in "<FUNC>" keeps a search for it from also
// matching "<FUNCID>".
int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class UsageReports : public BackgroundFixture {
protected:
    CUsageReporter reporter()
    {
        CUsageReporter r(hosts(), m_http, {kGuid, QStringLiteral("a@b.cn"), QStringLiteral("张三 13800")});
        // With both pauses at zero the uploads run through without waiting between requests.
        r.SetPauses({0, 0});
        return r;
    }
    // The batch requests answer "1" or "0" in turn from the list.
    void acceptBatches(std::vector<bool> answers)
    {
        // The handler lambda may be copied and may run on a server thread, so its copies share one
        // atomic counter through the pointer. With {false, true, true} the replies are "0", "1",
        // "1", and a request beyond the list gets "0", a refusal.
        auto next = std::make_shared<std::atomic<size_t>>(0);
        server.answer("/api/jhb/tongji.php", [answers, next](const httplib::Request&) {
            const size_t i = (*next)++;
            return ServiceServer::Reply{200, i < answers.size() && answers[i] ? "1" : "0"};
        });
    }
    // Returns the decoded documents in the order the requests were recorded, which lets a test
    // match them to its batches by index. It relies on a data parameter being present in each
    // recorded request.
    std::vector<std::string> batchDocuments()
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests("/api/jhb/tongji.php"))
            out.push_back(r.params.find("data")->second);
        return out;
    }

    // Constructed here just so that the member exists; SetUp assigns the client the tests use,
    // after the base fixture has been set up.
    CServiceHttp m_http{QString()};
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        m_http = http();
    }
};

TEST_F(UsageReports, DayReportIsCompactJsonInKeyOrder)
{
    // A row holds an id, the day, the function key and the count as text. The id does not show up
    // in the JSON, and the count stays a quoted string.
    const QList<UsageRow> rows = {{1, kDay, QStringLiteral("111"), QStringLiteral("3")},
                                  {2, kDay, QStringLiteral("305"), QStringLiteral("1")}};
    EXPECT_EQ(CUsageReporter::DayReportJson(kGuid, kDay, rows),
              QStringLiteral("{\"FAdditionalInfo\":\"g-1\",\"FOperationDays\":[{\"FFunctions\":[{\"FFunctionKey\":"
                             "\"111\",\"FOperationCount\":\"3\"},{\"FFunctionKey\":\"305\",\"FOperationCount\":\"1\"}],"
                             "\"FOperationDay\":\"20240105\"}],\"FProductID\":\"S1S010S001\",\"FProductVer\":\"2.0\"}\n"));
    // A per-second key keeps its fourteen digits.
    EXPECT_TRUE(CUsageReporter::DayReportJson(kGuid, QStringLiteral("2024/01/05 10:20:30"), {})
                    .contains(QStringLiteral("\"FOperationDay\":\"20240105102030\"")));
}

TEST_F(UsageReports, DayReportsStopAtTheFirstRefusalAndDeleteNothing)
{
    // Three days make three reports. The first is accepted, the second refused, and the third must
    // then not be sent, which is why two posts are expected below.
    addUsage(kDay, QStringLiteral("111"), 3);
    addUsage(QStringLiteral("2024/01/06"), QStringLiteral("305"), 1);
    addUsage(QStringLiteral("2024/01/07"), QStringLiteral("306"), 1);
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.answer("/log.do", [calls](const httplib::Request&) {
        return ServiceServer::Reply{200, (*calls)++ == 0 ? "ok #1#" : "no"};
    });
    reporter().PostWedServiceData(statsDb);

    const auto posts = server.requests("/log.do");
    ASSERT_EQ(posts.size(), 2u);
    // Every form value percent-encoded; the service decodes the same JSON.
    EXPECT_EQ(posts[0].body.rfind("guid=g%2D1&text=%7B%22FAdditionalInfo%22%3A%22g%2D1%22", 0), 0u);
    // The stored row's id is not known here, and 0 serves because the id is not part of the text.
    EXPECT_EQ(QString::fromStdString(posts[0].params.find("text")->second),
              CUsageReporter::DayReportJson(kGuid, kDay, {{0, kDay, QStringLiteral("111"), QStringLiteral("3")}}));
    // Even the row of the accepted first day stays: this report reads the statistics but takes
    // nothing back, unlike UploadOperateInfo.
    EXPECT_EQ(usageRows(), 3);
}

TEST_F(UsageReports, BatchDocumentAsTheServiceReceivesIt)
{
    // One "111" row yields two elements in the document, an ACTIVE and a FUNC, both with the row's
    // count of 2.
    addUsage(kDay, QStringLiteral("111"), 2);
    acceptBatches({true});
    reporter().UploadOperateInfo(statsDb, true);

    const auto requests = server.requests("/api/jhb/tongji.php");
    ASSERT_EQ(requests.size(), 1u);
    // The document travels in the query string of the request target, where a space becomes a plus
    // sign and the dot of 1.0 becomes %2E.
    EXPECT_EQ(requests[0].target.rfind("/api/jhb/tongji.php?data=%3C%3Fxml+version%3D%271%2E0%27", 0), 0u);
    EXPECT_EQ(requests[0].params.find("data")->second,
              "<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n\r\n<ID>g-1</ID>\r\n"
              "<ACTIVE>\r\n<COUNT>2</COUNT>\r\n<DATE>2024/01/05</DATE>\r\n</ACTIVE>\r\n"
              "<FUNC>\r\n<FUNCID>111</FUNCID>\r\n<COUNT>2</COUNT>\r\n<DATE>2024/01/05</DATE>\r\n</FUNC>\r\n"
              "\r\n</CATALOG>\r\n");
    // The accepted batch took back all 2 uses, and a row with nothing left is gone.
    EXPECT_EQ(usageRows(), 0);
}

TEST_F(UsageReports, BatchesSplitAndOnlyAcceptedOnesAreTakenBack)
{
    struct Case {
        const char* name;
        int plainRows;         // day 1: plain function rows
        bool activityLast;     // day 1 ends with a "111" row
        std::vector<bool> answers;
        std::vector<int> funcsPerBatch;
        int rowsLeft;          // of both days
    };
    // Day 2 adds one row and goes in a batch of its own, so twelve rows give 10, 2 and 1. When the
    // first batch is refused, its ten rows stay while the rest is still sent. When both batches of
    // day 1 are refused, day 2 is not sent and 12 + 1 = 13 rows stay.
    const Case cases[] = {
        {"twelve rows: ten and two", 12, false, {true, true, true}, {10, 2, 1}, 0},
        {"an activity row makes eleven elements", 9, true, {true, true}, {10, 1}, 0},
        {"first batch refused: only its rows stay", 12, false, {false, true, true}, {10, 2, 1}, 10},
        {"nothing of day 1 accepted: day 2 waits", 12, false, {false, false}, {10, 2}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and one server, so rows and recorded requests of the
        // previous case must go first or the counts below would be off.
        statsDb.execDML(QStringLiteral("DELETE FROM OperateInfo;"));
        server.clear();
        // The keys run from 200 upwards, twelve rows ending at 211, so none of them collides with
        // the activity key "111".
        for (int i = 0; i < c.plainRows; ++i)
            addUsage(kDay, QStringLiteral("2%1").arg(i, 2, 10, QLatin1Char('0')), 1);
        if (c.activityLast)
            addUsage(kDay, QStringLiteral("111"), 1);
        addUsage(QStringLiteral("2024/01/06"), QStringLiteral("305"), 4);
        acceptBatches(c.answers);
        reporter().UploadOperateInfo(statsDb, false);

        const auto docs = batchDocuments();
        // The loop below indexes funcsPerBatch by document, so a wrong number of batches has to
        // end the test here.
        ASSERT_EQ(docs.size(), c.funcsPerBatch.size());
        for (size_t i = 0; i < docs.size(); ++i)
            EXPECT_EQ(count(docs[i], "<FUNC>"), c.funcsPerBatch[i]) << "batch " << i;
        if (c.activityLast) {
            // Nine plain rows and the "111" row make ten FUNC elements plus one ACTIVE. All eleven
            // stay in the first batch, since the activity row is not split over two.
            EXPECT_EQ(count(docs[0], "<ACTIVE>") + count(docs[0], "<FUNC>"), 11);
        }
        EXPECT_EQ(usageRows(), c.rowsLeft);
    }
}

TEST_F(UsageReports, UsesRecordedWhileTheReportTravelsAreKept)
{
    addUsage(kDay, QStringLiteral("305"), 3);
    const QString statsFile = folder.file(QStringLiteral("syscfg"));
    // The page records two more uses while the batch is on its way.
    server.answer("/api/jhb/tongji.php", [statsFile](const httplib::Request&) {
        // The handler writes through a connection of its own to the same file, and replies after
        // both writes. The new uses thus land between the reading of the rows and the taking back.
        CppSQLite3DB page;
        page.open(statsFile);
        CSysBLL().AddOperateInfoByTime(page, QStringLiteral("305"), QStringLiteral("2024/01/05"), false);
        CSysBLL().AddOperateInfoByTime(page, QStringLiteral("305"), QStringLiteral("2024/01/05"), false);
        return ServiceServer::Reply{200, "1"};
    });
    reporter().UploadOperateInfo(statsDb, true);
    // The row goes from 3 to 5 uses on the way and loses the 3 reported ones. Deleting the whole
    // row after the acceptance would lose the 2 new uses.
    EXPECT_EQ(usageTimes(kDay, QStringLiteral("305")), 2);
}

TEST_F(UsageReports, ShopProfileAndContactData)
{
    ASSERT_EQ(CSysBLL().SaveSystemInfo(db, QStringLiteral("Industry"), QStringLiteral("服装鞋")), 1);
    ASSERT_EQ(CSysBLL().SaveSystemInfo(db, QStringLiteral("OperMode"), QStringLiteral("批发")), 1);
    server.answer("/userInfoLog.do", "0");
    server.answer("/api/jhb/tongji.php", "1");
    // The result is 1 with the contact service answering "0" and the profile service "1".
    EXPECT_EQ(reporter().PostWedUserData(db, true, false, false), 1);

    const auto contact = server.requests("/userInfoLog.do");
    ASSERT_EQ(contact.size(), 1u);
    // Industry and mode are joined here with an underscore after each, whatever their length. The
    // profile below pads by length instead.
    EXPECT_EQ(contact[0].params.find("prodType")->second, "服装鞋_批发_");
    EXPECT_EQ(contact[0].params.find("email")->second, "a@b.cn");
    EXPECT_EQ(contact[0].params.find("contact")->second, "张三 13800");
    const auto profile = server.requests("/api/jhb/tongji.php");
    ASSERT_EQ(profile.size(), 1u);
    // An odd length gets one "_"; the mode of two characters stays.
    EXPECT_EQ(profile[0].params.find("data")->second,
              "<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n<ID>g-1</ID>\r\n"
              "<JYFS>批发</JYFS>\r\n<HYFW>服装鞋_</HYFW>\r\n<JYCP></JYCP>\r\n</CATALOG>\r\n");

    // Busy: nothing sent, 1. No industry: nothing sent, 0.
    server.clear();
    EXPECT_EQ(reporter().PostWedUserData(db, true, true, false), 1);
    ASSERT_EQ(CSysBLL().SaveSystemInfo(db, QStringLiteral("Industry"), QString()), 1);
    EXPECT_EQ(reporter().PostWedUserData(db, true, false, false), 0);
    // Asked without a path, the server lists the requests of both services, so this covers both
    // calls made since the clear.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
