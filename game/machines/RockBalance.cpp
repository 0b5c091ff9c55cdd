/*
 * Counts the rocks dropped on each side of a balance beam, spawns them at that side's pipe and
 * turns the beam to match the difference. Both buttons go through DropRock, which works out the
 * angle from the two counts alone, so what a rock does after it spawns plays no part in it.
 */
#include "game/machines/RockBalance.h"

#include "engine/core/Random.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void BaseMachineLv20::DropRock(int pan) {
    int& count = pan == 1 ? CountRock1 : CountRock2;
    if (count >= MaxRocks) return;
    // Counted before the pipe and prefab are checked, so the beam tilts even when no rock can be
    // spawned.
    ++count;
    const Ref<GameObject>& pipe = pan == 1 ? Pipe1 : Pipe2;
    if (pipe && !Rock.path.empty()) {
        const Vector2 jitter = Random::insideUnitCircle() * 0.1f;
        const Vector3 at = pipe->transform()->position() + Vector3{jitter.x, jitter.y, 0};
        if (GameObject* rock = Instantiate(Rock, at, Quaternion::identity())) rock->SetActive(true);
    }
    if (!Bar_Machine) return;
    // Five rocks in pan 1 and two in pan 2 give (5 - 2) * 3 = 9 degrees; equal counts bring the
    // beam back to 0.
    const float angle = static_cast<float>(CountRock1 - CountRock2) * DegreesPerRock;
    tweenAngle.Kill();
    tweenAngle = Tweens::LocalRotate(Bar_Machine->transform(), {StartAngle.x, StartAngle.y, angle}, TiltSeconds)
                     ->SetEase(Ease::Linear)
                     ->SetDelay(TiltDelay);
}

void BaseMachineLv20::Reflect(TypeInfo<BaseMachineLv20>& t) {
    t.Field("Bar_Machine", &BaseMachineLv20::Bar_Machine)
        .Field("Pipe1", &BaseMachineLv20::Pipe1)
        .Field("Pipe2", &BaseMachineLv20::Pipe2)
        .Field("Rock", &BaseMachineLv20::Rock)
        .Field("CountRock1", &BaseMachineLv20::CountRock1)
        .Field("CountRock2", &BaseMachineLv20::CountRock2)
        .Field("StartAngle", &BaseMachineLv20::StartAngle)
        .Op("ButtonR1", &BaseMachineLv20::ButtonR1)
        .Op("ButtonR2", &BaseMachineLv20::ButtonR2);
}

REGISTER_COMPONENT(BaseMachineLv20);

}  // namespace tw
