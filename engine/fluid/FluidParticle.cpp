/*
 * Forwards a particle object's calls to the fluid world, which holds its motion, and gives its
 * place back when it is disabled or destroyed. Without a world, velocity reads as zero and setting
 * it does nothing.
 */
#include "engine/fluid/FluidParticle.h"

#include "engine/core/GameObject.h"
#include "engine/fluid/FluidSpawner.h"
#include "engine/fluid/FluidWorld.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void FluidParticle::Reflect(TypeInfo<FluidParticle>& t) {
    t.Field("lifetime", &FluidParticle::lifetime).Op("Deactivate", &FluidParticle::Deactivate);
}
REGISTER_COMPONENT(FluidParticle);
REGISTER_COMPONENT(FluidParticleCollider);

FluidSpawner* FluidParticle::spawner() const {
    return spawner_.Get();
}

Vector2 FluidParticle::velocity() const {
    const FluidWorld* w = FluidWorld::Find();
    return w ? w->VelocityOf(this) : Vector2{};
}

void FluidParticle::SetVelocity(Vector2 v) {
    if (FluidWorld* w = FluidWorld::Find()) w->SetVelocity(this, v);
}

void FluidParticle::Deactivate() {
    gameObject()->SetActive(false);
}

// The spawner, while it exists, handles the release; otherwise the particle leaves the world
// directly.
void FluidParticle::OnDisable() {
    if (FluidSpawner* s = spawner_.Get()) {
        s->Release(this);
    } else if (FluidWorld* w = FluidWorld::Find()) {
        w->RemoveParticle(this);
    }
}

void FluidParticle::OnDestroy() {
    if (FluidWorld* w = FluidWorld::Find()) w->RemoveParticle(this);
}

}  // namespace tw
