/*
 * Parses named colours from JSON into a list of pairs and looks them up by linear search. Game()
 * fills one shared palette through Load, while Get adds a fallback colour to Find.
 */
#include "engine/render/Palette.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace tw {

bool Palette::Load(const std::filesystem::path& file, Palette& out, std::string& error) {
    auto json = Content::ReadJson(file, error);
    if (!json) return false;
    const std::string where = file.string();
    if (!json->is_object() || !json->contains("colors") || !(*json)["colors"].is_object()) {
        error = where + ": expected an object with a \"colors\" object";
        return false;
    }
    // Filled separately and moved into out only once every entry has parsed, so a failure leaves
    // out unchanged.
    Palette p;
    for (const auto& [name, value] : (*json)["colors"].items()) {
        Color c;
        if (!value.is_string() || !Color::FromHex(value.get<std::string>().c_str(), c)) {
            error = where + ": colors." + name + " is " + value.dump() + ", not \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        p.entries_.emplace_back(name, c);
    }
    out = std::move(p);
    return true;
}

const Palette& Palette::Game() {
    // The language runs this initialiser once, even when first calls coincide, so a failed load is
    // not tried again.
    static const Palette palette = [] {
        Palette p;
        std::string error;
        if (!Load(Content::Path("sprites/palette.json"), p, error))
            Log::Error("Palette not loaded: " + error);
        return p;
    }();
    return palette;
}

// out is left untouched when the name is unknown.
bool Palette::Find(std::string_view name, Color& out) const {
    for (const auto& [n, c] : entries_) {
        if (n == name) {
            out = c;
            return true;
        }
    }
    return false;
}

Color Palette::Get(std::string_view name) const {
    Color c;
    return Find(name, c) ? c : Color{1, 0, 1, 1};
}

}  // namespace tw
