#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"

namespace tw {

// What the dragons and dragon heads share: their fire box shown while they breathe, the roar at
// the start and again at each completed breath, for as long as the hero is still in play.
namespace FireBreath {

// Shows the fire box, roars and plays `attack` looping, roaring again at each loop's end.
void Start(SkeletonAnimation* skeleton, const std::string& attack, GameObject* boxFire);
// Hides the fire box and plays `idle` looping.
void Stop(SkeletonAnimation* skeleton, const std::string& idle, GameObject* boxFire);

}  // namespace FireBreath
}  // namespace tw
