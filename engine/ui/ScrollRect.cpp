/*
 * Moves a content rectangle under a viewport, following a finger or a normalised position set by
 * code. Setters and clamping compare both rectangles in the viewport's local space, work out a
 * distance there and give it to MoveContentBy, which converts it for the content's parent. A drag
 * places the content from the start values OnBeginDrag took, so OnDrag does nothing without it.
 * The scroll position is not stored but worked out from the present bounds whenever it is asked
 * for.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace tw {

namespace {

// The distance that closes a gap at one end; content shorter than the view sits at `shortEnd`.
float EdgeOffset(float cmin, float cmax, float vmin, float vmax, bool alignMin) {
    // Content that fits is pinned to the view's low edge with alignMin, else to its high edge:
    // content 0 to 50 in a view 0 to 80 moves by 0 or by 30.
    if (cmax - cmin <= vmax - vmin + 1e-4f) return alignMin ? vmin - cmin : vmax - cmax;
    // Longer content can show a gap at one end at most, so the order of these tests is free.
    // Content 10 to 210 in a view 0 to 100 gets -10.
    if (cmin > vmin) return vmin - cmin;
    if (cmax < vmax) return vmax - cmax;
    return 0;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = Viewport();
    RectTransform* c = content.Get();
    if (!v || !c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // The box starts inside out so that the first corner sets all four sides. Taking the extremes
    // of the corners gives an upright box even when the content is turned relative to the
    // viewport.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
        const Vector3 p = v->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 ScrollRect::normalizedPosition() {
    const Rect view = ViewBounds(), cb = ContentBounds();
    auto axis = [](float cmin, float csize, float vmin, float vsize) {
        // Content that fits leaves no range to divide by, so the answer is one end or the other.
        if (csize <= vsize + 1e-4f) return vmin > cmin + 1e-4f ? 1.0f : 0.0f;
        // Content 300 tall starting at -200 under a view 100 tall starting at 0 gives 200 / 200 =
        // 1: its top is showing.
        return (vmin - cmin) / (csize - vsize);
    };
    return {axis(cb.x, cb.width, view.x, view.width), axis(cb.y, cb.height, view.y, view.height)};
}

void ScrollRect::SetAxis(int axis, float value) {
    if (movementType == ScrollMovement::Clamped) value = Mathf::Clamp01(value);
    const Rect view = ViewBounds(), cb = ContentBounds();
    const float csize = axis == 0 ? cb.width : cb.height, vsize = axis == 0 ? view.width : view.height;
    const float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? view.x : view.y;
    if (csize <= vsize + 1e-4f) return;  // nothing to scroll
    // The formula of normalizedPosition solved for the content's low edge: with content 300, view
    // 100 at 0 and value 0.25, that edge belongs at -50, and delta is what is missing.
    const float delta = (vmin - value * (csize - vsize)) - cmin;
    MoveContentBy(axis == 0 ? Vector2{delta, 0} : Vector2{0, delta});
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetAxis(0, value.x);
    SetAxis(1, value.y);
    // Fires once for both axes, even when the content fits and nothing moved.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetAxis(0, value);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetAxis(1, value);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContentBy(Vector2 viewDelta) {
    RectTransform* v = Viewport();
    RectTransform* c = content.Get();
    if (!v || !c || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    // A distance has no place of its own, so two points go through world space and their
    // difference is taken, which cancels the translations. If the parent's world scale is twice
    // the viewport's, 10 units here become 5 there.
    const Vector3 a = v->transform()->TransformPoint({0, 0, 0});
    const Vector3 b = v->transform()->TransformPoint({viewDelta.x, viewDelta.y, 0});
    Vector2 local = viewDelta;
    if (const Transform* parent = c->transform()->parent())
        local = Vector2(parent->InverseTransformPoint(b)) - Vector2(parent->InverseTransformPoint(a));
    c->SetAnchoredPosition(c->anchoredPosition() + local);
}

Vector2 ScrollRect::ClampOffset() const {
    const Rect view = ViewBounds(), cb = ContentBounds();
    Vector2 off{};
    if (horizontal) off.x = EdgeOffset(cb.x, cb.xMax(), view.x, view.xMax(), true);
    // With y up, short content rests at the top by aligning its high edge, while horizontally it
    // rests at the left.
    if (vertical) off.y = EdgeOffset(cb.y, cb.yMax(), view.y, view.yMax(), false);
    return off;
}

Vector2 ScrollRect::PointerInContentParent(Vector2 screenPoint) const {
    const RectTransform* c = content.Get();
    const Transform* parent = c ? c->transform()->parent() : nullptr;
    // World space is screen pixels here, so the screen point serves as a world point at z 0.
    return parent ? Vector2(parent->InverseTransformPoint({screenPoint.x, screenPoint.y, 0})) : screenPoint;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // From where the finger went down, so that the drag threshold is not lost.
    pointerStart_ = PointerInContentParent(e.pressPosition);
    contentStart_ = c->anchoredPosition();
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    Vector2 d = PointerInContentParent(e.position) - pointerStart_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Counted from the start of the drag, not from the last move. A finger that went past a
    // clamped end must come back the same distance before the content follows again.
    c->SetAnchoredPosition(contentStart_ + d);
    // Must come after the move, because ClampOffset reads where the content is now.
    if (movementType == ScrollMovement::Clamped) MoveContentBy(ClampOffset());
    onValueChanged.Invoke(normalizedPosition());
    onDrag.Invoke();
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    (void)e;
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnDisable() {
    // Drops a running drag silently: later OnDrag and OnEndDrag calls return early and onEndDrag
    // does not fire.
    dragging_ = false;
}

void ScrollRect::Awake() {
    RectTransform* v = Viewport();
    if (v && !v->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::Reflect(TypeInfo<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Field("onBeginDrag", &ScrollRect::onBeginDrag)
        .Field("onDrag", &ScrollRect::onDrag)
        .Field("onEndDrag", &ScrollRect::onEndDrag)
        .Op("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition)
        .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

REGISTER_COMPONENT(ScrollRect);

}  // namespace tw
