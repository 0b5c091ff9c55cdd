#pragma once
#include "game/mechanisms/LockedObject.h"

namespace tw {

class Collider2D;
class Rigidbody2D;

// A wooden box a capturer can grab: held, it is carried without colliding; let go, it falls.
class BoxWoodLv83 : public LockedObject {
public:
    Ref<Rigidbody2D> _rigidbody2D;
    Ref<Collider2D> _collider2D;

    void LockObject() override;
    void UnLockObject() override;

    void Awake() override;
    static void Reflect(TypeInfo<BoxWoodLv83>& t);
};

// A wooden box a capturer can grab that keeps colliding while held (it can push and be stood on).
class WoodBoxLv84 : public LockedObject {
public:
    bool isLock = false;
    Ref<Rigidbody2D> _rigidbody2D;

    void LockObject() override;
    void UnLockObject() override;

    void Awake() override;
    static void Reflect(TypeInfo<WoodBoxLv84>& t);
};

}  // namespace tw
