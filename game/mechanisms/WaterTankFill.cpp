/*
 * Each frame turns the spout's emission count into a fraction and applies it to the picture's
 * height and visibility, storing nothing between frames.
 */
#include "game/mechanisms/WaterTankFill.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

float WaterTankFill::held() const {
    const FluidSpawner* s = spout.Get();
    // The limit test also keeps the division below from dividing by zero.
    if (!s || s->emission != FluidEmission::Filling || s->limit <= 0) return 1;
    // With 50 emitted of a limit of 200 this gives 0.75.
    return std::clamp(1 - static_cast<float>(s->emittedCount()) / static_cast<float>(s->limit), 0.0f, 1.0f);
}

void WaterTankFill::Update() {
    GameObject* w = water.Get();
    if (!w) return;
    const float share = held();
    if (w->activeSelf() != (share > 0)) w->SetActive(share > 0);
    Transform* t = w->transform();
    const Vector3 scale = t->localScale();
    // An empty tank is only hidden; its picture keeps the last scale.
    if (share > 0 && scale.y != share) t->SetLocalScale({scale.x, share, scale.z});
}

void WaterTankFill::Reflect(TypeInfo<WaterTankFill>& t) {
    t.Field("spout", &WaterTankFill::spout).Field("water", &WaterTankFill::water);
}

REGISTER_COMPONENT(WaterTankFill);

}  // namespace tw
