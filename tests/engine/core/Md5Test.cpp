/*
 * Checks the MD5 code against fixed digests: short texts, runs of one letter whose lengths
 * straddle the 64-byte block edges, and a string holding each byte value once. Most checks compare
 * the hex form; the last also looks at the raw digest.
 */
#include "engine/core/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // The last two also need a second block: 62 characters leave no room for the padding, and 80
    // are one full block plus 16.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << '"' << c.text << '"';
}

// The padding takes a second block from 56 bytes of tail on; lengths around the block edges.
TEST(Md5, LengthsAroundTheBlockEdges) {
    struct Case {
        size_t length;
        const char* digest;
    };
    // 119 is 64 + 55, so its padding still fits the second block; 120 is 64 + 56 and spills into a
    // third.
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},   {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},   {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},   {65, "c743a45e0d2e6a95cb859adae0248435"},
        {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},  {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},  {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest) << c.length << " bytes";
}

TEST(Md5, EveryByteValueIncludingZeroAndHighBytes) {
    std::string bytes;
    // Zero comes first, so code that stopped at a terminator would hash an empty text.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    EXPECT_EQ(Md5Hex(bytes), "e2c865db4162bed963bfaa9ef6ac18f0");
    const auto digest = Md5(bytes);
    // The raw bytes stand in the order of the hex pairs: e2 first, f0 last.
    EXPECT_EQ(digest[0], 0xe2);
    EXPECT_EQ(digest[15], 0xf0);
}

}  // namespace
}  // namespace tw
