#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"

namespace tw {

// One bee of a swarm: hovers and buzzes, flies away (for good or for a while), comes back, and flies
// at the hero when its swarm attacks. Driven by its BeeGroup and by level objects.
class Bee : public Behaviour {
public:
    static constexpr float AwaySeconds = 9.0f;  // a bee sent off by FlyOut returns after this

    Ref<AudioSource> audioSource;  // the buzzing, looked up when first active; may be absent
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string anim_idle, anim_fly_leave, anim_fly_comeback;
    float beeFlyToHeroTime = 0.5f;  // seconds of the flight to the hero

    void FlyOut();              // leaves, and comes back AwaySeconds later
    void FlyOutNoneComeBack();  // leaves until called back
    void FlyComeback();
    void PlayIdle();
    void FlyToHero(Vector3 target);  // a straight flight to a world point, facing the hero

    void Start() override;
    static void Reflect(TypeInfo<Bee>& t);

private:
    Sequence IEComeBackLater();
    void Buzz(bool on);
    void FaceHero();
    SequenceHandle comeBack_;
};

}  // namespace tw
