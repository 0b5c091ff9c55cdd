#pragma once
#include <charconv>
#include <string>

namespace tw {

// The shortest decimal text that reads back as the same number: 0.0042, 1.5, 0.
inline std::string DecimalText(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
inline std::string DecimalText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace tw
