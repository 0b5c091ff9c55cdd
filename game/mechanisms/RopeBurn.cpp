/*
 * Looks for fire across a rope every physics step and, once it is found, runs a one-way change
 * from whole to burning to burnt. FixedUpdate passes the contact point to Ignite, which shows the
 * flame and starts a timed sequence ending in Burn. The flags burning_ and burnt_ guard each
 * stage, so the search stops after ignition.
 */
#include "game/mechanisms/RopeBurn.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ropes/RopeBridge.h"
#include "game/services/SoundManager.h"

namespace tw {

void RopeBurn::Start() {
    if (FxBurn) FxBurn->SetActive(false);
}

// Writes `at` only when it returns true. With the centre at y = 5 and a height of 1.5, the line is
// cast from 5.75 down to 4.25.
bool RopeBurn::FireAcross(Vector2& at) const {
    const Vector3 p = transform()->position();
    const Vector2 centre{p.x + offset.x, p.y + offset.y};
    for (Collider2D* c : Physics2D::OverlapBoxAll(centre, size, 0, burnLayers)) {
        if (c->gameObject()->tag() != "Fire") continue;
        // Where the fire crosses the rope's line: the first hit down the middle of the area.
        const Vector2 top{centre.x, centre.y + size.y / 2}, bottom{centre.x, centre.y - size.y / 2};
        for (const RaycastHit2D& hit : Physics2D::LinecastAll(top, bottom, burnLayers))
            if (hit.collider == c) {
                at = hit.point;
                return true;
            }
        // The fire overlaps the area without crossing its middle line, so the centre stands in for
        // the contact point.
        at = centre;
        return true;
    }
    return false;
}

void RopeBurn::FixedUpdate() {
    if (burning_ || burnt_) return;
    Vector2 at;
    if (FireAcross(at)) Ignite(at);
}

void RopeBurn::Ignite(Vector2 at) {
    if (burning_ || burnt_) return;
    burning_ = true;
    if (FxBurn) {
        // Only x and y follow the fire; the flame keeps its own z.
        FxBurn->transform()->SetPosition(Vector3{at.x, at.y, FxBurn->transform()->position().z});
        FxBurn->SetActive(true);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->Fire_Start);
    StartSequence(IEBurn());
}

Sequence RopeBurn::IEBurn() {
    co_await Wait(burnTime);
    Burn();
}

void RopeBurn::Burn() {
    // Burn can also be called directly while the sequence waits. The sequence's later call then
    // returns here, so OnBurnt is not raised twice.
    if (burnt_) return;
    burnt_ = true;
    burning_ = false;
    if (FxBurn) FxBurn->SetActive(false);
    if (Joint2D* j = joint.Get()) j->SetEnabled(false);
    if (RopeBridge* r = rope.Get()) r->SetEndPointNull();
    OnBurnt.Invoke();
}

void RopeBurn::Reflect(TypeInfo<RopeBurn>& t) {
    t.Field("size", &RopeBurn::size)
        .Field("offset", &RopeBurn::offset)
        .Field("burnLayers", &RopeBurn::burnLayers)
        .Field("burnTime", &RopeBurn::burnTime)
        .Field("rope", &RopeBurn::rope)
        .Field("joint", &RopeBurn::joint)
        .Field("FxBurn", &RopeBurn::FxBurn)
        .Field("OnBurnt", &RopeBurn::OnBurnt)
        .Op("Burn", &RopeBurn::Burn);
}

REGISTER_COMPONENT(RopeBurn);

}  // namespace tw
