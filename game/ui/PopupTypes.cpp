#include "game/ui/PopupTypes.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void PanelCharacterStore::Reflect(TypeInfo<PanelCharacterStore>& t) {
    t.Base<GamePopup>();
}
REGISTER_COMPONENT(PanelCharacterStore);

void PanelCharacterStoreInfo::Reflect(TypeInfo<PanelCharacterStoreInfo>& t) {
    t.Base<GamePopup>();
}
REGISTER_COMPONENT(PanelCharacterStoreInfo);

void PanelDeco::Reflect(TypeInfo<PanelDeco>& t) {
    t.Base<GamePopup>();
}
REGISTER_COMPONENT(PanelDeco);

void PanelSelectMap::Reflect(TypeInfo<PanelSelectMap>& t) {
    t.Base<GamePopup>();
}
REGISTER_COMPONENT(PanelSelectMap);

}  // namespace tw
