/*
 * Supplies the share-link prefix from the build settings and builds level scene names from
 * numbers.
 */
#include "game/core/GameConfig.h"

#include "game/core/BuildSettings.h"

namespace tw {

const std::string& GameConfig::LinkShare() {
    return BuildSettings::Current().StorePagePrefix;
}

std::string GameConfig::LevelSceneName(int level) {
    return std::string(ScenceName) + std::to_string(level);
}

}  // namespace tw
