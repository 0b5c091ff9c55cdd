#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/fluid/FluidShapes.h"
#include "engine/fluid/FluidSolver.h"

namespace tw {

class Collider2D;
class FluidParticle;
class FluidSpawner;

// Steps every liquid of the running engine once per fixed step, right after the rigid bodies:
// spawners emit and age their particles, the solver moves them against the colliders found near
// them in the physics world, bodies get the liquid's pushes, particle objects follow, and contacts
// are delivered.
class FluidWorld : public EngineSystem {
public:
    FluidWorld();
    ~FluidWorld() override;

    void Step(float dt);
    const fluid::FluidSolver& solver() const { return solver_; }
    int particleCount() const { return solver_.size(); }
    // World positions of one liquid's particles.
    void PositionsOf(int liquid, std::vector<Vector2>& out) const;

    // Used by spawners and particles.
    int AddLiquid(FluidSpawner* spawner);
    void RemoveLiquid(int liquid);
    void AddParticle(FluidParticle* p, Vector2 at, Vector2 velocity);
    void RemoveParticle(FluidParticle* p);
    Vector2 VelocityOf(const FluidParticle* p) const;
    void SetVelocity(const FluidParticle* p, Vector2 v);

    static FluidWorld* Find();

private:
    struct Touch {
        uint32_t particle, target;  // instance ids: the particle, and a collider or a particle
        uint8_t kind;               // 0 solid, 1 trigger, 2 another liquid's particle
        auto operator<=>(const Touch&) const = default;
    };
    struct TouchRec {
        Touch key;
        Ref<FluidParticle> particle;
        Ref<Collider2D> collider;  // the collider met
        Ref<FluidParticle> other;  // the particle met
        Vector2 point, normal;     // normal out of what was met, towards the particle
        Vector2 velocity;          // the particle's
    };
    struct Event {
        TouchRec touch;
        bool enter;
    };
    void Configure();
    void FollowMovedObjects();
    void GatherSolids(float dt);
    void PushBodies();
    void WriteTransforms();
    void CollectTouches();
    void Deliver();

    fluid::FluidSolver solver_;
    fluid::SolidSet solids_;
    std::vector<FluidParticle*> owners_;    // per solver particle
    std::vector<Vector2> written_;          // positions last written to the particles' transforms
    std::vector<FluidSpawner*> liquids_;    // per liquid slot, null when free
    std::vector<FluidSpawner*> ticking_;
    struct SeenPose {
        fluid::Pose pose;
        uintptr_t owner;
        uint32_t stamp;
    };
    std::unordered_map<const void*, SeenPose> poses_;  // per physics body, the pose at the last step
    uint32_t stamp_ = 0;
    std::vector<TouchRec> touches_, previous_;
    std::vector<Event> events_;
    std::unordered_map<const void*, int> bodyIndex_;
    std::vector<const void*> fixtures_;
    int hook_ = 0;
};

}  // namespace tw
