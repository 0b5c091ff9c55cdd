/*
 * Gives the hero a ride from the start of a level by showing a picture of it in the cart while the
 * real hero is switched off. The controller's button turns the latch, and the end of that turn
 * sets IsRun, which lets Update drive the cart. A spring or lava then ends the ride through
 * LetRiderOut, which puts the real hero where the picture sat. That swap needs hero_, which is
 * filled in Start alone, so a hero must exist by then.
 */
#include "game/machines/CartLv5.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/flow/Tweens.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pool.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/hero/HeroController.h"
#include "game/machines/ClawParts.h"
#include "game/ui/PanelLoading.h"

namespace tw {

namespace {
// Added as it stands on each Update while IsRun is set, so 120 such frames make one full turn of a
// wheel.
constexpr float kWheelStep = -3;     // degrees a frame while rolling
constexpr float kSmokeSeconds = 2;   // the lava smoke's life
constexpr float kLatchSeconds = 0.3f;
}  // namespace

void CartLv5::Awake() {
    if (!body) body = GetComponent<Rigidbody2D>();
    audioSource = GetComponent<AudioSource>();
}

// Paired with OnDisable, so the dispatcher keeps no listener for a cart that is switched off, as
// it is after lava.
void CartLv5::OnEnable() {
    EventDispatcherExtension::AddListener(EventID::Hero_Init_Skin, EventListener::Of(this, &CartLv5::InitSkin));
}

void CartLv5::OnDisable() {
    EventDispatcherExtension::RemoveListener(EventID::Hero_Init_Skin, EventListener::Of(this, &CartLv5::InitSkin));
}

void CartLv5::Start() {
    IsRun = false;
    // The reference is kept before the hero is hidden, because LetRiderOut brings the hero back
    // through hero_.
    if (HeroController* hero = HeroController::Instance) {
        hero_ = hero->gameObject();
        hero_->SetActive(false);
    }
    if (HeroFake) HeroFake->SetActive(true);
    // InitSkin ignores its argument, so an empty value is enough to dress the picture at once,
    // without waiting for the event.
    InitSkin({});
}

void CartLv5::InitSkin(const std::any&) {
    if (HeroFake) DressHeroPicture(HeroFake->GetComponentInChildren<SkeletonAnimation>(true));
}

void CartLv5::Update() {
    if (!IsRun) return;
    // Only x is driven. The body's own y is handed back, so a falling cart goes on falling while
    // it rolls.
    if (Rigidbody2D* b = body.Get()) b->SetVelocity({SpeedMove, b->velocity().y});
    for (const Ref<GameObject>& wheel : {CartWheel1, CartWheel2}) {
        if (!wheel) continue;
        Vector3 e = wheel->transform()->localEulerAngles();
        e.z += kWheelStep;
        wheel->transform()->SetLocalEulerAngles(e);
    }
}

void CartLv5::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    const std::string& tag = other->gameObject()->tag();
    if (tag == GameConfig::SpringLv5) {
        claw::MotorOff(audioSource);
        // The rider leaves with the cart's present motion: a cart rolling at 2 and falling at 1
        // gives a push of (2, -1). Without a body the push is SpeedMove along x.
        LetRiderOut(body ? body->velocity() : Vector2{SpeedMove, 0});
    } else if (tag == GameConfig::Lava) {
        claw::MotorOff(audioSource);
        // The rider falls in with the cart: hidden for good, the level could never end.
        LetRiderOut({0, 0});
        GameManager* gm = GameManager::Instance;
        if (gm && !gm->FxSmokeLava.empty())
            if (GameObject* smoke = Pool::Spawn(gm->FxSmokeLava, transform()->position(), Quaternion::identity()))
                Pool::Despawn(smoke, kSmokeSeconds);
        // With IsRun cleared, switching the object on again would not resume the roll.
        IsRun = false;
        gameObject()->SetActive(false);
    }
}

void CartLv5::LetRiderOut(Vector2 push) {
    // The picture's active state doubles as the mark that someone is still riding. A second
    // contact finds it off and returns, so the hero is not moved or pushed again.
    if (!HeroFake || !HeroFake->activeSelf()) return;
    const Vector3 at = HeroFake->transform()->position();
    HeroFake->SetActive(false);
    GameObject* hero = hero_.Get();
    if (!hero) return;
    // The hero is placed while still inactive, so it appears at the seat and not where it was
    // hidden. The push comes last, once it is active.
    hero->transform()->SetPosition(at);
    hero->SetActive(true);
    if (auto* control = hero->GetComponent<HeroController>()) control->AddForceFriction(push);
}

void CartLv5::Reflect(TypeInfo<CartLv5>& t) {
    t.Field("body", &CartLv5::body)
        .Field("LayerGround", &CartLv5::LayerGround)
        .Field("IsRun", &CartLv5::IsRun)
        .Field("SpeedMove", &CartLv5::SpeedMove)
        .Field("HeroFake", &CartLv5::HeroFake)
        .Field("CartWheel1", &CartLv5::CartWheel1)
        .Field("CartWheel2", &CartLv5::CartWheel2);
}

REGISTER_COMPONENT(CartLv5);

void GameControllerLv5::Box_MachineClick() {
    TweenLatchRotation.Kill();
    if (!Latch) return;
    // The callback holds its own reference to the cart and tests it when the latch has finished
    // turning, since the cart may be gone by then.
    Ref<CartLv5> ride = cart;
    TweenLatchRotation = Tweens::LocalRotate(Latch->transform(), {0, 0, -100}, kLatchSeconds)->OnComplete([ride] {
        if (!ride) return;
        ride->IsRun = true;
        claw::MotorOn(ride->audioSource);
    });
}

void GameControllerLv5::Pipein(bool active) {
    if (Collider2D* mouth = BoxCollider2D_Pipein.Get()) mouth->SetEnabled(!active);
    if (FxPipein) FxPipein->SetActive(!active);
}

void GameControllerLv5::Reflect(TypeInfo<GameControllerLv5>& t) {
    t.Field("Latch", &GameControllerLv5::Latch)
        .Field("CartLv5", &GameControllerLv5::cart)
        .Field("BoxCollider2D_Pipein", &GameControllerLv5::BoxCollider2D_Pipein)
        .Field("FxPipein", &GameControllerLv5::FxPipein)
        .Op("Box_MachineClick", &GameControllerLv5::Box_MachineClick)
        .Op("Pipein", &GameControllerLv5::Pipein);
}

REGISTER_COMPONENT(GameControllerLv5);

}  // namespace tw
