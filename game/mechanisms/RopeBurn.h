#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

class Joint2D;
class RopeBridge;

// A rope that fire burns through. Each physics step while it is whole it looks across its burn
// area (`size` around the object, moved by `offset`) for a collider tagged "Fire" on `burnLayers`:
// the laser's beam, a fire trap's flames. Touched, it burns for `burnTime` seconds with `FxBurn`
// showing where the fire met it, then parts: the joint that held the load lets go, the drawn rope
// drops its lower end, and OnBurnt is raised. The fire may move away while it burns; a rope once
// alight always parts.
class RopeBurn : public Behaviour {
public:
    Vector2 size{0.3f, 1.5f};       // world units
    Vector2 offset;
    uint32_t burnLayers = 1u << 8;  // the Hazard layer
    float burnTime = 0.5f;          // seconds
    Ref<RopeBridge> rope;           // the drawn rope; may be absent
    Ref<Joint2D> joint;             // what the rope stands for in the physics; may be absent
    Ref<GameObject> FxBurn;         // the flame; may be absent
    WiredEvent<> OnBurnt;

    bool burning() const { return burning_; }
    bool burnt() const { return burnt_; }
    // Sets the rope alight at `at` (world), as the fire touching it does.
    void Ignite(Vector2 at);
    // Parts the rope at once.
    void Burn();

    void Start() override;
    void FixedUpdate() override;
    static void Reflect(TypeInfo<RopeBurn>& t);

private:
    Sequence IEBurn();
    bool FireAcross(Vector2& at) const;
    bool burning_ = false;
    bool burnt_ = false;
};

}  // namespace tw
