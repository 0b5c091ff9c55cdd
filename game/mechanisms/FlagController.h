#pragma once
#include <cstdint>
#include "engine/core/Behaviour.h"

#include "engine/core/Math.h"

namespace tw {

// The destination flag of a tap-to-target area.
class FlagController : public Behaviour {
public:
    uint32_t LayerHit = 0xffffffffu;  // layer bits of the surfaces the flag can stand on
    // Plants the flag where the line from start to end first meets a surface of LayerHit; without a
    // hit the flag stays as it was.
    void SetPossition(Vector2 possHitStart, Vector2 possHitEnd);
    static void Reflect(TypeInfo<FlagController>& t);
};

}  // namespace tw
