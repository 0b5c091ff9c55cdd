/*
 * Keeps a collider's own settings and passes each change on to the physics world, which owns the
 * work of making fixtures. Enabling adds the collider to the world and disabling removes it; in
 * between, state_ says whether it is registered and lists its fixtures and body. Setters store the
 * value first and notify the world only while registered, so they also work on a disabled
 * collider. Queries read the fixtures directly or ask the world for its touching pairs.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/MaterialField.h"
#include "engine/physics/WorldImpl.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

using detail::FromB2;
using detail::ToB2;
using detail::WorldImpl;

Collider2D::Collider2D() : state_(std::make_unique<detail::ColliderState>()) {}

Collider2D::~Collider2D() {
    // Find can yield null, in which case there is no world left to remove the collider from.
    if (state_->registered)
        if (WorldImpl* w = WorldImpl::Find()) w->RemoveCollider(this);
}

void Collider2D::Reflect(TypeInfo<Collider2D>& t) {
    t.Field("offset", &Collider2D::offset_)
        .Field("isTrigger", &Collider2D::isTrigger_)
        .Field("usedByEffector", &Collider2D::usedByEffector_)
        .Field("sharedMaterial", &Collider2D::sharedMaterial_)
        .Op("SetIsTrigger", &Collider2D::SetIsTrigger);
}
REGISTER_COMPONENT(Collider2D);

void Collider2D::OnEnable() {
    WorldImpl::Get().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (WorldImpl* w = WorldImpl::Find()) w->RemoveCollider(this);
}

void Collider2D::OnTransformChanged() {
    // Moves made while the world is in its Writing state are not reported back to it.
    if (state_->registered && !WorldImpl::Writing()) WorldImpl::Get().ColliderMoved(this);
}

void Collider2D::ShapeChanged() {
    if (state_->registered) WorldImpl::Get().RebuildCollider(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Switching the trigger state has its own path in the world and does not go through
    // ShapeChanged.
    if (state_->registered) WorldImpl::Get().TriggerChanged(this);
}

void Collider2D::SetSharedMaterial(PhysicsMaterialRef material) {
    if (material == sharedMaterial_) return;
    sharedMaterial_ = std::move(material);
    if (state_->registered) WorldImpl::Get().ApplyMaterial(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Null here means the collider stands on a body that has no Rigidbody2D. The parent search
    // below serves only colliders that are not registered.
    if (state_->registered) return state_->body ? state_->body->rigidbody : nullptr;
    return GetComponentInParent<Rigidbody2D>();
}

Rect Collider2D::bounds() const {
    // b2AABB starts uninitialised, so the first box is copied and only later ones are combined
    // with it.
    bool any = false;
    b2AABB all;
    for (b2Fixture* f : state_->fixtures) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
            if (any) {
                all.Combine(box);
            } else {
                all = box;
                any = true;
            }
        }
    }
    if (!any) return {};
    return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x,
            all.upperBound.y - all.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    // Box2D's edge and chain shapes contain no points, so fixtures of those kinds never match
    // here.
    for (b2Fixture* f : state_->fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    WorldImpl* w = WorldImpl::Find();
    // Answers from the pair counts the world keeps, without testing the shapes again.
    return w && w->Touching(this, other);
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
    WorldImpl* w = WorldImpl::Find();
    return w && w->TouchingLayers(this, mask.value);
}

int Collider2D::shapeCount() const {
    return static_cast<int>(state_->fixtures.size());
}

}  // namespace tw
