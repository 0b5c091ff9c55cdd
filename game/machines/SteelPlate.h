#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Sequence.h"

namespace tw {

class AudioSource;
class RotationAngleController;
class Rigidbody2D;

// A steel plate that falls by its own weight and crushes the hero it lands on; a button hauls it
// back up to where it first hung, its two gears turning meanwhile, and then lets it fall again.
class GamePlayLv19 : public Behaviour {
public:
    Ref<AudioSource> audioSource;              // the winch, on this object
    Ref<RotationAngleController> WoodGear1;
    Ref<RotationAngleController> WoodGear2;
    Ref<Rigidbody2D> steelPlateMachine;        // the plate's body
    float steelPlateMachineMoveUpDelay = 0.5f; // seconds before the haul starts
    float steelPlateMachineMoveUpTime = 0.5f;  // seconds the haul takes from where the plate lies
    float steelPlateMachineStartPos = 0;       // the plate's local y when first active
    float steelPlateMachineGravityScale = 1;   // its gravity scale then

    // The plate came down on the hero: it is crushed.
    void HeroTriggerSteelPlateMachine();
    void MoveSteelPlateMachineUp();
    Sequence IEMoveSteelPlateMachineUp();

    void Awake() override;
    void Start() override;
    static void Reflect(TypeInfo<GamePlayLv19>& t);

protected:
    // Whether the plate may fall again once it is back up.
    virtual bool FallsAgain() const { return true; }

private:
    SequenceHandle haul_;
};

// The plate that a second control can hold up: held (stopMachine), it stays where the haul leaves it.
class GamePlayControlLv165 : public GamePlayLv19 {
public:
    bool stopMachine = false;  // the plate is held; set in the level to start held

    void StopMoveSteelPlateMachine() { stopMachine = true; }
    // Lets a held plate fall again.
    void StartMoveSteelPlateMachine();

    void Start() override;
    static void Reflect(TypeInfo<GamePlayControlLv165>& t);

protected:
    bool FallsAgain() const override { return !stopMachine; }
};

}  // namespace tw
