/*
 * Finds the objects whose colliders lie under a screen point, topmost first. RaycastAll takes the
 * point into the world through the camera, keeps one candidate per object and sorts them, and
 * Raycast returns the first or null.
 */
#include "engine/input/PhysicsRaycaster2D.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace tw {

Camera* PhysicsRaycaster2D::eventCamera() const {
    return GetComponent<Camera>();
}

std::vector<GameObject*> PhysicsRaycaster2D::RaycastAll(Vector2 screenPoint) const {
    std::vector<GameObject*> out;
    Camera* cam = eventCamera();
    if (!cam) return out;
    const Vector2 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    struct Candidate {
        GameObject* object;
        int layer, order;
        float z;
    };
    std::vector<Candidate> found;
    for (Collider2D* c : Physics2D::OverlapPointAll(world, LayerMask(eventMask))) {
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        GameObject* go = c->gameObject();
        // An object with several colliders under the point is listed once.
        if (std::any_of(found.begin(), found.end(), [go](const Candidate& f) { return f.object == go; }))
            continue;
        // With no renderer on the object or its parents, the lowest values stay and it sorts
        // behind objects drawn on higher layers.
        Candidate cand{go, INT_MIN, INT_MIN, go->transform()->position().z};
        if (const Renderer* r = go->GetComponentInParent<Renderer>()) {
            cand.layer = r->sortingLayerValue();
            cand.order = r->sortingOrder;
        }
        found.push_back(cand);
    }
    // The layer decides before the order: layer 1, order 0 comes ahead of layer 0, order 50. A
    // smaller z breaks ties, and full ties keep the order the physics query gave.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        return a.z < b.z;
    });
    for (const Candidate& c : found) out.push_back(c.object);
    return out;
}

GameObject* PhysicsRaycaster2D::Raycast(Vector2 screenPoint) const {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? nullptr : all.front();
}

void PhysicsRaycaster2D::Reflect(TypeInfo<PhysicsRaycaster2D>& t) {
    t.Field("eventMask", &PhysicsRaycaster2D::eventMask);
}

REGISTER_COMPONENT(PhysicsRaycaster2D);

}  // namespace tw
