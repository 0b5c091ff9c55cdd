#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tw::app {

// A level's replay in the replays folder, named level<N>_<win|lose>[_<anything>].json: the name
// says how the level must end ("level3_lose_late.json" must lose level 3).
struct LevelReplay {
    int level = 0;
    std::filesystem::path file;
    std::string expect;  // "win" or "lose"; empty when the name says neither
};

// Every file of the folder whose name starts with level<N>_, for levels first to last, sorted by
// level and then by name with the plain level<N>_win / level<N>_lose first.
std::vector<LevelReplay> FindLevelReplays(const std::filesystem::path& folder, int first, int last);

// The --levels option: "A-B" or "N" → first and last, within the game's levels; empty: every level.
// False, with the fault printed, on anything else.
bool ReadLevelRange(const std::string& text, int& first, int& last);

}  // namespace tw::app
