// The test program, or with "--save-loop <data.db> <seed> <ack file>" the
// crash test's child: it works on the shop in that file until it is killed.
#include "ShopScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

std::string g_testProgram;

int main(int argc, char** argv)
{
    g_testProgram = argv[0];
    if (argc == 5 && std::strcmp(argv[1], "--save-loop") == 0)
        return ShopScript::RunForever(QString::fromLocal8Bit(argv[2]), unsigned(std::stoul(argv[3])),
                                      QString::fromLocal8Bit(argv[4]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
