#pragma once
#include <cstdint>
#include <string>

namespace tw {

// The 32 named layers. The engine names the first few; the game's names come from
// content/settings/layers.json at start-up.
class Layers {
public:
    static int NameToLayer(const std::string& name);  // -1 when no layer has the name
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    static bool LoadNames(std::string& error);        // from the content settings; true when absent
    static uint32_t GetMask(std::initializer_list<const char*> names);
};

// A set of layers as bits.
struct LayerMask {
    uint32_t value = 0xffffffffu;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}  // NOLINT
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u); }
    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    static constexpr LayerMask Nothing() { return {0}; }
};

}  // namespace tw
