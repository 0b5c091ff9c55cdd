#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/physics/BoxCollider2D.h"

namespace tw {

// A dragon that slides out from behind a wall and back, driven by a switch. Shown, it breathes at a
// hero walking into its box (its own trigger, enabled only while shown); its fire box is a "Fire"
// hazard the hero's own contacts turn into death by fire.
class DragonLv9 : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string idle, attack;
    Ref<AudioSource> _audioSource;  // the sliding sound, looked up when created
    float PossOut = 0;              // local coordinate when shown
    float PossIn = 0;               // local coordinate when hidden
    float MoveTime = 0.3f;          // seconds per slide
    Ref<GameObject> BoxFire;
    Ref<BoxCollider2D> boxCollider2D;  // looked up when created
    TweenHandle tweenMove;
    bool isShow = true;

    // True hides it along local x, false shows it.
    void OnChangeActiveDragon(bool t);
    // The same along local y.
    void OnChangeActiveDragonMoveY(bool t);
    // True breathes fire until called with false.
    void OnChangeDragonAttack(bool t);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<DragonLv9>& t);

private:
    void Slide(bool hide, bool alongY);
};

// A dragon whose every switch call toggles it between shown (its fire box and trigger on) and
// hidden, and slides it to PossIn for true and PossOut for false. Shown, it breathes at a hero
// walking into its box, or when told to.
class DragonLv49 : public Behaviour {
public:
    Ref<AudioSource> _audioSource;  // looked up when created
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string idle, attack;
    float PossOut = 0, PossIn = 0;  // local x of the two ends
    float MoveTime = 0.3f;          // seconds per slide
    Ref<GameObject> BoxFire;
    Ref<BoxCollider2D> boxCollider2D;  // looked up when created
    TweenHandle tweenMove;
    bool isShow = false;

    void OnChangeActiveDragon(bool t);
    void OnChangeDragonAttack();

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<DragonLv49>& t);
};

}  // namespace tw
