#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

// Parses JSON text read from `name` (a file name, for messages). On failure returns nothing and
// `error` is one line naming the file and, for a value that cannot be held (a number beyond a
// double's range), the field: "replay.json: events[2].x: number out of range: 1e400".
template <class JsonType>
std::optional<JsonType> ParseJsonText(std::string_view text, const std::string& name, std::string& error,
                                      bool allowComments = false);

// A value from content or a file cut to a length that fits a one-line message.
std::string Excerpt(std::string_view value, size_t limit = 60);

}  // namespace tw
