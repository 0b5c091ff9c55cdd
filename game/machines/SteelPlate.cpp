/*
 * Hauls a fallen plate back to its starting height by moving its transform each frame with gravity
 * off, and kills the hero when told that the plate hit. Start records the height and gravity scale
 * that every later haul aims for and restores. At the end of a haul FallsAgain decides whether
 * gravity comes back; the derived class answers from its stopMachine flag and can restore gravity
 * later itself.
 */
#include "game/machines/SteelPlate.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroController.h"
#include "game/machines/ClawParts.h"
#include "game/mechanisms/RotationAngleController.h"

namespace tw {

void GamePlayLv19::Awake() { audioSource = GetComponent<AudioSource>(); }

void GamePlayLv19::Start() {
    if (Rigidbody2D* plate = steelPlateMachine.Get()) {
        steelPlateMachineStartPos = plate->transform()->localPosition().y;
        steelPlateMachineGravityScale = plate->gravityScale();
    }
}

void GamePlayLv19::HeroTriggerSteelPlateMachine() {
    HeroController* hero = HeroController::Instance;
    if (hero && !hero->IsDie() && !hero->IsWin()) hero->ChangeState(HeroState::Die);
}

void GamePlayLv19::MoveSteelPlateMachineUp() {
    // A second press drops the running haul and begins again with the delay, so that two hauls do
    // not move the plate at once.
    StopSequence(haul_);
    haul_ = StartSequence(IEMoveSteelPlateMachineUp());
}

Sequence GamePlayLv19::IEMoveSteelPlateMachineUp() {
    co_await Wait(steelPlateMachineMoveUpDelay);
    Rigidbody2D* plate = steelPlateMachine.Get();
    if (!plate) co_return;
    claw::MotorOn(audioSource);
    if (WoodGear1) WoodGear1->ChangeAngleDone(true);
    if (WoodGear2) WoodGear2->ChangeAngleDone(true);
    plate->SetGravityScale(0);
    plate->SetVelocity({0, 0});
    Transform* t = plate->transform();
    // Fixed once per haul: a plate 3 units below its start with a time of 0.5 s rises at 6 units a
    // second. With a time of 0 the speed is so high that the min below puts the plate at its start
    // almost at once.
    const float speed = steelPlateMachineMoveUpTime > 0
                            ? (steelPlateMachineStartPos - t->localPosition().y) / steelPlateMachineMoveUpTime
                            : 1e6f;
    while (steelPlateMachine && t->localPosition().y < steelPlateMachineStartPos) {
        Vector3 at = t->localPosition();
        at.y = std::min(steelPlateMachineStartPos, at.y + speed * Time::deltaTime);
        t->SetLocalPosition(at);
        // StartMoveSteelPlateMachine can bring gravity back in mid-haul, so the velocity is
        // cleared on every frame.
        plate->SetVelocity({0, 0});
        co_await NextFrame();
    }
    claw::MotorOff(audioSource);
    // Asked only now, so a hold set during the delay or the haul still counts.
    if (FallsAgain()) plate->SetGravityScale(steelPlateMachineGravityScale);
    if (WoodGear1) WoodGear1->ChangeAngleDone(false);
    if (WoodGear2) WoodGear2->ChangeAngleDone(false);
}

void GamePlayLv19::Reflect(TypeInfo<GamePlayLv19>& t) {
    t.Field("WoodGear1", &GamePlayLv19::WoodGear1)
        .Field("WoodGear2", &GamePlayLv19::WoodGear2)
        .Field("steelPlateMachine", &GamePlayLv19::steelPlateMachine)
        .Field("steelPlateMachineMoveUpDelay", &GamePlayLv19::steelPlateMachineMoveUpDelay)
        .Field("steelPlateMachineMoveUpTime", &GamePlayLv19::steelPlateMachineMoveUpTime)
        .Op("HeroTriggerSteelPlateMachine", &GamePlayLv19::HeroTriggerSteelPlateMachine)
        .Op("MoveSteelPlateMachineUp", &GamePlayLv19::MoveSteelPlateMachineUp);
}

REGISTER_COMPONENT(GamePlayLv19);

void GamePlayControlLv165::Start() {
    // The base must record the gravity scale before it is set to 0 here, or releasing the plate
    // would restore 0 and leave it hanging.
    GamePlayLv19::Start();
    if (stopMachine)
        if (Rigidbody2D* plate = steelPlateMachine.Get()) plate->SetGravityScale(0);
}

void GamePlayControlLv165::StartMoveSteelPlateMachine() {
    if (!stopMachine) return;
    stopMachine = false;
    if (Rigidbody2D* plate = steelPlateMachine.Get()) plate->SetGravityScale(steelPlateMachineGravityScale);
}

void GamePlayControlLv165::Reflect(TypeInfo<GamePlayControlLv165>& t) {
    t.Base<GamePlayLv19>()
        .Field("stopMachine", &GamePlayControlLv165::stopMachine)
        .Op("StopMoveSteelPlateMachine", &GamePlayControlLv165::StopMoveSteelPlateMachine)
        .Op("StartMoveSteelPlateMachine", &GamePlayControlLv165::StartMoveSteelPlateMachine);
}

REGISTER_COMPONENT(GamePlayControlLv165);

}  // namespace tw
