/*
 * Plans a path through a nav area and walks the object along it, one step per Update.
 * SetDestination stores the waypoints ahead; Update first reports a failed plan, then replans if
 * the area's version changed, checks for arrival, and finally turns, adjusts the speed and moves.
 * These steps share the path and the velocity, which Arrive and ResetPath clear together.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavArea.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {
namespace {
constexpr float kArriveSlack = 0.01f;  // world units: closer than this counts as there

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

void NavAgent::Reflect(TypeInfo<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("isStopped", &NavAgent::isStopped)
        .Field("OnDestinationReached", &NavAgent::OnDestinationReached)
        .Field("OnDestinationInvalid", &NavAgent::OnDestinationInvalid)
        .Op("SetDestination", &NavAgent::SetDestinationOp)
        .Op("ResetPath", &NavAgent::ResetPath);
}
REGISTER_COMPONENT(NavAgent);

Vector2 NavAgent::Position() const {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

void NavAgent::MoveTo(Vector2 p) {
    const Vector3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
}

NavArea* NavAgent::AreaHere() const {
    return area ? area : NavArea::For(Position());
}

bool NavAgent::SetDestination(Vector2 target) {
    destination_ = target;
    NavArea* a = AreaHere();
    std::vector<Vector2> found;
    if (!a || !a->FindPath(Position(), target, found)) {
        path_.clear();
        velocity_ = {};
        // Only marked here; Update raises the event, so the caller gets its false before listeners
        // run.
        invalidPending_ = true;
        return false;
    }
    invalidPending_ = false;
    plannedIn_ = a;
    plannedVersion_ = a->version();
    found.erase(found.begin());  // where the agent stands
    path_ = std::move(found);
    // When the plan held only the standing point, this keeps a path for Update to finish, so the
    // arrival event is still raised.
    if (path_.empty()) path_.push_back(target);
    return true;
}

bool NavAgent::SetDestination(Vector2 target, const std::function<void(bool)>& pathFound) {
    const bool found = SetDestination(target);
    if (pathFound) pathFound(found);
    return found;
}

void NavAgent::ResetPath() {
    path_.clear();
    velocity_ = {};
    invalidPending_ = false;
}

float NavAgent::remainingDistance() const {
    if (path_.empty()) return 0;
    float d = Vector2::Distance(Position(), path_.front());
    for (size_t i = 1; i < path_.size(); ++i) d += Vector2::Distance(path_[i - 1], path_[i]);
    return d;
}

void NavAgent::OnDisable() {
    // The path stays, so the agent sets off again from rest once enabled.
    velocity_ = {};
}

void NavAgent::Arrive() {
    // Cleared before the event, because a listener may call SetDestination and its new path must
    // survive.
    path_.clear();
    velocity_ = {};
    OnDestinationReached.Invoke();
}

void NavAgent::Update() {
    if (invalidPending_) {
        // Lowered before the event, so a listener whose new destination also fails can raise it
        // again for the next Update.
        invalidPending_ = false;
        OnDestinationInvalid.Invoke();
        return;
    }
    if (path_.empty()) return;
    if (NavArea* a = plannedIn_.Get()) {
        a->grid();  // follows the area's moving obstacles
        // A failed replan has emptied the path and set invalidPending_, so the event follows in
        // the next Update.
        if (a->version() != plannedVersion_ && !SetDestination(destination_)) return;
    }
    const float dt = Time::deltaTime;
    if (isStopped) {
        velocity_ = {};
        return;
    }
    const float remaining = remainingDistance();
    // The slack lets a stoppingDistance of 0 be met despite rounding.
    if (remaining <= std::max(stoppingDistance, kArriveSlack)) {
        Arrive();
        return;
    }
    // Comes after the arrival check, so an agent already there reports it even when no time
    // passes.
    if (dt <= 0) return;

    Vector2 pos = Position();
    const Vector2 toNext = path_.front() - pos;
    const Vector2 want = toNext.normalized();
    // Heading turns towards the next waypoint at most angularSpeed; from rest it points there at once.
    Vector2 heading = velocity_.sqrMagnitude() > 1e-8f ? velocity_.normalized() : want;
    // The signed angle from heading to want, from their cross and dot products; positive is
    // counter-clockwise.
    const float turn = std::atan2(heading.x * want.y - heading.y * want.x, Vector2::Dot(heading, want));
    // At 720 degrees per second and a dt of 0.02 the heading may turn 14.4 degrees.
    const float maxTurn = angularSpeed * Mathf::Deg2Rad * dt;
    heading = std::fabs(turn) <= maxTurn ? want : Rotate(heading, std::copysign(maxTurn, turn));
    // Slow down to stop at the end, and while facing away from the way to go.
    const float brake = std::sqrt(2 * acceleration * std::max(0.0f, remaining - stoppingDistance));
    // Being 60° off halves the target speed; 90° or more makes it 0.
    const float facing = std::max(0.0f, Vector2::Dot(heading, want));
    const float target = std::min(speed, brake) * facing;
    const float current = Mathf::MoveTowards(velocity_.magnitude(), target, acceleration * dt);
    velocity_ = heading * current;

    // Move, passing waypoints reached on the way.
    float budget = current * dt;
    // The budget is the distance left in this step: with 0.3 and a waypoint 0.1 away, the agent
    // lands on it and spends the other 0.2 towards the next.
    while (budget > 0 && !path_.empty()) {
        const Vector2 next = path_.front();
        const float d = Vector2::Distance(pos, next);
        if (d > budget) {
            pos = pos + heading * budget;
            break;
        }
        pos = next;
        budget -= d;
        path_.erase(path_.begin());
        if (!path_.empty()) heading = (path_.front() - pos).normalized();
    }
    MoveTo(pos);
    // Checked again after moving, so arrival is reported in the same update that reaches it.
    if (path_.empty() || remainingDistance() <= std::max(stoppingDistance, kArriveSlack)) Arrive();
}

}  // namespace tw
