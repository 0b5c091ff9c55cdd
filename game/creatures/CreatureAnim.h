#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"

namespace tw {

class Behaviour;

// Small steps the level creatures share for their skeletons.
namespace CreatureAnim {

// The creature's skeleton: the one set in the level data, else the first under its object.
SkeletonAnimation* Skeleton(Behaviour& self, Ref<SkeletonAnimation>& field);
// Plays an animation on track 0; nothing without a skeleton or a name.
void Play(SkeletonAnimation* skeleton, const std::string& name, bool loop);

}  // namespace CreatureAnim
}  // namespace tw
