#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct TextLine {
    std::string text;
    float width = 0;  // as measured
};

// Breaks UTF-8 text into lines: at every '\n', and, when maxWidth > 0, between words so that no line
// is wider than maxWidth. A word wider than maxWidth on its own is broken between characters. Blanks
// where a line breaks are dropped. measure gives the width of a string.
std::vector<TextLine> BreakLines(std::string_view utf8, float maxWidth,
                                 const std::function<float(std::string_view)>& measure);

// Byte length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
int Utf8SequenceLength(unsigned char lead);

}  // namespace tw
