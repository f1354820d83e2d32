#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>
#include <memory>

// The hook needs a real X display: the tests run against an Xvfb of their
// own (none when only listing the tests).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XvfbServer> server;
    if (!testing::GTEST_FLAG(list_tests))
        server = std::make_unique<XvfbServer>();
    return RUN_ALL_TESTS();
}
