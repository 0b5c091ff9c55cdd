#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

class BubbleLv7;

// Arms its bubble (turns its catching collider on) when the hero or a monster walks into it.
class BubbleMakerLv7 : public Behaviour {
public:
    Ref<BubbleLv7> bubble;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BubbleMakerLv7>& t);
};

// Blows a new bubble, a copy of Bubble (an object of the level, kept inactive) at Bubble's starting
// place, for each thing that walks into it: a monster or the hero once until it leaves, a wooden box
// or a rock ball each time (BubbleMakerLv68 also for a chest).
class BubbleMakerBase : public Behaviour {
public:
    Ref<GameObject> Bubble;
    Vector3 PossBubbleStart;  // Bubble's position when created
    bool IsTriggerHero = false;
    bool IsMonster = false;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BubbleMakerBase>& t);

protected:
    virtual bool SkipsLockedHero() const = 0;
    virtual bool BlowsForChest() const = 0;
    void Blow();
};

class BubbleMakerLv156 : public BubbleMakerBase {
public:
    static void Reflect(TypeInfo<BubbleMakerLv156>& t);

protected:
    bool SkipsLockedHero() const override { return true; }
    bool BlowsForChest() const override { return false; }
};

class BubbleMakerLv68 : public BubbleMakerBase {
public:
    static void Reflect(TypeInfo<BubbleMakerLv68>& t);

protected:
    bool SkipsLockedHero() const override { return false; }
    bool BlowsForChest() const override { return true; }
};

}  // namespace tw
