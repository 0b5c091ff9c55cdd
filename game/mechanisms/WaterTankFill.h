#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;
class FluidSpawner;

// Shows what a tank still holds: its `water` picture, standing on its bottom edge, is squashed to
// the share of the spout's filling not yet poured, and hidden once the tank is empty. A spout with
// timed emission never runs dry, so its tank stays full.
class WaterTankFill : public Behaviour {
public:
    Ref<FluidSpawner> spout;
    Ref<GameObject> water;

    // The share of the filling still in the tank, 0 to 1.
    float held() const;

    void Update() override;
    static void Reflect(TypeInfo<WaterTankFill>& t);
};

}  // namespace tw
