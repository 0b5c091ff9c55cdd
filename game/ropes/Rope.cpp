/*
 * Simulates a rope that trails from the pointer, and registers a second, settings-only Rope type.
 * Start hangs the points at the pointer, FixedUpdate moves and constrains them, and LateUpdate
 * draws the result. The point list is the only state passed between these steps.
 */
#include "game/ropes/Rope.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

namespace tw {
namespace ropes {

Vector2 Rope::PointerWorld() {
    const Camera* cam = Camera::main();
    const Vector3 screen = Input::mousePosition();
    // Without a main camera the screen position is used as the world position unchanged.
    const Vector3 w = cam ? cam->ScreenToWorldPoint(screen) : screen;
    return {w.x, w.y};
}

void Rope::Start() {
    lineRenderer = GetComponent<LineRenderer>();
    ropeSegments = verlet::Hang(PointerWorld(), segmentLength, ropeSegLen);
}

void Rope::FixedUpdate() {
    // The step is added straight to each point's displacement: a 0.02 s step gives -0.03 units in
    // y.
    verlet::Integrate(ropeSegments, Vector2{0, -1.5f} * Time::fixedDeltaTime);
    // Read once, so that every pass of this step pins the first point to the same place.
    const Vector2 pointer = PointerWorld();
    for (int pass = 0; pass < verlet::kConstraintPasses; ++pass)
        verlet::Constrain(ropeSegments, pointer, std::nullopt, ropeSegLen);
}

void Rope::LateUpdate() {
    // Without a line renderer the rope is still simulated, just not drawn.
    if (lineRenderer) verlet::Draw(ropeSegments, *lineRenderer, lineWidth);
}

void Rope::Reflect(TypeInfo<Rope>& t) {
    t.Field("ropeSegLen", &Rope::ropeSegLen)
        .Field("segmentLength", &Rope::segmentLength)
        .Field("lineWidth", &Rope::lineWidth);
}

}  // namespace ropes

namespace rope_authoring {

// Only exposes the authoring settings by name; this type has no per-frame methods.
void Rope::Reflect(TypeInfo<Rope>& t) {
    t.Field("SegmentPrefabs", &Rope::SegmentPrefabs)
        .Field("SegmentsMode", &Rope::SegmentsMode)
        .Field("OverflowMode", &Rope::OverflowMode)
        .Field("useBendLimit", &Rope::useBendLimit)
        .Field("bendLimit", &Rope::bendLimit)
        .Field("HangFirstSegment", &Rope::HangFirstSegment)
        .Field("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor)
        .Field("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor)
        .Field("HangLastSegment", &Rope::HangLastSegment)
        .Field("overlapFactor", &Rope::overlapFactor)
        .Field("nodes", &Rope::nodes)
        .Field("EnablePhysics", &Rope::EnablePhysics);
}

}  // namespace rope_authoring

// Both classes are called Rope in C++, so each is registered under a distinct name to keep them
// apart.
REGISTER_COMPONENT_AS(ropes::Rope, Rope);
REGISTER_COMPONENT_AS(rope_authoring::Rope, RopeAuthoring);

}  // namespace tw
