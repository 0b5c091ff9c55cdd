/*
 * Flattens transforms into 2D affines and hands interface meshes to the painter in the graphic's
 * local space.
 */
#include "engine/ui/UiDraw.h"

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace tw {

Affine2D LocalAffine(const Transform* t) {
    const Vector3 p = t->localPosition(), s = t->localScale(), e = t->localEulerAngles();
    if (e.x == 0 && e.y == 0) {
        if (e.z == 0) return {s.x, 0, 0, s.y, p.x, p.y};
        // y up: a positive z turn is counter-clockwise.
        const float r = e.z * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        // Scale comes first, then the turn: scale (2, 1) turned by 90 degrees gives the columns
        // (0, 2) and (-1, 0).
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
    }
    // The scaled axes are turned in 3D and their z dropped, so a 60 degree turn about y halves the
    // drawn width.
    const Quaternion q = t->localRotation();
    const Vector3 ex = q * Vector3{s.x, 0, 0}, ey = q * Vector3{0, s.y, 0};
    return {ex.x, ex.y, ey.x, ey.y, p.x, p.y};
}

Affine2D WorldAffine(const Transform* t) {
    Affine2D m = LocalAffine(t);
    // Each parent multiplies from the left, so the child's own pose is applied first.
    for (const Transform* p = t->parent(); p; p = p->parent()) m = LocalAffine(p) * m;
    return m;
}

void DrawUiMesh(UiDrawContext& ctx, const UiMesh& mesh, const std::string& sprite, Vector2 spriteCanvasSize) {
    if (mesh.indices.empty()) return;
    thread_local std::vector<Painter::MeshVertex> verts;
    // The buffer outlives the call to reuse its capacity, so the previous mesh has to be cleared
    // out.
    verts.clear();
    verts.reserve(mesh.vertices.size());
    for (const UiVertex& v : mesh.vertices) verts.push_back({v.position, v.color, v.uv});
    const Vector2 axis = ctx.local.AxisScale();
    const Vector2 pixels{spriteCanvasSize.x * axis.x, spriteCanvasSize.y * axis.y};
    ctx.painter.DrawMesh(verts, mesh.indices, ctx.local, sprite, pixels);
}

}  // namespace tw
