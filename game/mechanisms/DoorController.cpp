/*
 * Runs the level's entrance as one timed sequence started from Start. The tweens are not awaited:
 * the waits run beside them, and the hero is driven from their completion callbacks. With a door,
 * opening begins at 2 s, the hero runs at 2.5 s, closing begins at 4 s and the hero is switched
 * off at 4.5 s.
 */
#include "game/mechanisms/DoorController.h"

#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/hero/HeroController.h"

namespace tw {
namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void DoorController::Start() {
    StartSequence(IEDoor());
}

Sequence DoorController::IEDoor() {
    Show(Light, false);
    co_await Wait(ClosedWait);

    if (Door) {
        Door->transform()->SetLocalEulerAngles({0, 0, 0});
        Tweens::LocalRotate(Door->transform(), {0, OpenAngle, 0}, SwingTime)->OnComplete([] {
            if (HeroController* hero = HeroController::Instance) hero->AutoRun();
        });
    } else if (HeroController* hero = HeroController::Instance) {
        hero->AutoRun();
    }
    Show(Light, true);
    co_await Wait(OpenWait);

    // The callback holds its own reference to the light, so it does not depend on this controller
    // when the swing ends.
    Ref<GameObject> light = Light;
    auto closed = [light] {
        Show(light, false);
        if (HeroController* hero = HeroController::Instance) {
            hero->AutoStop();
            hero->ChangeState(HeroState::Off);
        }
    };
    if (Door)
        Tweens::LocalRotate(Door->transform(), {0, 0, 0}, SwingTime)->OnComplete(closed);
    else
        closed();
}

void DoorController::Reflect(TypeInfo<DoorController>& t) {
    t.Field("Door", &DoorController::Door)
        .Field("Light", &DoorController::Light)
        .Op("IEDoor", &DoorController::IEDoor);
}

REGISTER_COMPONENT(DoorController);

}  // namespace tw
