#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Standard Base64 (RFC 4648 alphabet) with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);

// Accepts only what Base64Encode writes: length a multiple of 4, alphabet characters, padding only at
// the end, and unused low bits zero, so every text decodes to different bytes. On failure, errorAt (if
// given) receives the offset of the first offending character.
std::optional<std::string> Base64Decode(std::string_view text, size_t* errorAt = nullptr);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. On failure, errorAt (if
// given) receives the offset of the first offending byte.
bool IsValidUtf8(std::string_view bytes, size_t* errorAt = nullptr);

}  // namespace tw
