#pragma once
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace tw {

// How a skin is obtained.
enum class TypeSkin { Ads = 0, Coin = 1, Free = 2 };

// One skin of the catalogue.
struct SkinData {
    std::string name;
    TypeSkin typeSkin = TypeSkin::Free;
    int price = 0;  // coins for Coin, rewarded videos for Ads
    static void Reflect(TypeInfo<SkinData>& t);
};

// The skin catalogue, indexed by skin number (expected to hold MAX_Skin entries).
struct CharacterSkinData {
    std::vector<SkinData> LstData;
    static void Reflect(TypeInfo<CharacterSkinData>& t);
};

}  // namespace tw

TW_ENUM_NAMES(tw::TypeSkin, {"Ads", 0}, {"Coin", 1}, {"Free", 2});
