#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/nav/NavAgent.h"

namespace tw {

// A creature that wanders: it pauses, picks one of its waypoints at random (the same one may come
// twice), walks there with the path-finding agent on its object, and picks again when the agent
// arrives or finds no way. Without waypoints it stands still.
class RandomMovePossBee : public Behaviour {
public:
    static constexpr float StartDelay = 1.0f;  // seconds before the first pause

    std::vector<Vector2> WPoints;    // world units
    float delayBetweenPoints = 1.0f;  // seconds of pause at each waypoint
    Ref<NavAgent> _agent;             // looked up on first use

    void MoveRandom();
    Sequence WaitAndMove();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<RandomMovePossBee>& t);

private:
    Sequence IEStart();
    NavAgent* Agent();
    SequenceHandle step_;
    int reachedId_ = 0, invalidId_ = 0;
};

}  // namespace tw
