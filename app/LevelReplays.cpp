/*
 * Finds replay files by what their names say and reads the level range that selects them. Both go
 * through ParseNumber, which accepts a text only when the whole of it is a number. The sort puts
 * the plainly named replay ahead of its variants, so a caller that takes the first match for a
 * level gets that one.
 */
#include "app/LevelReplays.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <tuple>

#include "game/core/GameConfig.h"

namespace tw::app {
namespace {

// "12a" fails because parsing stops before the end. from_chars accepts a minus sign, so callers
// check the range themselves.
bool ParseNumber(std::string_view text, int& out) {
    if (text.empty() || text.size() > 6) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "win", "win_late" → "win"; "idle", "winner" → "".
std::string ExpectOf(std::string_view rest) {
    for (std::string end : {"win", "lose"})
        if (rest == end || rest.starts_with(end + "_")) return end;
    return {};
}

}  // namespace

std::vector<LevelReplay> FindLevelReplays(const std::filesystem::path& folder, int first, int last) {
    std::vector<LevelReplay> found;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.starts_with("level") || !name.ends_with(".json")) continue;
        // Cuts the five characters of "level" and the five of ".json": "level12_win.json" leaves
        // "12_win".
        const std::string_view stem(name.data() + 5, name.size() - 5 - 5);
        const size_t underscore = stem.find('_');
        int level = 0;
        if (underscore == std::string_view::npos || !ParseNumber(stem.substr(0, underscore), level)) continue;
        if (level < first || level > last) continue;
        found.push_back({level, entry.path(), ExpectOf(stem.substr(underscore + 1))});
    }
    auto key = [](const LevelReplay& r) {
        const std::string stem = r.file.stem().string();
        // false sorts before true, hence !plain in the key: "level3_win" comes before
        // "level3_lose_late".
        const bool plain = stem == "level" + std::to_string(r.level) + "_" + r.expect;
        return std::make_tuple(r.level, !plain, stem);
    };
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return found;
}

bool ReadLevelRange(const std::string& text, int& first, int& last) {
    const int max = GameConfig::MAX_LEVEL - 1;
    first = 0, last = max;
    if (text.empty()) return true;
    const size_t dash = text.find('-');
    const std::string_view view(text);
    // A single "5" sets both ends to 5. "-5" splits at its dash into an empty first number and is
    // refused.
    const bool read = dash == std::string::npos
                          ? ParseNumber(view, first) && (last = first, true)
                          : ParseNumber(view.substr(0, dash), first) && ParseNumber(view.substr(dash + 1), last);
    if (read && first >= 0 && first <= last && last <= max) return true;
    std::cerr << "error: --levels: expected A-B or N within 0 to " << max << ", got \"" << text << "\"\n";
    return false;
}

}  // namespace tw::app
