/*
 * Converts bytes to padded Base64 text and back, and checks that bytes are well-formed UTF-8.
 * Encoder and decoder share one alphabet, from which the reverse table is built at compile time,
 * so the two can't drift apart. Decoding first checks characters and padding places, then the
 * length, and only then turns groups of four into bytes. On success errorAt is left untouched, so
 * callers must go by the return value.
 */
#include "game/core/Base64.h"

#include <array>
#include <cstdint>

namespace tw {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a byte to its 6-bit index, or to -1 outside the alphabet. '=' is -1 too, so padding has to
// be handled before any lookup.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // The step through unsigned char keeps a byte above 127 from being sign-extended over its
    // neighbours' bits in n.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read as four 6-bit indexes: "Man" is 0x4d616e, which gives 19,
        // 22, 5 and 46, so "TWFu".
        uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" alone gives indexes 19 and 16, so "TQ==".
        uint32_t n = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text, size_t* errorAt) {
    auto fail = [&](size_t at) -> std::optional<std::string> {
        if (errorAt) *errorAt = at;
        return std::nullopt;
    };
    // Characters first, so the offset points at the first bad one rather than at a short length.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Padding may stand only in the last two places of a text of full length, and a '=' in the
        // first of them needs another after it: "TQ==" passes, while "TQ=u" fails at offset 2.
        bool inTail = i + 2 >= text.size() && text.size() % 4 == 0;
        if (c == '=' ? !(inTail && (i + 1 == text.size() || text[i + 1] == '='))
                     : kReverse[static_cast<unsigned char>(c)] < 0)
            return fail(i);
    }
    // Points at the start of the incomplete group: a length of 6 gives offset 4.
    if (text.size() % 4 != 0) return fail(text.size() - text.size() % 4);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            if (k >= 4 - static_cast<size_t>(pad)) {
                // Padded places shift in zeros, so the real bits end up where the encoder had
                // them.
                n <<= 6;
                continue;
            }
            int8_t v = kReverse[static_cast<unsigned char>(text[i + k])];
            if (v < 0) return fail(i + k);
            n = n << 6 | static_cast<uint32_t>(v);
        }
        // Bits that the padding leaves unused must be zero, or two texts would mean the same bytes.
        if ((pad == 1 && (n & 0xff) != 0) || (pad == 2 && (n & 0xffff) != 0)) return fail(i + 3 - pad);
        out += static_cast<char>(n >> 16 & 0xff);
        if (pad < 2) out += static_cast<char>(n >> 8 & 0xff);
        if (pad < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes, size_t* errorAt) {
    size_t i = 0;
    // i stays on the lead byte until the whole sequence has passed, so a bad continuation byte is
    // reported at the start of its sequence.
    auto fail = [&] {
        if (errorAt) *errorAt = i;
        return false;
    };
    while (i < bytes.size()) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        unsigned char c = b(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // min is the smallest code point that needs this length; comparing with it refuses
        // overlong forms such as C0 80.
        uint32_t cp, min;
        if ((c & 0xe0) == 0xc0) {
            len = 2, cp = c & 0x1f, min = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3, cp = c & 0x0f, min = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return fail();
        }
        if (i + len > bytes.size()) return fail();
        for (size_t k = 1; k < len; ++k) {
            if ((b(i + k) & 0xc0) != 0x80) return fail();
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20ac.
            cp = cp << 6 | (b(i + k) & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return fail();
        i += len;
    }
    return true;
}

}  // namespace tw
