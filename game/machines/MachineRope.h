#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace tw {

// A rope or chain drawn straight between two moving points (a carriage and its claw, a crane arm and
// its load): every line on this object and its children is laid from From to To after everything
// has moved in the frame. A rope that is a joint (ShowWhileJointed: a joint on the body at To's end tied
// to the body at From's end) shows only while one such joint holds.
class MachineRope : public Behaviour {
public:
    Ref<GameObject> From;
    Ref<GameObject> To;
    bool ShowWhileJointed = false;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    static void Reflect(TypeInfo<MachineRope>& t);

private:
    bool JointHolds() const;
};

}  // namespace tw
