// The scene-wide physics settings of content/settings/physics.json, read apart from any world so that
// `tapwalk check` reports a wrong entry the same way a world that loads the file skips it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace tw {

struct PhysicsSettings {
    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::vector<std::pair<int, int>> ignoredLayerPairs;  // layers that pass through each other

    // The file's settings over the defaults; no file means the defaults. Each wrong entry adds
    // "<file>: <what>" to errors and is skipped, the rest still apply.
    static PhysicsSettings Load(std::vector<std::string>& errors);
};

}  // namespace tw
