// The web applications' window: its size and place from the Func row, the
// address it navigates, hiding and showing again without a new request,
// the body's scroll bars and an engine that cannot start.
#include "CWebAppDlg.h"
#include "CWebView.h"
#include "EventWait.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <CSkinBtn.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Gives each test a web server on a local port, the program's services with a user logged in, and
// one dialog at a time. A test sets the Func row first and opens the dialog after that, as the
// dialog takes its address and size from the row.
class WebApp : public SchemaFixture {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp here, but TearDown still runs, so it must cope with a server
        // thread that was never started.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        SchemaFixture::SetUp();
        // The server tries its handlers in the order they were added, so this one has to come
        // before the pattern that matches any path. Its delay of 1.5 s keeps a first load
        // unfinished long enough for a test to break in.
        m_http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("<html><body>slow</body></html>", "text/html");
        });
        m_http.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // Only the page itself is counted; something else the engine may ask for, such as an
            // icon, must not upset the exact counts.
            if (req.path.rfind("/page", 0) == 0)
                ++requests;
            // The paragraph of 3000 px is far taller than the windows of 300 to 483 px, so the
            // page would need a scroll bar.
            res.set_content("<html><body><p style='height:3000px'>导航</p></body></html>", "text/html; charset=utf-8");
        });
        // Binding comes before the thread starts, so the port is known to Local() as soon as SetUp
        // is done.
        port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    }
    void TearDown() override
    {
        // The dialog holds a plain pointer to the services and must go first.
        dlg.reset();
        main.reset();
        // Both hooks are static and would stay for the next test, with lambdas that refer to local
        // variables of this one. Empty functions take them out.
        CWebView::SetEngineStartCheck({});
        CWebView::SetUrlOpener({});
        // stop() makes listen_after_bind() return; without it the join would wait for ever.
        m_http.stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Changes a row that exists and adds none, so a name without a row in Func stays without one.
    void SetRow(const QString& name, const QString& url, int width, int height)
    {
        db.execDML(QStringLiteral("UPDATE Func SET FuncURL=?, Width=?, Height=? WHERE FuncName=?;"),
                   {url, width, height, name});
    }
    [[nodiscard]] QString Local(const char* path = "/page") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QString::fromLatin1(path));
    }
    // The new dialog is built before the old one is destroyed, since the assignment comes last. It
    // is hidden first so that SetAppTitle(), which shows a hidden window, does the opening as in
    // use.
    void Open(const QString& name)
    {
        dlg = std::make_unique<CWebAppDlg>(main.get(), name);
        dlg->hide();
        dlg->SetAppTitle();
    }
    [[nodiscard]] QString BodyScroll()
    {
        QString value = QStringLiteral("?");
        bool done = false;
        // The script's answer comes later through the callback, so events must run until it is
        // there. A missing attribute arrives as a null value and is returned as "null"; "?" means
        // that no answer came.
        dlg->View()->RunJavaScript(QStringLiteral("document.body.getAttribute('scroll')"),
                                   [&](const QVariant& v) {
                                       value = v.isNull() ? QStringLiteral("null") : v.toString();
                                       done = true;
                                   });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return value;
    }

    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<CWebAppDlg> dlg;
    // Written on the server's threads and read on the test's, hence atomic.
    std::atomic<int> requests{0};
    int port = 0;

private:
    httplib::Server m_http;
    std::thread m_thread;
};

