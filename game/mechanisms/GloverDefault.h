#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/flow/Sequence.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Effector2D.h"

namespace tw {

// A boxing glove on a spring arm: every switch change punches once, the glove's collider and its
// point effector live for a moment and push away whatever is in front.
class GloverDefault : public Behaviour {
public:
    static constexpr float PunchSeconds = 0.3f;

    Ref<Animator> animator;              // looked up when created
    std::string GloverLv10 = "GloverLv10";  // the punch state
    Ref<BoxCollider2D> boxCollider;      // looked up when created
    Ref<PointEffector2D> pointEffector;  // looked up when created
    SequenceHandle coroutineCollider;

    // The switch's new state is ignored: turning it either way punches.
    void ChangeGloverDone(bool);
    Sequence SetActiveColider();

    void Awake() override;
    static void Reflect(TypeInfo<GloverDefault>& t);

private:
    void SetPunching(bool on);
};

}  // namespace tw
