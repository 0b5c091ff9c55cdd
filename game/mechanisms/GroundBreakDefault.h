#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"

namespace tw {

// Ground that breaks away: its break animation ends by calling GroundBreakDone, which shows the
// crumbling effect and takes the ground piece away a moment later.
class GroundBreakDefault : public Behaviour {
public:
    static constexpr float HideDelay = 0.3f;  // seconds between the effect and the ground going

    Ref<GameObject> GroundBreack;    // the ground piece
    Ref<GameObject> FxGroundBreack;  // the breaking effect

    void GroundBreakDone();
    Sequence HideGround();
    static void Reflect(TypeInfo<GroundBreakDefault>& t);
};

}  // namespace tw
