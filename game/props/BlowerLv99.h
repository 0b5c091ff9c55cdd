#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"

namespace tw {

class Collider2D;
class SkeletonAnimation;

// A bellows blower: each shot pumps (the four pump sounds in turn), plays its skeleton's shot, and
// at the shot's named event puffs a pooled blast and opens its hitbox until the shot ends.
class BlowerLv99 : public Behaviour {
public:
    std::string shoot = "shoot";             // the shot's animation
    std::string event_shoot = "event_shoot"; // the animation event that lets the air out
    Ref<SkeletonAnimation> skeletonAnimation;  // fetched when created
    Prefab BlowerFx;                         // the blast's picture, spawned under the blower
    Ref<Collider2D> _collider2D;             // the hitbox, fetched and closed when created
    int soundIndex = 1;                      // the pump sound of the next shot, 1 to 4

    void BlowerShoot();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<BlowerLv99>& t);

private:
    void OnShootEvent();
    int listener_ = -1;
};

}  // namespace tw
