#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

class Rigidbody2D;
class SkeletonAnimation;

// The goal chest. The hero touching it opens it (IEOpen) and leaves through the portal that rises
// from it; lava or fire reaching it burns it, and with it the level.
class Treasure : public LockedObject {
public:
    static constexpr float SmokeTime = 0.7f;  // seconds before the burn smoke goes back to the pool

    Ref<SkeletonAnimation> skeletonAnimation;
    std::string anim_close;  // once, when first active
    std::string anim_open;
    std::string anim_burn;
    Ref<Rigidbody2D> body;  // looked up when first active
    bool _isBurn = false;   // burned: every later contact is ignored
    bool isLock = false;    // held by a capturer
    Prefab Teleport;        // the portal spawned above the open chest

    void LockObject() override;
    void UnLockObject() override;
    Sequence IEOpen();
    bool opening() const { return openSequence_.IsRunning(); }

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Treasure>& t);

private:
    void Burn(bool byLava);
    SequenceHandle openSequence_;
    bool opened_ = false;  // the opening started once; further touches of the hero do nothing
};

}  // namespace tw
