/*
 * Moves four bars in fixed patterns, each given as offsets from the heights recorded in Start, so
 * repeating a pattern does not add up. A pattern starts the motor sound and then hands its bars to
 * MoveBar. The moves share one duration, so the completion of the bar marked first can stop the
 * sound for the whole pattern. Bars that a pattern does not name are left to stand or to finish
 * their earlier move.
 */
#include "game/machines/FourBarPress.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/machines/ClawParts.h"

namespace tw {

void GameControlerLv266::Awake() { audioSource = GetComponent<AudioSource>(); }

void GameControlerLv266::Start() {
    // A missing bar records zero, which is never used because MoveBar returns before moving it.
    auto at = [](const Ref<GameObject>& bar) { return bar ? bar->transform()->localPosition() : Vector3{}; };
    DefaultPossBar1 = at(Bar1);
    DefaultPossBar2 = at(Bar2);
    DefaultPossBar3 = at(Bar3);
    DefaultPossBar4 = at(Bar4);
}

void GameControlerLv266::MoveBar(int n, float rise, bool first) {
    Ref<GameObject>* bars[] = {&Bar1, &Bar2, &Bar3, &Bar4};
    TweenHandle* tweens[] = {&barTween1, &barTween2, &barTween3, &barTween4};
    const Vector3 homes[] = {DefaultPossBar1, DefaultPossBar2, DefaultPossBar3, DefaultPossBar4};
    // n is not checked, so callers must pass 1 to 4.
    const Ref<GameObject>& bar = *bars[n - 1];
    TweenHandle& tween = *tweens[n - 1];
    tween.Kill();
    if (!bar) return;
    // With a home y of 2, Auto2 sends bar 3 to 3.5 even if Auto1 has left it at 2.5.
    Tween* move = Tweens::MoveLocalY(bar->transform(), homes[n - 1].y + rise, MoveTime)->SetEase(Ease::Linear);
    if (first) {
        Ref<AudioSource> motor = audioSource;
        move->OnComplete([motor] { claw::MotorOff(motor); });
    }
    tween = move;
}

void GameControlerLv266::Auto1() {
    claw::MotorOn(audioSource);
    MoveBar(2, -0.5f, true);
    MoveBar(3, 0.5f, false);
}

void GameControlerLv266::Auto2() {
    claw::MotorOn(audioSource);
    MoveBar(1, -0.5f, true);
    MoveBar(3, 1.5f, false);
}

void GameControlerLv266::Auto3() {
    claw::MotorOn(audioSource);
    MoveBar(2, -1.5f, true);
    MoveBar(4, 0.5f, false);
}

void GameControlerLv266::Auto4() {
    claw::MotorOn(audioSource);
    MoveBar(1, 1.0f, true);
    MoveBar(4, -0.5f, false);
}

void GameControlerLv266::Default() {
    claw::MotorOn(audioSource);
    // Bar 1 alone carries the mark that stops the motor.
    for (int n = 1; n <= 4; ++n) MoveBar(n, 0, n == 1);
}

void GameControlerLv266::Reflect(TypeInfo<GameControlerLv266>& t) {
    t.Field("Bar1", &GameControlerLv266::Bar1)
        .Field("Bar2", &GameControlerLv266::Bar2)
        .Field("Bar3", &GameControlerLv266::Bar3)
        .Field("Bar4", &GameControlerLv266::Bar4)
        .Field("MoveTime", &GameControlerLv266::MoveTime)
        .Op("Auto1", &GameControlerLv266::Auto1)
        .Op("Auto2", &GameControlerLv266::Auto2)
        .Op("Auto3", &GameControlerLv266::Auto3)
        .Op("Auto4", &GameControlerLv266::Auto4)
        .Op("Default", &GameControlerLv266::Default);
}

REGISTER_COMPONENT(GameControlerLv266);

}  // namespace tw
