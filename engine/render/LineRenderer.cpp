/*
 * Keeps a list of points and, when drawn, hands them to the painter as one polyline styled by its
 * two end widths and colours. useWorldSpace is read both in bounds(), to decide whether points
 * pass through the transform, and in Draw, to pick the matrix, so the two must change together. A
 * bad index never reaches the list: writes are dropped and reads give a zero vector.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"

namespace tw {

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0 and empties the list; the cast to size_t alone would turn it into
    // a huge size.
    count = std::max(0, count);
    const Vector3 fill = positions.empty() ? Vector3{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    std::vector<Vector2> pts;
    for (const Vector3& p : positions)
        pts.push_back(useWorldSpace ? Vector2(p) : Vector2(transform()->TransformPoint(p)));
    Bounds b = Bounds::Around(pts.data(), static_cast<int>(pts.size()));
    // Half the wider end covers the stroke on either side of the points: widths 0.1 and 0.4 add
    // 0.2.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += {w, w, 0};
    return b;
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (positions.size() < 2) return;
    scratch_.clear();
    // y is negated because the painter's y runs down.
    for (const Vector3& p : positions) scratch_.push_back({p.x, -p.y});
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = MaterialTint(startColor);
    style.endColor = MaterialTint(endColor);
    style.loop = loop;
    const Affine2D xf = useWorldSpace ? ctx.WorldSpace() : ctx.LocalToOutput(*transform());
    ctx.painter.DrawPolyline(scratch_, xf, style);
}

void LineRenderer::Reflect(TypeInfo<LineRenderer>& t) {
    t.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Op("SetPositionCount", &LineRenderer::SetPositionCount);
}

REGISTER_COMPONENT(LineRenderer);

}  // namespace tw
