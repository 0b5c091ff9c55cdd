/*
 * Draws a spawner's liquid as one surface mesh rebuilt from the particle positions at each draw.
 * Look() chooses the colours, Draw tints them and passes them with the positions to the mesh
 * builder, and bounds() gives the area the particles cover. Both need a FluidSpawner on the same
 * object and a liquid index that is not negative.
 */
#include "engine/fluid/FluidRenderer.h"

#include "engine/fluid/FluidSpawner.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::LiquidLook, {"Water", 0}, {"Lava", 1}, {"Custom", 2});

namespace tw {

void FluidRenderer::Reflect(TypeInfo<FluidRenderer>& t) {
    t.Base<Renderer>()
        .Field("look", &FluidRenderer::look)
        .Field("edgeColor", &FluidRenderer::edgeColor)
        .Field("color", &FluidRenderer::color)
        .Field("deepColor", &FluidRenderer::deepColor)
        .Field("glowColor", &FluidRenderer::glowColor)
        .Field("blobSize", &FluidRenderer::blobSize)
        .Field("cellPixels", &FluidRenderer::cellPixels);
}
REGISTER_COMPONENT(FluidRenderer);

fluid::SurfaceLook FluidRenderer::Look() const {
    fluid::SurfaceLook l;
    l.blob = blobSize;
    switch (look) {
        case LiquidLook::Water:
            break;  // the defaults are water
        case LiquidLook::Lava:
            l.edge = {1.0f, 0.86f, 0.35f, 1};
            l.body = {1.0f, 0.45f, 0.08f, 1};
            l.deep = {0.82f, 0.16f, 0.03f, 1};
            l.glow = {1.0f, 0.38f, 0.05f, 0.55f};
            l.glowLevel = 0.12f;
            break;
        case LiquidLook::Custom:
            l.edge = edgeColor;
            l.body = color;
            l.deep = deepColor;
            l.glow = glowColor;
            break;
    }
    return l;
}

Bounds FluidRenderer::bounds() const {
    const FluidSpawner* s = GetComponent<FluidSpawner>();
    const FluidWorld* w = FluidWorld::Find();
    if (!s || !w || s->liquidIndex() < 0) return Renderer::bounds();
    std::vector<Vector2> points;
    w->PositionsOf(s->liquidIndex(), points);
    if (points.empty()) return Renderer::bounds();
    Bounds b = Bounds::Around(points.data(), static_cast<int>(points.size()));
    // The points are particle centres, so the box grows by the drawn blob's reach: radius 0.1 with
    // blobSize 2 adds 0.2 on each side in x and y.
    const float grow = s->radius * blobSize;
    b.extents = b.extents + Vector3(grow, grow, 0);
    return b;
}

void FluidRenderer::Draw(RenderContext& ctx) {
    const FluidSpawner* s = GetComponent<FluidSpawner>();
    const FluidWorld* w = FluidWorld::Find();
    if (!s || !w || s->liquidIndex() < 0) return;
    w->PositionsOf(s->liquidIndex(), positions_);
    if (positions_.empty()) return;
    // Converts screen pixels to world units: 4 pixels at 100 pixels per unit give 0.04. The lower
    // limits keep the cell above zero and avoid dividing by zero.
    const float cell = std::max(cellPixels, 1.0f) / std::max(ctx.pixelsPerUnit, 1e-3f);
    fluid::SurfaceLook l = Look();
    // Tints a fresh copy, so the tint does not build up over frames. The glow keeps its own
    // colour.
    l.edge = MaterialTint(l.edge);
    l.body = MaterialTint(l.body);
    l.deep = MaterialTint(l.deep);
    mesh_.Build(positions_, s->radius, cell, ctx.camera.ViewRect(), l);
    if (!mesh_.empty()) ctx.painter.DrawMesh(mesh_.vertices, mesh_.indices, ctx.WorldSpace());
}

}  // namespace tw
