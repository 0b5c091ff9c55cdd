#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Effector2D.h"

namespace tw {

// Pipes that suck the hero (and wooden boxes) in. The pull itself is a physics effector set up with
// the pipe; these behaviours shape the suction edge down to the ground below the mouth, lock the
// hero while it is drawn in and let it go after.

// A mouth pointing along DirectRayCast: its edge trigger reaches the ground (at most `_distance`
// away) and the suction effect shows only while the mouth is clear of it.
class absorb_pipeLv166 : public Behaviour {
public:
    Ref<GameObject> Fx;             // the suction effect
    Ref<EdgeCollider2D> edge;       // the suction trigger
    uint32_t GroundLayer = 0;       // layers the ray stops at (bits)
    Vector2 DirectRayCast{0, -1};
    bool NonOffEffect = false;      // the effect stays on even with the mouth blocked
    float _distance = 5;            // world units
    std::vector<Vector2> LstPoint;  // the edge's points, read when created

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<absorb_pipeLv166>& t);

protected:
    virtual float EdgeLength(float hitDistance) const { return hitDistance; }
    virtual void OnClear();
    float Reach() const { return _distance; }
};

// As absorb_pipeLv166, its edge reaching 0.2 past the ground, and left as it was while nothing is hit.
class absorb_pipeLv48 : public absorb_pipeLv166 {
public:
    static void Reflect(TypeInfo<absorb_pipeLv48>& t);

protected:
    float EdgeLength(float hitDistance) const override { return hitDistance + 0.2f; }
    void OnClear() override {}
};

// A pipe switched on and off by the level that, while on and empty, looks just to its right for the
// hero and draws it up to its TargetTransform.
class Aabsorb_pipeLv23 : public Behaviour {
public:
    static constexpr float DrawSeconds = 0.2f;

    bool isActive = false;
    Ref<GameObject> FxActive;
    Ref<Transform> TargetTransform;
    uint32_t LayerHitCast = 0;  // layers the look finds (bits)
    bool haveTarget = false;

    void Absorb_pipe_Active(bool t);
    void Update() override;
    static void Reflect(TypeInfo<Aabsorb_pipeLv23>& t);
};

// A vertical pipe over the hero's way: its edge trigger reaches down to the ground, and a hero
// walking under it is centred and held in the pull until it leaves.
class Pipe_inLv35 : public Behaviour {
public:
    Ref<EdgeCollider2D> edge;       // the suction trigger
    Ref<Effector2D> effector;       // the pull, set up with the pipe
    Ref<GameObject> FxPipeActive;
    uint32_t GroundLayer = 0;
    float DistanceHit = 10;         // world units
    std::vector<Vector2> LstPoint;
    Vector2 oldPoint;               // the edge's second point when created

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<Pipe_inLv35>& t);
};

// A pipe that drops a rock each time its button is pressed, five at most; each press, after a delay
// that grows by 0.05 s a press, takes away one more of its bars.
class PipeLv127 : public Behaviour {
public:
    static constexpr int MaxRocks = 5;

    Ref<GameObject> Rock;               // copied for each rock (an object of the level, kept inactive)
    std::vector<Ref<GameObject>> bar;
    int CountRock = 0;
    float time = 0.4f;                  // seconds before the bars go, for the next press

    void ButtonSpawnRock();
    static void Reflect(TypeInfo<PipeLv127>& t);

private:
    Sequence IEBarsAway(float delay);
};

}  // namespace tw
