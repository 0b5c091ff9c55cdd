#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tw {

// Where the game's data lives: scenes, templates, sprites, sounds, replays, settings.
class Content {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Path(const std::string& relative) { return Root() / relative; }

    // A template's file from its resource path: "prefabs/Coin", "Popups/PanelWin" (first folder in
    // any case), or a bare name looked up in prefabs/. Empty when no file exists; never leaves Root().
    static std::filesystem::path ResolveTemplate(const std::string& resourcePath);

    // Reads a JSON file; on failure, error says which file and where.
    static std::optional<nlohmann::ordered_json> ReadJson(const std::filesystem::path& file, std::string& error);
};

}  // namespace tw
