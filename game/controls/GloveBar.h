#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

// A bar that slides between two local x positions when told, and slides in when a glove's punch
// reaches its trigger.
class BarLv46 : public Behaviour {
public:
    float PossIn = 0;   // Bar's local x when in
    float PossOut = 0;  // Bar's local x when out
    Ref<GameObject> Bar;
    float MoveTime = 0.2f;  // seconds per slide
    Vector3 possBar;        // Bar's local position when created
    TweenHandle barTween;
    bool NonTriggerHero = false;  // kept for level files; nothing depends on it

    void Awake() override;
    void ChangInOutBool(bool t);
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BarLv46>& t);
};

}  // namespace tw
