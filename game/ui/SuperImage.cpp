/*
 * Draws the overlay as one rectangle or, when there is a hole, as four bands around it.
 * OnPopulateMesh and IsRaycastLocationValid both rely on HasHole and HoleRect, so the gap the
 * player sees and the area that lets taps through stay the same.
 */
#include "game/ui/SuperImage.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace tw {

// A hole shrunk to practically no size counts as none, so the overlay is then drawn whole and
// takes taps everywhere.
bool SuperImage::HasHole() const {
    RectTransform* h = hole.Get();
    if (!h) return false;
    Rect r = h->rect();
    return Vector2(r.width, r.height).sqrMagnitude() >= 1e-10f;
}

// Call this only after HasHole() has returned true, since the hole is used without a check. A hole
// 100 wide with xMin -50, placed at x 30 with side margins of 10, runs from -10 to 70, so its
// width is 80.
Rect SuperImage::HoleRect() const {
    RectTransform* h = hole.Get();
    Rect r = h->rect();
    Vector2 at = h->anchoredPosition();
    float left = r.xMin() + at.x + margin[0];
    float bottom = r.yMin() + at.y + margin[3];
    float top = r.yMin() + at.y + r.height - margin[1];
    float right = r.xMin() + at.x + r.width - margin[2];
    return {left, bottom, right - left, top - bottom};
}

void SuperImage::OnPopulateMesh(UiMesh& mesh, const Rect& rect, Color drawColor) {
    mesh.Clear();
    if (!HasHole()) {
        mesh.AddRect(rect, drawColor);
        return;
    }
    Rect outer = rectTransform() ? rectTransform()->pixelAdjustedRect() : rect;
    Rect inner = HoleRect();
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Corners 0–3 outside, 4–7 around the hole: (left, bottom), (left, top), (right, top), (right, bottom).
    const Vector2 outerCorners[4] = {{outer.xMin(), outer.yMin()}, {outer.xMin(), outer.yMax()},
                                     {outer.xMax(), outer.yMax()}, {outer.xMax(), outer.yMin()}};
    const Vector2 innerCorners[4] = {{inner.xMin(), inner.yMin()}, {inner.xMin(), inner.yMax()},
                                     {inner.xMax(), inner.yMax()}, {inner.xMax(), inner.yMin()}};
    for (int i = 0; i < 4; ++i) mesh.AddVert(outerCorners[i], drawColor, uv[i]);
    for (int i = 0; i < 4; ++i) mesh.AddVert(innerCorners[i], drawColor, uv[i]);
    // Two triangles per side, in the order bottom, right, top, left; none covers the space between
    // corners 4 to 7. The indices depend on the outer corners being added before the inner ones,
    // to a cleared mesh.
    const int bands[8][3] = {{0, 4, 7}, {7, 3, 0}, {7, 6, 2}, {2, 3, 7}, {5, 1, 2}, {2, 6, 5}, {0, 1, 5}, {5, 4, 0}};
    for (auto& t : bands) mesh.AddTriangle(t[0], t[1], t[2]);
}

bool SuperImage::IsRaycastLocationValid(Vector2 localPoint) const {
    return !HasHole() || !HoleRect().Contains(localPoint);
}

void SuperImage::UpdateVertices(RectTransform* newHole, std::array<float, 4> newMargin) {
    // Hole and margins are both stored before the mesh is marked for rebuilding. A null hole
    // brings back the full rectangle.
    hole = newHole;
    margin = newMargin;
    UpdateVertices();
}

void SuperImage::Reflect(TypeInfo<SuperImage>& t) {
    t.Base<Graphic>().Field("texture", &SuperImage::texture).Field("hole", &SuperImage::hole).Field("margin",
                                                                                                     &SuperImage::margin);
}

REGISTER_COMPONENT(SuperImage);

}  // namespace tw
