/*
 * BlowerShoot runs a shot in two stages: it starts the sound and the animation at once, and the
 * blast waits for an event inside that animation. Start subscribes to those events through the
 * skeleton that Awake fetched, so Awake has to run first. OnShootEvent then opens the hitbox, and
 * the completion handler set in BlowerShoot closes it.
 */
#include "game/props/BlowerLv99.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {
constexpr int kPumpSounds = 4;
constexpr float kBlastSeconds = 1.0f;
}  // namespace

void BlowerLv99::Awake() {
    skeletonAnimation = GetComponent<SkeletonAnimation>();
    _collider2D = GetComponent<Collider2D>();
    if (Collider2D* hitbox = _collider2D.Get()) hitbox->SetEnabled(false);
}

void BlowerLv99::Start() {
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    // A listener_ of 0 or more means already subscribed; a second listener would run OnShootEvent
    // twice for one event.
    if (!skeleton || listener_ >= 0) return;
    Ref<BlowerLv99> self(this);
    listener_ = skeleton->state().Event.Add([self](TrackEntry, const EventData& e) {
        if (BlowerLv99* blower = self.Get(); blower && e.name == blower->event_shoot) blower->OnShootEvent();
    });
}

void BlowerLv99::OnDestroy() {
    if (SkeletonAnimation* skeleton = skeletonAnimation.Get(); skeleton && listener_ >= 0)
        skeleton->state().Event.Remove(listener_);
    listener_ = -1;
}

void BlowerLv99::BlowerShoot() {
    if (SoundManager* sound = SoundManager::Instance()) {
        AudioClipPtr SoundManager::*const pumps[kPumpSounds] = {&SoundManager::pump_1, &SoundManager::pump_2,
                                                               &SoundManager::pump_3, &SoundManager::pump_4};
        // Keeps the index inside the array, since soundIndex is also a registered field; 0 or 9
        // becomes 1.
        if (soundIndex < 1 || soundIndex > kPumpSounds) soundIndex = 1;
        sound->PlaySound(sound->*pumps[soundIndex - 1]);
    }
    // Steps 1, 2, 3, 4 and back: 4 % 4 + 1 is 1. It advances even when there is no SoundManager.
    soundIndex = soundIndex % kPumpSounds + 1;
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (!skeleton) return;
    Ref<Collider2D> hitbox = _collider2D;
    TrackEntry shot = skeleton->SetAnimation(shoot, false);
    if (shot)
        shot.OnComplete([hitbox](TrackEntry) {
            if (Collider2D* c = hitbox.Get()) c->SetEnabled(false);
        });
}

void BlowerLv99::OnShootEvent() {
    if (GameObject* blast = Pool::Spawn(BlowerFx, transform())) {
        blast->SetActive(true);
        // The picture's life is timed apart from the hitbox, which follows the animation's length.
        Pool::Despawn(blast, kBlastSeconds);
    }
    if (Collider2D* hitbox = _collider2D.Get()) hitbox->SetEnabled(true);
}

void BlowerLv99::Reflect(TypeInfo<BlowerLv99>& t) {
    t.Field("shoot", &BlowerLv99::shoot)
        .Field("event_shoot", &BlowerLv99::event_shoot)
        .Field("BlowerFx", &BlowerLv99::BlowerFx)
        .Field("soundIndex", &BlowerLv99::soundIndex)
        .Op("BlowerShoot", &BlowerLv99::BlowerShoot);
}

REGISTER_COMPONENT(BlowerLv99);

}  // namespace tw
