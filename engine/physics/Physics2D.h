#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace tw {

class Collider2D;
class Rigidbody2D;
class Transform;
class GameObject;

enum class ForceMode2D { Force, Impulse };

// One hit of a ray, line or shape cast, or of the ground box of OverlapBox.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the body the collider belongs to, if it has one
    Transform* transform = nullptr;    // of the collider's object
    Vector2 point;                     // world point on the surface (the origin for a start inside)
    Vector2 normal;                    // surface normal at point, pointing out of the collider
    Vector2 centroid;                  // where the cast shape's centre was at the hit
    float distance = 0;                // along the cast, world units; 0 when it starts inside
    float fraction = 0;                // distance / cast length
    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the incoming collider towards this one
    float separation = 0;
};

// What a collision callback receives. `collider`, `rigidbody` and `gameObject` are the incoming
// (other) side; `otherCollider` and `otherRigidbody` are the receiver's own.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the incoming body's object, or the collider's without a body
    Transform* transform = nullptr;
    std::vector<ContactPoint2D> contacts;  // empty on exit
    Vector2 relativeVelocity;              // incoming velocity minus own, at the first touch
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// Scene-wide physics settings and queries. Every query takes a layer mask and honours
// queriesHitTriggers; a ray or cast that starts inside a collider reports it first at distance 0.
//
// Settings come from content/settings/physics.json when the world is made (every key optional):
//   { "gravity": [0, -9.81], "queriesHitTriggers": true, "queriesStartInColliders": true,
//     "ignoreCollisions": [["Hero", "Water"], [8, 9]] }
// Each ignoreCollisions entry names two layers (names from the layer table, or numbers 0-31) that
// pass through each other. A wrong entry is logged with the file and the key and skipped (and
// reported by `tapwalk check`); see PhysicsSettings.h.
// Contacts read an object's layer when they form: after GameObject::SetLayer, existing contacts
// keep going until they end.
class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Reset from content/settings/physics.json whenever a physics world is created.
    static inline bool queriesHitTriggers = true;
    static inline bool queriesStartInColliders = true;

    static Vector2 gravity();
    static void SetGravity(Vector2 g);

    // The collision matrix between the 32 layers (symmetric; everything collides by default).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                LayerMask mask = DefaultRaycastLayers);
    // Every collider along the ray once, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                LayerMask mask = DefaultRaycastLayers);
    // The same into a caller's buffer (no allocation); returns how many were written.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = Infinity, LayerMask mask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                                 LayerMask mask = DefaultRaycastLayers);

    // A box of `size` turned by `angle` degrees. Returns the collider found (the one under the box
    // centre when there is one) with the surface point and normal under the box: a ground test.
    static RaycastHit2D OverlapBox(Vector2 point, Vector2 size, float angle,
                                   LayerMask mask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  LayerMask mask = DefaultRaycastLayers);
    static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                                  LayerMask mask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     LayerMask mask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, LayerMask mask = DefaultRaycastLayers);

    // Sweeps a box (or circle) along direction; distance 0 reports only what it overlaps.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Infinity, LayerMask mask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                                float distance = Infinity,
                                                LayerMask mask = DefaultRaycastLayers);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                   LayerMask mask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Infinity,
                                                   LayerMask mask = DefaultRaycastLayers);

    // Touching as of the last physics step.
    static bool IsTouching(const Collider2D* a, const Collider2D* b);
    static bool IsTouchingLayers(const Collider2D* collider, LayerMask mask = AllLayers);
};

}  // namespace tw
