#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"

namespace tw {

// A grill creature: it bites a hero that touches it, and grills a monster that walks into it.
class Enemy_BBQ : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string idle = "idle", action = "action";
    Ref<GameObject> FxAttack;  // shown where it bites the hero
    Ref<GameObject> FxBBQ;     // shown while it grills a monster

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    Sequence AttackMonster();
    Sequence AttackMonsterBBQ();
    static void Reflect(TypeInfo<Enemy_BBQ>& t);

private:
    void Touch(Collider2D* other);
    Ref<Collider2D> collider_;
    bool biting_ = false;
};

}  // namespace tw
