#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

template <class T>
class TypeInfo;

// The sandbox's finish line: the hero reaching it celebrates and wins, as at a level's treasure.
class SandboxGoal : public Behaviour {
public:
    bool reached = false;

    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeInfo<SandboxGoal>& t);
};

// Opens the sandbox on its own (from the command line or a test): without the main scene's
// persistent managers it goes through the main scene first and comes back, so its popups, sounds
// and camera fit work as in a level.
class SandboxStage : public Behaviour {
public:
    void Awake() override;
    static void Reflect(TypeInfo<SandboxStage>& t);
};

}  // namespace tw
