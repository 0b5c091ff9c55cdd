/*
 * Simulates a rope between two optional objects. Start lays the points out, FixedUpdate integrates
 * them and then runs the constraint passes against the current end positions, and LateUpdate draws
 * them. Clearing EndPoint takes effect at the next physics step.
 */
#include "game/ropes/RopeBridge.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/LineRenderer.h"

namespace tw {
namespace {
Vector2 PositionOf(const GameObject& go) {
    const Vector3 p = go.transform()->position();
    return {p.x, p.y};
}
}  // namespace

void RopeBridge::Start() {
    lineRenderer = GetComponent<LineRenderer>();
    // Without a StartPoint the rope hangs from this object's own position.
    const Vector2 top = StartPoint ? PositionOf(*StartPoint) : PositionOf(*gameObject());
    ropeSegments = verlet::Hang(top, segmentLength, ropeSegLen);
}

void RopeBridge::FixedUpdate() {
    // A segmentLength of zero or less gives no points, and front() below needs at least one.
    if (ropeSegments.empty()) return;
    verlet::Integrate(ropeSegments, Vector2{0, -1} * Time::fixedDeltaTime);
    // Integrate never moves the first point, so with no StartPoint this pins it where it already
    // is.
    const Vector2 start = StartPoint ? PositionOf(*StartPoint) : ropeSegments.front().posNow;
    std::optional<Vector2> end;
    if (EndPoint) end = PositionOf(*EndPoint);
    for (int pass = 0; pass < verlet::kConstraintPasses; ++pass)
        verlet::Constrain(ropeSegments, start, end, ropeSegLen);
}

void RopeBridge::LateUpdate() {
    if (lineRenderer) verlet::Draw(ropeSegments, *lineRenderer, lineWidth);
}

void RopeBridge::Reflect(TypeInfo<RopeBridge>& t) {
    t.Field("StartPoint", &RopeBridge::StartPoint)
        .Field("EndPoint", &RopeBridge::EndPoint)
        .Field("segmentLength", &RopeBridge::segmentLength)
        .Field("ropeSegLen", &RopeBridge::ropeSegLen)
        .Field("lineWidth", &RopeBridge::lineWidth)
        .Op("SetEndPointNull", &RopeBridge::SetEndPointNull);
}

REGISTER_COMPONENT(RopeBridge);

}  // namespace tw
