/*
 * Helpers without state of their own for the machines: parts and running tweens stay with the
 * caller, and a missing part is skipped, so level references can be passed unchecked.
 */
#include "game/machines/ClawParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "game/services/SoundManager.h"

namespace tw::claw {

void SetFingers(const Ref<GameObject>& finger1, const Ref<GameObject>& finger2, bool closed, float spread) {
    // The angles are set, not added, so a repeated call changes nothing. Closed with a spread of
    // 40 gives 40 and -40.
    const float turn = closed ? spread : -spread;
    if (finger1) finger1->transform()->SetLocalEulerAngles({0, 0, turn});
    if (finger2) finger2->transform()->SetLocalEulerAngles({0, 0, -turn});
}

void MotorOn(const Ref<AudioSource>& motor) {
    if (AudioSource* sound = motor.Get()) {
        sound->Stop();
        sound->loop = true;
        sound->Play();
    }
}

void MotorOff(const Ref<AudioSource>& motor) {
    if (AudioSource* sound = motor.Get()) sound->Stop();
}

void PlayLocked() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->locked);
}

void Hold(GameObject* held, const Ref<GameObject>& at) {
    if (!held || !at) return;
    Transform* t = held->transform();
    // Moved first, then parented with its world position kept, so it sits on the point and follows
    // it.
    t->SetPosition(at->transform()->position());
    t->SetParent(at->transform(), true);
}

void Drop(GameObject* held) {
    if (held && held->transform()->parent()) held->transform()->SetParent(nullptr, true);
}

void SwingHead(const Ref<GameObject>& head, TweenHandle& running, float degrees, float seconds) {
    // A swing still running would pull against the new one.
    running.Kill();
    if (!head) return;
    Transform* t = head->transform();
    Vector3 euler = t->localEulerAngles();
    t->SetLocalEulerAngles({euler.x, euler.y, degrees});
    running = Tweens::LocalRotate(t, {euler.x, euler.y, 0}, seconds)->SetEase(Ease::OutBounce);
}

LayerMask MaskOf(const std::vector<std::string>& layers) {
    // Layers 3 and 5 give 8 + 32 = 40, and an empty list gives 0. The test for a negative layer
    // also keeps the shift valid.
    uint32_t mask = 0;
    for (const std::string& name : layers)
        if (int layer = Layers::NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return LayerMask(mask);
}

}  // namespace tw::claw
