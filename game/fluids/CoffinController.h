#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"

namespace tw {

// A coffin that swallows the hero walking into it and pushes it out again a few seconds later as a
// mummy (facing right). It works once.
class CoffinController : public Behaviour {
public:
    static constexpr float SwallowSeconds = 0.6f;  // from the lid's first move to the hero gone
    static constexpr float InsideSeconds = 2.0f;
    static constexpr float PushSeconds = 1.2f;

    bool CoffinDone = false;
    Ref<SkeletonAnimation> _skeletonAnimation;  // looked up when created
    std::string Absorb = "absorb";
    std::string Push = "push";

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    Sequence CoffinAbsorb();
    static void Reflect(TypeInfo<CoffinController>& t);

private:
    void Play(const std::string& name);
    SequenceHandle running_;
};

}  // namespace tw
