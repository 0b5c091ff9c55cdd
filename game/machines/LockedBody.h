#pragma once
#include "engine/physics/Rigidbody2D.h"
#include "game/mechanisms/LockedObject.h"

namespace tw {

// A loose body a claw can carry (a wooden box, a rock): held, its body turns kinematic and stops so
// that it rides the claw; let go, it is dynamic again and falls from where it is.
class LockedBody : public LockedObject {
public:
    Ref<Rigidbody2D> body;  // looked up when created
    bool isLock = false;    // held now

    void LockObject() override;
    void UnLockObject() override;
    void Awake() override;
    static void Reflect(TypeInfo<LockedBody>& t);
};

}  // namespace tw
