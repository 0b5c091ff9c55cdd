/*
 * Keeps a creature wandering in a loop driven by its agent's events. One leg is a pause, a random
 * pick and a new destination; the agent's arrival or failure event starts the next. Start sets off
 * the first leg after a delay, and the listeners are held only between OnEnable and OnDisable.
 */
#include "game/creatures/RandomMovePossBee.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

NavAgent* RandomMovePossBee::Agent() {
    if (!_agent) _agent = gameObject()->GetComponent<NavAgent>();
    return _agent.Get();
}

void RandomMovePossBee::Start() { StartSequence(IEStart()); }

Sequence RandomMovePossBee::IEStart() {
    // With the default pause, the first destination is set about 2 s after Start: 1 s here and 1 s
    // in WaitAndMove.
    co_await Wait(StartDelay);
    if (!WPoints.empty()) MoveRandom();
}

void RandomMovePossBee::OnEnable() {
    NavAgent* agent = Agent();
    // A nonzero id means the listeners are already in place; adding them twice would start two
    // legs per event.
    if (!agent || reachedId_) return;
    reachedId_ = agent->OnDestinationReached.AddListener([this] { MoveRandom(); });
    invalidId_ = agent->OnDestinationInvalid.AddListener([this] { MoveRandom(); });
}

void RandomMovePossBee::OnDisable() {
    if (NavAgent* agent = _agent.Get(); agent && reachedId_) {
        agent->OnDestinationReached.RemoveListener(reachedId_);
        agent->OnDestinationInvalid.RemoveListener(invalidId_);
    }
    reachedId_ = invalidId_ = 0;
}

void RandomMovePossBee::MoveRandom() {
    // A call during a pause drops the waiting leg and starts the pause again, so one leg at most
    // is pending.
    StopSequence(step_);
    step_ = StartSequence(WaitAndMove());
}

Sequence RandomMovePossBee::WaitAndMove() {
    co_await Wait(delayBetweenPoints);
    NavAgent* agent = Agent();
    if (WPoints.empty() || !agent) co_return;
    const Vector2 target = WPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(WPoints.size())))];
    agent->SetDestination(target);
    // The art faces left: a waypoint to the right turns it round.
    const bool right = target.x > transform()->position().x;
    // Sets x and y to unit size whatever they were before; only z is kept.
    transform()->SetLocalScale({right ? -1.0f : 1.0f, 1.0f, transform()->localScale().z});
}

void RandomMovePossBee::Reflect(TypeInfo<RandomMovePossBee>& t) {
    t.Field("WPoints", &RandomMovePossBee::WPoints)
        .Field("delayBetweenPoints", &RandomMovePossBee::delayBetweenPoints)
        .Field("_agent", &RandomMovePossBee::_agent)
        .Op("MoveRandom", &RandomMovePossBee::MoveRandom)
        .Op("WaitAndMove", &RandomMovePossBee::WaitAndMove);
}

REGISTER_COMPONENT(RandomMovePossBee);

}  // namespace tw
