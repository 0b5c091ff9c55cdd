#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace tw {

enum class ParticleShape { Circle = 0, Square = 1 };

// A one-shot spray of small shapes (sparks, smoke puffs, splashes) from the object's position. Each
// particle flies out at `speed` (± speedSpread) within `spreadAngle` around `direction`, falls with
// the gravity, shrinks from startSize to endSize and fades out over its lifetime. Particles live in
// the world: moving the object afterwards does not drag them along. Runs on scaled time.
class ParticleBurst : public Renderer {
public:
    int count = 12;
    float speed = 3;                            // world units per second
    float speedSpread = 0.5f;                   // fraction of speed each particle may differ by
    float lifetime = 0.6f;                      // seconds
    float lifetimeSpread = 0.2f;                // fraction
    Vector2 gravity{0, -9.81f};                 // world units per second²
    float direction = 90;                       // degrees, 0 points right, 90 up
    float spreadAngle = 360;                    // degrees around direction
    float startSize = 0.15f, endSize = 0.05f;   // world units across
    std::vector<Color> colors{Color::white()};  // each particle takes one, in turn
    ParticleShape particleShape = ParticleShape::Circle;
    bool fadeOut = true;
    bool playOnAwake = false;

    // Throws a new burst (adding to one still in the air).
    void Play();
    // Removes every particle at once.
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Pooled effects are enabled again for every reuse: each enable is a fresh burst.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

    static void Reflect(TypeInfo<ParticleBurst>& t);

private:
    struct Particle {
        Vector2 position, velocity;
        float age, life;
        Color color;
    };
    float NextUnit();  // [0, 1), from the burst's own sequence so that runs repeat
    std::vector<Particle> particles_;
    uint32_t rng_ = 0;
};

}  // namespace tw
