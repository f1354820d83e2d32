// The tray's X11 parts need a real X display: the tests run the program's
// xcb platform against an Xvfb of their own. Without Xvfb they skip.
#include "XvfbServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XvfbServer> server;
    if (!testing::GTEST_FLAG(list_tests))
        server = std::make_unique<XvfbServer>();
    qputenv("QT_QPA_PLATFORM", server && server->isRunning() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
