#include "engine/core/FloatText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// libstdc++ and newer libc++ convert floats themselves; older libc++ (the browser build's) only
// integers.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TW_STD_FLOAT_CHARCONV 1
#else
#define TW_STD_FLOAT_CHARCONV 0
#endif

namespace tw {
namespace {

double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }

// Shortest round-trip text: the fewest significant digits that read back as `v` (of the candidates
// with that many digits, the nearest to `v`), then fixed or scientific notation, whichever is
// shorter, fixed on a tie; fixed notation of a number without a fraction shows its exact digits.
template <typename T>
std::string Shortest(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buf[64];
    std::string digits;
    int exponent = 0;  // v = d.ddd × 10^exponent
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(v)));
        const char* e = std::strchr(buf, 'e');
        std::string candidate;
        for (const char* c = buf; c < e; ++c)
            if (*c != '.') candidate += *c;
        const int candidateExponent = std::atoi(e + 1);
        auto readsBack = [&](const std::string& d, int exp) {
            std::string text = d + "e" + std::to_string(exp - static_cast<int>(d.size()) + 1);
            return ReadBack(text.c_str(), T{}) == std::fabs(v);
        };
        if (readsBack(candidate, candidateExponent)) {
            digits = candidate;
            exponent = candidateExponent;
            break;
        }
        // The correctly rounded candidate may miss where the gap to the next smaller number is half
        // the gap above (just above a power of two) while its upper neighbour still reads back.
        std::string up = candidate;
        int i = static_cast<int>(up.size()) - 1;
        while (i >= 0 && up[i] == '9') up[i--] = '0';
        int upExponent = candidateExponent;
        if (i >= 0) {
            ++up[i];
        } else {
            up.insert(up.begin(), '1');
            up.pop_back();
            ++upExponent;
        }
        if (readsBack(up, upExponent)) {
            digits = up;
            exponent = upExponent;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += buf;

    std::string fixed;
    if (exponent >= count - 1) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(v)));
        fixed = buf;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    const std::string& text = fixed.size() <= scientific.size() ? fixed : scientific;
    return v < 0 ? "-" + text : text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool MatchesWord(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

}  // namespace

namespace detail {

std::string PortableDecimalText(double v) { return Shortest(v); }
std::string PortableDecimalText(float v) { return Shortest(v); }

std::from_chars_result PortableParseFloat(const char* first, const char* last, float& out) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (MatchesWord(p, last, "inf") || MatchesWord(p, last, "nan")) {
        const bool nan = (*p | 0x20) == 'n';
        p += 3;
        if (!nan && MatchesWord(p, last, "inity")) p += 5;
        const float value = nan ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
        out = *first == '-' ? -value : value;
        return {p, std::errc()};
    }
    bool anyDigit = false;
    while (p != last && IsDigit(*p)) ++p, anyDigit = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, anyDigit = true;
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p | 0x20) == 'e') {  // an exponent counts only with digits after it
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    errno = 0;
    const float value = std::strtof(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return {p, std::errc::result_out_of_range};
    out = value;
    return {p, std::errc()};
}

}  // namespace detail

#if TW_STD_FLOAT_CHARCONV
namespace {
template <typename T>
std::string StdShortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace
std::string DecimalText(double v) { return StdShortest(v); }
std::string DecimalText(float v) { return StdShortest(v); }
std::from_chars_result ParseFloat(const char* first, const char* last, float& out) {
    return std::from_chars(first, last, out);
}
#else
std::string DecimalText(double v) { return detail::PortableDecimalText(v); }
std::string DecimalText(float v) { return detail::PortableDecimalText(v); }
std::from_chars_result ParseFloat(const char* first, const char* last, float& out) {
    return detail::PortableParseFloat(first, last, out);
}
#endif

}  // namespace tw
