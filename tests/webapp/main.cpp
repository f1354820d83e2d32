#include "CWebView.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

// The engine's own library frees some objects with a size that differs
// from the one allocated: not this program's fault, so the address
// sanitizer is told not to stop for that one kind of report.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

// The engine draws on a real X display: the tests run on an Xvfb of their
// own (none when only listing the tests, and they then skip).
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XvfbServer> server;
    if (!testing::GTEST_FLAG(list_tests)) {
        server = std::make_unique<XvfbServer>(QSize(1280, 900));
    }
    qputenv("QT_QPA_PLATFORM", server && server->isRunning() ? "xcb" : "offscreen");
    // No GPU under Xvfb.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    CWebView::PrepareEngine();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
