#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fluid/FluidShapes.h"

namespace tw::fluid {

// How one liquid behaves. Distances are world units.
struct LiquidParams {
    float radius = 0.06f;        // of each particle, against solids
    float smoothing = 3.0f;      // reach of the particles on each other, in radii
    float spacing = 1.0f;        // rest distance between neighbours, in diameters
    float stiffness = 0.3f;      // pushes apart where the liquid is denser than at rest
    float nearStiffness = 0.4f;  // keeps particles from clumping
    float viscosity = 0.2f;      // 0…1: how much neighbours share their velocity each step
    int iterations = 2;          // relaxation passes per step
    float friction = 0.05f;      // 0…1: tangential motion lost against a solid each step
    float gravityScale = 1;
    float mass = 0.01f;          // kg, what a body feels of one particle
    uint32_t solidLayers = 0xffffffffu;  // layer bits of the solids it meets
    uint32_t group = 0;          // liquids of one group mix; others only touch
    float restDensity = 0;       // derived from spacing and smoothing
};

// One contact found this step: with a solid piece, or with a particle of another liquid.
struct ParticleContact {
    int particle = 0;
    int piece = -1;     // index into the SolidSet, or −1
    int other = -1;     // particle index for a contact between liquids
    Vector2 point, normal;
};

// Every particle of every liquid, stepped together: a double-density relaxation over a spatial hash
// (particles push apart where the liquid is too dense and pull together where it thins, which gives
// pressure, surface tension and pouring), then the solids, swept from the last step's poses.
class FluidSolver {
public:
    std::vector<LiquidParams> liquids;
    // Per particle.
    std::vector<Vector2> position, velocity;
    std::vector<uint16_t> liquid;
    std::vector<ParticleContact> contacts;  // of the last step

    int size() const { return static_cast<int>(position.size()); }
    int Add(int liquidIndex, Vector2 at, Vector2 v);
    // Swap-removes particle i: the last particle takes its index. Returns the old index of the
    // particle that moved (or −1 when i was the last).
    int Remove(int i);
    // Fills restDensity of liquid k from its spacing.
    void Prepare(int k);
    // The box around every particle, grown by `margin`.
    Rect Bounds(float margin) const;
    // Largest reach of any liquid (the hash cell size).
    float Reach() const;

    void Step(float dt, Vector2 gravity, SolidSet& solids);

private:
    struct Pair {
        int i, j;
        float reach;  // touching distance for mixed pairs
        bool mixed;   // the two belong to liquids that do not mix
    };
    struct PairState {
        Vector2 u;  // from i towards j
        float d, q;
    };
    void BuildPairs();
    void Relax(bool last);
    void Collide(float dt, SolidSet& solids);
    void Viscosity();

    std::vector<Vector2> previous_, moved_;
    std::vector<float> density_, nearDensity_;
    // Spatial hash: particles sorted by bucket.
    std::vector<int> bucketStart_, sorted_, fill_;
    std::vector<uint32_t> bucketOf_;
    // Packed copies of what the pair search reads, in sorted order.
    struct Probe {
        float x, y, reach;
        uint32_t group;
        float radius;
    };
    std::vector<Probe> probes_;
    float cell_ = 1;
    uint32_t mask_ = 0;
    // Every pair of particles within reach, once.
    std::vector<Pair> pairs_;  // the first pairCount_ are this step's; the rest is room
    size_t pairCount_ = 0;
    std::vector<PairState> pairState_;
};

}  // namespace tw::fluid
