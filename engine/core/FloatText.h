#pragma once
#include <charconv>
#include <string>

namespace tw {

// The shortest decimal text that reads back as the same number, as std::to_chars writes it without
// a format: 0.0042, 1.5, 0, 1e-05. Content files and saves hold these texts, so every build writes
// them byte for byte alike.
std::string DecimalText(double v);
std::string DecimalText(float v);

// Reads a float as std::from_chars does: [-]digits[.digits][e[+-]digits], or inf/nan; no leading
// blanks or '+'. On failure `out` is left as it was.
std::from_chars_result ParseFloat(const char* first, const char* last, float& out);

// The portable forms behind the functions above, used where the standard library lacks
// floating-point to_chars/from_chars; public so a test can hold them against the standard ones.
namespace detail {
std::string PortableDecimalText(double v);
std::string PortableDecimalText(float v);
std::from_chars_result PortableParseFloat(const char* first, const char* last, float& out);
}  // namespace detail

}  // namespace tw
