/*
 * Holds the hand-written float text code in detail against std::to_chars and std::from_chars. The
 * writing tests compare whole strings, first for chosen values and then for random ones, while the
 * parsing test compares error code, stopping point and value. The last test closes the loop by
 * writing a float and parsing it back with no standard function involved. The random generators
 * have fixed seeds, so a failure shows up again on the next run.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tw {
namespace {

// The portable forms stand in for the standard library's where it has none (the browser build);
// natively both exist, so each portable answer is held against the standard one.
template <typename T>
std::string StdText(T v) {
    // Without a format, to_chars writes the shortest text that reads back to the same value. It
    // adds no terminating zero, so the string ends at the returned pointer. A double needs 24
    // characters at most, so 64 always fit.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(FloatText, NotableNumbersMatchToChars) {
    const double doubles[] = {0.0, -0.0, 1.0, -1.5, 0.1, 0.0042, 1e-5, 1e-4, 123456.0, 1e15, 1e16, 1e17,
                              1e21, 1e22, 1e23, 123456789012345680000.0, 9007199254740993.0, 0.3, 2.0 / 3.0,
                              5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::ldexp(1.0, 70), std::ldexp(1.0, -30), 100.0, 1000000.0, 12345678.9};
    for (double v : doubles) EXPECT_EQ(detail::PortableDecimalText(v), StdText(v)) << StdText(v);
    // Floats need a list of their own because the shortest digits depend on the type: 0.1f is
    // written 0.1, but the same value widened to double needs 0.10000000149011612.
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, 0.05f, 1e-5f, 3.4028235e38f, 1e-45f, 1.17549435e-38f,
                            123456792.0f, 16777216.0f, 16777218.0f, 1e10f, 3e10f, 0.3f, 255.0f, 1.0f / 3.0f,
                            std::ldexp(1.0f, 40), std::ldexp(1.0f, -20), 60.0f, 0.016666668f};
    for (float v : floats) EXPECT_EQ(detail::PortableDecimalText(v), StdText(v)) << StdText(v);
    // NaN is held to a literal, since the text to_chars gives for it differs between libraries and
    // may carry a sign.
    EXPECT_EQ(detail::PortableDecimalText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Random bit patterns cover every exponent; random short decimals cover what content files hold.
TEST(FloatText, RandomNumbersMatchToChars) {
    std::mt19937_64 random(37);
    int mismatches = 0;
    // The limit is read once per pass and a pass can add four mismatches, so a broken writer
    // reports at most 13.
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        const double d = std::bit_cast<double>(random());
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // The remainder runs from 0 to 2000000, so the result runs from -1000 to 1000 in steps of
        // 0.001; a remainder of 1001500 gives 1.5.
        const float decimal = static_cast<float>(static_cast<int64_t>(random() % 2000001) - 1000000) / 1000.0f;
        for (const auto& [portable, expected] :
             {std::pair{detail::PortableDecimalText(d), std::isnan(d) ? detail::PortableDecimalText(d) : StdText(d)},
              std::pair{detail::PortableDecimalText(f), std::isnan(f) ? detail::PortableDecimalText(f) : StdText(f)},
              std::pair{detail::PortableDecimalText(decimal), StdText(decimal)},
              std::pair{detail::PortableDecimalText(static_cast<double>(decimal)), StdText(static_cast<double>(decimal))}}) {
            if (portable != expected) {
                ++mismatches;
                ADD_FAILURE() << "portable " << portable << ", to_chars " << expected;
            }
        }
    }
}

TEST(FloatText, ParseFloatMatchesFromChars) {
    const char* texts[] = {"1.5",  "-0.25", ".5",   "5.",   "1e5",    "1E-3", "1e",     "1e+",   "1e+x",
                           "+1",   " 1",    "abc",  "",     "-",      ".",    "1.5px",  "12,3",  "0x10",
                           "inf",  "-INF",  "infinity", "nan", "1e50", "-1e50", "1e-50", "3.4028235e38",
                           "0.1 2", "1.17549435e-38", "7e-46", "00012.500"};
    for (const char* text : texts) {
        const char* end = text + std::char_traits<char>::length(text);
        // No text in the list yields -7, and from_chars leaves its output alone when it fails.
        // Equal values after a failed parse therefore show that the portable form leaves it alone
        // too.
        float portable = -7, expected = -7;
        const auto p = detail::PortableParseFloat(text, end, portable);
        const auto e = std::from_chars(text, end, expected);
        EXPECT_EQ(p.ec, e.ec) << '"' << text << '"';
        EXPECT_EQ(p.ptr - text, e.ptr - text) << '"' << text << '"';
        // NaN never compares equal, even to itself, so it needs its own check.
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(portable)) << '"' << text << '"';
        else EXPECT_EQ(portable, expected) << '"' << text << '"';
    }
}

TEST(FloatText, ParseReadsBackEveryWrittenFloat) {
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        const std::string text = detail::PortableDecimalText(v);
        float back = 0;
        const auto r = detail::PortableParseFloat(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(back, v) << text;
    }
}

}  // namespace
}  // namespace tw
