#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace tw {

namespace detail {
class WorldImpl;
}

// The physics world of the running engine, created on first use. It steps once per fixed step
// (8 velocity and 3 position iterations, sleeping on): first bodies follow transforms moved by code,
// then the world steps, bodies write their poses back and the step's contacts are delivered.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // Moves bodies whose transforms were moved by code, tweens or a moving parent.
    void SyncTransforms();
    // One step of dt seconds: sync, simulate, write poses, deliver contacts.
    void Simulate(float dt);

    int velocityIterations = 8;
    int positionIterations = 3;

    int bodyCount() const;
    int contactPairCount() const;  // collider pairs touching now
    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
    int fixedHook_ = 0;
    int physicsHook_ = 0;
};

}  // namespace tw
