/*
 * Lets an animation event switch off the object this component sits on, through the operation
 * registered as Deactive.
 */
#include "game/mechanisms/EventAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

void EventAnimation::Deactive() {
    gameObject()->SetActive(false);
}

void EventAnimation::Reflect(TypeInfo<EventAnimation>& t) {
    t.Op("Deactive", &EventAnimation::Deactive);
}

REGISTER_COMPONENT(EventAnimation);

}  // namespace tw
