#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// A dragon head that watches along DirectHit (4 units, on the LayerHero layers) while active and
// breathes fire at the first hero or monster it sees; it breathes once a level: switched off and
// on again it only watches. Switching it off puts its fire out.
class DragonHeadLv115 : public Behaviour {
public:
    static constexpr float SightDistance = 4.0f;  // world units

    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string idle, attack;
    bool isActive = false;
    bool isAttack = false;  // it has breathed
    uint32_t LayerHero = 0;  // layer bits the sight ray stops at
    Ref<GameObject> BoxFire;
    Vector2 DirectHit{-1, 0};  // world direction of its sight

    void SetActive(bool t);
    // Breathes fire, only while active.
    void ChangeDragonAttack();

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<DragonHeadLv115>& t);

protected:
    // Whether a collider seen along the ray sets it off.
    virtual bool SetsOff(const Collider2D& seen) const;
    template <class T>
    static void ReflectFields(TypeInfo<T>& t);
};

// The same head, set off by the hero only: monsters walk past it.
class DragonHeadLv69 : public DragonHeadLv115 {
public:
    static void Reflect(TypeInfo<DragonHeadLv69>& t);

protected:
    bool SetsOff(const Collider2D& seen) const override;
};

// A dragon head on something that moves behind the ground: inside the ground it hides and puts its
// fire out; out of it, it breathes at a hero or monster entering its box, while active.
class DragonHeadLv46 : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string idle, attack;
    Ref<GameObject> BoxFire;
    bool isShow = true;  // out of the ground
    bool isActive = false;

    void SetActive(bool on);
    // True breathes (while active); false puts the fire out.
    void OnChangeDragonAttack(bool t);

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<DragonHeadLv46>& t);

private:
    bool resetting_ = false;  // the exits of its own collider going off are not the ground's
};

}  // namespace tw
