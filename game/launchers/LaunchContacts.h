#pragma once
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"

namespace tw {

// The object a touching collider stands for: its body's object, or its own without a body.
inline GameObject* BodyObjectOf(Collider2D* other) {
    if (!other) return nullptr;
    if (Rigidbody2D* body = other->attachedRigidbody()) return body->gameObject();
    return other->gameObject();
}

inline bool IsTagged(const Collider2D* other, std::string_view tag) {
    return other && other->CompareTag(std::string(tag));
}

// How many colliders of one kind touch a launcher's trigger. The hero brings two (its solid and its
// trigger capsule), so the first to leave must not make the launcher forget it.
class ContactCount {
public:
    void Enter() { ++count_; }
    void Exit() {
        if (count_ > 0) --count_;
    }
    void Clear() { count_ = 0; }
    bool Any() const { return count_ > 0; }

private:
    int count_ = 0;
};

// The hero of the level if `other` is one of its colliders.
inline HeroController* HeroOf(Collider2D* other) {
    if (!IsTagged(other, GameConfig::Hero)) return nullptr;
    GameObject* go = BodyObjectOf(other);
    HeroController* hero = go ? go->GetComponent<HeroController>() : nullptr;
    return hero ? hero : HeroController::Instance;
}

// Stands the hero upright and lets it go from whatever carried it, before a launch.
inline void FreeHero(HeroController* hero, bool detach) {
    Transform* t = hero->transform();
    t->SetEulerAngles({0, 0, 0});
    if (detach && t->parent()) t->SetParent(nullptr, true);
}

}  // namespace tw
