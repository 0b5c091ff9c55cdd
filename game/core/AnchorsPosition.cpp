/*
 * Places scene objects relative to the edges of an orthographic camera's view and stretches a
 * background sprite over that view. An editing operation records each object's offset from its
 * anchor point, and Start adds that offset to the anchor point of the view it finds, so the two
 * calculations must stay exact inverses. Placement happens once, in Start, so a later change of
 * aspect or camera size moves nothing by itself.
 */
#include "game/core/AnchorsPosition.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace tw {

void AnchorsObject::Reflect(TypeInfo<AnchorsObject>& t) {
    t.Field("anchorsType", &AnchorsObject::anchorsType)
        .Field("transform", &AnchorsObject::transform)
        .Field("originPosition", &AnchorsObject::originPosition);
}

// The half-width is the half-height times the aspect: at size 5 and aspect 0.5, centred on the
// origin, the view runs from -2.5 to 2.5 across and from -5 to 5 up. Camera rotation plays no
// part.
Vector2 AnchorsPosition::AnchorPoint(const Camera& camera, AnchorsType type) {
    Vector3 c = camera.transform()->position();
    float s = camera.orthographicSize, r = camera.aspect();
    float left = c.x - s * r, right = c.x + s * r, top = c.y + s, bottom = c.y - s;
    switch (type) {
        case AnchorsType::Top_Left: return {left, top};
        case AnchorsType::Top_Right: return {right, top};
        case AnchorsType::Bottom_Left: return {left, bottom};
        case AnchorsType::Bottom_Right: return {right, bottom};
        case AnchorsType::Center_Left: return {left, c.y};
        case AnchorsType::Center_Right: return {right, c.y};
        case AnchorsType::Center_Top: return {c.x, top};
        case AnchorsType::Center_Bot: return {c.x, bottom};
    }
    // A value outside the enumerators falls through to the view's centre.
    return {c.x, c.y};
}

void AnchorsPosition::Start() { PlaceAll(); }

void AnchorsPosition::PlaceAll() {
    Camera* camera = cameraOrigin.Get();
    if (!camera) return;
    for (auto& a : anchorsObjects) {
        Transform* t = a.transform.Get();
        if (!t) continue;
        Vector2 anchor = AnchorPoint(*camera, a.anchorsType);
        // With the right edge at 2.5 and a stored x of -1, the object lands at x 1.5. z is written
        // as stored, since an anchor point has no depth.
        t->SetPosition({anchor.x + a.originPosition.x, anchor.y + a.originPosition.y, a.originPosition.z});
    }
}

void AnchorsPosition::GetOriginPositionFollowAnchors() {
    Camera* camera = cameraOrigin.Get();
    if (!camera) return;
    for (auto& a : anchorsObjects) {
        Transform* t = a.transform.Get();
        if (!t) continue;
        Vector3 p = t->position();
        Vector2 anchor = AnchorPoint(*camera, a.anchorsType);
        // Subtracts exactly what PlaceAll adds, so recording and then placing under the same view
        // leaves the object where it was.
        a.originPosition = {p.x - anchor.x, p.y - anchor.y, p.z};
    }
}

void AnchorsPosition::Reset() { cameraOrigin = Camera::main(); }

void AnchorsPosition::Reflect(TypeInfo<AnchorsPosition>& t) {
    t.Field("cameraOrigin", &AnchorsPosition::cameraOrigin)
        .Field("anchorsObjects", &AnchorsPosition::anchorsObjects)
        .Op("GetOriginPositionFollowAnchors", &AnchorsPosition::GetOriginPositionFollowAnchors)
        .Op("Reset", &AnchorsPosition::Reset);
}

REGISTER_COMPONENT(AnchorsPosition);

void BackGroundFullScreen::Start() {
    Camera* camera = Camera::main();
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (!camera || !sprite) return;
    Vector2 e = sprite->halfExtents();
    // Both extents are divisors below.
    if (e.x <= 0 || e.y <= 0) return;
    float s = camera->orthographicSize, r = camera->aspect();
    // The axes scale separately, so the picture may lose its proportions: half extents of 1 by 1
    // in a view of size 5 and aspect 0.5 give a scale of 2.5 by 5.
    transform()->SetLocalScale({2 * s * r / (2 * e.x), 2 * s / (2 * e.y), 0});
}

REGISTER_COMPONENT(BackGroundFullScreen);

}  // namespace tw
