/*
 * Runs a pond trap in two parts: a trigger over the water moves the fish under a hero or rock ball
 * and switches it on, and the fish's own contacts then take the prey. Both judge what touched them
 * by the tag of the object that owns the collider. A catch shuts the mouth, hides the prey and
 * hangs it under the fish. For a hero, a sequence then brings him back at the fish's position and
 * puts him into his death state.
 */
#include "game/creatures/PondFish.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/services/SoundManager.h"

namespace tw {
namespace {

bool Tagged(const GameObject* go, std::string_view tag) { return go && go->CompareTag(std::string(tag)); }

// The object a collider stands for: its body's, or its own.
GameObject* OwnerOf(Collider2D* c) {
    if (!c) return nullptr;
    if (Rigidbody2D* body = c->attachedRigidbody()) return body->gameObject();
    return c->gameObject();
}

void Play(AudioClipPtr SoundManager::*clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->*clip);
}

}  // namespace

void FishLv17::OnTriggerEnter2D(Collider2D* other) { Catch(other); }
void FishLv17::OnCollisionEnter2D(const Collision2D& collision) { Catch(collision.collider); }

void FishLv17::CloseMouth() {
    for (Transform* child : transform()->children())
        if (BoxCollider2D* box = child->gameObject()->GetComponent<BoxCollider2D>()) {
            // Only the first child with a box is switched off, so the mouth has to come before any
            // other child that has one.
            box->SetEnabled(false);
            return;
        }
}

void FishLv17::Catch(Collider2D* other) {
    GameObject* prey = OwnerOf(other);
    if (Tagged(prey, GameConfig::Hero)) {
        HeroController* hero = HeroController::Instance;
        // A hero who has won or is already dead is left alone, and the mouth stays open.
        if (!hero || hero->gameObject() != prey || hero->IsWin() || hero->IsDie()) return;
        CloseMouth();
        prey->SetActive(false);
        prey->transform()->SetParent(transform(), true);
        Play(&SoundManager::bite_turtle);
        // Run by the fish, since the hero's own object has just been switched off.
        StartSequence(IEDrown());
    } else if (Tagged(prey, GameConfig::RockBall)) {
        CloseMouth();
        prey->SetActive(false);
        prey->transform()->SetParent(transform(), true);
        Play(&SoundManager::bite_turtle);
        Play(&SoundManager::WaterSplash);
    }
}

Sequence FishLv17::IEDrown() {
    Play(&SoundManager::WaterSplash);
    co_await Wait(DrownSeconds);
    // Fetched again after the wait, because the hero may have gone in the meantime.
    HeroController* hero = HeroController::Instance;
    if (!hero) co_return;
    hero->gameObject()->SetActive(true);
    hero->transform()->SetParent(nullptr, true);
    hero->transform()->SetPosition(transform()->position());
    hero->ChangeState(HeroState::Die_By_Lava);
}

void FishLv17::Reflect(TypeInfo<FishLv17>&) {}

REGISTER_COMPONENT(FishLv17);

void BoxCheckFishLv17::OnTriggerEnter2D(Collider2D* other) {
    Transform* fish = FishLv17Transform.Get();
    GameObject* comer = OwnerOf(other);
    if (!fish || !comer) return;
    float x;
    if (Tagged(comer, GameConfig::Hero))
        x = comer->transform()->position().x + HeroLead;
    else if (Tagged(comer, GameConfig::RockBall))
        x = comer->transform()->position().x;
    else
        return;
    // Placed before it is switched on, so it appears in the right spot. A hero at x 3 brings the
    // fish to 3.2, a ball at x 3 to 3; the fish keeps its own y.
    fish->SetPosition({x, fish->position().y, 0});
    fish->gameObject()->SetActive(true);
}

void BoxCheckFishLv17::Reflect(TypeInfo<BoxCheckFishLv17>& t) {
    t.Field("FishLv17Transform", &BoxCheckFishLv17::FishLv17Transform);
}

REGISTER_COMPONENT(BoxCheckFishLv17);

}  // namespace tw
