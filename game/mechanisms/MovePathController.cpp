/*
 * Awake turns the markers into a forward and a reversed point list, and the total length sets how
 * long a run takes. Run picks the list, starts the tween and is shared by single requests and the
 * endless shuttle. The isRun flag keeps requests from overlapping, while the trigger callbacks
 * attach and release the hero.
 */
#include "game/mechanisms/MovePathController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/mechanisms/Riding.h"

namespace tw {

void MovePathController::Awake() {
    _audioSource = GetComponent<AudioSource>();
    Path1.clear();
    for (const Ref<GameObject>& marker : Path)
        if (marker) Path1.push_back(marker->transform()->position());
    // The length is summed before the points go into the parent's space, so a scaled parent does
    // not change the timing. Markers at (0,0), (3,4) and (3,6) give 5 + 2 = 7, which at Speed 0.2
    // is 1.4 seconds.
    timeMove = 0;
    for (size_t i = 1; i < Path1.size(); ++i)
        timeMove += std::hypot(Path1[i].x - Path1[i - 1].x, Path1[i].y - Path1[i - 1].y);
    // The target moves in its parent's space: the markers are taken there, so a mover placed
    // anywhere runs through its markers (under a parent at the origin they are the world points).
    if (Target)
        if (const Transform* parent = Target->transform()->parent())
            for (Vector3& point : Path1) point = parent->InverseTransformPoint(point);
    Path2.assign(Path1.rbegin(), Path1.rend());
    isRun = false;
}

void MovePathController::Start() {
    if (HaveAutoMove) AutoMove();
}

Tween* MovePathController::Run() {
    // Flipped before use: with DirectTrue false at the start, the first run takes Path1.
    DirectTrue = !DirectTrue;
    if (AudioSource* sound = _audioSource.Get()) sound->Play();
    tween.Kill();
    if (!Target || Path1.size() < 2) return nullptr;
    Tween* run = Tweens::LocalPath(Target->transform(), DirectTrue ? Path1 : Path2, timeMove * Speed);
    Ref<MovePathController> self(this);
    run->SetEase(Ease::Linear)->OnUpdate([self] {
        if (self && self->onMoveUpdate) self->onMoveUpdate();
    });
    tween = run;
    return run;
}

void MovePathController::ChangInOutBool() {
    if (isRun) return;
    isRun = true;
    Ref<AudioSource> sound = _audioSource;
    Ref<MovePathController> self(this);
    // The callback holds Refs and tests them, since the mover or its sound may be gone when the
    // run ends.
    auto finish = [self, sound] {
        if (sound) sound->Stop();
        if (self) self->isRun = false;
    };
    if (Tween* run = Run())
        run->OnComplete(finish);
    else
        finish();  // no path: a run of no time
}

void MovePathController::AutoMove() {
    // Nothing clears this flag for a shuttle, which is what shuts out later requests.
    isRun = true;
    // Each leg reverses the last: yoyo loops of a run from where the target stands.
    if (Tween* run = Run()) run->SetLoops(-1, LoopType::Yoyo)->SetDelay(TimeDelayAutoMove);
}

void MovePathController::OnTriggerEnter2D(Collider2D* other) {
    if (!TriggerHero || !other || !Target || other->gameObject()->tag() != GameConfig::Hero) return;
    // Only a hero above the target's origin is picked up; touching it from below does not attach
    // him.
    if (RiderOf(other)->transform()->position().y > Target->transform()->position().y)
        CarryRider(other, Target->transform());
}

void MovePathController::OnTriggerExit2D(Collider2D* other) {
    if (!TriggerHero || !other || !Target || other->gameObject()->tag() != GameConfig::Hero) return;
    ReleaseRider(other, Target->transform());
}

void MovePathController::Reflect(TypeInfo<MovePathController>& t) {
    t.Field("Path", &MovePathController::Path)
        .Field("Target", &MovePathController::Target)
        .Field("Speed", &MovePathController::Speed)
        .Field("DirectTrue", &MovePathController::DirectTrue)
        .Field("TriggerHero", &MovePathController::TriggerHero)
        .Field("HaveAutoMove", &MovePathController::HaveAutoMove)
        .Field("TimeDelayAutoMove", &MovePathController::TimeDelayAutoMove)
        .Op("ChangInOutBool", &MovePathController::ChangInOutBool)
        .Op("AutoMove", &MovePathController::AutoMove);
}

REGISTER_COMPONENT(MovePathController);

}  // namespace tw
