#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// A loose coin or gem: decoration that lava melts away. It pays nothing.
class ItemCoinGem : public Behaviour {
public:
    static constexpr float SmokeTime = 0.7f;  // seconds before the smoke goes back to the pool
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<ItemCoinGem>& t);
};

}  // namespace tw
