/*
 * Derives rectangles from anchors, pivot and size within the parent, and keeps the anchored
 * position and the Transform's local position in agreement both ways. Apply writes the layout to
 * the Transform and records the parent, its rectangle and the position used. Sync repeats that
 * only when the record no longer fits, and OnTransformChanged carries moves made from outside back
 * into the anchored position. Setters that can change the size end in ApplyTree, because the
 * children's places depend on it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace tw {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
}  // namespace

// Climbs through rect() until an ancestor has no RectTransform. Without a parent rectangle the
// result is empty, and the size then comes from sizeDelta_ alone.
Rect RectTransform::ParentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->rect();
    return {};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // A parent 400 wide with anchors 0.25 and 0.75 and a size delta of 20 gives 220; pivot 0.5
    // then puts x at -110. Equal anchors make the size delta the whole size.
    const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::RefPoint(const Rect& parentRect) const {
    // The pivot picks the point between the two anchors from which the anchored position is
    // measured. Anchors 0.25 and 0.75 with pivot 0.5 give the parent's middle.
    const Vector2 anchor = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

void RectTransform::Apply(const Rect& parentRect) {
    Transform* t = transform();
    const Vector2 want = RefPoint(parentRect) + anchoredPosition_;
    const Vector3 local = t->localPosition();
    // The record is complete before the Transform is touched, and writing_ marks the move as our
    // own. Without the flag OnTransformChanged would treat it as a move from outside.
    lastParent_ = t->parent();
    lastParentRect_ = parentRect;
    lastLocal_ = want;
    applied_ = true;
    if (local.x != want.x || local.y != want.y) {
        writing_ = true;
        // Layout is flat, so the z set by others is kept.
        t->SetLocalPosition({want.x, want.y, local.z});
        writing_ = false;
    }
}

void RectTransform::Sync() {
    SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parent) {
    if (!applied_ || transform()->parent() != lastParent_ || !(parent == lastParentRect_)) Apply(parent);
}

void RectTransform::ApplyTree() {
    // This element goes first. The descent ends at a child without a RectTransform.
    Apply(ParentRect());
    for (Transform* c : transform()->children())
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) rt->ApplyTree();
}

void RectTransform::Awake() {
    Sync();
}

RectTransform::Parts RectTransform::parts() {
    const auto& list = gameObject()->components();
    const Component* last = list.empty() ? nullptr : list.back().get();
    // The component count and the last component serve as the cache key, which saves four lookups
    // while the list is unchanged.
    if (list.size() != partsCount_ || last != partsLast_) {
        partsCount_ = list.size();
        partsLast_ = last;
        graphic_ = gameObject()->GetComponent<Graphic>();
        group_ = gameObject()->GetComponent<CanvasGroup>();
        canvas_ = gameObject()->GetComponent<Canvas>();
        mask_ = gameObject()->GetComponent<RectMask2D>();
    }
    // Checked on each call, since a component can begin to be destroyed while it is still in the
    // list and the key still matches.
    auto live = [](auto* c) { return c && !c->IsDestroying() ? c : nullptr; };
    return {live(graphic_.Get()), live(group_.Get()), live(canvas_.Get()), live(mask_.Get())};
}

// Before the first Apply there is no recorded position to compare with, so earlier moves are
// ignored.
void RectTransform::OnTransformChanged() {
    // Called for our own moves too (writing_), and for every move of a parent (local unchanged).
    if (writing_ || !applied_) return;
    Transform* t = transform();
    const Vector2 local = t->localPosition();
    if (t->parent() != lastParent_) {
        // Reparented: a kept world position shows as a new local one and wins; an unchanged local
        // position (worldPositionStays false) keeps the anchored position in the new parent.
        const Rect parent = ParentRect();
        if (!Same(local, lastLocal_)) anchoredPosition_ = local - RefPoint(parent);
        Apply(parent);
        return;
    }
    if (!Same(local, lastLocal_)) {
        // Measured against the parent rectangle of the last layout, the one lastLocal_ was
        // computed from. With the reference point at 100, 0 a move to 130, 20 gives an anchored
        // position of 30, 20.
        anchoredPosition_ = local - RefPoint(lastParentRect_);
        lastLocal_ = local;
    }
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    ApplyTree();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    ApplyTree();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change before the one layout, so no half-changed rectangle reaches the
    // children.
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyTree();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    ApplyTree();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchoredPosition_ = v;
    // Only the position changes, and children are placed relative to this element, so they need no
    // new layout.
    Apply(ParentRect());
}
void RectTransform::SetSizeDelta(Vector2 v) {
    // An equal value still has to go through when no layout has happened yet.
    if (Same(v, sizeDelta_) && applied_) return;
    sizeDelta_ = v;
    ApplyTree();
}

Vector2 RectTransform::offsetMin() {
    const Vector2 ap = anchoredPosition();
    // The lower-left corner as seen from the lower-left anchor: position 0, size delta 100 and
    // pivot 0.5 give -50.
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() {
    const Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one where it is. With pivot 0.5, size
    // delta 100 and position 0, going from -50 to -70 gives size delta 120 and position -10, so
    // offsetMax is still -10 + 60 = 50.
    const Vector2 offset = v - offsetMin();
    Sync();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    ApplyTree();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case, in which the lower-left corner stays. From the same start, going from 50 to
    // 80 gives size delta 130 and position 15, and offsetMin is still 15 - 65 = -50.
    const Vector2 offset = v - offsetMax();
    Sync();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    ApplyTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    Vector2 d = sizeDelta_;
    // Solves the size formula of RectIn for the delta: a width of 300 in a parent of 400 with
    // anchors 0 and 1 needs -100.
    if (axis == Axis::Horizontal)
        d.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Transform* t = transform();
    // The corners run lower-left, upper-left, upper-right, lower-right.
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.yMax(), 0});
    out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t->TransformPoint({r.xMax(), r.y, 0});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c.data());
    return c;
}

Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // A turned rectangle yields its upright bounds, which are larger than itself.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::pixelAdjustedRect() const {
    const Rect r = rect();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!canvas || !canvas->pixelPerfect) return r;
    // Snap the corners on screen, then bring them back into local units.
    const Transform* t = transform();
    Vector3 lo = t->TransformPoint({r.x, r.y, 0}), hi = t->TransformPoint({r.xMax(), r.yMax(), 0});
    lo = {std::round(lo.x), std::round(lo.y), lo.z};
    hi = {std::round(hi.x), std::round(hi.y), hi.z};
    const Vector3 a = t->InverseTransformPoint(lo), b = t->InverseTransformPoint(hi);
    // A mirrored transform can swap the two corners, so the minimum and the absolute differences
    // keep the origin lower-left and the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::Reflect(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Op("SetAsFirstSibling", &RectTransform::SetAsFirstSibling)
        .Op("SetAsLastSibling", &RectTransform::SetAsLastSibling);
}

REGISTER_COMPONENT(RectTransform);

}  // namespace tw
