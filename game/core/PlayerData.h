#pragma once
#include <cstdint>

namespace tw {

// Ownership state of one hero skin, stored inside the save record.
struct PlayerData {
    int32_t StatusSkin = -1;    // -1 not owned, 0 owned and not yet seen in the store, 1 owned and seen
    int32_t CountWatchAds = 0;  // rewarded videos watched towards unlocking this skin

    bool operator==(const PlayerData&) const = default;
};

}  // namespace tw
