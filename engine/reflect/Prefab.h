#pragma once
#include <string>

#include "engine/reflect/Registry.h"

namespace tw {

// A template (prefab) by resource path: "prefabs/ButtonSwitch", "Popups/PanelWin", "SoundManager".
// The file is read once and kept.
struct Prefab {
    std::string path;
    bool empty() const { return path.empty(); }
    // The parsed template, or null (with one log line) when it is missing or broken.
    const Json* Get() const;
};

}  // namespace tw
