/*
 * Punches on each switch change by playing the animation and enabling the collider and effector
 * for a short time. Awake fills in parts that were not assigned and turns the pushing parts off,
 * so nothing is pushed before the first punch.
 */
#include "game/mechanisms/GloverDefault.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {

void GloverDefault::Awake() {
    GameObject* go = gameObject();
    // The true argument includes inactive children in the search.
    if (!animator) animator = go->GetComponentInChildren<Animator>(true);
    if (!boxCollider) boxCollider = go->GetComponentInChildren<BoxCollider2D>(true);
    if (!pointEffector) pointEffector = go->GetComponentInChildren<PointEffector2D>(true);
    SetPunching(false);
}

void GloverDefault::ChangeGloverDone(bool) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Boxing_thanos);
    if (animator) animator->Play(GloverLv10);
    // Ends the previous punch's timer. Without this, a punch at 0.2 s would be cut off at 0.3 s by
    // the first one, where it should last until 0.5 s.
    StopSequence(coroutineCollider);
    coroutineCollider = StartSequence(SetActiveColider());
}

Sequence GloverDefault::SetActiveColider() {
    SetPunching(true);
    co_await Wait(PunchSeconds);
    SetPunching(false);
}

void GloverDefault::SetPunching(bool on) {
    if (boxCollider) boxCollider->SetEnabled(on);
    if (pointEffector) pointEffector->SetEnabled(on);
}

void GloverDefault::Reflect(TypeInfo<GloverDefault>& t) {
    t.Field("animator", &GloverDefault::animator)
        .Field("GloverLv10", &GloverDefault::GloverLv10)
        .Field("boxCollider", &GloverDefault::boxCollider)
        .Field("pointEffector", &GloverDefault::pointEffector)
        .Op("ChangeGloverDone", &GloverDefault::ChangeGloverDone)
        .Op("SetActiveColider", &GloverDefault::SetActiveColider);
}

REGISTER_COMPONENT(GloverDefault);

}  // namespace tw