TEST_F(WebApp, TheRowGivesSizePlaceTitleAndTheSignedInAddress)
{
    db.execDML(QStringLiteral("UPDATE SystemInfo SET SysGUID='0A1B-22', Industry='测试行业';"));
    db.execDML(QStringLiteral("INSERT INTO SystemProdType (TypeName, Code) VALUES ('测试行业', '07');"));
    SetRow(QStringLiteral("网址导航"), QStringLiteral("http://nav.test/?a=1"), 637, 483);
    CWebAppDlg nav(main.get(), QStringLiteral("网址导航"));
    // The address has a query already, so the user id and the industry's code 07 are joined on
    // with "&" and not with "?".
    EXPECT_EQ(nav.Url(), QStringLiteral("http://nav.test/?a=1&userid=0A1B-22&bianma=07"));
    // The frame adds 24 to the width and 31 to the height: 637 + 24 = 661 and 483 + 31 = 514.
    EXPECT_EQ(nav.FixedSize(), QSize(661, 514));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The place is the middle of the whole screen. On a screen of 1280 x 900 that is x = 619 / 2 =
    // 309 and y = 386 / 2 = 193.
    const QRect centred((screen.width() - 661) / 2, (screen.height() - 514) / 2, 661, 514);
    EXPECT_EQ(nav.geometry(), centred);

    db.execDML(QStringLiteral("UPDATE SystemInfo SET SysGUID='{A-1}';"));
    // A second dialog is made because the id has changed; its braces must reach the address
    // percent-encoded.
    CWebAppDlg braces(main.get(), QStringLiteral("网址导航"));
    EXPECT_EQ(braces.Url(), QStringLiteral("http://nav.test/?a=1&userid=%7BA-1%7D&bianma=07"));

    SetRow(QStringLiteral("网址导航"), Local(), 637, 483);
    Open(QStringLiteral("网址导航"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-网址导航"));
    // The size is fixed: even a request to maximize must leave the window where it was once the
    // display's events are through.
    dlg->showMaximized();
    QTest::qWait(300);
    EXPECT_EQ(dlg->geometry(), centred);
}

TEST_F(WebApp, ClosingHidesAndOpeningAgainMakesNoNewRequest)
{
    SetRow(QStringLiteral("网址导航"), Local(), 400, 300);
    Open(QStringLiteral("网址导航"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->Loaded(); }, 30000));
    EXPECT_EQ(requests.load(), 1);
    EXPECT_FALSE(dlg->findChild<CSkinBtn*>(QStringLiteral("ctl_1530"))->isVisible());
    // Esc never closes; Enter hides only from the close button.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    CSkinBtn* close = dlg->findChild<CSkinBtn*>(QStringLiteral("ctl_1503"));
    // Return is sent to the close button itself, as the key hides the window only from there.
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    // SetAppTitle() brings the window back, so the click that follows is tried on a visible
    // window. The same pair of hide() and SetAppTitle() then stands for opening the application
    // again.
    dlg->SetAppTitle();
    close->click();
    EXPECT_FALSE(dlg->isVisible());
    dlg->hide();
    dlg->SetAppTitle();
    EXPECT_TRUE(dlg->isVisible());
    // Leaves time for an unwanted second request to reach the server before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(WebApp, PagesLoseTheirScrollBarsExceptTheThreeThatNeedThem)
{
    // One page that loses its scroll bars and one that keeps them; both get the same content, so
    // the difference can only come from the application's name.
    for (const char* name : {"网址导航", "物流网点查询"}) {
        SetRow(QString::fromUtf8(name), Local(), 400, 300);
        Open(QString::fromUtf8(name));
        ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->Loaded(); }, kEventWaitMs)) << name;
        // The page's script sets the attribute once it ran.
        const QString expected = std::string(name) == "网址导航" ? QStringLiteral("no") : QStringLiteral("null");
        EXPECT_TRUE(QTest::qWaitFor([&] { return BodyScroll() == expected; }, kEventWaitMs)) << name;
    }
}

TEST_F(WebApp, NoRowAndNonWebAddressesLoadNothing)
{
    // Without a row the page's size counts as 0 x 0, and what remains is the frame of 24 x 31.
    CWebAppDlg none(main.get(), QStringLiteral("没有这个应用"));
    EXPECT_EQ(none.FixedSize(), QSize(24, 31));

    SetRow(QStringLiteral("网址导航"), QStringLiteral("file:///etc/passwd"), 400, 300);
    Open(QStringLiteral("网址导航"));
    // A load that was started by mistake would show within this time; the empty address below
    // tells that the view was not even asked.
    QTest::qWait(300);
    EXPECT_FALSE(dlg->Loaded());
    EXPECT_TRUE(dlg->View()->url().isEmpty());
    EXPECT_TRUE(folder.logText().contains(QStringLiteral("不是网页地址，未打开：网址导航")));
}

TEST_F(WebApp, AnEngineThatCannotStartHandsTheAddressToTheBrowser)
{
    QStringList opened;
    // Both hooks are set before the dialog opens, because the check decides whether the engine is
    // used at all. The opener only notes the address, so no browser starts.
    CWebView::SetEngineStartCheck([] { return false; });
    CWebView::SetUrlOpener([&](const QString& url) { opened << url; });
    SetRow(QStringLiteral("物流网点查询"), Local(), 400, 300);
    Open(QStringLiteral("物流网点查询"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty() && !dlg->isVisible(); }, kEventWaitMs));
    EXPECT_EQ(opened, QStringList{Local()});
    EXPECT_FALSE(dlg->isVisible());
    // The opener fetches nothing, so a request counted here would have come from the engine.
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(WebApp, ARenderProcessThatEndsBeforeTheFirstLoadHandsTheAddressOn)
{
    QStringList opened;
    CWebView::SetUrlOpener([&](const QString& url) { opened << url; });
    // A bare view without a dialog, so the hand-over is seen to be the view's own work.
    CWebView view;
    bool failed = false;
    QObject::connect(&view, &CWebView::engineFailed, [&] { failed = true; });
    // The slow page is still loading when the crash comes, which makes this an end before the
    // first load.
    ASSERT_TRUE(view.Navigate(Local("/slow")));
    // The engine's own debug address ends the render process at once.
    view.load(QUrl(QStringLiteral("chrome://crash")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, 30000));
    // The address handed on is the one given to Navigate(), not the crash address loaded after it.
    EXPECT_EQ(opened, QStringList{Local("/slow")});
    EXPECT_TRUE(view.EngineFailed());
}

}  // namespace
