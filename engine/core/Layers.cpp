/*
 * Keeps one table of 32 layer names and translates between names, indices and bit masks. Every
 * access goes through Names(), which compares the content root with the one last loaded and, when
 * it differs, resets the table to the defaults and reads the settings over them. Loading stores
 * its names through SetName and so re-enters Names(), which is why the root is recorded before any
 * name is stored.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace tw {
namespace {
std::array<std::string, 32> DefaultNames() {
    return [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
}

// The root the table was last filled for; comparing against it is what triggers a reload.
std::filesystem::path g_loadedFrom;

// The names follow the content root: a new root's settings are read the first time a name is needed.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    if (g_loadedFrom != Content::Root()) {
        // Recorded before loading, so a missing or bad file is tried once per root and not again
        // on every lookup.
        g_loadedFrom = Content::Root();
        // Drops names from the previous root that the new settings may not override.
        names = DefaultNames();
        std::string error;
        if (!Layers::LoadNames(error)) Log::Error(error);
    }
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first unnamed
    // one, layer 3 by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}

// Unknown names add no bit. With the default names, "Water" and "UI" give 1<<4 | 1<<5 = 48.
uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

bool Layers::LoadNames(std::string& error) {
    auto file = Content::Path("settings/layers.json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    auto json = Content::ReadJson(file, error);
    if (!json) return false;
    // The object test comes first because indexing an array or a number by key throws.
    if (!json->is_object() || !(*json)["layers"].is_array() || (*json)["layers"].size() > 32) {
        error = file.string() + ": \"layers\" must be a list of at most 32 names";
        return false;
    }
    auto& list = (*json)["layers"];
    // Needed when LoadNames is called directly: otherwise the first SetName would find a changed
    // root and start a second load.
    g_loadedFrom = Content::Root();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            error = file.string() + ": layers[" + std::to_string(i) + "] must be a text";
            return false;
        }
        // An empty entry keeps the layer's current name, so a list can skip the built-in ones.
        if (!list[i].get<std::string>().empty()) SetName(static_cast<int>(i), list[i].get<std::string>());
    }
    return true;
}

}  // namespace tw
