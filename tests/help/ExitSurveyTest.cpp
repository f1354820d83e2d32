// The exit survey: what it sends for the chosen impressions and the typed
// suggestion, the thank-you pages, and that nothing keeps the exit waiting.
#include "BackgroundFixture.h"
#include "CExitSurveyDlg.h"
#include "HeadlessMainServices.h"

#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <EventWait.h>

#include <QPlainTextEdit>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Prepares the user data that the survey sends along and opens the dialog on it. Field3 comes back
// as qq, SafeEmail as email and the GUID as userid; the requests are read from the local test
// server.
class ExitSurvey : public BackgroundFixture {
protected:
    void SetUp() override
    {
        BackgroundFixture::SetUp();
        // The blank here, like the braces, dash and underscore in the values below, has to be
        // encoded in the request.
        ASSERT_EQ(CSysBLL().SaveSystemInfo(db, QStringLiteral("Field3"), QStringLiteral("10001 2")), 1);
        db.execDML(QStringLiteral("UPDATE SystemInfo SET SafeEmail='shop_a-b@shop.cn'"));
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        main->m_strUserGUID = QStringLiteral("{1A-2B}");
        dlg = std::make_unique<CExitSurveyDlg>(main.get());
        dlg->show();
    }
    // The dialog holds a pointer to the services, so it is released before them.
    void TearDown() override
    {
        dlg.reset();
        main.reset();
    }
    // Null if no button has this object name.
    CSkinBtn* button(const char* name) const { return dlg->findChild<CSkinBtn*>(QString::fromLatin1(name)); }
    [[nodiscard]] std::vector<ServiceServer::Recorded> sent() { return server.requests("/dar268/survey.php"); }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CExitSurveyDlg> dlg;
};

TEST_F(ExitSurvey, CloseSendsTheChosenImpressionsEncoded)
{
    // Each call toggles an impression: 1 and 12 stay chosen, 5 is switched on and off again.
    dlg->OnImpression(1);
    dlg->OnImpression(5);
    dlg->OnImpression(5);  // twice: not chosen
    dlg->OnImpression(12);
    EXPECT_TRUE(dlg->IsSelected(1));
    EXPECT_TRUE(button("ctl_1802")->isVisible());
    // The close button sits flush in the top right corner, 39 wide and 24 high.
    EXPECT_EQ(button("ctl_1802")->geometry(), QRect(CExitSurveyDlg::kWidth - 39, 0, 39, 24));
    EXPECT_FALSE(dlg->IsSelected(5));
    button("ctl_1802")->click();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    // The two chosen impressions are joined by an encoded semicolon, %3B. Dash, dot and underscore
    // are escaped as well, the blank becomes "+", and the empty suggestion is still present as a
    // parameter.
    EXPECT_EQ(requests[0].target,
              "/dar268/survey.php?userid=%7B1A%2D2B%7D&email=shop%5Fa%2Db%40shop%2Ecn&qq=10001+2"
              "&keyword=%E7%AE%80%E5%8D%95%E5%AE%B9%E6%98%93%E4%B8%8A%E6%89%8B%3B%E4%BD%BF%E7%94%A8%E8%B5%B7%E6%9D%A5%E5"
              "%A4%AA%E5%A4%8D%E6%9D%82&suggest=");
    // Closing counts as rejected even though the survey was sent.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ExitSurvey, SuggestionIsSentAndABadEmailIsNot)
{
    // Changed after the dialog was created: the address is read when the survey is sent, not when
    // the dialog opens.
    db.execDML(QStringLiteral("UPDATE SystemInfo SET SafeEmail='no address'"));
    dlg->findChild<CSkinEdit*>(QStringLiteral("ctl_2297"))->setText(QStringLiteral("很好 用"));
    button("ctl_1802")->click();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    // An address that does not pass is sent as an empty value; the parameter itself remains, which
    // find() relies on here.
    EXPECT_EQ(requests[0].params.find("email")->second, "");
    EXPECT_EQ(requests[0].params.find("suggest")->second, "很好 用");
    EXPECT_EQ(requests[0].params.find("keyword")->second, "");
}

TEST_F(ExitSurvey, EscapeSendsNothing)
{
    // An impression is chosen first, so there would be something to send if Escape did not discard
    // it.
    dlg->OnImpression(3);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(sent().empty());
}

TEST_F(ExitSurvey, ThankYouPagesEndInClose)
{
    // Switches from the survey to the thank-you pages, which start at index 0.
    button("ctl_1530")->click();
    CSkinBtn* prev = button("ctl_1532");
    CSkinBtn* next = button("ctl_1531");
    auto* faq = dlg->findChild<QPlainTextEdit*>(QStringLiteral("ctl_2419"));
    EXPECT_TRUE(faq->isVisible());
    EXPECT_FALSE(button("ctl_1587")->isVisible());
    EXPECT_TRUE(faq->toPlainText().contains(server.base() + QStringLiteral("/forum.php?mod=forumdisplay&fid=411")));
    EXPECT_FALSE(prev->isEnabled());
    next->click();
    EXPECT_EQ(dlg->PageIndex(), 1);
    // Going back is still disabled at index 1, not just on the first page.
    EXPECT_FALSE(prev->isEnabled());
    // Five more steps lead from index 1 to 6, the last page, where the next button turns into the
    // close button.
    for (int i = 0; i < 5; ++i)
        next->click();
    EXPECT_EQ(dlg->PageIndex(), 6);
    EXPECT_EQ(next->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(prev->isEnabled());
    // Back to index 5, so the button gets its old text again; the following click returns to index
    // 6 and must not send yet.
    prev->click();
    EXPECT_EQ(next->text(), QStringLiteral("下一条"));
    next->click();
    EXPECT_TRUE(sent().empty());
    next->click();  // 关闭
    // The survey goes out once, on the closing click, not while paging.
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ExitSurvey, SilentServerDoesNotKeepTheExitWaiting)
{
    // Held until the test lets go (the cap only against a hang).
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The flags are shared with the handler by copy, because it runs on the server's thread and
    // may still be using them after the test body has ended.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    server.answer("/dar268/survey.php", [release, answered](const httplib::Request&) {
        // Waits in steps of 10 ms, so it notices the release quickly and ends by itself after
        // about kEventWaitMs.
        for (int i = 0; i < kEventWaitMs / 10 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        *answered = true;
        return ServiceServer::Reply{};
    });
    // Returns only when the dialog has finished with the request; the server is still holding its
    // answer back at that point.
    button("ctl_1802")->click();
    EXPECT_FALSE(dlg->isVisible());
    // Back within the request's own time limit: the server never answered.
    EXPECT_FALSE(*answered);
    *release = true;
}

}  // namespace
