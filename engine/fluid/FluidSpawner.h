#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

template <class T>
class TypeInfo;
class FluidParticle;

enum class FluidEmission {
    Filling = 0,  // emits `limit` particles in all, which stay for ever
    Timed = 1,    // emits while fewer than `limit` are alive; each lives `particleLifetime` seconds
};
enum class FluidSpawnShape { Point = 0, Circle = 1, Box = 2, Line = 3 };

// Pours a liquid (lava, water) made of particles. Every particle is a game object the game can tag,
// deactivate and find in contacts (see FluidParticle); the liquid itself is stepped by the fluid
// world right after the rigid bodies, against every collider on the layers the particle layer meets
// in the collision matrix: particles stop at static ground, are swept by moving bars and push light
// dynamic bodies.
//
// Contacts: a particle touching a solid collider raises OnCollision(particle, object hit) once until
// they part, and the collider's behaviours get OnCollisionEnter2D/Exit2D with the particle's
// collider; a particle entering a trigger gives that trigger's behaviours OnTriggerEnter2D (and
// OnTriggerExit2D on leaving, or when the particle goes) with the particle's collider as the other.
// Particles of two liquids that do not mix touch and raise OnCollision on both spawners; particles of
// one liquid touching each other raise nothing.
class FluidSpawner : public Behaviour {
public:
    // Emission.
    FluidEmission emission = FluidEmission::Filling;
    FluidSpawnShape shape = FluidSpawnShape::Point;
    Vector2 shapeSize{0.5f, 0.5f};  // circle: radius in x; box: size; line: length in x
    float rate = 60;                // particles per second
    int limit = 300;                // particles alive at once (filling: in all)
    float particleLifetime = 4;     // seconds, timed emission
    bool playOnAwake = true;
    Vector2 initialVelocity;        // in the spawner's local axes
    float velocitySpread = 0;       // random extra speed in any direction, world units per second

    // The particles as objects.
    std::string particleTag = "Water";
    std::string particleLayer;      // layer name; empty: the spawner's own layer
    // Liquids with the same non-empty group name mix; others only touch.
    std::string liquidGroup;

    // The liquid.
    float radius = 0.06f;
    float smoothing = 3.0f;         // reach of particles on each other, in radii
    float stiffness = 0.3f;
    float nearStiffness = 0.4f;
    float viscosity = 0.2f;
    float friction = 0.05f;
    float gravityScale = 1;
    float density = 1;              // mass per area, as a collider's density: what bodies feel

    WiredEvent<GameObject*, GameObject*> OnCollision;

    // Starts or resumes emitting (a finished filling starts over).
    void Play();
    void Stop();
    // Deactivates every live particle.
    void Clear();
    // Emits `count` particles now, within the limit; returns how many came.
    int Emit(int count);
    void SetEmission(FluidEmission kind) { emission = kind; }
    bool isEmitting() const { return emitting_; }
    int aliveCount() const { return static_cast<int>(alive_.size()); }
    // Particles emitted since the filling began (a timed spout counts on for ever).
    int emittedCount() const { return emitted_; }
    const std::vector<FluidParticle*>& particles() const { return alive_; }
    int liquidIndex() const { return liquid_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeInfo<FluidSpawner>& t);

private:
    friend class FluidParticle;
    friend class FluidWorld;
    void SetEmissionOp(int kind) { emission = static_cast<FluidEmission>(kind); }
    // Called by the fluid world each step before the liquid moves.
    void Tick(float dt);
    Vector2 SpawnPoint() const;
    FluidParticle* TakeObject();
    void Release(FluidParticle* p);
    int ParticleLayer() const;

    std::vector<FluidParticle*> alive_;
    std::vector<FluidParticle*> expired_;  // scratch of Tick
    std::vector<Ref<GameObject>> free_;  // deactivated particle objects, ready again
    bool emitting_ = false;
    int emitted_ = 0;
    float owed_ = 0;  // fraction of a particle carried to the next step
    int liquid_ = -1;
    int made_ = 0;
};

}  // namespace tw
