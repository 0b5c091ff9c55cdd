/*
 * Records where an object has been and draws the positions as one tapering line. LateUpdate
 * expires old points and lays new ones, and Draw joins the rest, newest first, to the object's
 * present position.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"

namespace tw {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Points from before the object was disabled would otherwise be joined to its new position.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    // Points are laid in time order, so expiry only has to look at the front. It runs before the
    // emitting check, so a trail that has stopped still runs out.
    const float now = Time::time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const Vector2 here = transform()->position();
    // At the default 0.1, an object moving 0.04 a frame lays a point every third frame.
    if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector2> pts;
    for (const Point& p : points_) pts.push_back(p.position);
    // The object's own position is added, so the box has at least one point even without a trail.
    pts.push_back(transform()->position());
    return Bounds::Around(pts.data(), static_cast<int>(pts.size()));
}

void TrailRenderer::Draw(RenderContext& ctx) {
    scratch_.clear();
    // Newest first, starting at the object itself while it still lays points.
    if (emitting) scratch_.push_back(transform()->position());
    // Skips points that coincide with the previous one, such as the latest point under a resting
    // object, which would form a segment without length.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (scratch_.empty() || Vector2::Distance(scratch_.back(), it->position) > 1e-5f)
            scratch_.push_back(it->position);
    if (scratch_.size() < 2) return;
    // Only the copies in scratch_ are negated; points_ stays in world coordinates for bounds and
    // later frames.
    for (Vector2& p : scratch_) p.y = -p.y;
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = MaterialTint(startColor);
    style.endColor = MaterialTint(endColor);
    ctx.painter.DrawPolyline(scratch_, ctx.WorldSpace(), style);
}

void TrailRenderer::Reflect(TypeInfo<TrailRenderer>& t) {
    t.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Op("Clear", &TrailRenderer::Clear);
}

REGISTER_COMPONENT(TrailRenderer);

}  // namespace tw
