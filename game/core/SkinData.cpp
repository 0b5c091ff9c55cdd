/*
 * Registers the fields of a skin entry and of the catalogue under the names used for reflection.
 */
#include "game/core/SkinData.h"

#include "engine/reflect/TypeInfo.h"

namespace tw {

void SkinData::Reflect(TypeInfo<SkinData>& t) {
    t.Field("name", &SkinData::name).Field("typeSkin", &SkinData::typeSkin).Field("price", &SkinData::price);
}

void CharacterSkinData::Reflect(TypeInfo<CharacterSkinData>& t) { t.Field("LstData", &CharacterSkinData::LstData); }

}  // namespace tw
