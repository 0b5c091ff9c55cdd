#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace tw {

template <class T>
class TypeInfo;
namespace detail {
struct ColliderState;
class ShapeBuilder;
class WorldImpl;
}  // namespace detail

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or up its
// parents; without one it stands on a static body that follows its transform. World scale shapes it,
// and a negative scale mirrors it. Changing a shape parameter rebuilds this collider only.
class Collider2D : public Behaviour {
public:
    Collider2D();
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Own material; when empty the body's material applies.
    const PhysicsMaterialRef& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(PhysicsMaterialRef material);
    bool usedByEffector() const { return usedByEffector_; }
    void SetUsedByEffector(bool used) { usedByEffector_ = used; }

    Rigidbody2D* attachedRigidbody() const;
    // World bounds of the collider's shapes; empty while it is not in the world.
    Rect bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(LayerMask mask = Physics2D::AllLayers) const;
    // How many physics shapes stand for it (a concave polygon is several).
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

    static void Reflect(TypeInfo<Collider2D>& t);

protected:
    friend class detail::WorldImpl;
    // Adds this collider's shapes, given in its object's local space, to the builder.
    virtual void BuildShapes(detail::ShapeBuilder& builder) const = 0;
    // Rebuilds the shapes after a shape parameter changed.
    void ShapeChanged();

    Vector2 offset_;
    bool isTrigger_ = false;
    bool usedByEffector_ = false;
    PhysicsMaterialRef sharedMaterial_;

private:
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace tw
