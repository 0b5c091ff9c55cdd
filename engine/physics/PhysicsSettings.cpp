/*
 * Reads settings/physics.json over the defaults built into PhysicsSettings and hands the result
 * back by value. Trouble with the whole file (unreadable, or not an object) adds one error and
 * returns the defaults, while a bad entry costs only itself. Layer pairs are just collected as
 * numbers here; no physics world is touched.
 */
#include "engine/physics/PhysicsSettings.h"

#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/Layers.h"

namespace tw {

namespace {

// A layer given by its name in the layer table or by its number.
bool LayerOf(const nlohmann::ordered_json& v, int& out) {
    // The range is tested on the 64-bit value, so 4294967297, which the cast could turn into 1, is
    // still refused. On false, out may hold a number outside 0-31 and must not be used. A fraction
    // such as 2.0 is not an integer here and fails below.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        out = static_cast<int>(n);
        return n >= 0 && n < 32;
    }
    if (!v.is_string()) return false;
    out = Layers::NameToLayer(v.get<std::string>());
    return out >= 0;
}

}  // namespace

PhysicsSettings PhysicsSettings::Load(std::vector<std::string>& errors) {
    PhysicsSettings settings;
    const auto file = Content::Path("settings/physics.json");
    std::error_code ec;
    // The error_code overload does not throw; a path that can't be examined counts as absent and
    // gives the defaults without an error.
    if (!std::filesystem::exists(file, ec)) return settings;
    const std::string where = "settings/physics.json: ";
    std::string error;
    auto json = Content::ReadJson(file, error);
    if (!json) {
        errors.push_back(error);
        return settings;
    }
    if (!json->is_object()) {
        errors.push_back(where + "must be an object");
        return settings;
    }
    for (auto& [key, value] : json->items()) {
        if (key == "gravity") {
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
                settings.gravity = {value[0].get<float>(), value[1].get<float>()};
            else
                errors.push_back(where + "\"gravity\" must be [x, y]");
        } else if (key == "queriesHitTriggers" || key == "queriesStartInColliders") {
            // The conditional picks which of the two members the assignment writes to, so both
            // flags share one type check.
            if (value.is_boolean())
                (key == "queriesHitTriggers" ? settings.queriesHitTriggers : settings.queriesStartInColliders) =
                    value.get<bool>();
            else
                errors.push_back(where + "\"" + key + "\" must be true or false");
        } else if (key == "ignoreCollisions") {
            if (!value.is_array()) {
                errors.push_back(where + "\"ignoreCollisions\" must be a list of [layer, layer] pairs");
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& pair = value[i];
                int a = -1, b = -1;
                // The && chain stops at the first bad part, and a pair is stored only when both
                // layers resolved. In [[0, 3], [0, 40]] the first pair is kept and index 1 is
                // reported.
                if (pair.is_array() && pair.size() == 2 && LayerOf(pair[0], a) && LayerOf(pair[1], b))
                    settings.ignoredLayerPairs.emplace_back(a, b);
                else
                    errors.push_back(where + "ignoreCollisions[" + std::to_string(i) +
                                     "] must be two layer names or numbers 0-31");
            }
        } else {
            errors.push_back(where + "unknown setting \"" + key + "\"");
        }
    }
    return settings;
}

}  // namespace tw
