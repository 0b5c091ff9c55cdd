#pragma once
#include "engine/core/Behaviour.h"

namespace tw {

// Base of everything a capturer (a bubble, a claw) can grab and hold. The capturer places the
// object at its holding point, parents it there and calls LockObject (some call it before moving
// it); when it lets go it calls UnLockObject once and forgets the object.
class LockedObject : public Behaviour {
public:
    virtual void LockObject() {}
    virtual void UnLockObject() {}
    static void Reflect(TypeInfo<LockedObject>& t);
};

}  // namespace tw
