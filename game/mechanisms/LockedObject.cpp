/*
 * Exposes both hooks by name; pointers to virtual members still reach a subclass's override.
 */
#include "game/mechanisms/LockedObject.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void LockedObject::Reflect(TypeInfo<LockedObject>& t) {
    t.Op("LockObject", &LockedObject::LockObject).Op("UnLockObject", &LockedObject::UnLockObject);
}

REGISTER_COMPONENT(LockedObject);

}  // namespace tw
