#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// The entrance door: when the level starts it swings open, lets the hero walk out, and closes
// behind it, leaving the hero standing tucked in.
class DoorController : public Behaviour {
public:
    static constexpr float ClosedWait = 2.0f;   // seconds before it opens
    static constexpr float SwingTime = 0.5f;    // seconds to open or close
    static constexpr float OpenWait = 2.0f;     // seconds from opening to closing
    static constexpr float OpenAngle = 150.0f;  // degrees about the vertical axis

    Ref<GameObject> Door;   // the leaf
    Ref<GameObject> Light;  // shown while the door is open

    void Start() override;
    Sequence IEDoor();
    static void Reflect(TypeInfo<DoorController>& t);
};

}  // namespace tw
