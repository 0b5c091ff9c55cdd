#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Tween.h"

namespace tw {

// A woodpecker that hops between two perches by itself: 2 s after it wakes and then every 5 s it
// chirps, flies across in MoveTime and, landed, knocks on the wood. Faces +x on the PossIn perch.
class WoodpeckerAnimController : public Behaviour {
public:
    static constexpr float FirstHopSeconds = 2.0f;
    static constexpr float HopPeriodSeconds = 5.0f;

    float PossIn = 0, PossOut = 0;  // local x of the two perches
    TweenHandle barTween;
    float MoveTime = 0.2f;  // seconds of the flight
    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string fly, idle;
    Ref<AudioSource> audioSource;  // its own, looked up when created
    bool isLeft = true;

    void AutoMove();
    void SetAnimationIdle();
    void ChangInOutBool(bool t);
    void SetAnimationFly(bool t);

    void Awake() override;
    void Start() override;
    static void Reflect(TypeInfo<WoodpeckerAnimController>& t);

private:
    void PlayOwn(const AudioClipPtr& clip);
};

}  // namespace tw
