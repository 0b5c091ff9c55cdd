/*
 * Splits text into paragraphs at newlines and fills each line greedily with as many words as fit.
 * Whole candidate lines are measured instead of adding up word widths, so the stored width is the
 * one measured for exactly that string. The caller supplies the measuring function, which keeps
 * this code independent of fonts.
 */
#include "engine/render/TextLayout.h"

namespace tw {
namespace {

// Appends the lines of one paragraph (no '\n' in it); an empty paragraph is one empty line.
void BreakParagraph(std::string_view para, float maxWidth,
                    const std::function<float(std::string_view)>& measure, std::vector<TextLine>& lines) {
    // Without a limit the paragraph is kept as it is, blanks included.
    if (maxWidth <= 0) {
        lines.push_back({std::string(para), measure(para)});
        return;
    }
    std::string line;
    float lineWidth = 0;
    size_t i = 0;
    while (true) {
        size_t wordStart = i;
        while (wordStart < para.size() && para[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < para.size() && para[wordEnd] != ' ') ++wordEnd;
        // The blanks before a word are kept apart from it: they are added only if the word joins
        // the current line, and dropped at a break or at the paragraph's start.
        const std::string_view gap = para.substr(i, wordStart - i);
        const std::string_view word = para.substr(wordStart, wordEnd - wordStart);
        i = wordEnd;
        if (word.empty()) break;

        if (!line.empty()) {
            std::string candidate = line;
            candidate.append(gap).append(word);
            const float w = measure(candidate);
            if (w <= maxWidth) {
                line = std::move(candidate);
                lineWidth = w;
                continue;
            }
            lines.push_back({std::move(line), lineWidth});
            // A moved-from string has no specified content, so it is emptied before reuse.
            line.clear();
        }
        const float alone = measure(word);
        if (alone <= maxWidth) {
            line.assign(word);
            lineWidth = alone;
            continue;
        }
        // Wider than a whole line: cut between characters, at least one per line.
        size_t c = 0;
        // With characters 10 wide and a limit of 35, "abcdefgh" gives the lines "abc" and "def",
        // and "gh" stays open for the next word.
        while (c < word.size()) {
            std::string piece;
            float pieceWidth = 0;
            while (c < word.size()) {
                // Limited to the bytes left, in case the text ends inside a sequence.
                const size_t len = std::min<size_t>(Utf8SequenceLength(static_cast<unsigned char>(word[c])),
                                                    word.size() - c);
                std::string next = piece;
                next.append(word.substr(c, len));
                const float w = measure(next);
                // A first character is accepted even when it is too wide; otherwise c would not
                // advance and the loop would not end.
                if (w > maxWidth && !piece.empty()) break;
                piece = std::move(next);
                pieceWidth = w;
                c += len;
            }
            if (c < word.size()) {
                lines.push_back({std::move(piece), pieceWidth});
            } else {
                line = std::move(piece);
                lineWidth = pieceWidth;
            }
        }
    }
    // Also yields the single empty line of an empty or all-blank paragraph.
    lines.push_back({std::move(line), lineWidth});
}

}  // namespace

// The high bits of the lead byte give the length: 0xE2 masked with 0xF0 is 0xE0, so 3.
// Continuation bytes give 1, so a caller still moves forward.
int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

std::vector<TextLine> BreakLines(std::string_view utf8, float maxWidth,
                                 const std::function<float(std::string_view)>& measure) {
    std::vector<TextLine> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view para =
            utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Drops the '\r' of a "\r\n" line end.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        BreakParagraph(para, maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        // Text that ends in '\n' gets one more, empty line: "a\n" gives two lines, and an empty
        // string gives one.
        start = nl + 1;
    }
    return lines;
}

}  // namespace tw
