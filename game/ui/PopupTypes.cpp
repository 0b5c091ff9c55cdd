/*
 * Registers PanelSelectMap as a kind of GamePopup, listing no fields or operations.
 */
#include "game/ui/PopupTypes.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void PanelSelectMap::Reflect(TypeInfo<PanelSelectMap>& t) {
    t.Base<GamePopup>();
}
REGISTER_COMPONENT(PanelSelectMap);

}  // namespace tw
