/*
 * Supplies the default drawing and tap test of interface elements. Draw empties the reused mesh,
 * lets the virtual OnPopulateMesh fill it in the final colour, and passes it to DrawUiMesh.
 * Raycast checks the rectangle before it asks IsRaycastLocationValid, so an override of the latter
 * can refuse taps but cannot accept any outside the rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace tw {

void UiMesh::AddRect(const Rect& r, Color color) {
    const int a = AddVert({r.x, r.y}, color, {0, 1});
    const int b = AddVert({r.x, r.yMax()}, color, {0, 0});
    const int c = AddVert({r.xMax(), r.yMax()}, color, {1, 0});
    const int d = AddVert({r.xMax(), r.y}, color, {1, 1});
    // Both triangles share the diagonal from lower-left to upper-right and run round the rectangle
    // in the same direction.
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float inheritedAlpha) const {
    // The result is a copy, so the stored colour survives. Alpha 0.6 with a white tint under
    // groups at 0.5 draws at 0.3.
    Color c = color * tint_;
    c.a *= inheritedAlpha;
    return c;
}

void Graphic::Draw(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    mesh_.Clear();
    OnPopulateMesh(mesh_, rt->pixelAdjustedRect(), DrawColor(ctx.alpha));
    DrawUiMesh(ctx, mesh_);
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor) {
    if (drawColor.a <= 0) return;
    mesh.AddRect(rect, drawColor);
}

bool Graphic::Raycast(Vector2 localPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint) && IsRaycastLocationValid(localPoint);
}

void Graphic::Reflect(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Op("Show", &Graphic::Show)
        .Op("Hide", &Graphic::Hide)
        .Op("SetColor", &Graphic::SetColor)
        .Op("SetAlpha", &Graphic::SetAlpha);
}

REGISTER_COMPONENT(Graphic);

}  // namespace tw
