/*
 * Runs level events that a contact, a switch or a relay sets off: a fire going out, ground
 * breaking in timed steps, and pipe flaps turning. The fire is handled within one call, the ground
 * by a sequence that waits between steps, and the flaps by tweens whose handles are kept so that a
 * new turn can replace the old one. References are tested before use, so an object left unset just
 * drops out of its event.
 */
#include "game/fluids/LiquidSequences.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameManager.h"
#include "game/fluids/FluidContact.h"
#include "game/services/SoundManager.h"

namespace tw {

// The fire's own active state is the record of whether it still burns, so no separate flag is
// needed. If something switches the fire on again, the next drop puts it out again.
void WoodTapLv12::WoodTapDone(GameObject*, GameObject*) {
    GameObject* fire = FireFx.Get();
    // Every drop of the pour reaches the fire: the first puts it out, the rest find nothing to do.
    if (!fire || !fire->activeSelf()) return;
    if (auto* source = fire->GetComponent<AudioSource>()) source->Stop();
    fire->SetActive(false);
    fluids::PlayClip(&SoundManager::lava_hit_water);
    GameManager* gm = GameManager::Instance;
    // Without a manager the fire is still out and the hiss has played; only the smoke is skipped.
    if (!gm) return;
    if (GameObject* smoke = Instantiate(gm->FxSmokeLava, fire->transform()->position(), Quaternion::identity()))
        Destroy(smoke, SmokeSeconds);
}

void WoodTapLv12::Reflect(TypeInfo<WoodTapLv12>& t) {
    t.Field("FireFx", &WoodTapLv12::FireFx).Op("WoodTapDone", &WoodTapLv12::WoodTapDone);
}
REGISTER_COMPONENT(WoodTapLv12);

void Level230Controller::GroundBreak() {
    StartSequence(IEGroundBreak());
}

// Times from the start: the break effect shows at 0 s, the ground goes at 0.2 s, and at 0.5 s the
// stone replaces water and lava. The second wait leaves the two liquids visible with the ground
// gone.
Sequence Level230Controller::IEGroundBreak() {
    fluids::PlayClip(&SoundManager::lava_hit_water);
    fluids::PlayClip(&SoundManager::lava_hit_water);
    if (FxGroundBreack) FxGroundBreack->SetActive(true);
    co_await Wait(0.2f);
    if (GroundBreack) GroundBreack->SetActive(false);
    co_await Wait(0.3f);
    if (StoneLava) StoneLava->SetActive(true);
    if (Water) Water->SetActive(false);
    if (Lava) Lava->SetActive(false);
}

void Level230Controller::Reflect(TypeInfo<Level230Controller>& t) {
    t.Field("Water", &Level230Controller::Water)
        .Field("Lava", &Level230Controller::Lava)
        .Field("StoneLava", &Level230Controller::StoneLava)
        .Field("GroundBreack", &Level230Controller::GroundBreack)
        .Field("FxGroundBreack", &Level230Controller::FxGroundBreack)
        .Op("GroundBreak", &Level230Controller::GroundBreak)
        .Op("IEGroundBreak", &Level230Controller::IEGroundBreak);
}
REGISTER_COMPONENT(Level230Controller);

void LavaPipeControllerLv31::Start() {
    if (StatusOff) StatusOff->SetActive(false);
}

// Running tweens are stopped first, so a reversal partway through a turn does not leave two tweens
// driving the same flap. Closing 0.1 s into an opening, for example, starts a fresh 0.3 s turn
// from wherever the flap is.
void LavaPipeControllerLv31::TurnFlaps(Vector3 left, Vector3 right) {
    TtweenLeft.Kill();
    TtweenRight.Kill();
    if (Transform* flap = PipeLeft.Get()) TtweenLeft = Tweens::LocalRotate(flap, left, TurnSeconds);
    if (Transform* flap = PipeRight.Get()) TtweenRight = Tweens::LocalRotate(flap, right, TurnSeconds);
}

void LavaPipeControllerLv31::OpenPipeLava() {
    TurnFlaps(Vector3::zero(), Vector3::zero());
    // The callback holds its own copy of this reference rather than the controller. It must be
    // attached after TurnFlaps, which creates the tween, and it follows the right flap alone.
    Ref<GameObject> light = StatusOff;
    if (Tween* right = TtweenRight.Get())
        right->OnComplete([light] {
            if (light) light->SetActive(true);
        });
}

void LavaPipeControllerLv31::ClosePipeLava() {
    TurnFlaps(AngleClosePipeLeft, AngleClosePipeRight);
}

void LavaPipeControllerLv31::Reflect(TypeInfo<LavaPipeControllerLv31>& t) {
    t.Field("PipeLeft", &LavaPipeControllerLv31::PipeLeft)
        .Field("PipeRight", &LavaPipeControllerLv31::PipeRight)
        .Field("AngleClosePipeLeft", &LavaPipeControllerLv31::AngleClosePipeLeft)
        .Field("AngleClosePipeRight", &LavaPipeControllerLv31::AngleClosePipeRight)
        .Field("StatusOff", &LavaPipeControllerLv31::StatusOff)
        .Op("OpenPipeLava", &LavaPipeControllerLv31::OpenPipeLava)
        .Op("ClosePipeLava", &LavaPipeControllerLv31::ClosePipeLava);
}
REGISTER_COMPONENT(LavaPipeControllerLv31);

}  // namespace tw
