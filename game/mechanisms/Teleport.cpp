/*
 * Moves heroes, monsters, boxes, stone balls and bubbles through pipes, and lets the hero ride on
 * other objects. TeleportInOut switches a mouth's collider, effect, animation and inner trigger
 * object together; its own trigger only prepares how the hero is drawn, and TeleportController
 * does the move when something reaches the inner trigger. What happens there depends on the tag of
 * the collider that entered, while the object moved is the one RiderOf returns. SetParentHero
 * stands apart and pairs CarryRider on entry with ReleaseRider on exit.
 */
#include "game/mechanisms/Teleport.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/mechanisms/Riding.h"
#include "game/services/SoundManager.h"

namespace tw {

void TeleportInOut::Awake() {
    boxCollider = GetComponent<BoxCollider2D>();
}

void TeleportInOut::Start() {
    // Applies the level's status to the box, effect and inner object, which may not match it yet;
    // a mouth that starts closed also plays the closing sound.
    OpenCloseTeleport(status == StatusTeleport::Open);
}

void TeleportInOut::OpenCloseTeleport(bool t) {
    if (BoxCollider2D* box = boxCollider.Get()) box->SetIsTrigger(t);
    if (Fx) Fx->SetActive(t);
    if (TeleportControler) TeleportControler->SetActive(t);
    status = t ? StatusTeleport::Open : StatusTeleport::Close;
    SkeletonAnimation* skeleton = skeletonAnimation.Get();
    if (t) {
        if (skeleton && !animationOpen.empty()) {
            skeleton->SetAnimation(animationOpen, false);
            // The idle loop is queued behind the opening animation, which plays once.
            if (!animationOpenIdle.empty()) skeleton->AddAnimation(animationOpenIdle, true, 0);
        }
        return;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Teleporting_Tube, 1, false);
    if (skeleton && !animationClose.empty()) skeleton->SetAnimation(animationClose, false);
}

void TeleportInOut::OpenCloseTeleportSwitchLever() {
    OpenCloseTeleport(status == StatusTeleport::Close);
}

void TeleportInOut::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->gameObject()->tag() != GameConfig::Hero) return;
    // From here on the pipes' masks hide whatever part of the hero is inside one.
    if (auto* hero = RiderOf(other)->GetComponent<HeroController>())
        if (SkeletonAnimation* skeleton = hero->skeletonAnimation.Get())
            skeleton->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
}

void TeleportInOut::Reflect(TypeInfo<TeleportInOut>& t) {
    t.Field("skeletonAnimation", &TeleportInOut::skeletonAnimation)
        .Field("animationOpen", &TeleportInOut::animationOpen)
        .Field("animationClose", &TeleportInOut::animationClose)
        .Field("animationOpenIdle", &TeleportInOut::animationOpenIdle)
        .Field("Fx", &TeleportInOut::Fx)
        .Field("TeleportControler", &TeleportInOut::TeleportControler)
        .Field("status", &TeleportInOut::status)
        .Op("OpenCloseTeleport", &TeleportInOut::OpenCloseTeleport)
        .Op("OpenCloseTeleportSwitchLever", &TeleportInOut::OpenCloseTeleportSwitchLever);
}

void TeleportController::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !TelePortOut) return;
    GameObject* arriving = RiderOf(other);
    Transform* moved = arriving->transform();
    const std::string& tag = other->gameObject()->tag();
    const Vector3 exit = TelePortOut->transform()->position();
    // With vecBoxWood (0, 2) and radius 0.5 the object lands within 0.5 of a point 2 above the
    // exit, so arrivals in a row need not stack on one spot.
    auto scattered = [&] {
        const Vector2 scatter = Random::insideUnitCircle() * CircleRandomPossOut;
        return Vector3{exit.x + vecBoxWood.x + scatter.x, exit.y + vecBoxWood.y + scatter.y, exit.z};
    };
    if (tag == GameConfig::Hero) {
        if (moved->parent()) moved->SetParent(nullptr, true);  // off whatever carried it in
        moved->SetPosition(exit);
        auto* hero = arriving->GetComponent<HeroController>();
        if (hero && HeroVeclocityZero) hero->AddForceTeleportZero();
        Vector3 scale = moved->localScale();
        // The sign is set outright, so the result does not depend on the way the hero faced
        // before. With both flags on, right wins because it is applied last; with neither, the
        // facing is kept.
        if (HeroDirectLeft) scale.x = -std::abs(scale.x);
        if (HeroDirectRight) scale.x = std::abs(scale.x);
        moved->SetLocalScale(scale);
    }
    if (tag == GameConfig::Monster) {
        moved->SetPosition(exit);
        if (FlipMonster) {
            Vector3 scale = moved->localScale();
            // Unlike the hero's flags this is relative: a scale of 1 becomes -1, and -1 becomes 1.
            scale.x = -scale.x;
            moved->SetLocalScale(scale);
        }
    }
    if (tag == GameConfig::BoxWood) moved->SetPosition(scattered());
    if (tag == GameConfig::RockBall) {
        moved->SetPosition(scattered());
        // The same vector serves as offset and as velocity: (0, 2) puts the ball 2 above the exit,
        // scatter aside, and sends it up at 2.
        if (Rigidbody2D* body = other->attachedRigidbody()) body->SetVelocity({vecBoxWood.x, vecBoxWood.y});
    }
    if (tag == GameConfig::Bubble) moved->SetPosition(exit);
}

void TeleportController::Reflect(TypeInfo<TeleportController>& t) {
    t.Field("TelePortOut", &TeleportController::TelePortOut)
        .Field("HeroVeclocityZero", &TeleportController::HeroVeclocityZero)
        .Field("HeroDirectLeft", &TeleportController::HeroDirectLeft)
        .Field("HeroDirectRight", &TeleportController::HeroDirectRight)
        .Field("FlipMonster", &TeleportController::FlipMonster)
        .Field("vecBoxWood", &TeleportController::vecBoxWood)
        .Field("CircleRandomPossOut", &TeleportController::CircleRandomPossOut);
}

void SetParentHero::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->gameObject()->tag() == GameConfig::Hero) CarryRider(other, transform());
}

void SetParentHero::OnTriggerExit2D(Collider2D* other) {
    // Has to mirror the tag test on entry, so that a hero who was carried is also let go.
    if (other && other->gameObject()->tag() == GameConfig::Hero) ReleaseRider(other);
}

void SetParentHero::Reflect(TypeInfo<SetParentHero>&) {}

REGISTER_COMPONENT(TeleportInOut);
REGISTER_COMPONENT(TeleportController);
REGISTER_COMPONENT(SetParentHero);

}  // namespace tw
