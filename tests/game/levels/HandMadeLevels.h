// Which shipped levels are built by hand and which are still stand-ins. A level is hand-made once its
// winning replay exists (the same rule scripts/make_placeholder_levels.py keeps), so building a level
// needs no list edited here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw::test {

inline std::filesystem::path ShippedContent() {
    return std::filesystem::path(TAPWALK_FIXTURE_DIR).parent_path().parent_path() / "content";
}

inline bool IsHandMadeLevel(int level) {
    return std::filesystem::exists(ShippedContent() / "replays" / ("level" + std::to_string(level) + "_win.json"));
}

inline std::vector<int> LevelsWhere(bool handMade) {
    std::vector<int> levels;
    for (int level = 0; level < 100; ++level)
        if (IsHandMadeLevel(level) == handMade) levels.push_back(level);
    return levels;
}

inline std::vector<int> HandMadeLevels() { return LevelsWhere(true); }
inline std::vector<int> StandInLevels() { return LevelsWhere(false); }

}  // namespace tw::test
