/*
 * Traces a laser beam anew on each update while it is active. Trace casts a ray from the line
 * renderer's place, follows it from mirror to mirror, and gathers the start and the hit points.
 * The same path then feeds the drawn line in world coordinates and the edge collider in
 * coordinates relative to its own position. SetActiveLaze switches both parts.
 */
#include "game/mechanisms/LazeController.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"

namespace tw {
namespace {

bool IsMirror(const RaycastHit2D& hit) {
    return hit.collider && hit.collider->gameObject()->CompareTag(std::string(GameConfig::Mirror));
}

// Reflects d on the mirror's own up axis (not the surface normal of the hit), so a mirror reflects
// the same way from either face and whatever its collider's shape.
Vector2 Bounce(Vector2 d, const RaycastHit2D& mirror) {
    const Vector3 up3 = mirror.collider->transform()->up();
    const Vector2 n = Vector2(up3.x, up3.y).normalized();
    // Mirrors d across the line perpendicular to n. With n = (0, 1) and d = (0.6, -0.8) the dot
    // product is -0.8, which gives (0.6, 0.8). Flipping n changes nothing, as it enters twice.
    return d - n * (2 * Vector2::Dot(d, n));
}

}  // namespace

void LazeController::Start() {
    if (edgeCollider) edgeCollider->gameObject()->SetActive(_activeLaze);
}

void LazeController::SetActiveLaze(bool t) {
    _activeLaze = t;
    // Drops the old points, as Trace no longer runs to replace them once the beam is off.
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    if (edgeCollider) edgeCollider->gameObject()->SetActive(t);
}

void LazeController::Update() {
    if (_activeLaze) Trace();
}

void LazeController::Trace() {
    if (!lineRenderer) return;
    CountPoint.clear();
    CountPointCollider.clear();
    Transform* origin = lineRenderer->transform();
    const Vector3 start = origin->position();
    CountPoint.push_back({start.x, start.y, 0});

    const float turn = origin->localEulerAngles().z * Mathf::Deg2Rad;
    // An angle of 0 points along +x and 90 degrees along +y.
    Vector2 direction{std::cos(turn), std::sin(turn)};
    Vector2 from{start.x, start.y};
    RaycastHit2D hit = Physics2D::Raycast(from, direction, RayLength, LayerHit);
    if (hit) CountPoint.push_back({hit.point.x, hit.point.y, 0});
    // The bounce limit ends the loop between facing mirrors, which could otherwise go on forever.
    // A miss or a hit on anything but a mirror ends it earlier.
    for (int bounce = 0; hit && IsMirror(hit) && bounce < MaxBounces; ++bounce) {
        direction = Bounce(direction, hit);
        const float length = direction.magnitude();
        const Vector2 unit = length > 0.00001f ? direction / length : Vector2::zero();
        // The next ray starts slightly off the mirror, so that it does not hit the same surface
        // again at once.
        from = hit.point + unit * BounceLift;
        hit = Physics2D::Raycast(from, direction, RayLength, LayerHit);
        if (hit) CountPoint.push_back({hit.point.x, hit.point.y, 0});
    }

    lineRenderer->SetPositions(CountPoint);
    if (!edgeCollider) return;
    const Vector3 base = edgeCollider->transform()->position();
    // Only the position is subtracted: a point at (5, 3) with the collider at (2, 1) becomes (3,
    // 2). This matches the drawn line as long as the collider's object is neither rotated nor
    // scaled.
    for (const Vector3& p : CountPoint) CountPointCollider.push_back({p.x - base.x, p.y - base.y});
    edgeCollider->SetPoints(CountPointCollider);
}

void LazeController::Reflect(TypeInfo<LazeController>& t) {
    t.Field("LayerHit", &LazeController::LayerHit)
        .Field("lineRenderer", &LazeController::lineRenderer)
        .Field("edgeCollider", &LazeController::edgeCollider)
        .Field("_activeLaze", &LazeController::_activeLaze)
        .Op("SetActiveLaze", &LazeController::SetActiveLaze);
}

REGISTER_COMPONENT(LazeController);

}  // namespace tw
