/*
 * Compares MakeMD5 and the incremental CMD5 class with known digests in lower-case hex. The inputs
 * lie around the 64-byte block size, where padding and buffering change their course.
 */
#include "CMD5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Md5Case {
    // A std::string, so that the length passed on comes from size().
    std::string input;
    const char* digest;
};

TEST(Md5, MatchesTheRfc1321SuiteAndBlockBoundaries)
{
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // the padding crosses into a second block from 56 bytes on
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeMD5(c.input.data(), c.input.size()), QLatin1String(c.digest)) << c.input.size();
}

TEST(Md5, UpdateInPiecesEqualsOneUpdate)
{
    const std::string text(200, 'x');
    // 200 bytes cut at different points of a block: after 55 the second call must first fill the 9
    // missing bytes, 64 ends exactly on a block, and 100 leaves 36 bytes buffered. The digest must
    // not depend on the cut.
    for (std::size_t split : {1u, 55u, 64u, 100u}) {
        CMD5 md5;
        md5.Update(text.data(), split);
        md5.Update(text.data() + split, text.size() - split);
        EXPECT_EQ(md5.Final(), MakeMD5(text.data(), text.size())) << split;
    }
}

}  // namespace
