/*
 * Converts colours between hex text, float channels and packed 32-bit RGBA.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace tw {

// `out` is written only after all digits are checked, so a failed call leaves it unchanged.
bool Color::FromHex(const char* hex, Color& out) {
    if (!hex || hex[0] != '#') return false;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1 so that the six-digit form is opaque.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = nibble(hex[1 + 2 * i]), lo = nibble(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

uint32_t Color::ToRGBA8() const {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, or 0x80.
    auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

}  // namespace tw
