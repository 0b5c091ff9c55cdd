#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"
#include "engine/flow/Tween.h"

namespace tw {

// Level liquids worked by a switch or a relay, or put out by water: a lava pipe's two flaps, ground
// that breaks open and lets water cool the lava below, a fire doused by water.

// Water reaching a fire puts it out with a hiss and a puff of smoke. The puff is a copy of the smoke
// effect that is destroyed once it has played.
class WoodTapLv12 : public Behaviour {
public:
    static constexpr float SmokeSeconds = 2.0f;
    Ref<GameObject> FireFx;  // the fire to put out

    // Wired to the water's contact event; only the first call finds a fire to put out.
    void WoodTapDone(GameObject* a, GameObject* b);
    static void Reflect(TypeInfo<WoodTapLv12>& t);
};

// The ground over a pool breaks open; water and lava meet and become stone.
class Level230Controller : public Behaviour {
public:
    Ref<GameObject> Water, Lava, StoneLava, GroundBreack, FxGroundBreack;

    void GroundBreak();
    static void Reflect(TypeInfo<Level230Controller>& t);

private:
    Sequence IEGroundBreak();
};

// A lava pipe closed by two flaps. Opening turns both flaps to their rest angle in 0.3 s and then
// shows StatusOff (the pipe's "open" light); closing turns them back to their closed angles.
class LavaPipeControllerLv31 : public Behaviour {
public:
    static constexpr float TurnSeconds = 0.3f;

    Ref<Transform> PipeLeft, PipeRight;
    Vector3 AngleClosePipeLeft, AngleClosePipeRight;  // closed local rotations, degrees
    TweenHandle TtweenLeft, TtweenRight;
    Ref<GameObject> StatusOff;

    void Start() override;
    void OpenPipeLava();
    void ClosePipeLava();
    static void Reflect(TypeInfo<LavaPipeControllerLv31>& t);

private:
    void TurnFlaps(Vector3 left, Vector3 right);
};

}  // namespace tw
