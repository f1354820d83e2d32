// A screenshot of the web application "网址导航" showing a local page, for
// docs/screenshots. Run under Xvfb with the target folder as the argument.
#include "CWebAppDlg.h"
#include "CWebView.h"
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <httplib.h>

#include <thread>

#include <gtest/gtest.h>

// The sanitizer calls this at start-up, before main. Besides the mismatch report it turns off the
// leak check at exit, which would otherwise make the run fail after the picture is saved.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0:detect_leaks=0"; }

namespace {

// Set in main before the tests run, since a test body gets no arguments.
QString g_folder;

using Screens = SchemaFixture;

TEST_F(Screens, WebAppNavigation)
{
    httplib::Server http;
    http.Get("/nav", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body style='font-family:sans-serif;margin:16px'><h2>网址导航</h2>"
                        "<p>常用网站：<a href='#'>新闻</a> · <a href='#'>天气</a> · <a href='#'>地图</a> · "
                        "<a href='#'>快递查询</a></p><p>购物：<a href='#'>批发市场</a> · <a href='#'>团购</a></p>"
                        "</body></html>",
                        "text/html; charset=utf-8");
    });
    const int port = http.bind_to_any_port("127.0.0.1");
    std::thread server([&] { http.listen_after_bind(); });
    db.execDML(QStringLiteral("UPDATE Func SET FuncURL=?, Width=637, Height=483 WHERE FuncName='网址导航';"),
               {QStringLiteral("http://127.0.0.1:%1/nav?a=1").arg(port)});
    {
        // The inner block ends the dialog first and the services it points to next, both while the
        // server still runs.
        HeadlessMainServices main;
        main.OpenDatabases();
        main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CWebAppDlg dlg(&main, QStringLiteral("网址导航"));
        dlg.hide();
        dlg.SetAppTitle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Loaded(); }, 30000));
        // A loaded page is not yet a painted one; the pause lets the engine draw before the window
        // is grabbed.
        QTest::qWait(1500);
        EXPECT_TRUE(dlg.grab().save(QDir(g_folder).filePath(QStringLiteral("webapp-navigation.png"))));
    }
    // Ends listen_after_bind() on the other thread, without which the join would not return.
    http.stop();
    server.join();
}

}  // namespace

int main(int argc, char** argv)
{
    // The flags must be in the environment before the engine is prepared and starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    CWebView::PrepareEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own options out of argv by now, so argv[1] is the folder;
    // without one the picture goes to the current folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
