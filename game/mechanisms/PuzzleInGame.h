#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// The puzzle piece of a level: shown only where the level holds one that was not taken yet; a press
// claims it: it flies to the top bar's piece icon and the save record counts it.
class PuzzleInGame : public Behaviour {
public:
    static constexpr int FlyingSortingOrder = 2000;  // above everything while it flies

    WiredEvent<> Tutorial;    // raised when the piece is pressed
    Ref<GameObject> Vfx_fly;  // trail shown while the piece flies

    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    // The press itself. Presses while a claim runs are ignored, so one piece is counted once.
    void Press();
    Sequence ClaimPuzzle();
    bool claiming() const { return claiming_; }
    static void Reflect(TypeInfo<PuzzleInGame>& t);

private:
    bool claiming_ = false;
};

}  // namespace tw
