/*
 * Shows the breaking effect at once and hides the ground after HideDelay, so the effect already
 * covers the spot when the piece goes. Either object may be absent, and its step is then skipped.
 */
#include "game/mechanisms/GroundBreakDefault.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void GroundBreakDefault::GroundBreakDone() {
    StartSequence(HideGround());
}

Sequence GroundBreakDefault::HideGround() {
    if (FxGroundBreack) FxGroundBreack->SetActive(true);
    co_await Wait(HideDelay);
    if (GroundBreack) GroundBreack->SetActive(false);
}

void GroundBreakDefault::Reflect(TypeInfo<GroundBreakDefault>& t) {
    t.Field("GroundBreack", &GroundBreakDefault::GroundBreack)
        .Field("FxGroundBreack", &GroundBreakDefault::FxGroundBreack)
        .Op("GroundBreakDone", &GroundBreakDefault::GroundBreakDone)
        .Op("HideGround", &GroundBreakDefault::HideGround);
}

REGISTER_COMPONENT(GroundBreakDefault);

}  // namespace tw
