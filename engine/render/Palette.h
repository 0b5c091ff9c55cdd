#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

// The game's named colours, from content/sprites/palette.json: { "colors": { "sky": "#5ec8f8", ... } }.
class Palette {
public:
    // Reads a palette file; on failure error names the file and the entry at fault.
    static bool Load(const std::filesystem::path& file, Palette& out, std::string& error);
    // The content folder's palette, read once; empty (and logged) when the file is broken.
    static const Palette& Game();

    bool Find(std::string_view name, Color& out) const;
    // Magenta for an unknown name, so a typo shows on screen.
    Color Get(std::string_view name) const;
    const std::vector<std::pair<std::string, Color>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, Color>> entries_;
};

}  // namespace tw
