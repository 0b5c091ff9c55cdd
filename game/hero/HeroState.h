#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace tw {

// The hero's states. The numbers are part of the level data (wired events pass them), so they stay.
enum class HeroState : int32_t {
    None = 0,
    Off = 1,
    Idle2 = 2,
    Stun = 3,
    Walk = 4,
    Happy = 5,
    Die = 6,
    Die_By_Fire = 7,
    Die_By_Lava = 8,
    Die_By_Monster = 9,
    Die_By_Spider = 10,
    Die_By_Lightning = 11,
};

// A state the hero never leaves. Die_By_Monster is not one: a monster's grip can still turn into
// another death.
constexpr bool IsDeadState(HeroState s) {
    return s == HeroState::Die || s == HeroState::Die_By_Fire || s == HeroState::Die_By_Lava ||
           s == HeroState::Die_By_Spider || s == HeroState::Die_By_Lightning;
}

// Every state whose entry loses the level: the dead states and a monster's grip.
constexpr bool LosesTheLevel(HeroState s) {
    return IsDeadState(s) || s == HeroState::Die_By_Monster;
}

// "Walk" for Walk; the number in decimal for a value outside the enumeration.
std::string HeroStateName(HeroState s);

}  // namespace tw

TW_ENUM_NAMES(tw::HeroState, {"None", 0}, {"Off", 1}, {"Idle2", 2}, {"Stun", 3}, {"Walk", 4}, {"Happy", 5},
              {"Die", 6}, {"Die_By_Fire", 7}, {"Die_By_Lava", 8}, {"Die_By_Monster", 9},
              {"Die_By_Spider", 10}, {"Die_By_Lightning", 11});
