/*
 * Registers the trigger as a component; its dispatch is inline in the header.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

REGISTER_COMPONENT(EventTrigger);

}  // namespace tw
