/*
 * Publishes the pointer events by name so that content can wire listeners to them; the overrides
 * in the header invoke the matching event without passing the pointer data on.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void PointerEvents::Reflect(TypeInfo<PointerEvents>& t) {
    t.Field("PointerDown", &PointerEvents::PointerDown)
        .Field("PointerUp", &PointerEvents::PointerUp)
        .Field("PointerEnter", &PointerEvents::PointerEnter)
        .Field("PointerExit", &PointerEvents::PointerExit)
        .Field("PointerClick", &PointerEvents::PointerClick)
        .Field("BeginDrag", &PointerEvents::BeginDrag)
        .Field("Drag", &PointerEvents::Drag)
        .Field("EndDrag", &PointerEvents::EndDrag);
}

REGISTER_COMPONENT(PointerEvents);

}  // namespace tw
