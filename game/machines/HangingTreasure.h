#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

// Treasure hung on ropes (distance joints on TreaSua, taken in component order when created); each
// operation cuts one rope, and with all of them cut the treasure falls.
template <size_t Ropes>
class HangingTreasureControl : public Behaviour {
public:
    Ref<GameObject> TreaSua;  // the hanging treasure

    void Awake() override {
        if (!TreaSua) return;
        const auto joints = TreaSua->GetComponents<DistanceJoint2D>();
        for (size_t i = 0; i < Ropes && i < joints.size(); ++i) ropes_[i] = joints[i];
    }
    // Cuts rope `n` (1-based); a rope already cut or missing stays as it is.
    void Cut(size_t n) {
        if (n < 1 || n > Ropes) return;
        if (DistanceJoint2D* joint = ropes_[n - 1].Get()) joint->SetEnabled(false);
    }
    DistanceJoint2D* Rope(size_t n) const { return n >= 1 && n <= Ropes ? ropes_[n - 1].Get() : nullptr; }

protected:
    std::array<Ref<DistanceJoint2D>, Ropes> ropes_;
};

// The treasure of four ropes.
class GameControlLv294 : public HangingTreasureControl<4> {
public:
    void UnEnableDistanceJoint2D_1() { Cut(1); }
    void UnEnableDistanceJoint2D_2() { Cut(2); }
    void UnEnableDistanceJoint2D_3() { Cut(3); }
    void UnEnableDistanceJoint2D_4() { Cut(4); }
    static void Reflect(TypeInfo<GameControlLv294>& t);
};

// The treasure of two ropes.
class GameControlLv75 : public HangingTreasureControl<2> {
public:
    void UnEnableDistanceJoint2D_1() { Cut(1); }
    void UnEnableDistanceJoint2D_2() { Cut(2); }
    static void Reflect(TypeInfo<GameControlLv75>& t);
};

}  // namespace tw
