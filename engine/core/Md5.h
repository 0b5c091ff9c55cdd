#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

// MD5 (RFC 1321). Only for checksums of our own files, such as the save record's hash; not for
// anything that must resist a forger.
std::array<uint8_t, 16> Md5(std::string_view bytes);
// The digest as 32 lower-case hex digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace tw
