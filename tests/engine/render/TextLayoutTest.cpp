#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Every character is 10 wide, whatever its byte length.
float Mono(std::string_view s) {
    float n = 0;
    for (size_t i = 0; i < s.size(); i += Utf8SequenceLength(static_cast<unsigned char>(s[i]))) n += 10;
    return n;
}

std::vector<std::string> Lines(std::string_view text, float width) {
    std::vector<std::string> out;
    for (const TextLine& l : BreakLines(text, width, Mono)) out.push_back(l.text);
    return out;
}

TEST(TextLayoutTest, BreaksBetweenWordsAndAtNewlines) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        float width;
        V lines;
    };
    const Case cases[] = {
        {"tap the hero", 0, V{"tap the hero"}},
        {"tap the hero", 70, V{"tap the", "hero"}},
        {"tap the hero", 120, V{"tap the hero"}},
        {"tap  the   hero", 80, V{"tap  the", "hero"}},  // blanks inside a line stay, at a break they go
        {"one\ntwo three\n\nfour", 0, V{"one", "two three", "", "four"}},
        {"one\r\ntwo", 0, V{"one", "two"}},
        {"go treasure", 40, V{"go", "trea", "sure"}},  // a word wider than the box is cut
        {"ÄÖÜäöüß", 30, V{"ÄÖÜ", "äöü", "ß"}},         // never inside a character
        {"", 50, V{""}},
        {"x", 5, V{"x"}},  // at least one character per line, even if it does not fit
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST(TextLayoutTest, LinesCarryTheirWidthAndNeverExceedTheBox) {
    const auto lines = BreakLines("the quick brown fox jumps over the lazy dog", 100, Mono);
    ASSERT_GT(lines.size(), 1u);
    for (const TextLine& l : lines) {
        EXPECT_EQ(l.width, Mono(l.text));
        EXPECT_LE(l.width, 100);
    }
}

}  // namespace
}  // namespace tw
