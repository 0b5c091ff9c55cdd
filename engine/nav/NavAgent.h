#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

template <class T>
class TypeInfo;
class NavArea;

// Moves its object along a path through the nav area under it, never faster than `speed`, changing
// speed by at most `acceleration` per second and heading by at most `angularSpeed` degrees per
// second, and comes to rest `stoppingDistance` short of the destination. The object's rotation is
// left alone (creatures face their way by their scale).
//
// Planning is immediate: SetDestination answers at once whether a path was found. The two events
// are raised from the agent's Update, so a listener may set the next destination right away. When
// the area's grid changes under a path (a bar closes, a door opens), the agent plans again to the
// same destination, and reports it invalid if no way is left.
// A disabled agent stands still and carries on when enabled again.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;              // world units per second
    float acceleration = 8.0f;       // world units per second²
    float angularSpeed = 720.0f;     // degrees per second
    float stoppingDistance = 0.0f;   // world units
    bool isStopped = false;          // holds the agent where it is, keeping its path

    WiredEvent<> OnDestinationReached;
    WiredEvent<> OnDestinationInvalid;  // no walkable way to the destination

    // Plans a path from where the object is; false (and "no path" next update) when none exists.
    bool SetDestination(Vector2 target);
    // The same, then tells `pathFound` whether a path was found.
    bool SetDestination(Vector2 target, const std::function<void(bool)>& pathFound);
    void ResetPath();

    bool hasPath() const { return !path_.empty(); }
    Vector2 destination() const { return destination_; }
    Vector2 velocity() const { return velocity_; }
    // Along the rest of the path, world units; 0 without a path.
    float remainingDistance() const;
    const std::vector<Vector2>& path() const { return path_; }
    // The area this agent plans in: the one set, else the enabled area under it.
    NavArea* area = nullptr;

    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<NavAgent>& t);

private:
    void SetDestinationOp(Vector2 target) { SetDestination(target); }
    void Arrive();
    Vector2 Position() const;
    void MoveTo(Vector2 p);
    NavArea* AreaHere() const;

    std::vector<Vector2> path_;  // waypoints still ahead, the destination last
    Vector2 destination_;
    Vector2 velocity_;
    bool invalidPending_ = false;
    Ref<NavArea> plannedIn_;  // the area the path was planned in, at `plannedVersion_`
    int plannedVersion_ = 0;
};

}  // namespace tw
