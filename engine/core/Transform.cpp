/*
 * Keeps each pose relative to the parent and works out world values by walking up the parent chain
 * on every call, with no cache. World setters convert into the parent's space and end in the local
 * setters, which call MarkChanged to flag the whole subtree and tell its components. SetParent
 * updates the links on both sides and can recompute the local pose so that the object stays put in
 * the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tw {

// Costs time in proportion to the subtree. An object's own components hear of the change before
// those of its children.
void Transform::MarkChanged() {
    hasChanged = true;
    if (gameObject_)
        for (auto& c : gameObject_->components_) c->OnTransformChanged();
    for (Transform* child : children_) child->MarkChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkChanged();
}

Vector3 Transform::localEulerAngles() const {
    return {Mathf::Repeat360(localEuler_.x), Mathf::Repeat360(localEuler_.y), Mathf::Repeat360(localEuler_.z)};
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    localEuler_ = degrees;
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkChanged();
}

// The order is scale, rotate, then move. With scale 2, a z turn of 90 and position (5, 0, 0), the
// point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vector3 inParent = localPosition_ + localRotation() * scaled;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then each step in reverse. An axis with zero scale cannot be
// undone and gives 0 instead of an infinity.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 v = localRotation().Inverse() * (inParent - localPosition_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quaternion q) {
    Quaternion local = parent_ ? parent_->rotation().Inverse() * q : q;
    Vector3 e = local.eulerAngles();
    // Keep plain 2D turns exact: no drift into x and y from float noise.
    if (std::fabs(Mathf::DeltaAngle(0, e.x)) < 1e-3f) e.x = 0;
    // DeltaAngle measures the short way round, so 359.9995 counts as -0.0005 and snaps to 0 too.
    if (std::fabs(Mathf::DeltaAngle(0, e.y)) < 1e-3f) e.y = 0;
    SetLocalEulerAngles(e);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

// Only x and y of the direction count, and a zero direction leaves the rotation alone. Up (1, 0)
// gives atan2(-1, 0), a z turn of -90.
void Transform::SetUp(Vector3 up) {
    Vector2 u = Vector2(up).normalized();
    if (u.sqrMagnitude() == 0) return;
    float z = std::atan2(-u.x, u.y) * Mathf::Rad2Deg;
    SetRotation(Quaternion::Euler(0, 0, z));
}

void Transform::SetRight(Vector3 right) {
    Vector2 r = Vector2(right).normalized();
    if (r.sqrMagnitude() == 0) return;
    SetRotation(Quaternion::Euler(0, 0, std::atan2(r.y, r.x) * Mathf::Rad2Deg));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A transform may not go under itself or its own descendant: the loop would leave root() and
    // MarkChanged without an end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose and active state must be read before relinking, because they depend on the
    // old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 becomes 0.5. Where the parent's scale is 0, the
        // world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        Quaternion local = parent_ ? parent_->rotation().Inverse() * worldRot : worldRot;
        Vector3 e = local.eulerAngles();
        if (std::fabs(Mathf::DeltaAngle(0, e.x)) < 1e-3f) e.x = 0;
        if (std::fabs(Mathf::DeltaAngle(0, e.y)) < 1e-3f) e.y = 0;
        // The fields are set directly, not through the setters, so that MarkChanged runs once,
        // after the whole pose is in place.
        localEuler_ = e;
    }
    MarkChanged();
    gameObject_->OnParentChanged(wasActive);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes the first matching child at each level and does not go back. If two children are named A
// and only the second holds B, "A/B" gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part && !c->gameObject()->IsDestroying()) {
                next = c;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject_->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject_->SetRootIndex(index);
        return;
    }
    auto& list = parent_->children_;
    // The index counts positions after removal: moving A to 1 in [A, B, C] leaves [B, C], then
    // gives [B, A, C].
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace tw

#include "engine/reflect/TypeInfo.h"
namespace tw {
REGISTER_COMPONENT(Transform);
}
