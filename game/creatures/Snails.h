#pragma once
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// Snails the player sends somewhere: each comes out of its shell (On), crawls (Move) and goes back
// in (Off). A new order while one runs replaces it from where the snail is. The art faces +x; the
// sent snails face by mirroring the scale they were placed with, so a snail turned in the level
// (onto a post) keeps its turn and its size, and crawls head first along its own x.

// Sent to a tapped x (or y) by a tap-to-target area; crawls there at SpeedMove seconds per unit.
class SnailLv11 : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;  // the first under the object when not set
    std::string On, Off, Move;
    float SpeedMove = 3;  // seconds per world unit
    TweenHandle tweenMove;
    Vector3 localScale;  // when created

    void SnailMoveX(float moveX);  // local x
    void SnailMoveY(float moveY);  // local y

    void Awake() override;
    static void Reflect(TypeInfo<SnailLv11>& t);

private:
    void Crawl(float to, bool alongY);
};

// Sent up or down to one of its two marks by buttons, 3 s a trip along y. Turned onto a post it
// climbs head first, on either side of it; upright it faces as placed on the way to PossMove1 and
// mirrored on the way to PossMove2.
class SnailLv12 : public Behaviour {
public:
    static constexpr float TripSeconds = 3.0f;

    Ref<SkeletonAnimation> skeletonAnimation;
    std::string On, Off, Move;
    Ref<Transform> PossMove1, PossMove2;
    TweenHandle tweenMove;
    Vector3 localScale;  // when created

    void SnailMove_1();
    void SnailMove_2();

    void Awake() override;
    static void Reflect(TypeInfo<SnailLv12>& t);

private:
    void Crawl(const Ref<Transform>& mark, bool forward);
};

// Crawls with its body (so slopes and pushes act on it) towards a tapped x at Speed units a second,
// stopping within a tenth of a unit.
class SnailLv86 : public Behaviour {
public:
    static constexpr float ArriveDistance = 0.1f;

    Ref<SkeletonAnimation> skeletonAnimation;
    std::string On, Off, Move;
    Ref<Rigidbody2D> _rigidbody2D;
    float Speed = 1;  // world units per second
    TweenHandle tweenMove;
    Vector3 localScale;  // when created
    SequenceHandle crawl;

    void SnailMove(float moveX);  // world x

    void Awake() override;
    static void Reflect(TypeInfo<SnailLv86>& t);

private:
    Sequence IECrawl(float moveX, float facing);
};

// A snail that only idles, one of its LstIdle animations after another at random, a new one queued
// every 3 s.
class LadySnail : public Behaviour {
public:
    static constexpr float QueueSeconds = 3.0f;

    std::vector<std::string> LstIdle;
    Ref<SkeletonAnimation> skeletonAnimation;

    void QueueIdle();

    void Start() override;
    static void Reflect(TypeInfo<LadySnail>& t);

private:
    const std::string* RandomIdle() const;
};

}  // namespace tw
