#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class BoxCollider2D;

// A pipe that carries the hero: switched open, its trigger takes the hero in, draws it to the inner
// point over timeMoveIn and lets it out at the far end.
class PipeTeleportLv5 : public Behaviour {
public:
    Ref<Transform> positionTeleportIn, positionTeleportOut;
    float timeMoveIn = 0.5f;          // seconds to the inner point
    Ref<BoxCollider2D> boxCollider2D;  // looked up when created
    Ref<GameObject> FxActive;          // shown while the pipe is open

    void OnOffPipeTelePort(bool t);
    bool Carrying() const { return static_cast<bool>(carry_); }

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<PipeTeleportLv5>& t);

private:
    TweenHandle carry_;  // the hero on its way in; a second contact meanwhile is the same visit
};

// A bar hung on ropes over pulleys: as the bar moves, its rope pieces are moved back so that they
// seem to run over the pulleys. A rock ball landing on it lets it fall.
class Support_barLv36 : public Behaviour {
public:
    std::vector<Ref<Transform>> RopeLoopY;        // pieces that stay where they hang
    std::vector<Ref<Transform>> RopeLoopCenterX;  // pieces that run sideways as the bar drops
    Vector3 _startPoss;
    std::vector<Vector3> _startRopeLoopY, _startRopeLoopX;
    bool RopeXMoveRight = false;  // the sideways pieces run to +x as the bar drops

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<Support_barLv36>& t);
};

}  // namespace tw
